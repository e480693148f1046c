// The name tables of the event converters' settings: distances, saves, actions, costs.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zanthor {

// The name tables of the event converters' own settings; the position of a name is
// its value. A setting that the converters give values of their own has an enum
// beside its table, whose values are the table's positions.

// The distance of an encounter.
enum class Distance : uint32_t { kUpClose, kNearby, kFarAway };
inline constexpr std::array<std::string_view, 3> DistanceNames{
    "Up Close",
    "Nearby",
    "Far Away",
};

// Who is surprised.
enum class Surprise : uint32_t { kNeither, kParty, kMonster };
inline constexpr std::array<std::string_view, 3> SurpriseNames{
    "Neither",
    "Party",
    "Monster",
};

// How hard undead are to turn.
enum class TurnModifier : uint32_t { kNone, kHard, kDifficult, kImpossible };
inline constexpr std::array<std::string_view, 4> TurnModifierNames{
    "None",
    "Hard",
    "Difficult",
    "Impossible",
};

// Who is affected.
enum class Affects : uint32_t {
  kNone,
  kEntireParty,
  kActiveChar,
  kOneCharAtRandom,
  kChanceOnEachChar,
};
inline constexpr std::array<std::string_view, 5> AffectsNames{
    "None", "Entire Party", "Active Char", "One Char at Random", "Chance on each Char",
};

// The saving throw of an event.
enum class EventSave : uint32_t { kNoSave, kSaveNegates, kSaveForHalf, kUsePlayerThac0 };
inline constexpr std::array<std::string_view, 4> EventSaveNames{
    "No Save",
    "Save Negates",
    "Save for Half",
    "Use Player THAC0",
};

// The saving throw class.
enum class SpellSave : uint32_t {
  kParalysisPoisonDeathMagic,
  kPetrificationPolymorph,
  kRodStaffWand,
  kSpell,
  kBreathWeapon,
};
inline constexpr std::array<std::string_view, 5> SpellSaveNames{
    "Paralysis/Poison/Death Magic",
    "Petrification/Polymorph",
    "Rod/Staff/Wand",
    "Spell",
    "Breath Weapon",
};

// When a question counts as accepted.
enum class AcceptType : uint32_t {
  kImpossible,
  kOnYes,
  kOnNo,
  kOnYesOrNo,
  kImpossibleNoQuestion,
  kAutomaticNoQuestion,
};
inline constexpr std::array<std::string_view, 6> AcceptTypeNames{
    "Impossible",
    "On Yes",
    "On No",
    "On Yes or No",
    "Impossible (No Question)",
    "Automatic (No Question)",
};

// The outcome of an encounter choice.
enum class EncounterResult : uint32_t {
  kNoResult,
  kDecreaseRange,
  kCombatNoSurprise,
  kCombatSlowPartySurprised,
  kCombatSlowMonstersSurprised,
  kTalk,
  kEscapeIfFastPartyElseCombat,
  kChainToEvent,
};
inline constexpr std::array<std::string_view, 8> EncounterResultNames{
    "No Result",
    "Decrease Range",
    "Combat, No Surprise",
    "Combat, Slow Party Surprised",
    "Combat, Slow Monsters Surprised",
    "Talk",
    "Escape if Fast Party, Else Combat",
    "Chain to Event",
};

// What follows an answer.
enum class ChainAction : uint32_t { kDoNothing, kReturnToQuestion, kBackupOneStep };
inline constexpr std::array<std::string_view, 3> ChainActionNames{
    "Do Nothing",
    "Return To Question",
    "Backup One Step",
};

// What follows success or failure.
enum class OutcomeAction : uint32_t { kNoAction, kChainEvent, kTeleport, kBackupOneStep };
inline constexpr std::array<std::string_view, 4> OutcomeActionNames{
    "No Action",
    "Chain Event",
    "Teleport",
    "Backup one step",
};

// One step of a guided tour.
enum class TourAction : uint32_t { kNoAction, kPause, kForward, kTurnLeft, kTurnRight };
inline constexpr std::array<std::string_view, 5> TourStepNames{
    "No Action", "Pause", "Forward", "Turn Left", "Turn Right",
};

// How a value is stored.
enum class MathOperation : uint32_t { kNoOperation, kStoredIn, kAddedTo, kSubtractedFrom };
inline constexpr std::array<std::string_view, 4> OperationNames{
    "No Operation",
    "Stored In",
    "Added To",
    "Subtracted From",
};

