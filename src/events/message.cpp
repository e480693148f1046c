// Text Statement and Sounds converted: five messages joined with their marks, ten sounds.
#include "events/message.h"

#include <array>
#include <optional>
#include <string_view>

#include "artmap/art_map.h"
#include "design/design_keys.h"
#include "design/writer.h"
#include "events/event_names.h"
#include "events/word_table.h"
#include "export/reader.h"

namespace zanthor {

namespace {

// MessageKey writes the number as a single digit, so this count cannot go above 9 without changing
// the key.
constexpr int kMessageCount = 5;
constexpr int kSoundCount = 10;

// The kit's two spellings of the far distance share one value.
constexpr WordCase<Distance> kDistanceWords[] = {
    {"close", Distance::kUpClose},
    {"nearby", Distance::kNearby},
    {"FarAway", Distance::kFarAway},
    {"far away", Distance::kFarAway},
};

// "message_<n>_<what>".
std::string MessageKey(int n, std::string_view what) {
  std::string key = "message_";
  key.push_back(static_cast<char>('0' + n));
  key.push_back('_');
  key.append(what);
  return key;
}

// "sound_01" to "sound_10".
std::string SoundKey(int n) {
  std::string key = "sound_";
  // Tens and units are written separately, so 3 gives "sound_03" and 10 gives "sound_10"; this
  // holds up to 99.
  key.push_back(static_cast<char>('0' + n / 10));
  key.push_back(static_cast<char>('0' + n % 10));
  return key;
}

}  // namespace

// Marks are added only where highlighting changes, not around each message. A plain "A", a
// highlighted "B" with a return and a plain "C" give "A/bB/n/wC".
std::string ComposeMessages(std::span<const StatementMessage> messages, std::string text) {
  bool highlighted = false;
  for (const StatementMessage& message : messages) {
    // Skipped before the highlight test, so an empty message can neither switch highlighting nor
    // add a wait.
    if (message.text.empty()) continue;
    if (message.highlight != highlighted) {
      text.append(message.highlight ? "/b" : "/w");
      highlighted = message.highlight;
    }
    text.append(message.text);
    if (message.hitReturn) text.append("/n");
  }
  return text;
}

void ReadTextStatement(EventInput& in, TextStatementEvent& statement) {
  // The messages and their settings are reported when missing, every text first.
  JReader& details = in.details;
  std::array<StatementMessage, kMessageCount> messages;
  for (int n = 0; n < kMessageCount; ++n) {
    // The array counts from 0 and the kit's keys from 1, so messages[0] comes from
    // "message_1_text".
    messages[static_cast<size_t>(n)].text =
        details.GetString(MessageKey(n + 1, "text"), Missing::kReport);
  }
  for (int n = 0; n < kMessageCount; ++n) {
    messages[static_cast<size_t>(n)].hitReturn =
        details.GetBool(MessageKey(n + 1, "hit_return"), Missing::kReport);
  }
  for (int n = 0; n < kMessageCount; ++n) {
    messages[static_cast<size_t>(n)].highlight =
        details.GetBool(MessageKey(n + 1, "highlight"), Missing::kReport);
  }
  // Text that the event already holds is moved in and stays in front of the messages.
  statement.text = ComposeMessages(messages, std::move(statement.text));

  // Cleared before the picture name is read, so nothing from an earlier picture stays behind in
  // it.
  statement.picture1 = PictureData{};
  details.ReadBoolInt("force_backup_one_step", Missing::kReport, statement.forceBackup);
  std::string distance = details.GetString("picture_distance", Missing::kReport);
  ReadPictureName(details, "picture", Missing::kQuiet, statement.picture1);

  std::optional<Distance> known = CodeOfWord(kDistanceWords, distance);
  // An unknown distance falls back to kUpClose and is reported, so the event still gets a valid
  // position in DistanceNames.
  statement.distance = known.value_or(Distance::kUpClose);
  if (!known) details.ReportError("Cannot determine Picture distance");
}

// Writes the settings alone; the joined text and the picture are not written here.
void WriteTextStatement(EventOutput& out, const TextStatementEvent& statement) {
  JWriter& w = out.writer;
  w.WriteBool("waitForReturn", statement.waitForReturn != 0);
  w.WriteBool("forceBackup", statement.forceBackup != 0);
  w.WriteBool("highLightText", statement.highLightText != 0);
  w.WriteEnum("distance", statement.distance, DistanceNames);
}

void ReadSounds(EventInput& in, SoundsEvent& sounds) {
  // Every missing number is reported; the sounds present close up their gaps.
  JReader& details = in.details;
  for (int n = 1; n <= kSoundCount; ++n) {
    // A fresh string for each number, because the previous one may have been moved into the list.
    std::string name;
    // Only a successful read adds an entry: with just sounds 1 and 3 present, the list holds them
    // at positions 0 and 1.
    if (details.ReadString(SoundKey(n), Missing::kReport, name)) {
      sounds.sounds.push_back(std::move(name));
    }
  }
}

// The list is written even when there are no sounds, and then has no elements.
void WriteSounds(EventOutput& out, const SoundsEvent& sounds) {
  JWriter& w = out.writer;
  auto list = w.List(design_keys::kSounds);
  for (const std::string& name : sounds.sounds) w.WriteElement(name);
}

}  // namespace zanthor
