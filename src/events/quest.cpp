// Quest Stage, Enter Password and Journal converted, and "special quest <n>" numbers.
#include "events/quest.h"

#include <span>
#include <string>

#include "design/design_keys.h"
#include "design/writer.h"
#include "events/event_names.h"
#include "events/word_table.h"
#include "export/reader.h"

namespace zanthor {

namespace {

// The kit's words for when a quest is accepted.
constexpr WordCase<AcceptType> kAcceptWords[] = {
    {"impossible", AcceptType::kImpossible},
    {"yes", AcceptType::kOnYes},
    {"no", AcceptType::kOnNo},
    {"yes or no", AcceptType::kOnYesOrNo},
    {"impossible no question", AcceptType::kImpossibleNoQuestion},
    {"automatic no question", AcceptType::kAutomaticNoQuestion},
};

// The kit's words for the action after the right password.
constexpr WordCase<OutcomeAction> kSuccessActionWords[] = {
    {"No Action", OutcomeAction::kNoAction},
    {"chain Event", OutcomeAction::kChainEvent},
    {"teleport", OutcomeAction::kTeleport},
    {"backup one step", OutcomeAction::kBackupOneStep},
};

// The trailing blank is part of the prefix. It makes the number start right where the prefix ends,
// and a text of just "special quest" without the blank does not match and gives 0.
constexpr std::string_view kQuestPrefix = "special quest ";

}  // namespace

// For "special quest 12" the prefix is cut off, leaving "12", and the loop goes from 1 to 1 * 10 +
// 2 = 12. The comparison is exact, so "Special Quest 12" gives 0. A result of 0 may therefore mean
// another kind of text, no digits, or a written 0.
int32_t QuestNumberOf(std::string_view text) {
  if (!text.starts_with(kQuestPrefix)) return 0;
  text.remove_prefix(kQuestPrefix.size());
  bool negative = false;
  // The check for an empty text must come first, because front() on an empty view is undefined. At
  // most one sign is taken: in "+-5" the loop meets "-" at once and the result is 0.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Digits accumulate modulo 2^32, as every number of the export does.
  uint32_t value = 0;
  for (char c : text) {
    // The first character that is not a digit ends the number without an error, so "7b" gives 7,
    // and a second blank after the prefix gives 0.
    if (c < '0' || c > '9') break;
    // Unsigned arithmetic makes a number that is too long wrap, where signed overflow would be
    // undefined: 4294967297 gives 1.
    value = value * 10u + static_cast<uint32_t>(c - '0');
  }
  // Negating while still unsigned is defined for each value, and the cast then yields the signed
  // number: 3 becomes 4294967293, which is -3 as int32_t.
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

void ReadQuestStage(EventInput& in, QuestStageEvent& event) {
  // Every key is reported when missing.
  JReader& details = in.details;
  ReadWord(details, "quest_accepted_on", Missing::kReport, kAcceptWords, event.acceptType);
  details.ReadBoolInt("quest_fails_on_reject", Missing::kReport, event.failOnReject);
  details.ReadBoolInt("quest_completes_on_accept", Missing::kReport, event.completeOnAccept);
  std::string quest;
  details.ReadString("special_item_key_quest", Missing::kReport, quest);
  // The export names the quest by a text, while the event and the design keep only its number. A
  // text that does not begin with the prefix thus ends as quest 0.
  event.questNum = QuestNumberOf(quest);
  details.ReadInt("accept_event", Missing::kReport, event.acceptChain);
  details.ReadInt("reject_event", Missing::kReport, event.rejectChain);
  details.ReadShort("stage", Missing::kReport, event.questStage);
  details.ReadString("text", Missing::kReport, event.text);
  ReadDetailsPicture(details, Missing::kReport, event.picture1);
}

void WriteQuestStage(EventOutput& out, const QuestStageEvent& event) {
  JWriter& w = out.writer;
  w.WriteEnum("acceptType", event.acceptType, AcceptTypeNames);
  w.WriteBool("failOnReject", event.failOnReject != 0);
  w.WriteBool("completeOnAccept", event.completeOnAccept != 0);
  w.WriteInt("questNum", event.questNum);
  w.WriteInt("questStage", event.questStage);
  // The chains are uint32_t, so they go through the unsigned call; values from 2147483648 up do
  // not fit an int32_t. A chain of 0 is written too.
  w.WriteUnsigned(design_keys::kAcceptChain, event.acceptChain);
  w.WriteUnsigned(design_keys::kRejectChain, event.rejectChain);
}

void ReadPassword(EventInput& in, PasswordEvent& event) {
  JReader& details = in.details;
  details.ReadString("password", Missing::kReport, event.password);
  details.ReadInt("num_attempts_allowed", Missing::kReport, event.numberOfTries);
  details.ReadInt("success_event", Missing::kReport, event.successChain);
  details.ReadInt("fail_event", Missing::kReport, event.failChain);
  // The action is set before the lookup, whose result is dropped, so the event does not depend on
  // what it held earlier.
  event.successAction = OutcomeAction::kNoAction;
  ReadWord(details, "success_action", Missing::kReport, kSuccessActionWords, event.successAction);
  // The fail action is looked up in the engine's table, not in kSuccessActionWords, whose
  // spellings such as "chain Event" belong to the success action.
  details.ReadEnum("fail_action", Missing::kReport, event.failAction, OutcomeActionNames);
  details.ReadString("text", Missing::kReport, event.text);
  // The texts for the right and the wrong answer go to `text2` and `text3` of GameEvent, so
  // WritePassword does not write them.
  details.ReadString("success_text", Missing::kReport, event.text2);
  details.ReadString("fail_text", Missing::kReport, event.text3);
  ReadDetailsPicture(details, Missing::kReport, event.picture1);
  // Of the destinations only the first one's execute key is reported when missing.
  ReadDestination(
      in.level, details,
      {"teleport_dest_event_execute", "teleport_x", "teleport_y", "teleport_dest_facing"},
      Missing::kReport, event.successDestination);
  // The keys are given in the same order as above: execute, x, y, facing. Only the first set has
  // names beginning with "teleport", so the two lists must not be exchanged.
  ReadDestination(in.level, details, {"dest_event_execute", "dest_x", "dest_y", "dest_facing"},
                  Missing::kQuiet, event.failDestination);
}

void WritePassword(EventOutput& out, const PasswordEvent& event) {
  JWriter& w = out.writer;
  w.WriteString("password", event.password);
  w.WriteInt("numberOfTries", event.numberOfTries);
  w.WriteUnsigned(design_keys::kSuccessChain, event.successChain);
  w.WriteUnsigned(design_keys::kFailChain, event.failChain);
  // Once read, both actions are values of the same enum, so one name table serves both here
  // despite their different spellings in the kit.
  w.WriteEnum("successAction", event.successAction, OutcomeActionNames);
  w.WriteEnum("failAction", event.failAction, OutcomeActionNames);
  // No member stands behind this key; it is a constant, the same for each password event.
  w.WriteBool("matchCase", false);
  WriteDestination(w, "successDestination", event.successDestination);
  WriteDestination(w, "failDestination", event.failDestination);
}

// The key is the same in the export and in the design, so the entry number passes through
// unchanged.
void ReadJournal(EventInput& in, JournalEvent& event) {
  in.details.ReadInt("journalEntry", Missing::kReport, event.journalEntry);
}

void WriteJournal(EventOutput& out, const JournalEvent& event) {
  out.writer.WriteInt("journalEntry", event.journalEntry);
}

}  // namespace zanthor
