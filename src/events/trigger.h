// Event triggers: the engine's conditions, chain modes, sides and genders, and the "control".
#pragma once

#include <array>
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

// The condition that lets an event run.
inline constexpr std::array<std::string_view, 36> EventTriggerNames{
    "Always",
    "Party has item",
    "Party NOT have item",
    "Daytime",
    "Nighttime",
    "Random Chance",
    "Party is Searching",
    "Party is NOT Searching",
    "Facing dir, only when arrive",
    "Quest is complete",
    "Quest failed",
    "Quest in Progress",
    "Party detecting traps",
    "Party NOT detecting traps",
    "Party can see invisible",
    "Party cannot see invisible",
    "Specific Class in Party",
    "Specific Class NOT in Party",
    "Specific Race in Party",
    "Specific Race NOT in Party",
    "Quest present in Party",
    "Quest NOT present in Party",
    "Gender in Party",
    "Gender is NOT in Party",
    "Facing dir, even after arrive",
    "NPC in Party",
    "NPC is NOT in Party",
    "Execute VUMO function",
    "Party has spell memorized",
    "Party at x,y",
    "Specific Baseclass in Party",
    "Specific Baseclass NOT in Party",
    "Party has Special Item",
    "Party NOT have Special Item",
    "Party has Special Key",
    "Party NOT have Special Key",
};

// When a chained event runs.
inline constexpr std::array<std::string_view, 3> ChainTriggerNames{
    "Always",
    "If Event Happens",
    "If Event does not happen",
};

// The side or sides an encounter or trigger applies to.
enum class Direction : uint32_t {
  kAnyAllSides,
  kNorth,
  kSouth,
  kEast,
  kWest,
  kNorthSouth,
  kNorthEast,
  kNorthWest,
  kSouthEast,
  kSouthWest,
  kEastWest,
  kNorthSouthEast,
  kNorthSouthWest,
  kNorthWestEast,
  kWestSouthEast,
  kInFrontOf,
};
inline constexpr std::array<std::string_view, 16> DirectionNames{
    "Any/All Side(s)",
    "North",
    "South",
    "East",
    "West",
    "North, South",
    "North, East",
    "North, West",
    "South, East",
    "South, West",
    "East,  West",
    "North, South, East",
    "North, South, West",
    "North, West,  East",
    "West,  South, East",
    "In Front Of",
};

// A gender.
enum class Gender : uint32_t { kMale, kFemale };
inline constexpr std::array<std::string_view, 2> GenderNames{
    "Male",
    "Female",
};

inline constexpr size_t kTriggerTypeCount =
    static_cast<size_t>(TriggerType::kPartyNotHaveSpecialKey) + 1;
static_assert(EventTriggerNames.size() == kTriggerTypeCount, "a name for every trigger type");
static_assert(ChainTriggerNames.size() == static_cast<size_t>(ChainMode::kIfNotHappens) + 1,
              "a name for every chain mode");
static_assert(DirectionNames.size() == static_cast<size_t>(Direction::kInFrontOf) + 1,
              "a name for every direction");
static_assert(GenderNames.size() == static_cast<size_t>(Gender::kFemale) + 1,
              "a name for every gender");

// The trigger of an event, written as the "control" object of its "general" part.
struct EventTrigger {
  int32_t onceOnly = 0;
  ChainMode chainMode = ChainMode::kAlways;
  TriggerType type = TriggerType::kAlways;
  Direction facing = Direction::kAnyAllSides;
  std::string race;
  std::string className;
  std::string baseclass;
  Gender gender = Gender::kMale;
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
};

// When `text` begins with `prefix`, reads the decimal number that starts one
// character after the prefix (that character is a separator) into `number`,
// which keeps its value when there is none; returns whether the prefix matched.
bool ReadNumberAfterPrefix(std::string_view text, std::string_view prefix, int32_t& number);

// Reads the trigger keys of the event element that `element` stands in. No key
// is reported as missing, but a trigger text that cannot be mapped is reported on
// `element`, an absent "trigger" or "trigger_data" counting as an empty text. A
// binary script ends the run.
void ReadTrigger(JReader& element, EventTrigger& trigger);

// Writes the object "control".
void WriteTrigger(JWriter& writer, const EventTrigger& trigger);

}  // namespace zanthor
