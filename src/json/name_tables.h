#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zanthor {

// A constant table of display names; the position of a name is its value.
using NameTable = std::span<const std::string_view>;

// The name of value v, or nothing when v is outside the table.
std::optional<std::string_view> NameOfValue(NameTable table, uint32_t v);
// The position of the first entry equal to `name`, or nothing.
std::optional<uint32_t> ValueOfName(NameTable table, std::string_view name);

// Names are compared exactly: some hold two blanks in a row ("East,  West") and
// must be kept that way, or the engine will not recognise them.

// An event's type number.
inline constexpr std::array<std::string_view, 44> EventTypeNames{
    "No Event",
    "Add NPC",
    "Camp",
    "Chain",
    "Combat",
    "Combat Treasure",
    "Damage",
    "Encounter",
    "Enter Password",
    "Gain Experience",
    "Give Treasure",
    "Guided Tour",
    "Inn (Obsolete)",
    "NPC Says",
    "Pass Time",
    "Pick One Combat",
    "Quest Stage",
    "Question Button",
    "Question List",
    "Question Yes/No",
    "Remove NPC",
    "Shop",
    "Small Town",
    "Sounds",
    "Special Item",
    "Stairs",
    "Tavern",
    "Tavern Tales",
    "Teleporter",
    "Temple",
    "Text Statement",
    "Training Hall",
    "Transfer Module",
    "Utilities",
    "Vault",
    "Who Pays",
    "Who Tries",
    "Take Party Items",
    "Heal Party",
    "Logic Block",
    "VUMO",
    "Random Event",
    "Play Movie",
    "Add To Journal",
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

// The distance of an encounter.
inline constexpr std::array<std::string_view, 3> DistanceNames{
    "Up Close",
    "Nearby",
    "Far Away",
};

// The side or sides an encounter or trigger applies to.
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

// The facing after a transfer.
inline constexpr std::array<std::string_view, 5> FacingNames{
    "North", "East", "South", "West", "Unchanged",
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

// A gender.
inline constexpr std::array<std::string_view, 2> GenderNames{
    "Male",
    "Female",
};

// A price factor.
inline constexpr std::array<std::string_view, 20> CostFactorNames{
    "Free",   "Div 100", "Div 50",  "Div 20",  "Div 10",   "Div 5",    "Div 4",
    "Div 3",  "Div 2",   "Div 1.5", "Normal",  "Mult 1.5", "Mult 2",   "Mult 3",
    "Mult 4", "Mult 5",  "Mult 10", "Mult 20", "Mult 50",  "Mult 100",
};

// The kinds of a picture; a bit set, bit i standing for entry i.
inline constexpr std::array<std::string_view, 17> PicTypeNames{
    "CommonDib", "CombatDib",        "WallDib",   "DoorDib",  "BackGndDib",     "OverlayDib",
    "IconDib",   "OutdoorCombatDib", "BigPicDib", "MapDib",   "SmallPicDib",    "SpriteDib",
    "TitleDib",  "BufferDib",        "FontDib",   "MouseDib", "TransBufferDib",
};

}  // namespace zanthor
