// Texts and sounds: Text Statement with its messages joined into one text, and Sounds.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "events/event.h"
#include "events/event_names.h"

namespace zanthor {

// One of the kit's text statement messages with its own two settings.
struct StatementMessage {
  std::string text;
  bool hitReturn = false;  // the player presses return after it
  bool highlight = false;
};

// The engine shows one text per event, so the messages are joined into it, each
// turn of highlighting marked "/b" (on) or "/w" (off) and each wait for return "/n".
// Returns `text` with the messages appended in order; an empty message is skipped
// with its settings. Highlighting starts off.
std::string ComposeMessages(std::span<const StatementMessage> messages, std::string text);

// A text shown to the player, with a picture.
struct TextStatementEvent : GameEvent {
  int32_t waitForReturn = 0;  // always false: the messages carry their own waits
  int32_t highLightText = 0;  // always false: the messages carry their own highlighting
  int32_t forceBackup = 0;
  Distance distance = Distance::kUpClose;
};

void ReadTextStatement(EventInput& in, TextStatementEvent& statement);
void WriteTextStatement(EventOutput& out, const TextStatementEvent& statement);

// Up to ten sounds played in turn.
struct SoundsEvent : GameEvent {
  std::vector<std::string> sounds;  // the kit's names, in the order of their numbers
};

void ReadSounds(EventInput& in, SoundsEvent& sounds);
void WriteSounds(EventOutput& out, const SoundsEvent& sounds);

}  // namespace zanthor
