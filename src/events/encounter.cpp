// Encounters converted: the kit's choice and distance words, and the five buttons.
#include "events/encounter.h"

#include <string>
#include <string_view>

#include "design/design_keys.h"
#include "design/writer.h"
#include "events/event_names.h"
#include "events/word_table.h"
#include "export/reader.h"

namespace zanthor {

namespace {

// The kit's choices, for the range reaching zero and for the buttons. No word gives
// "Chain to Event".
constexpr WordCase<EncounterResult> kActions[] = {
    {"decrease range", EncounterResult::kDecreaseRange},
    {"combat - no surprise", EncounterResult::kCombatNoSurprise},
    {"combat - party surprised if slow party", EncounterResult::kCombatSlowPartySurprised},
    {"combat - monsters surprised if fast party", EncounterResult::kCombatSlowMonstersSurprised},
    {"talk chain", EncounterResult::kTalk},
    {"escape if fast party else combat", EncounterResult::kEscapeIfFastPartyElseCombat},
    {"no effect", EncounterResult::kNoResult},
};

// These are the kit's spellings, used for reading; WriteEncounter takes the engine's from
// DistanceNames.
constexpr WordCase<Distance> kDistances[] = {
    {"close", Distance::kUpClose}, {"nearby", Distance::kNearby}, {"far away", Distance::kFarAway}};

}  // namespace

// Runs after ReadEventHeader, so the picture and text set here take the place of those found in
// the event element.
void ReadEncounter(EventInput& in, EncounterEvent& encounter) {
  // Every key is reported when missing; an absent or unknown word gives the first name.
  JReader& d = in.details;
  encounter.distance = Distance::kUpClose;
  ReadWord(d, "picture_distance", Missing::kReport, kDistances, encounter.distance);
  d.ReadInt("monster_speed", Missing::kReport, encounter.monsterSpeed);
  encounter.zeroRangeResult = EncounterResult::kNoResult;
  ReadWord(d, "action_if_range_zero", Missing::kReport, kActions, encounter.zeroRangeResult);
  // The three chain ids are read as signed numbers and cast when written, so an id of -1 would
  // come out as 4294967295.
  d.ReadInt("combat_event", Missing::kReport, encounter.combatChain);
  d.ReadInt("talk_event", Missing::kReport, encounter.talkChain);
  d.ReadInt("escape_event", Missing::kReport, encounter.escapeChain);
  ReadDetailsPicture(d, Missing::kReport, encounter.picture1);
  d.ReadString("text", Missing::kReport, encounter.text);

  // Incremented before use, so the five buttons read "button_1_action" up to "button_5_action",
  // and the other keys likewise.
  int number = 0;
  for (EncounterButton& button : encounter.buttons) {
    std::string prefix = "button_" + std::to_string(++number) + "_";
    button.optionResult = EncounterResult::kNoResult;
    ReadWord(d, prefix + "action", Missing::kReport, kActions, button.optionResult);
    d.ReadBoolInt(prefix + "present", Missing::kReport, button.present);
    d.ReadBoolInt(prefix + "allow_close", Missing::kReport, button.allowUpClose);
    d.ReadBoolInt(prefix + "allow_only_close", Missing::kReport, button.onlyUpClose);
    d.ReadString(prefix + "label", Missing::kReport, button.label);
    // No key gives a button its own chain, and kActions has no word for chaining to an event, so
    // the "chain" of each button is written as 0. The chains for combat, talk and escape belong to
    // the whole encounter.
    button.chain = 0;
  }
}

// Fills "particular". The picture and text are not written here, because WriteEventHeader has
// already put them in "general".
void WriteEncounter(EventOutput& out, const EncounterEvent& encounter) {
  JWriter& w = out.writer;
  w.WriteEnum("distance", encounter.distance, DistanceNames);
  w.WriteInt("monsterSpeed", encounter.monsterSpeed);
  w.WriteEnum("zeroRangeResult", encounter.zeroRangeResult, EncounterResultNames);
  w.WriteUnsigned(design_keys::kCombatChain, static_cast<uint32_t>(encounter.combatChain));
  w.WriteUnsigned(design_keys::kTalkChain, static_cast<uint32_t>(encounter.talkChain));
  w.WriteUnsigned(design_keys::kEscapeChain, static_cast<uint32_t>(encounter.escapeChain));
  // The list has no explicit end: `list` has to live until the function returns, and each
  // `element` until the end of its pass, so anything written after the loop would still fall
  // inside the list.
  auto list = w.List("encounterButtons");
  for (const EncounterButton& button : encounter.buttons) {
    // Tested before the element is opened, so a button that is not present leaves no empty object.
    // The later ones move up: with buttons 1 and 3 present, button 3 becomes the second element,
    // and its number is not written.
    if (button.present == 0) continue;
    auto element = w.ElementObject();
    w.WriteString("label", button.label);
    // Constant because the test above has skipped the others.
    w.WriteBool("present", true);
    w.WriteBool("allowedUpClose", button.allowUpClose != 0);
    w.WriteEnum("optionResult", button.optionResult, EncounterResultNames);
    w.WriteUnsigned(design_keys::kChain, button.chain);
    w.WriteBool("onlyUpClose", button.onlyUpClose != 0);
  }
}

}  // namespace zanthor
