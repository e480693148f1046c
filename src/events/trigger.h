#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zanthor {

class JReader;
class JWriter;

// The condition under which the engine runs an event; an index into EventTriggerNames.
enum class TriggerType : uint32_t {
  kAlways = 0,
  kPartyHasItem = 1,
  kPartyNotHaveItem = 2,
  kDaytime = 3,
  kNighttime = 4,
  kRandomChance = 5,
  kPartySearching = 6,
  kPartyNotSearching = 7,
  kFacingOnArrival = 8,
  kQuestComplete = 9,
  kQuestFailed = 10,
  kQuestInProgress = 11,
  kPartyDetectingTraps = 12,
  kPartyNotDetectingTraps = 13,
  kPartySeesInvisible = 14,
  kPartyCannotSeeInvisible = 15,
  kClassInParty = 16,
  kClassNotInParty = 17,
  kRaceInParty = 18,
  kRaceNotInParty = 19,
  kQuestPresent = 20,
  kQuestNotPresent = 21,
  kGenderInParty = 22,
  kGenderNotInParty = 23,
  kFacingAfterArrival = 24,
  kNpcInParty = 25,
  kNpcNotInParty = 26,
  kExecuteScript = 27,
  kSpellMemorized = 28,
  kPartyAtXY = 29,
  kBaseclassInParty = 30,
  kBaseclassNotInParty = 31,
  kPartyHasSpecialItem = 32,
  kPartyNotHaveSpecialItem = 33,
  kPartyHasSpecialKey = 34,
  kPartyNotHaveSpecialKey = 35,
};

// When a chained event follows its event; an index into ChainTriggerNames.
enum class ChainMode : uint32_t {
  kAlways = 0,
  kIfHappens = 1,
  kIfNotHappens = 2,
};

// The trigger of an event, written as the "control" object of its "general" part.
struct EventTrigger {
  int32_t onceOnly = 0;
  ChainMode chainMode = ChainMode::kAlways;
  TriggerType type = TriggerType::kAlways;
  uint32_t facing = 0;  // index into DirectionNames; 0 is "Any/All Side(s)"
  std::string race;
  std::string className;
  std::string baseclass;
  uint32_t gender = 0;  // index into GenderNames
  std::string item;
  int32_t quest = -1;  // -1: none
  int32_t chance = 100;
  int32_t specialItem = -1;  // -1: none
  int32_t specialKey = -1;   // -1: none
  std::string character;
  int32_t partyX = 0;
  int32_t partyY = 0;
  std::string spell;
  int32_t spellClass = 0;
  int32_t spellLevel = 0;
  std::string vumoData;  // script text
  int32_t vumoBinary = 0;
};

// When `text` begins with `prefix`, reads the decimal number that starts one
// character after the prefix (that character is a separator) into `number`,
// which keeps its value when there is none; returns whether the prefix matched.
bool ReadNumberAfterPrefix(std::string_view text, std::string_view prefix, int32_t& number);

// Reads the trigger keys of the event element that `element` stands in. No key
// is reported as missing, but a trigger text that cannot be mapped is reported
// on `element`, an absent "trigger" or "trigger_data" counting as an empty text.
// A binary script ends the run.
void ReadTrigger(JReader& element, EventTrigger& trigger);

// Writes the object "control".
void WriteTrigger(JWriter& writer, const EventTrigger& trigger);

}  // namespace zanthor
