#include "events/encounter.h"

#include <string>
#include <string_view>

#include "events/event_names.h"
#include "json/reader.h"
#include "json/writer.h"

namespace zanthor {

namespace {

struct TextValue {
  std::string_view text;
  uint32_t value;
};

// The kit's choices, for the range reaching zero and for the buttons, by their
// EncounterResultNames value. None gives "Chain to Event".
constexpr TextValue kActions[] = {
    {"decrease range", 1},
    {"combat - no surprise", 2},
    {"combat - party surprised if slow party", 3},
    {"combat - monsters surprised if fast party", 4},
    {"talk chain", 5},
    {"escape if fast party else combat", 6},
    {"no effect", 0},
};

constexpr TextValue kDistances[] = {{"close", 0}, {"nearby", 1}, {"far away", 2}};

// The value of `key`'s text in `table`; 0 when the key is absent or its text is in
// no entry.
template <size_t N>
uint32_t ReadMapped(JReader& details, std::string_view key, const TextValue (&table)[N]) {
  std::string text;
  details.ReadString(key, Missing::kReport, text);
  for (const TextValue& entry : table) {
    if (entry.text == text) return entry.value;
  }
  return 0;
}

}  // namespace

void ReadEncounter(EventInput& in, EncounterEvent& encounter) {
  // Every key is reported when missing.
  JReader& d = in.details;
  encounter.distance = ReadMapped(d, "picture_distance", kDistances);
  d.ReadInt("monster_speed", Missing::kReport, encounter.monsterSpeed);
  encounter.zeroRangeResult = ReadMapped(d, "action_if_range_zero", kActions);
  d.ReadInt("combat_event", Missing::kReport, encounter.combatChain);
  d.ReadInt("talk_event", Missing::kReport, encounter.talkChain);
  d.ReadInt("escape_event", Missing::kReport, encounter.escapeChain);
  ReadDetailsPicture(d, Missing::kReport, encounter.picture1);
  d.ReadString("text", Missing::kReport, encounter.text);

  int number = 0;
  for (EncounterButton& button : encounter.buttons) {
    std::string prefix = "button_" + std::to_string(++number) + "_";
    button.optionResult = ReadMapped(d, prefix + "action", kActions);
    d.ReadBoolInt(prefix + "present", Missing::kReport, button.present);
    d.ReadBoolInt(prefix + "allow_close", Missing::kReport, button.allowUpClose);
    d.ReadBoolInt(prefix + "allow_only_close", Missing::kReport, button.onlyUpClose);
    d.ReadString(prefix + "label", Missing::kReport, button.label);
    button.chain = 0;
  }
}

void WriteEncounter(EventOutput& out, const EncounterEvent& encounter) {
  JWriter& w = out.writer;
  w.WriteEnum("distance", encounter.distance, DistanceNames);
  w.WriteInt("monsterSpeed", encounter.monsterSpeed);
  w.WriteEnum("zeroRangeResult", encounter.zeroRangeResult, EncounterResultNames);
  w.WriteUnsigned("combatChain", static_cast<uint32_t>(encounter.combatChain));
  w.WriteUnsigned("talkChain", static_cast<uint32_t>(encounter.talkChain));
  w.WriteUnsigned("escapeChain", static_cast<uint32_t>(encounter.escapeChain));
  auto list = w.List("encounterButtons");
  for (const EncounterButton& button : encounter.buttons) {
    if (button.present == 0) continue;
    auto element = w.ElementObject();
    w.WriteString("label", button.label);
    w.WriteBool("present", true);
    w.WriteBool("allowedUpClose", button.allowUpClose != 0);
    w.WriteEnum("optionResult", button.optionResult, EncounterResultNames);
    w.WriteUnsigned("chain", button.chain);
    w.WriteBool("onlyUpClose", button.onlyUpClose != 0);
  }
}

}  // namespace zanthor
