// Writes GlobalData.txt: the engine's defaults, special items and keys, the party's start.
#include "databases/global_data.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "artmap/art_map.h"
#include "base/fatal_error.h"
#include "base/name_table.h"
#include "design/design_keys.h"
#include "design/writer.h"
#include "export/reader.h"

namespace zanthor {

namespace {

// Builds GlobalData.txt as one large object in which constants are mixed with a few values from
// the export. ConvertGlobalData creates the file and puts a JWriter on it; WriteGlobalData then
// drives that writer from the first key to the last, with small helpers for the longer lists. They
// all share the writer and its place in the output, so the order of calls is the order of keys,
// and a nested list or object must be ended before the next outer key. FindStartPosition turns the
// start level and entry point into a cell through the level table, which must therefore be filled
// beforehand.
constexpr int kSpecialItemCount = 12;
// These counts bound what WriteSpecialThings asks the export for: the last names looked up are
// special_item_012 and special_key_008.
constexpr int kSpecialKeyCount = 8;
constexpr int kQuestCount = 44;

// The engine's font description (a 60-byte record, one signed byte per number)
// and four bytes of padding: height 16, weight 700 (bold), quality 3, pitch and
// family 2, face name "SYSTEM".
constexpr std::array<int32_t, 64> kLogFont = {16,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0,  0,  0,
                                              -68, 2,  0, 0, 0, 0, 0, 0, 0, 0, 3, 2, 83, 89, 83, 84,
                                              69,  77, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0,  0,  0,
                                              0,   0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0,  0,  0};

// Each row becomes an object of its own in the output. The two border bars appear twice because
// the VP and Comb keys are separate, though they name the same images.
struct ArtObject {
  const char* key;
  std::string_view name;
};
constexpr ArtObject kArtObjects[] = {
    {"hBarVPArt", "border_Horizontal.png"},
    {"vBarVPArt", "border_Vertical.png"},
    {"frameVPArt", "border_Viewport.png"},
    {"vBarCombArt", "border_Vertical.png"},
    {"hBarCombArt", "border_Horizontal.png"},
    {"combatWallArt", "cw_defcw.png"},
    {"combatCursorArt", "cursor_Combat.png"},
    {"combatDeathIcon", "cursor_CombatDying.png"},
    {"combatPetrifidIcon", "cursor_CombatPetrified.png"},
    {"combatDeathArt", "cursor_CombatDeath.png"},
};

struct Coin {
  std::string_view name;
  double rate;
  int32_t isBase;
};
// The five rows with empty names are written like the others, so the list in the file has ten
// elements.
constexpr Coin kCoins[] = {{"Platinum", 1.0, 1}, {"Electrum", 10.0, 1}, {"Gold", 5.0, 1},
                           {"Silver", 100.0, 1}, {"Copper", 1000.0, 1}, {"", 0.0, 0},
                           {"", 0.0, 0},         {"", 0.0, 0},          {"", 0.0, 0},
                           {"", 0.0, 0}};

// How a difficulty scales monsters and experience, in percent.
struct MonsterLevel {
  std::string_view name;
  int32_t modifyHD, modifyQty, modifyMonsterExp, modifyAllExp;
  // Signed bytes hold -128 to 127, which bounds the percentages that can be entered here; the
  // table uses -50 to 50.
  int8_t hdAmount, qtyAmount, mExpAmount, aExpAmount;
};
constexpr MonsterLevel kMonsterLevels[] = {{"NOVICE", 1, 1, 1, 1, -20, -50, -30, -10},
                                           {"SQUIRE", 1, 1, 1, 1, -10, -25, -15, -5},
                                           {"VETERAN", 0, 0, 0, 0, 0, 0, 0, 0},
                                           {"ADEPT", 1, 1, 1, 1, 10, 25, 15, 5},
                                           {"CHAMPION", 1, 1, 1, 1, 20, 50, 30, 10}};

// A single bit, 65536, which WriteCursorArt hands to WriteFlags together with the PicTypeNames
// table instead of writing it as a plain number.
constexpr uint32_t kTransBufferDib = 1u << 16;

// One special item or key: its name from the export, the rest the engine's defaults.
void WriteSpecialThings(JWriter& writer, JReader& global, const char* listKey,
                        const char* nameFormat, int count) {
  writer.BeginList(listKey);
  for (int i = 1; i <= count; ++i) {
    // The format must take exactly one int. With i = 3, "special_item_%03d" gives
    // "special_item_003", 16 characters and the terminator, well inside the buffer.
    char key[32];
    std::snprintf(key, sizeof key, nameFormat, i);
    // Declared inside the loop so that no name can carry over from the item before. The result of
    // the read is not tested: an element is written for every number, which keeps the ids running
    // from 1 to count without gaps.
    std::string name;
    global.ReadString(key, Missing::kReport, name);
    writer.BeginElement();
    writer.BeginObject();
    writer.WriteString("name", name);
    writer.WriteInt("id", i);
    writer.WriteInt("stage", 0);
    writer.WriteInt("examineEvent", 0);
    writer.WriteString("examineLabel", "EXAMINE");
    writer.WriteInt("canBeDropped", 1);
    writer.EndObject();
  }
  writer.EndList();
}

// Takes nothing from the export: the names run from quest_001 to quest_044 with ids 1 to 44, and
// each quest begins as not started at stage 0.
void WriteQuests(JWriter& writer) {
  writer.BeginList("quests");
  for (int i = 1; i <= kQuestCount; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "quest_%03d", i);
    writer.BeginElement();
    writer.BeginObject();
    writer.WriteString("name", name);
    writer.WriteInt("id", i);
    writer.WriteString("state", "Not Started");
    writer.WriteInt("stage", 0);
    writer.EndObject();
  }
  writer.EndList();
}

// Writes the key with an empty list, so the key is present in the file even though it has no
// elements.
void WriteEmptyList(JWriter& writer, const char* key) {
  writer.BeginList(key);
  writer.EndList();
}

void WriteCursorArt(JWriter& writer) {
  writer.BeginObject("cursorArt");
  writer.WriteFlags("picType", kTransBufferDib, PicTypeNames);
  writer.WriteString(design_keys::kFilename, "cursor_Arrows.png");
  writer.WriteString("timeDelay", "0");
  writer.WriteString("numFrame", "15");
  writer.WriteString("width", "32");
  writer.WriteString("height", "32");
  writer.WriteString("flags", "4");
  writer.WriteString("maxLoops", "1");
  writer.WriteString("style", "0");
  writer.WriteString("allowCentering", "true");
  writer.WriteString("useAlpha", "false");
  writer.WriteString("alpha", "0");
  writer.EndObject();
}

void WriteCoins(JWriter& writer) {
  writer.BeginList("coins");
  for (const Coin& coin : kCoins) {
    // The returned object stays in scope until the end of each pass, while the three fields are
    // written; it takes the place of the explicit begin and end calls that WriteMonsterLevels
    // makes.
    auto element = writer.OneLineElementObject();
    writer.WriteString("name", coin.name);
    writer.WriteDouble("rate", coin.rate);
    writer.WriteInt("isBase", coin.isBase);
  }
  writer.EndList();
}

void WriteMonsterLevels(JWriter& writer) {
  writer.BeginList("data");
  for (const MonsterLevel& level : kMonsterLevels) {
    writer.BeginElement();
    writer.BeginObject();
    writer.WriteString("name", level.name);
    writer.WriteInt("modifyHD", level.modifyHD);
    writer.WriteInt("modifyQty", level.modifyQty);
    writer.WriteInt("modifyMonsterExp", level.modifyMonsterExp);
    writer.WriteInt("modifyAllExp", level.modifyAllExp);
    // The braces widen the signed byte without loss, so -20 reaches the writer as the number -20
    // and not as a character type.
    writer.WriteInt("hdAmount", int32_t{level.hdAmount});
    writer.WriteInt("qtyAmount", int32_t{level.qtyAmount});
    writer.WriteInt("mExpAmount", int32_t{level.mExpAmount});
    writer.WriteInt("aExpAmount", int32_t{level.aExpAmount});
    writer.EndObject();
  }
  writer.EndList();
}

void WriteGlobalData(const DesignFolder& folder, const LevelTable& levels, JWriter& writer,
                     JReader& global) {
  writer.BeginObject();
  writer.WriteString("QELTExport Version", folder.buildDate + ":" + folder.buildTime);
  writer.WriteString("Zanthr Version", kProgramVersion);
  writer.WriteString("version", "0.914");
  writer.WriteString(design_keys::kDesignName, global.GetString("design_name", Missing::kReport));

  int32_t level = 0;
  int32_t entryPoint = 0;
  const bool haveLevel = global.ReadInt("start_level", Missing::kReport, level);
  // Read into its own variable rather than joined to the line above with &&, which would skip this
  // read, and any report of a missing key, whenever the level is absent.
  const bool haveEntryPoint = global.ReadInt("start_entrypoint", Missing::kReport, entryPoint);
  // Without both numbers there is nothing to look for.
  StartPosition start;
  if (haveLevel && haveEntryPoint) {
    start = FindStartPosition(levels, level, entryPoint);
  }
  // The level is written whether or not the entry point was found; in that case the position and
  // facing below are the defaults of StartPosition.
  writer.WriteInt(design_keys::kStartLevel, level);
  const int32_t startXY[] = {start.x, start.y};
  writer.WriteIntArray(design_keys::kStartXy, startXY);
  writer.WriteInt(design_keys::kStartFacing, start.facing);
  writer.WriteString("startTime", "800");
  writer.WriteInt("startExp", global.GetInt("start_experience", Missing::kReport));
  writer.WriteString("startExpType", "0");
  writer.WriteInt("startPlatinum", global.GetInt("start_platinum", Missing::kReport));
  writer.WriteInt("startGem", global.GetInt("start_gem", Missing::kReport));
  writer.WriteInt("startJewelry", global.GetInt("start_jewelry", Missing::kReport));
  writer.WriteBool("deadAtZeroHP", false);
  WriteSpecialThings(writer, global, "specialItems", "special_item_%03d", kSpecialItemCount);
  WriteSpecialThings(writer, global, "specialKeys", "special_key_%03d", kSpecialKeyCount);
  WriteQuests(writer);

  // The numbers from here to allowCharCreate go through WriteString, so they appear as text in the
  // file; WriteInt would change their type there.
  writer.WriteString("dungeonTimeDelta", "1");
  writer.WriteString("dungeonSearchDelta", "10");
  writer.WriteString("wildernessTimeDelta", "720");
  writer.WriteString("wildernessSearchDelta", "1080");
  writer.WriteString("autoDaken", "0");
  writer.WriteString("autoAarkenAmount", "256");
  writer.WriteString("startDarken", "0");
  writer.WriteString("endDarken", "0");
  writer.WriteString("minPCs", "1");
  writer.WriteString("maxPartySize", "6");
  writer.WriteString("maxPCs", "12");
  writer.WriteString("allowCharCreate", "1");
  writer.WriteString("mapArt", "AreaViewArt.png");
  // Written as 64 separate numbers, one per signed byte, low byte first. The weight shows how to
  // read them: -68 is the byte 188, and 188 + 2 * 256 = 700.
  writer.WriteIntArray("logFont", kLogFont);
  writer.WriteString("IconBgArt", "iconBackground.png");
  writer.WriteString("BackgroundArt", "");
  writer.WriteString("CreditsBgArt", "Credits.png");
  WriteEmptyList(writer, "smallPics");
  WriteEmptyList(writer, "iconPics");
  writer.BeginObject("titleScreenData");
  writer.WriteInt("timeout", 0);
  WriteEmptyList(writer, "titles");
  writer.EndObject();
  for (const ArtObject& art : kArtObjects) {
    writer.BeginObject(art.key);
    // These objects carry an empty list as their picType, unlike cursorArt, which gets a flag
    // value.
    WriteEmptyList(writer, "picType");
    writer.WriteString("name", art.name);
    writer.EndObject();
  }
  WriteCursorArt(writer);
  writer.WriteString("charHit", "");
  writer.WriteString("charMiss", "");
  writer.WriteString("partyBump", "sound_Bump.wav");
  writer.WriteString("partyStep", "sound_Step.wav");
  writer.WriteString("deathMusic", "");
  writer.BeginObject("introMusic");
  writer.EndObject();
  writer.BeginObject("campMusic");
  writer.EndObject();
  // The engine's own files carry these keys twice.
  WriteEmptyList(writer, "specialObjects");
  WriteEmptyList(writer, "specialObjects");
  WriteEmptyList(writer, "quests");
  WriteEmptyList(writer, "characterList");
  writer.WriteInt("weight", 10);
  writer.WriteInt("highestRate", 1000);
  writer.WriteString("hrType", "ItemType04");
  writer.WriteString("defType", "ItemType01");
  writer.BeginObject("gems");
  writer.WriteInt("minValue", 1);
  writer.WriteInt("maxValue", 100);
  writer.WriteString("names", "Gem");
  writer.EndObject();
  writer.BeginObject("jewels");
  writer.WriteInt("minValue", 10);
  writer.WriteInt("maxValue", 1000);
  writer.WriteString("names", "Jewelry");
  writer.EndObject();
  WriteCoins(writer);

  int32_t defaultLevel = 0;
  // The default level comes from the same export key as the start level above, so a start level of
  // 3 is written as 3 under both keys.
  global.ReadInt("start_level", Missing::kReport, defaultLevel);
  writer.WriteInt(design_keys::kDefaultLevel, defaultLevel);
  WriteMonsterLevels(writer);
  writer.EndObject();
}

}  // namespace

