// The engine's key names that --check and --preview read back, shared with the writers.
#pragma once

#include <string_view>

namespace zanthor::design_keys {

// Every key that the design check or the preview looks for in a design file is named
// here once, and both the writer of the key and its reader use the name: a key cannot
// be renamed on one side only. A key of the same name that neither reads back where it
// stands (the "width" of "levelData", a tavern drink's "name") may stay a literal in
// its writer. Each name here is a key of the level files or of GlobalData.txt, except
// those ending in Suffix (the end of a key), Value (a string value) and Setting (a
// setting of the text databases); a list is made of the names, never of texts of its
// own, and a test checks that each text here is written.

// A level file: its root, "levelInfo" and the entry points.
inline constexpr std::string_view kLevel = "level";  // also a destination's level
inline constexpr std::string_view kLevelInfo = "levelInfo";
inline constexpr std::string_view kLevelData = "levelData";
inline constexpr std::string_view kWidth = "width";
inline constexpr std::string_view kHeight = "height";
inline constexpr std::string_view kName = "name";  // also a monster's and a listed spell's
inline constexpr std::string_view kEntryPoints = "entryPoints";
inline constexpr std::string_view kIndex = "index";
inline constexpr std::string_view kFacing = "facing";  // also of a trigger's "control"
// The place of an entry point, a cell, an event and a destination.
inline constexpr std::string_view kXy = "xy";

// "levelData": the cells of "map_grid", the zones, the events and the background sets.
inline constexpr std::string_view kMapGrid = "map_grid";
inline constexpr std::string_view kBackdrop = "backdrop";
inline constexpr std::string_view kZone = "zone";
inline constexpr std::string_view kCellEventId = "comment EventID = ";
// A cell's sides, north, east, south and west, each an object of its wall and blockage.
inline constexpr std::string_view kNorthSide = "N";
inline constexpr std::string_view kEastSide = "E";
inline constexpr std::string_view kSouthSide = "S";
inline constexpr std::string_view kWestSide = "W";
inline constexpr std::string_view kSideKeys[] = {kNorthSide, kEastSide, kSouthSide, kWestSide};
inline constexpr std::string_view kWall = "wall";
inline constexpr std::string_view kBlock = "block";
inline constexpr std::string_view kZones = "zones";
inline constexpr std::string_view kId = "id";  // a zone's, and a step event's
inline constexpr std::string_view kZoneName = "zoneName";
inline constexpr std::string_view kEvents = "events";
inline constexpr std::string_view kGeneral = "general";
inline constexpr std::string_view kEventType = "eventType";
inline constexpr std::string_view kEventId = "eventID";
inline constexpr std::string_view kText = "text";  // an event's, in "general"
inline constexpr std::string_view kText2 = "text2";
inline constexpr std::string_view kText3 = "text3";
inline constexpr std::string_view kBackgroundSets = "backgroundSets";

// The members that name an event of the level: a chain key ("chain", or a key ending
// in "Chain"), the header's chains, a rest event, every member of a small town's
// "chains", and the "event" of a step event.
inline constexpr std::string_view kChain = "chain";
inline constexpr std::string_view kChainSuffix = "Chain";
inline constexpr std::string_view kAcceptChain = "acceptChain";
inline constexpr std::string_view kRejectChain = "rejectChain";
inline constexpr std::string_view kSuccessChain = "successChain";
inline constexpr std::string_view kFailChain = "failChain";
inline constexpr std::string_view kYesChain = "yesChain";
inline constexpr std::string_view kNoChain = "noChain";
inline constexpr std::string_view kCombatChain = "combatChain";
inline constexpr std::string_view kTalkChain = "talkChain";
inline constexpr std::string_view kEscapeChain = "escapeChain";
inline constexpr std::string_view kFightChain = "fightChain";
inline constexpr std::string_view kDrinkChain = "drinkChain";
inline constexpr std::string_view kDonationChain = "donationChain";
// The writers' chain keys, each taken by the check as one ending in the suffix.
static_assert(kAcceptChain.ends_with(kChainSuffix) && kRejectChain.ends_with(kChainSuffix) &&
              kSuccessChain.ends_with(kChainSuffix) && kFailChain.ends_with(kChainSuffix) &&
              kYesChain.ends_with(kChainSuffix) && kNoChain.ends_with(kChainSuffix) &&
              kCombatChain.ends_with(kChainSuffix) && kTalkChain.ends_with(kChainSuffix) &&
              kEscapeChain.ends_with(kChainSuffix) && kFightChain.ends_with(kChainSuffix) &&
              kDrinkChain.ends_with(kChainSuffix) && kDonationChain.ends_with(kChainSuffix));
inline constexpr std::string_view kChainEventHappen = "chainEventHappen";
inline constexpr std::string_view kChainEventNotHappen = "chainEventNotHappen";
inline constexpr std::string_view kRestEvent = "restEvent";  // an object, and its member
inline constexpr std::string_view kChains = "chains";
inline constexpr std::string_view kStepEvents = "stepEvents";
inline constexpr std::string_view kStepEvent = "event";    // of an element of "stepEvents"
inline constexpr std::string_view kSteps = "steps";        // of an element of "stepEvents"
inline constexpr std::string_view kTriggers = "triggers";  // its zones' flags, 1 to 16

// What names a monster, an item or a spell of the databases.
inline constexpr std::string_view kType = "type";  // of a monster of a combat, among others
inline constexpr std::string_view kMonsterTypeValue = "MONSTER";  // a monster's "type"
inline constexpr std::string_view kSpellList = "spellList";       // each element's "name"
inline constexpr std::string_view kItemId = "itemID";
// The list whose "itemID" is a special item's number, not an item of the database.
inline constexpr std::string_view kSpecialItems = "specialItems";
inline constexpr std::string_view kControl = "control";  // an event's trigger
// The members of "control" that the preview puts in words (and its "facing").
inline constexpr std::string_view kOnceOnly = "onceOnly";
inline constexpr std::string_view kChainTrigger = "chainTrigger";
inline constexpr std::string_view kEventTrigger = "eventTrigger";
inline constexpr std::string_view kItem = "item";    // of "control"
inline constexpr std::string_view kSpell = "spell";  // of "control"

// A destination: the object that holds this member, with its level, entry point and place.
inline constexpr std::string_view kExecuteEventAtDestination = "executeEventAtDestination";
inline constexpr std::string_view kEntryPoint = "entryPoint";

// The members that name an image file of the design's folder.
inline constexpr std::string_view kFilename = "filename";
inline constexpr std::string_view kWallFile = "wallFile";
inline constexpr std::string_view kDoorFile = "doorFile";
inline constexpr std::string_view kOverlayFile = "overlayFile";
inline constexpr std::string_view kAvArtFile = "avArtFile";
inline constexpr std::string_view kBackgroundFile = "backgroundFile";
inline constexpr std::string_view kBackgroundFileAlt = "backgroundFileAlt";
inline constexpr std::string_view kImageKeys[] = {
    kFilename, kWallFile, kDoorFile, kOverlayFile, kAvArtFile, kBackgroundFile, kBackgroundFileAlt,
};

// The members, and the elements of lists so named, that name a sound file; and the
// list of a Sounds event, each element a sound file.
inline constexpr std::string_view kSound = "sound";
inline constexpr std::string_view kDeathSound = "deathSound";
inline constexpr std::string_view kMoveSound = "moveSound";
inline constexpr std::string_view kTurnUndeadSound = "turnUdeadSound";  // the engine's spelling
inline constexpr std::string_view kSoundFile = "soundFile";
inline constexpr std::string_view kStepSound = "stepSound";
inline constexpr std::string_view kBumpSound = "bumpSound";
inline constexpr std::string_view kSoundKeys[] = {
    kSound, kDeathSound, kMoveSound, kTurnUndeadSound, kSoundFile, kStepSound, kBumpSound,
};
inline constexpr std::string_view kSounds = "sounds";

// GlobalData.txt.
inline constexpr std::string_view kDesignName = "designName";
inline constexpr std::string_view kStartLevel = "startLevel";
inline constexpr std::string_view kStartXy = "startXY";
inline constexpr std::string_view kStartFacing = "startFacing";
inline constexpr std::string_view kDefaultLevel = "defaultLevel";

// The setting that names a record of monsters.txt, items.txt, spells.txt and Classes.txt.
inline constexpr std::string_view kNameSetting = "name";

}  // namespace zanthor::design_keys
