// Events that test the party (Who Tries, Who Pays, Utilities) and the special item lists.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "events/destination.h"
#include "events/event.h"
#include "events/event_names.h"

namespace zanthor {

// One special item or key with what is done to it, an element of "specialItems".
struct SpecialItemEntry {
  enum class Kind : uint8_t { kNeither, kItem, kKey };        // "type": "", "item", "key"
  enum class Operation : uint8_t { kNeither, kGive, kTake };  // "", "give", "take"
  Kind kind = Kind::kNeither;
  Operation operation = Operation::kNeither;
  int32_t index = 0;  // the number of the special item or key
  int32_t itemId = 0;
};

// Writes the list "specialItems", one object per entry.
void WriteSpecialItems(JWriter& writer, std::span<const SpecialItemEntry> entries);

// A special key, item or quest named by a text such as "special item 7".
struct ItemTarget {
  enum class Kind : uint8_t { kUnset, kKey, kItem, kQuest };  // "", "Key", "Item", "Quest"
  Kind kind = Kind::kUnset;
  int32_t index = 0;
};

// The target named by `text`: its prefix ("special key", "special item", "special
// quest") gives the kind, the number after the prefix and one separator the index.
// A text with none of the prefixes is unset, and one without a number has index 0.
ItemTarget ParseItemTarget(std::string_view text);

// What follows a test's success or failure.
struct Outcome {
  OutcomeAction action = OutcomeAction::kNoAction;
  uint32_t chain = 0;  // the event chained to
  Destination destination;
};

// Which of the sixteen checks a Who Tries event makes, in the order of the engine's
// flags: always succeed, always fail, an ability score, a thief skill.
enum class Check : int32_t {
  kNone = -1,
  kAlwaysSucceed,
  kAlwaysFail,
  kStrength,
  kIntelligence,
  kWisdom,
  kDexterity,
  kConstitution,
  kCharisma,
  kPickPocket,
  kOpenLock,
  kFindRemoveTrap,
  kMoveSilently,
  kHideInShadow,
  kHearNoise,
  kClimbWall,
  kReadLanguage,
};

// A character tries an ability score or a thief skill against a die.
struct WhoTriesEvent : GameEvent {
  Check check = Check::kNone;
  uint8_t strBonus = 0;  // the check value
  int32_t compareToDie = 1;
  int32_t dieSides = 12;
  int32_t numberOfTries = 0;
  Outcome success;
  Outcome failure;
};

void ReadWhoTries(EventInput& in, WhoTriesEvent& tries);
void WriteWhoTries(EventOutput& out, const WhoTriesEvent& tries);

// Whether the party can pay a price in gems, jewelry or platinum.
struct WhoPaysEvent : GameEvent {
  int32_t impossible = 0;  // always false: an impossible price is a huge one instead
  int32_t gems = 0;
  int32_t jewels = 0;
  int32_t platinum = 0;
  Outcome success;
  Outcome failure;
};

void ReadWhoPays(EventInput& in, WhoPaysEvent& pays);
void WriteWhoPays(EventOutput& out, const WhoPaysEvent& pays);

// Arithmetic on a special item, key or quest, and a test of which are present.
struct UtilitiesEvent : GameEvent {
  int32_t endPlay = 0;
  MathOperation operation = MathOperation::kNoOperation;
  ItemCheck itemCheck = ItemCheck::kNoCheck;
  uint16_t mathAmount = 0;
  ItemTarget mathItem;
  ItemTarget resultItem;
  std::vector<SpecialItemEntry> specialItems;
};

void ReadUtilities(EventInput& in, UtilitiesEvent& utilities);
void WriteUtilities(EventOutput& out, const UtilitiesEvent& utilities);

}  // namespace zanthor