// Goes through the whole table without stopping at a match, so if a level id or entry point id
// occurs twice, the last one sets the cell. With no match the result is an untouched
// StartPosition.
StartPosition FindStartPosition(const LevelTable& levels, int32_t level, int32_t entryPoint) {
  static constexpr std::string_view kFacings[] = {"North", "East", "South", "West"};
  StartPosition start;
  for (const LevelTableEntry& entry : levels) {
    if (entry.id != level) continue;
    for (const EntryPoint& point : entry.entryPoints) {
      if (point.id != entryPoint) continue;
      start.x = point.x;
      start.y = point.y;
      // The facing is the index of its name: "North" is 0, "South" is 2. A text that matches none
      // of the four exactly leaves the facing as it was.
      for (int32_t f = 0; f < 4; ++f) {
        if (point.facing == kFacings[f]) start.facing = f;
      }
    }
  }
  return start;
}

void ConvertGlobalData(const DesignFolder& folder, const LevelTable& levels, JReader& global) {
  OutputFile file;
  // Everything below takes an open file for granted, so a failed create ends in a fatal error
  // here, whereas ConvertClasses simply returns.
  if (!folder.Create(file, "GlobalData.txt", OutputFile::Mode::kRaw)) {
    ReportFatal("Cannot open output file 'GlobalData.txt'");
  }
  JWriter writer(file);
  WriteGlobalData(folder, levels, writer, global);
  // Closed only after WriteGlobalData has ended the outermost object, since the writer sends its
  // output to this file.
  file.Close();
}

}  // namespace zanthor
