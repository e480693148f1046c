// Quests, passwords and the journal: Quest Stage, Enter Password and Journal events.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "events/destination.h"
#include "events/event.h"
#include "events/event_names.h"

namespace zanthor {

// A quest offered, accepted or completed.
struct QuestStageEvent : GameEvent {
  AcceptType acceptType = AcceptType::kImpossible;
  int32_t completeOnAccept = 0;
  int32_t failOnReject = 0;
  int32_t questNum = 0;
  uint16_t questStage = 0;
  uint32_t acceptChain = 0;
  uint32_t rejectChain = 0;
};

// A password asked for, with what follows the right and the wrong answer.
struct PasswordEvent : GameEvent {
  std::string password;
  OutcomeAction successAction = OutcomeAction::kNoAction;
  OutcomeAction failAction = OutcomeAction::kNoAction;
  int32_t numberOfTries = 0;
  uint32_t successChain = 0;
  uint32_t failChain = 0;
  Destination successDestination;
  Destination failDestination;
};

// An entry added to the journal.
struct JournalEvent : GameEvent {
  int32_t journalEntry = 0;
};

// The quest number of a text "special quest <n>": the number right after the
// blank, an optional sign and digits (no blanks skipped), 0 when there is none or
// the text is not of that form.
int32_t QuestNumberOf(std::string_view text);

void ReadQuestStage(EventInput& in, QuestStageEvent& event);
void WriteQuestStage(EventOutput& out, const QuestStageEvent& event);
// The two actions are spelled differently in the kit: the success action as
// "chain Event", "teleport", "backup one step", the fail action by the engine's
// own names. The two destinations share their entry point and level.
void ReadPassword(EventInput& in, PasswordEvent& event);
void WritePassword(EventOutput& out, const PasswordEvent& event);
void ReadJournal(EventInput& in, JournalEvent& event);
void WriteJournal(EventOutput& out, const JournalEvent& event);

}  // namespace zanthor