// Which items are tested.
enum class ItemCheck : uint32_t { kNoCheck, kAllItems, kAtLeastOneItem };
inline constexpr std::array<std::string_view, 3> ItemCheckNames{
    "No Check",
    "All Items",
    "At Least 1 Item",
};

// How much is taken.
enum class QuantityKind : uint32_t { kSpecified, kRandom, kPercent, kAll };
inline constexpr std::array<std::string_view, 4> QuantityKindNames{
    "Specified",
    "Random",
    "Percent",
    "All",
};

// From whom items are taken.
enum class TakeFrom : uint32_t { kAllCharacters, kRandomCharacter, kActiveCharacter };
inline constexpr std::array<std::string_view, 3> TakeFromNames{
    "All Characters",
    "Random Character",
    "Active Character",
};

// The kind of money taken. "ItemType00" stands at 0 and at 2; it reads back as 0.
// No value has a meaning of its own to the converters: it is a position in the table.
enum class ItemType : uint32_t {};
inline constexpr std::array<std::string_view, 18> ItemTypeNames{
    "ItemType00", "ItemType01", "ItemType00", "ItemType02", "ItemType03", "ItemType04",
    "ItemType05", "ItemType06", "ItemType07", "ItemType08", "ItemType09", "ItemType10",
    "ItemType11", "ItemType12", "ItemType13", "ItemType14", "ItemType15", "ItemType16",
};

// What is taken; an 8-bit bit set, bit i standing for entry i.
inline constexpr std::array<std::string_view, 4> TakeWhatNames{
    "Inventory",
    "Money",
    "Gems",
    "Jewelry",
};

// How hit points are changed (an 8-bit value).
enum class AdjustHP : uint8_t { kAddToCurrent, kAddPercentOfMax, kSetToPercentOfMax };
inline constexpr std::array<std::string_view, 3> AdjustHPNames{
    "Add to Current",
    "Add Percent of Max",
    "Set to Percent of Max",
};

// The order of tavern tales.
inline constexpr std::array<std::string_view, 2> TaleOrderNames{
    "In Order",
    "Random",
};

// A price factor.
inline constexpr std::array<std::string_view, 20> CostFactorNames{
    "Free",   "Div 100", "Div 50",  "Div 20",  "Div 10",   "Div 5",    "Div 4",
    "Div 3",  "Div 2",   "Div 1.5", "Normal",  "Mult 1.5", "Mult 2",   "Mult 3",
    "Mult 4", "Mult 5",  "Mult 10", "Mult 20", "Mult 50",  "Mult 100",
};

static_assert(DistanceNames.size() == static_cast<size_t>(Distance::kFarAway) + 1);
static_assert(SurpriseNames.size() == static_cast<size_t>(Surprise::kMonster) + 1);
static_assert(TurnModifierNames.size() == static_cast<size_t>(TurnModifier::kImpossible) + 1);
static_assert(AffectsNames.size() == static_cast<size_t>(Affects::kChanceOnEachChar) + 1);
static_assert(EventSaveNames.size() == static_cast<size_t>(EventSave::kUsePlayerThac0) + 1);
static_assert(SpellSaveNames.size() == static_cast<size_t>(SpellSave::kBreathWeapon) + 1);
static_assert(AcceptTypeNames.size() == static_cast<size_t>(AcceptType::kAutomaticNoQuestion) + 1);
static_assert(EncounterResultNames.size() ==
              static_cast<size_t>(EncounterResult::kChainToEvent) + 1);
static_assert(ChainActionNames.size() == static_cast<size_t>(ChainAction::kBackupOneStep) + 1);
static_assert(OutcomeActionNames.size() == static_cast<size_t>(OutcomeAction::kBackupOneStep) + 1);
static_assert(TourStepNames.size() == static_cast<size_t>(TourAction::kTurnRight) + 1);
static_assert(OperationNames.size() == static_cast<size_t>(MathOperation::kSubtractedFrom) + 1);
static_assert(ItemCheckNames.size() == static_cast<size_t>(ItemCheck::kAtLeastOneItem) + 1);
static_assert(QuantityKindNames.size() == static_cast<size_t>(QuantityKind::kAll) + 1);
static_assert(TakeFromNames.size() == static_cast<size_t>(TakeFrom::kActiveCharacter) + 1);
static_assert(AdjustHPNames.size() == static_cast<size_t>(AdjustHP::kSetToPercentOfMax) + 1);

}  // namespace zanthor
