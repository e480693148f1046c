// The name tables of the event converters' settings: distances, saves, actions, costs.
#pragma once

#include <array>
#include <string_view>

namespace zanthor {

// The name tables of the event converters' own settings; the position of a name is
// its value.

// The distance of an encounter.
inline constexpr std::array<std::string_view, 3> DistanceNames{
    "Up Close",
    "Nearby",
    "Far Away",
};

// Who is surprised.
inline constexpr std::array<std::string_view, 3> SurpriseNames{
    "Neither",
    "Party",
    "Monster",
};

// How hard undead are to turn.
inline constexpr std::array<std::string_view, 4> TurnModifierNames{
    "None",
    "Hard",
    "Difficult",
    "Impossible",
};

// Who is affected.
inline constexpr std::array<std::string_view, 5> AffectsNames{
    "None", "Entire Party", "Active Char", "One Char at Random", "Chance on each Char",
};

// The saving throw of an event.
inline constexpr std::array<std::string_view, 4> EventSaveNames{
    "No Save",
    "Save Negates",
    "Save for Half",
    "Use Player THAC0",
};

// The saving throw class.
inline constexpr std::array<std::string_view, 5> SpellSaveNames{
    "Paralysis/Poison/Death Magic",
    "Petrification/Polymorph",
    "Rod/Staff/Wand",
    "Spell",
    "Breath Weapon",
};

// When a question counts as accepted.
inline constexpr std::array<std::string_view, 6> AcceptTypeNames{
    "Impossible",
    "On Yes",
    "On No",
    "On Yes or No",
    "Impossible (No Question)",
    "Automatic (No Question)",
};

// The outcome of an encounter choice.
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
inline constexpr std::array<std::string_view, 3> ChainActionNames{
    "Do Nothing",
    "Return To Question",
    "Backup One Step",
};

// What follows success or failure.
inline constexpr std::array<std::string_view, 4> OutcomeActionNames{
    "No Action",
    "Chain Event",
    "Teleport",
    "Backup one step",
};

// One step of a guided tour.
inline constexpr std::array<std::string_view, 5> TourStepNames{
    "No Action", "Pause", "Forward", "Turn Left", "Turn Right",
};

// How a value is stored.
inline constexpr std::array<std::string_view, 4> OperationNames{
    "No Operation",
    "Stored In",
    "Added To",
    "Subtracted From",
};

// Which items are tested.
inline constexpr std::array<std::string_view, 3> ItemCheckNames{
    "No Check",
    "All Items",
    "At Least 1 Item",
};

// How much is taken.
inline constexpr std::array<std::string_view, 4> QuantityKindNames{
    "Specified",
    "Random",
    "Percent",
    "All",
};

// From whom items are taken.
inline constexpr std::array<std::string_view, 3> TakeFromNames{
    "All Characters",
    "Random Character",
    "Active Character",
};

// The kind of money taken. "ItemType00" stands at 0 and at 2; it reads back as 0.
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

}  // namespace zanthor
