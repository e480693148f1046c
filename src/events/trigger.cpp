// Triggers read from the kit's words and "trigger_data", and written as "control".
#include "events/trigger.h"

#include "base/name_table.h"
#include "design/design_keys.h"
#include "design/writer.h"
#include "events/event.h"
#include "events/word_table.h"
#include "export/reader.h"

namespace zanthor {

namespace {

// Texts are matched exactly, case and blanks included. Only the types listed here can come out of
// ReadTrigger; the remaining values of TriggerType, such as kPartyAtXY or the gender ones, have no
// word in this table.
constexpr WordCase<TriggerType> kTriggerWords[] = {
    {"night time", TriggerType::kNighttime},
    {"day time", TriggerType::kDaytime},
    {"always", TriggerType::kAlways},
    {"party has special item", TriggerType::kPartyHasSpecialItem},
    {"party does not have special item", TriggerType::kPartyNotHaveSpecialItem},
    {"random percentage", TriggerType::kRandomChance},
    {"party is searching", TriggerType::kPartySearching},
    {"party is not searching", TriggerType::kPartyNotSearching},
    {"facing direction", TriggerType::kFacingOnArrival},
    {"special quest complete", TriggerType::kQuestComplete},
    {"special quest failed", TriggerType::kQuestFailed},
    {"special quest in progress", TriggerType::kQuestInProgress},
    {"party is detecting traps", TriggerType::kPartyDetectingTraps},
    {"party is not detecting traps", TriggerType::kPartyNotDetectingTraps},
    {"party can see invisible", TriggerType::kPartySeesInvisible},
    {"party cannot see invisible", TriggerType::kPartyCannotSeeInvisible},
    {"party has class", TriggerType::kClassInParty},
    {"party has race", TriggerType::kRaceInParty},
};

// A text with no row here is not reported: ReadTrigger ignores the result of the look-up and keeps
// kAlways.
constexpr WordCase<ChainMode> kChainWords[] = {
    {"always", ChainMode::kAlways},
    {"if happens", ChainMode::kIfHappens},
    {"if does not happen", ChainMode::kIfNotHappens},
};

// The legacy kit lists the sides in its own order; the engine's names order
// some of them differently and put two blanks in a few.
constexpr WordCase<Direction> kFacingWords[] = {
    {"North", Direction::kNorth},
    {"South", Direction::kSouth},
    {"East", Direction::kEast},
    {"West", Direction::kWest},
    {"North, South", Direction::kNorthSouth},
    {"North, East", Direction::kNorthEast},
    {"North, West", Direction::kNorthWest},
    {"East, South", Direction::kSouthEast},
    {"South, West", Direction::kSouthWest},
    {"East, West", Direction::kEastWest},
    {"North, East, South", Direction::kNorthSouthEast},
    {"North, South, West", Direction::kNorthSouthWest},
    {"North, East, West", Direction::kNorthWestEast},
    {"East, South, West", Direction::kWestSouthEast},
    {"North, East, South, West", Direction::kAnyAllSides},
};

// The trailing blank belongs to the prefix, so the number starts right at its size: in "special
// quest 12" the prefix takes 14 characters and "12" starts at index 14.
constexpr std::string_view kQuestPrefix = "special quest ";

// C "%d" on the text from `position` on; `number` keeps its value when there is none.
void ReadNumberAt(std::string_view text, size_t position, int32_t& number) {
  // substr throws when the position lies past the end. That happens when a text is exactly the
  // prefix, since ReadNumberAfterPrefix then asks for one character beyond it; a position equal to
  // the size just gives an empty text.
  if (position > text.size()) return;
  ParseInt32(text.substr(position), number);
}

// What "trigger_data" means depends on the trigger type, so trigger.type must be set before this
// runs.
void ReadTriggerData(JReader& element, EventTrigger& trigger) {
  switch (trigger.type) {
    case TriggerType::kRandomChance:
      element.ReadInt("trigger_data", Missing::kQuiet, trigger.chance);
      break;
    case TriggerType::kFacingOnArrival: {
      // The word "East, South" gives kSouthEast, which WriteTrigger then writes under the engine's
      // spelling "South, East". An unmatched text is reported and leaves the facing as it was.
      if (!ReadWord(element, "trigger_data", Missing::kQuiet, kFacingWords, trigger.facing)) {
        element.ReportError("Unrecognized trigger facing direction");
      }
      break;
    }
    // The three quest states differ only in the type already read; the data supplies just the
    // quest number.
    case TriggerType::kQuestComplete:
    case TriggerType::kQuestFailed:
    case TriggerType::kQuestInProgress: {
      std::string data = element.GetString("trigger_data", Missing::kQuiet);
      if (std::string_view(data).starts_with(kQuestPrefix)) {
        ReadNumberAt(data, kQuestPrefix.size(), trigger.quest);
      } else {
        element.ReportError("Cannot determine special quest number");
      }
      break;
    }
    case TriggerType::kClassInParty:
      trigger.className = element.GetString("trigger_data", Missing::kQuiet);
      break;
    case TriggerType::kRaceInParty:
      trigger.race = element.GetString("trigger_data", Missing::kQuiet);
      break;
    case TriggerType::kPartyHasSpecialItem:
    case TriggerType::kPartyNotHaveSpecialItem: {
      std::string data = element.GetString("trigger_data", Missing::kQuiet);
      // The prefixes are tried in order and the first match ends the search, so at most one field
      // changes: "special key 7" sets specialKey to 7 and leaves specialItem and quest alone. The
      // trigger type stays as it was read.
      if (!ReadNumberAfterPrefix(data, "special key", trigger.specialKey) &&
          !ReadNumberAfterPrefix(data, "special item", trigger.specialItem)) {
        ReadNumberAfterPrefix(data, "special quest", trigger.quest);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

// The extra 1 skips the separator: for "special item 5" the prefix has 12 characters and the
// number is read from index 13. The result is true on a matching prefix even when no number
// follows.
bool ReadNumberAfterPrefix(std::string_view text, std::string_view prefix, int32_t& number) {
  if (!text.starts_with(prefix)) return false;
  ReadNumberAt(text, prefix.size() + 1, number);
  return true;
}

// Defaults are assigned just before their keys are read, so an absent key leaves the default.
// Fields not assigned here, such as facing, quest, race and specialItem, keep what the caller
// passed in unless the trigger type fills them.
void ReadTrigger(JReader& element, EventTrigger& trigger) {
  trigger.onceOnly = 0;
  element.ReadBoolInt("do_only_once", Missing::kQuiet, trigger.onceOnly);

  trigger.chainMode = ChainMode::kAlways;
  ReadWord(element, "chained_event_follow", Missing::kQuiet, kChainWords, trigger.chainMode);

  trigger.type = TriggerType::kAlways;
  // An unknown text is reported but reading goes on, with the type left at kAlways.
  if (!ReadWord(element, "trigger", Missing::kQuiet, kTriggerWords, trigger.type)) {
    element.ReportError("Unknown event trigger type");
  }

  // Must come before ReadTriggerData, which replaces it only for kRandomChance.
  trigger.chance = 100;
  ReadTriggerData(element, trigger);

  trigger.spellClass = 0;
  element.ReadInt("spellClass", Missing::kQuiet, trigger.spellClass);
  trigger.spellLevel = 0;
  element.ReadInt("spellLevel", Missing::kQuiet, trigger.spellLevel);

  int32_t binary = 0;
  // Read ahead of "vumoData" because it decides whether that key holds a text or a blob.
  element.ReadBoolInt("vumoBinary", Missing::kQuiet, binary);
  trigger.vumoData.clear();
  if (binary != 0) {
    element.ReadBlob("vumoData");  // a binary script cannot be converted: ends the run
  }
  element.ReadString("vumoData", Missing::kQuiet, trigger.vumoData);
}

// Most fields are left out while they hold their default; the facing is the exception and is
// always written.
void WriteTrigger(JWriter& writer, const EventTrigger& trigger) {
  writer.BeginObject(design_keys::kControl);
  if (trigger.onceOnly != 0) writer.WriteInt(design_keys::kOnceOnly, trigger.onceOnly);
  if (trigger.chainMode != ChainMode::kAlways) {
    writer.WriteEnum(design_keys::kChainTrigger, trigger.chainMode, ChainTriggerNames);
  }
  if (trigger.type != TriggerType::kAlways) {
    writer.WriteEnum(design_keys::kEventTrigger, trigger.type, EventTriggerNames);
  }
  // The race needs both a race trigger and a non-empty text, while the class below is written
  // whenever it is not empty.
  if ((trigger.type == TriggerType::kRaceInParty || trigger.type == TriggerType::kRaceNotInParty) &&
      !trigger.race.empty()) {
    writer.WriteString("race", trigger.race);
  }
  writer.WriteStringIfNotEmpty("class", trigger.className);
  writer.WriteStringIfNotEmpty("baseclass", trigger.baseclass);
  writer.WriteStringIfNotEmpty(design_keys::kItem, trigger.item);
  writer.WriteStringIfNotEmpty("character", trigger.character);
  writer.WriteStringIfNotEmpty(design_keys::kSpell, trigger.spell);
  if (trigger.spellClass != 0) {
    writer.WriteUnsigned("spellClass", static_cast<uint32_t>(trigger.spellClass));
  }
  if (trigger.spellLevel != 0) {
    writer.WriteUnsigned("spellLevel", static_cast<uint32_t>(trigger.spellLevel));
  }
  writer.WriteStringIfNotEmpty("vumoData", trigger.vumoData);
  // Every gender is a real value and none stands for "not set", so the type decides whether it is
  // written.
  if (trigger.type == TriggerType::kGenderInParty ||
      trigger.type == TriggerType::kGenderNotInParty) {
    writer.WriteEnum("gender", trigger.gender, GenderNames);
  }
  // Zero is a valid number here and is written; only negative values, such as the default -1,
  // count as none.
  if (trigger.quest >= 0) writer.WriteInt("quest", trigger.quest);
  if (trigger.chance != 100) writer.WriteInt("chance", trigger.chance);
  writer.WriteEnum(design_keys::kFacing, trigger.facing, DirectionNames);
  if (trigger.specialItem >= 0) writer.WriteInt("specialItem", trigger.specialItem);
  if (trigger.specialKey >= 0) writer.WriteInt("specialKey", trigger.specialKey);
  // The default 0, 0 cannot be told from a real position, so the type decides here too.
  if (trigger.type == TriggerType::kPartyAtXY) {
    const int32_t xy[] = {trigger.partyX, trigger.partyY};
    writer.WriteIntArray("partyXY", xy);
  }
  writer.EndObject();
}

}  // namespace zanthor
