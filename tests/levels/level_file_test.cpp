// Tests of the level pass: a small level byte for byte, file names, levels converted at once.
#include "levels/level_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "levels/level_test_support.h"

namespace zanthor {
namespace {

using testing::LevelPassRun;
using testing::Lines;

// A 2 x 2 level with two wall sets and a "none" set, listed cells out of order,
// two zones and two rest settings of the same zone.
const std::string kSmallExport = Lines({
    R"({"QELTExport": [{"Build Date": "Jan  2 2024", "Build Time": "10:11:12"}],)",
    R"( "levels": [)",
    R"(  {"id": "7",)",
    R"(   "strings": [{"id": "1", "string": "hello"}],)",
    R"(   "config": {"map_width": "2", "map_height": "2", "is_overland": "0", "name": "Crypt",)",
    R"(    "entry_points": [{"id": "1", "facing": "east", "x": "1", "y": "0"}, {"id": "2", "facing": "", "x": "0", "y": "1"}],)",
    R"(    "rest_events": [{"id": "1", "event_id": "5", "encounter_percent_chance": "20", "minute_interval": "30", "resting_allowed": "1"}, {"id": "1", "event_id": "6", "encounter_percent_chance": "50", "minute_interval": "60", "resting_allowed": "0"}],)",
    R"(    "art_slots": {"treasure": "Chest", "camp": "Fire", "Wall_1": "Stone", "Wall_2": "Wood", "Wall_3": "none", "backdrop_1": "Sky", "backdrop_2": "none", "backdrop_3": "Cave"},)",
    R"(    "zones": [{"id": "1", "message": "Cold", "name": "Hall"}, {"id": "3", "message": "", "name": ""}],)",
    R"(    "step_events": [{"id": "4", "event_id": "9", "num_steps": "12", "enabled_zone_1": "1", "enabled_zone_2": "0", "enabled_zone_3": "1", "enabled_zone_16": "1"}]},)",
    R"(   "map_grid": [)",
    R"(    {"x": "1", "y": "1", "backdrop": "Mist", "zone": "1", "wall_north": "none", "wall_north_blockage": "Open", "wall_east": "none", "wall_east_blockage": "Locked Key 1", "wall_south": "none", "wall_south_blockage": "Open", "wall_west": "none", "wall_west_blockage": "Open"},)",
    R"(    {"x": "0", "y": "1", "backdrop": "Cave", "wall_north": "Wood - slot 1", "wall_north_blockage": "Wizard Locked", "wall_east": "Stone - slot 3", "wall_east_blockage": "Blocked Secret", "wall_south": "none", "wall_south_blockage": "Locked Key 8", "wall_west": "none", "wall_west_blockage": "open"},)",
    R"(    {"x": "1", "y": "0", "backdrop": "none", "zone": "3", "event_id": "12", "wall_north": "Stone - slot 5", "wall_north_blockage": "Blocked", "wall_east": "Wood - slot 5", "wall_east_blockage": "Locked", "wall_west": "Stone - slot 2", "wall_west_blockage": "Locked Secret"},)",
    R"(    {"x": "0", "y": "0", "backdrop": "Sky", "zone": "1", "event_id": "0", "wall_north": "Stone - slot 1", "wall_north_blockage": "Open", "wall_east": "Wood - slot 2", "wall_east_blockage": "Locked Key 3", "wall_south": "none", "wall_south_blockage": "Secret", "wall_west": "Brick", "wall_west_blockage": "Wizard Locked Secret"}],)",
    R"(   "events": []}],)",
    R"( "global": {}})",
});

// Each row is an art name and its files. Names the small level needs but this map lacks, such as
// Stone - slot 3, Wood - slot 1, Chest and Cave, lead to the messages the first test expects.
void AddSmallArtMap(ArtMap& artMap) {
  artMap = ArtMap({
      {"Stone - slot 1", "stone1.png", "stonedoor1.png", "stoneover1.png"},
      {"Stone - slot 2", "stone2.png"},
      {"Wood - slot 2", "wood2.png", "wooddoor2.png", "woodover2.png"},
      {"Sky", "sky.png", "sky_alt.png"},
      {"Fire", "campfire.png"},
  });
}

// Ends in a comma, so another member has to follow in the text it is put into.
std::string Picture(std::string_view indent, std::string_view key, std::string_view file) {
  std::string i(indent);
  return i + "\"" + std::string(key) + "\":{\n" + i + "   \"picType\":[SmallPicDib],\n" + i +
         "   \"filename\":\"" + std::string(file) + "\",\n" + i + "   \"timeDelay\":\"0\",\n" + i +
         "   \"numFrame\":\"0\",\n" + i + "   \"width\":\"0\",\n" + i + "   \"height\":\"0\",\n" +
         i + "   \"flags\":\"4\",\n" + i + "   \"maxLoops\":\"1\",\n" + i +
         "   \"style\":\"0\",\n" + i + "   \"allowCentering\":\"true\",\n" + i +
         "   \"useAlpha\":\"false\",\n" + i + "   \"alpha\":\"0\"\n" + i + "},\n";
}

// The text shared by listed and default zones is cut in two, because the indoorCombatArt line
// between the halves differs: dungeon_Adobe.png for a listed zone, combat_Dungeon.png for a
// default one.
const char kZoneArtAndSounds[] =
    "            \"summonedMonster\":\"\",\n"
    "            \"addedTurningDifficulty\":\"0\",\n"
    "            \"allowMap\":\"Area Mapping\",\n"
    "            \"AllowMagic\":\"true\",\n"
    "            \"AllowAutoDarken\":\"true\",\n";

// The second half, after indoorCombatArt. In a listed zone the two pictures follow it, in a
// default zone the rest event comes at once.
const char kZoneSounds[] =
    "            \"outdoorCombatArt\":\"combat_Wilderness.png\",\n"
    "            \"sounds\":{\n"
    "               \"useNightMusic\":\"false\",\n"
    "               \"startTime\":\"1800\",\n"
    "               \"endTime\":\"600\"\n"
    "            },\n";

// The last member of its zone, hence no comma after the closing brace. Zone 1 has two rest
// settings in the export, and the first supplies the expected event 5, chance 20 and interval 30;
// the second, with event 6, leaves no trace.
std::string RestEvent(std::string_view allow, std::string_view event, std::string_view chance,
                      std::string_view every, std::string_view checked) {
  return "            \"restEvent\":{\n               \"allowResting\":\"" + std::string(allow) +
         "\",\n               \"restEvent\":\"" + std::string(event) +
         "\",\n               \"chance\":\"" + std::string(chance) +
         "\",\n               \"everyMin\":\"" + std::string(every) +
         "\",\n               \"prevMinChecked\":\"" + std::string(checked) + "\"\n            }\n";
}

// The camp art Fire is in the art map and becomes campfire.png; the treasure Chest is not, so its
// own name stands as the filename. zoneMsg comes before zoneName here, the reverse of DefaultZone,
// and the comparison byte for byte depends on that order.
std::string ListedZone(std::string_view id, std::string_view message, std::string_view name,
                       const std::string& restEvent) {
  return "         {\n            \"id\":\"" + std::string(id) + "\",\n            \"zoneMsg\":\"" +
         std::string(message) + "\",\n            \"zoneName\":\"" + std::string(name) + "\",\n" +
         kZoneArtAndSounds + "            \"indoorCombatArt\":\"dungeon_Adobe.png\",\n" +
         kZoneSounds + Picture("            ", "campArt", "campfire.png") +
         Picture("            ", "treasurePicture", "Chest") + restEvent + "         }";
}

// Unlike a listed zone it has no campArt or treasurePicture, and its name is made from the id, as
// in "Zone 9". A listed zone with an empty name gets the same form, which is why zone 3 is
// expected as "Zone 3".
std::string DefaultZone(int id) {
  std::string n = std::to_string(id);
  return "         {\n            \"id\":\"" + n + "\",\n            \"zoneName\":\"Zone " + n +
         "\",\n            \"zoneMsg\":\"\",\n" + kZoneArtAndSounds +
         "            \"indoorCombatArt\":\"combat_Dungeon.png\",\n" + kZoneSounds +
         RestEvent("1", "0", "0", "0", "0") + "         }";
}

// The listed zones end without a comma, so each default zone brings the one before it. Ids 9 to 16
// make eight, which with the two listed zones gives the ten that the read-back test counts.
std::string DefaultZones() {
  std::string text;
  for (int id = 9; id <= 16; ++id) text += ",\n" + DefaultZone(id);
  return text;
}

// used is true even when the three file names are empty, as they are for slots without art. The
// caller adds the comma between sets.
std::string WallSet(std::string_view wall, std::string_view door, std::string_view overlay) {
  return "         {\n            \"wallFile\":\"" + std::string(wall) +
         "\",\n            \"wallFileName\":\"\",\n            \"doorFile\":\"" +
         std::string(door) + "\",\n            \"overlayFile\":\"" + std::string(overlay) +
         "\",\n            \"soundFile\":\"\",\n            \"avArtFile\":\"\",\n"
         "            \"used\":\"true\",\n            \"doorFirst\":\"false\",\n"
         "            \"drawAV\":\"true\",\n            \"unlockSpellID\":\"\",\n"
         "            \"blendOverlay\":\"0\",\n            \"blendAmount\":\"0\"\n         }";
}

// Takes the main file alone: backgroundFileAlt stays empty even for Sky, whose art row has a
// second file. used is false here, unlike in a wall set.
std::string BackgroundSet(std::string_view file) {
  return "         {\n            \"backgroundFile\":\"" + std::string(file) +
         "\",\n            \"backgroundFileAlt\":\"\",\n            \"soundFile\":\"\",\n"
         "            \"suppressStepSound\":\"false\",\n            \"used\":\"false\",\n"
         "            \"startTime\":\"0\",\n            \"endTime\":\"0\",\n"
         "            \"useAltBackground\":\"false\",\n            \"useAlphaBlend\":\"false\",\n"
         "            \"alphaBlendPercent\":\"0\",\n            \"useTransparency\":\"false\"\n"
         "         }";
}

std::string SmallLevelFile() {
  // Place 0 is an empty set, then each of the three wall names has five slots: Stone 1 to 5, Wood
  // 6 to 10 and the third, "none", 11 to 15. A cell gives the place plus one: Wood - slot 2 is at
  // place 7, so its cell says 8, and a side without a wall says 1.
  std::string walls = WallSet("", "", "") + ",\n" +
                      WallSet("stone1.png", "stonedoor1.png", "stoneover1.png") + ",\n" +
                      WallSet("stone2.png", "", "") + ",\n";
  for (int i = 3; i <= 6; ++i) walls += WallSet("", "", "") + ",\n";
  // Place 7, Wood - slot 2. The four empty sets before it are Stone 3 to 5 and Wood 1, for which
  // the art map has no row.
  walls += WallSet("wood2.png", "wooddoor2.png", "woodover2.png");
  for (int i = 8; i <= 15; ++i) walls += ",\n" + WallSet("", "", "");

  return "{\n"
         "   \"QELTExport Version\":\"Jan  2 2024:10:11:12\",\n"
         "   \"Zanthr Version\":\"" ZANTHOR_VERSION
         "\",\n"
         "   \"comment QELT json line number = \":\"3\",\n"
         "   \"level\":\"7\",\n"
         "   \"levelInfo\":{\n"
         "      \"width\":\"2\",\n"
         "      \"height\":\"2\",\n"
         "      \"overland\":\"0\",\n"
         "      \"avStyle\":\"AnyView\",\n"
         "      \"name\":\"Crypt\",\n"
         "      \"stepSound\":\"\",\n"
         "      \"bumpSound\":\"\",\n"
         "      \"backgroundSounds\":{},\n"
         "      \"entryPoints\":[\n"
         "         {\"index\":\"1\",\"facing\":\"East\",\"xy\":[1,0]},\n"
         "         {\"index\":\"2\",\"facing\":\"\",\"xy\":[0,1]}\n"
         "      ]\n"
         "   },\n"
         "   \"levelData\":{\n"
         "      \"width\":\"2\",\n"
         "      \"height\":\"2\",\n"
         "      \"version\":\"???\",\n"
         "      \"prevZone\":\"???\",\n"
         "      \"map_grid\":[\n"
         "         {\"comment QELT json line number = \":\"15\",\"xy\":[0,0],\"backdrop\":\"1\",\n"
         "            \"zone\":\"1\",\"eventExists\":\"false\",\n"
         "            \"N\":{\"wall\":\"2\",\"block\":\"Open\",\"background\":\"1\"},\n"
         "            \"E\":{\"wall\":\"8\",\"block\":\"Locked, Key 3\",\"background\":\"1\"},\n"
         "            \"S\":{\"wall\":\"1\",\"block\":\"Open, Secret\",\"background\":\"1\"},\n"
         "            \"W\":{\"wall\":\"1\",\"block\":\"Locked, Wizard, "
         "Secret\",\"background\":\"1\"}\n"
         "         },\n"
         "         {\"comment QELT json line number = \":\"14\",\"xy\":[1,0],\"backdrop\":\"0\",\n"
         "            \"zone\":\"3\",\"eventExists\":\"true\",\"comment EventID = \":\"12\",\n"
         "            \"N\":{\"wall\":\"6\",\"block\":\"Blocked\",\"background\":\"0\"},\n"
         "            \"E\":{\"wall\":\"11\",\"block\":\"Locked\",\"background\":\"0\"},\n"
         "            \"S\":{\"wall\":\"12\",\"block\":\"????\",\"background\":\"0\"},\n"
         "            \"W\":{\"wall\":\"3\",\"block\":\"Locked, Secret\",\"background\":\"0\"}\n"
         "         },\n"
         "         {\"comment QELT json line number = \":\"13\",\"xy\":[0,1],\"backdrop\":\"3\",\n"
         "            \"zone\":\"0\",\"eventExists\":\"false\",\n"
         "            \"N\":{\"wall\":\"7\",\"block\":\"Locked, Wizard\",\"background\":\"3\"},\n"
         "            \"E\":{\"wall\":\"4\",\"block\":\"False Door\",\"background\":\"3\"},\n"
         "            \"S\":{\"wall\":\"1\",\"block\":\"Locked, Key 8\",\"background\":\"3\"},\n"
         "            \"W\":{\"wall\":\"1\",\"block\":\"????\",\"background\":\"3\"}\n"
         "         },\n"
         "         {\"comment QELT json line number = \":\"12\",\"xy\":[1,1],\"backdrop\":\"0\",\n"
         "            \"zone\":\"1\",\"eventExists\":\"false\",\n"
         "            \"N\":{\"wall\":\"1\",\"block\":\"Open\",\"background\":\"0\"},\n"
         "            \"E\":{\"wall\":\"1\",\"block\":\"Locked, Key 1\",\"background\":\"0\"},\n"
         "            \"S\":{\"wall\":\"1\",\"block\":\"Open\",\"background\":\"0\"},\n"
         "            \"W\":{\"wall\":\"1\",\"block\":\"Open\",\"background\":\"0\"}\n"
         "         }\n"
         "      ],\n"
         "      \"zones\":[\n" +
         ListedZone("1", "Cold", "Hall", RestEvent("1", "5", "20", "30", "9")) + ",\n" +
         ListedZone("3", "", "Zone 3", RestEvent("1", "0", "0", "0", "0")) + DefaultZones() +
         "\n"
         "      ],\n"
         "      \"specialKeys\":[\n"
         "         \"0\",\n"
         "         \"0\",\n"
         "         \"0\",\n"
         "         \"0\",\n"
         "         \"0\",\n"
         "         \"0\",\n"
         "         \"0\",\n"
         "         \"0\"\n"
         "      ],\n"
         "      \"events\":[],\n"
         "      \"avArt\":\"AreaViewZoneArt.png\",\n"
         "      \"asl\":[],\n"
         "      \"stepEvents\":[\n"
         "         {\n"
         "            \"id\":\"4\",\n"
         "            \"event\":\"9\",\n"
         "            \"steps\":\"12\",\n"
         "            \"triggers\":[1,0,1,0,0,0,0,0,0,0,0,0,0,0,0,1]\n"
         "         }\n"
         "      ],\n"
         "      \"walls\":[\n" +
         walls +
         "\n"
         "      ],\n"
         "      \"backgroundSets\":[\n" +
         BackgroundSet("") + ",\n" + BackgroundSet("sky.png") + ",\n" + BackgroundSet("") + ",\n" +
         BackgroundSet("Cave") + ",\n" + BackgroundSet("") +
         "\n"
         "      ]\n"
         "   }\n"
         "}";
}

TEST(LevelFileTest, ConvertsASmallLevelByteForByte) {
  LevelPassRun run;
  // The conversion looks art names up in this map, so it has to be filled before Convert.
  AddSmallArtMap(run.artMap);
  run.Convert(kSmallExport);
  EXPECT_TRUE(testing::SameBytes(run.folder.path() / "Level007.txt", SmallLevelFile()));
  // The order of the messages is part of the check. Mist comes before Brick because its cell is
  // listed first in the export, although it is written last. Chest is reported twice, once for
  // each listed zone. The wall slots without art follow, then the background; the third wall set
  // is "none" and causes no message.
  EXPECT_EQ(run.Output(),
            "Converting level 7\n"
            "Cannot map backdrop name 'Mist'\n"
            "Cannot determine wall graphic mapping for Brick\n"
            "Unable to map graphic for picture 'Chest'\n"
            "Unable to map graphic for picture 'Chest'\n"
            "Cannot determine Art Mapping for Stone - slot 3\n"
            "Cannot determine Art Mapping for Stone - slot 4\n"
            "Cannot determine Art Mapping for Stone - slot 5\n"
            "Cannot determine Art Mapping for Wood - slot 1\n"
            "Cannot determine Art Mapping for Wood - slot 3\n"
            "Cannot determine Art Mapping for Wood - slot 4\n"
            "Cannot determine Art Mapping for Wood - slot 5\n"
            "Cannot map background named 'Cave' to a graphic file\n");
}

TEST(LevelFileTest, FillsTheLevelTable) {
  LevelPassRun run;
  AddSmallArtMap(run.artMap);
  run.Convert(kSmallExport);
  // Asserted and not just expected, since the next lines index the vector.
  ASSERT_EQ(run.levelTable.size(), 1u);
  const LevelTableEntry& entry = run.levelTable[0];
  EXPECT_EQ(entry.id, 7);
  ASSERT_EQ(entry.entryPoints.size(), 2u);
  EXPECT_EQ(entry.entryPoints[0].id, 1);
  // The export says "east"; the table holds the same upper-cased form as the file, while an empty
  // facing stays empty.
  EXPECT_EQ(entry.entryPoints[0].facing, "East");
  EXPECT_EQ(entry.entryPoints[0].x, 1);
  EXPECT_EQ(entry.entryPoints[0].y, 0);
  EXPECT_EQ(entry.entryPoints[1].id, 2);
  EXPECT_EQ(entry.entryPoints[1].facing, "");
  EXPECT_EQ(entry.entryPoints[1].x, 0);
  EXPECT_EQ(entry.entryPoints[1].y, 1);
}

// The member `key` of the object `node`, which must be there.
NodeId Member(const JDocument& doc, NodeId node, std::string_view key) {
  // A missing key fails the test but does not stop it, because ASSERT_NE cannot be used in a
  // function that returns a value. The caller then goes on with kNoNode.
  NodeId member = doc.FindMember(node, key);
  EXPECT_NE(member, kNoNode) << key;
  return member;
}

// A node without an element list counts as 0, the same as an empty list. A check for 0 therefore
// needs Member around the key, which shows that the key itself is there.
uint32_t ElementCount(const JDocument& doc, NodeId node) {
  ListId list = doc.Elements(node);
  return list == kNoList ? 0 : doc.list(list).count;
}

TEST(LevelFileTest, LevelFileReadsBackThroughTheExportReader) {
  LevelPassRun run;
  AddSmallArtMap(run.artMap);
  run.Convert(kSmallExport);

  std::string out;
  Console console(&out);
  JDocument back(console, nullptr);
  EXPECT_EQ(back.ParseText(run.File("Level007.txt")), ParseStatus::kOk);
  console.Flush();
  // The reader's progress lines come once in 1000 lines, and this file is shorter, so any output
  // at all would be a complaint about the file.
  EXPECT_EQ(out, "");

  const NodeId root = back.root();
  EXPECT_EQ(back.Value(Member(back, root, "Zanthr Version")), ZANTHOR_VERSION);
  EXPECT_EQ(back.Value(Member(back, root, "level")), "7");
  NodeId info = Member(back, root, "levelInfo");
  EXPECT_EQ(back.Value(Member(back, info, "name")), "Crypt");
  NodeId points = Member(back, info, "entryPoints");
  ASSERT_EQ(ElementCount(back, points), 2u);
  NodeId first = back.list(back.Elements(points)).first;
  EXPECT_EQ(back.Value(Member(back, first, "facing")), "East");
  EXPECT_EQ(ElementCount(back, Member(back, first, "xy")), 2u);

  NodeId data = Member(back, root, "levelData");
  NodeId grid = Member(back, data, "map_grid");
  ASSERT_EQ(ElementCount(back, grid), 4u);
  // The first cell written is 0,0, the last one in the export; its east side was given there as
  // "Locked Key 3".
  NodeId cell = back.list(back.Elements(grid)).first;
  NodeId east = Member(back, cell, "E");
  EXPECT_EQ(back.Value(Member(back, east, "block")), "Locked, Key 3");
  EXPECT_EQ(ElementCount(back, Member(back, data, "zones")), 10u);
  NodeId zone = back.list(back.Elements(Member(back, data, "zones"))).first;
  NodeId camp = Member(back, zone, "campArt");
  NodeId picType = Member(back, camp, "picType");
  // picType is written as a bare word in square brackets, which the reader takes for a list of one
  // element, not for a value.
  ASSERT_EQ(ElementCount(back, picType), 1u);
  EXPECT_EQ(back.Value(back.list(back.Elements(picType)).first), "SmallPicDib");
  EXPECT_EQ(ElementCount(back, Member(back, data, "specialKeys")), 8u);
  EXPECT_EQ(ElementCount(back, Member(back, data, "asl")), 0u);
  NodeId steps = Member(back, data, "stepEvents");
  ASSERT_EQ(ElementCount(back, steps), 1u);
  // Sixteen flags are written although the export names just four zones: 1, 3 and 16 are on, 2 is
  // off, and those it leaves out count as off.
  EXPECT_EQ(ElementCount(back, Member(back, back.list(back.Elements(steps)).first, "triggers")),
            16u);
  // One empty set and five slots for each of three wall names: 1 + 3 * 5.
  EXPECT_EQ(ElementCount(back, Member(back, data, "walls")), 16u);
  // An empty set at 0, the three backdrops of the export, of which "none" is empty too, and one
  // more empty set.
  EXPECT_EQ(ElementCount(back, Member(back, data, "backgroundSets")), 5u);
}

// An export of levels of the given ids and sizes, without any cells.
std::string BareLevels(const std::vector<std::string>& levels) {
  std::string text = "{\"levels\": [";
  for (size_t i = 0; i < levels.size(); ++i) {
    if (i > 0) text += ",\n";
    text += levels[i];
  }
  return text + "],\n\"global\": {}}\n";
}

// The level has no line feed in it, which keeps the line count of BareLevels right. Tests edit
// this text by searching for pieces such as "events": [], so a change in spelling or blanks breaks
// them: find then gives npos, and replace or erase throws. extraConfig goes in just before the
// closing brace of config and has to bring its own leading comma.
std::string BareLevel(std::string_view id, std::string_view width, std::string_view height,
                      std::string_view extraConfig = "") {
  return "{\"id\": \"" + std::string(id) + "\", \"strings\": [], \"config\": {\"map_width\": \"" +
         std::string(width) + "\", \"map_height\": \"" + std::string(height) +
         "\", \"is_overland\": \"0\", \"name\": \"n\", \"entry_points\": [], \"rest_events\": [], "
         "\"art_slots\": {\"treasure\": \"\", \"camp\": \"\"}, \"zones\": [], \"step_events\": []" +
         std::string(extraConfig) + "}, \"map_grid\": [], \"events\": []}";
}

TEST(LevelFileTest, NamesFilesByIdWithAtLeastThreeDigits) {
  LevelPassRun run;
  run.Convert(BareLevels({BareLevel("12", "1", "1"), BareLevel("1234", "1", "1"),
                          BareLevel("5", "1", "1"), BareLevel("5", "2", "1")}));
  EXPECT_TRUE(run.folder.Exists("Level012.txt"));
  EXPECT_TRUE(run.folder.Exists("Level1234.txt"));
  EXPECT_TRUE(run.folder.Exists("Level005.txt"));
  EXPECT_NE(run.File("Level005.txt").find("\"width\":\"2\""), std::string::npos)
      << "the later level of the same id replaces the earlier";
  // The second level 5 replaces the file of the first, but both keep an entry in the table, in the
  // order of the export.
  ASSERT_EQ(run.levelTable.size(), 4u);
  const int32_t ids[] = {12, 1234, 5, 5};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(run.levelTable[i].id, ids[i]) << i;
  EXPECT_EQ(run.Output(),
            "Converting level 12\nConverting level 1234\nConverting level 5\nConverting level 5\n");
}

TEST(LevelFileTest, MapLargerThan100StopsAfterTheSize) {
  struct Case {
    const char* width;
    const char* height;
  };
  // 101 is the first size refused, and one side is enough; 100 by 100 passes in the next test.
  const Case cases[] = {{"101", "1"}, {"1", "101"}, {"101", "101"}};
  for (const Case& c : cases) {
    LevelPassRun run;
    EXPECT_EQ(run.ConvertExpectingFatal(BareLevels({BareLevel("3", c.width, c.height)})),
              "Map too large")
        << c.width << " x " << c.height;
    // What was written before the stop stays in the file: both sizes are there, and the text
    // breaks off without a comma or a closing brace.
    EXPECT_EQ(run.File("Level003.txt"),
              std::string("{\n"
                          "   \"QELTExport Version\":\"Jan  2 2024:10:11:12\",\n"
                          "   \"Zanthr Version\":\"" ZANTHOR_VERSION "\",\n"
                          "   \"comment QELT json line number = \":\"1\",\n"
                          "   \"level\":\"3\",\n"
                          "   \"levelInfo\":{\n"
                          "      \"width\":\"") +
                  c.width + "\",\n      \"height\":\"" + c.height + "\"")
        << c.width << " x " << c.height;
  }
}

TEST(LevelFileTest, MapOf100By100Converts) {
  LevelPassRun run;
  // The export lists no cells, yet each place of the map is written, so 100 * 100 gives the 10000
  // elements counted below.
  run.Convert(BareLevels({BareLevel("1", "100", "100")}));
  std::string file = run.File("Level001.txt");
  std::string out;
  Console console(&out);
  JDocument back(console, nullptr);
  ASSERT_EQ(back.ParseText(file), ParseStatus::kOk);
  NodeId data = back.FindMember(back.root(), "levelData");
  ASSERT_NE(data, kNoNode);
  EXPECT_EQ(ElementCount(back, back.FindMember(data, "map_grid")), 10000u);
  // A cell that the export does not list carries line number 0. Places count from 0, so 99,99 is
  // the far corner of the map.
  EXPECT_NE(file.find("{\"comment QELT json line number = \":\"0\",\"xy\":[99,99],\n"),
            std::string::npos);
}

TEST(LevelFileTest, EntryPointFacingHasItsFirstLetterUpperCased) {
  struct Case {
    const char* facing;
    const char* want;
  };
  // Just the first byte may change: sOUTH becomes SOUTH because its other letters were capitals
  // already. A digit stays as it is, and so does the byte 0xE9, which is no ASCII letter.
  const Case cases[] = {
      {"east", "East"}, {"North", "North"},         {"", ""}, {"w", "W"}, {"sOUTH", "SOUTH"},
      {"1st", "1st"},   {"\xe9t\xe9", "\xe9t\xe9"},
  };
  for (const Case& c : cases) {
    LevelPassRun run;
    std::string points = ", \"entry_points\": [{\"id\": \"4\", \"facing\": \"" +
                         std::string(c.facing) + "\", \"x\": \"2\", \"y\": \"3\"}]";
    std::string level = BareLevel("1", "1", "1");
    // 20 is the length of the piece searched for, from its leading comma to the closing bracket;
    // points begins with a comma of its own to take its place.
    level.replace(level.find(", \"entry_points\": []"), 20, points);
    run.Convert(BareLevels({level}));
    EXPECT_NE(run.File("Level001.txt")
                  .find("\"entryPoints\":[\n         {\"index\":\"4\",\"facing\":\"" +
                        std::string(c.want) + "\",\"xy\":[2,3]}\n      ]\n"),
              std::string::npos)
        << c.facing;
    // The facing goes to two places, the level's file and the level table, and both must have the
    // changed letter.
    ASSERT_EQ(run.levelTable.size(), 1u);
    ASSERT_EQ(run.levelTable[0].entryPoints.size(), 1u);
    EXPECT_EQ(run.levelTable[0].entryPoints[0].facing, c.want) << c.facing;
  }
}

TEST(LevelFileTest, LevelWithoutEntryPointsHasAnEmptyList) {
  LevelPassRun run;
  run.Convert(BareLevels({BareLevel("2", "1", "1")}));
  // An empty list closes on the same line, whereas a filled one puts each point on a line of its
  // own.
  EXPECT_NE(run.File("Level002.txt").find("\"entryPoints\":[]\n   },\n"), std::string::npos);
  ASSERT_EQ(run.levelTable.size(), 1u);
  // The level still has its entry in the table, with no points in it.
  EXPECT_TRUE(run.levelTable[0].entryPoints.empty());
}

TEST(LevelFileTest, ReportsMissingLevelKeysInReadingOrder) {
  LevelPassRun run;
  // strings, map_height, map_grid and several members of config are left out. Each lookup reports
  // on its own, so map_height appears twice below, and treasure and camp are reported although the
  // art_slots that would hold them is missing as well.
  run.Convert(Lines({
      R"({"levels": [)",
      R"(  {"id": "1",)",
      R"(   "config": {"map_width": "1", "is_overland": "0",)",
      R"(     "name": "n"},)",
      R"(   "events": []}],)",
      R"( "global": {}})",
  }));
  // The line in the message is that of the object searched, since a key that is not there has no
  // line.
  auto missing = [](std::string_view key, int line) {
    return "Cannot find data named " + std::string(key) + "\n   Error occurred at line number " +
           std::to_string(line) + "\n\n";
  };
  // The level object opens on line 2 and its config on line 3.
  EXPECT_EQ(run.Output(),
            "Converting level 1\n" + missing("strings", 2) + missing("rest_events", 3) +
                missing("map_height", 3) + missing("entry_points", 3) + missing("map_height", 3) +
                missing("map_grid", 2) + missing("art_slots", 3) + missing("treasure", 3) +
                missing("camp", 3) + missing("zones", 3) + missing("step_events", 3));
  // A missing height is written as 0 and the conversion goes on to the end; missing keys alone do
  // not stop a run.
  EXPECT_NE(run.File("Level001.txt")
                .find("\"levelInfo\":{\n      \"width\":\"1\",\n"
                      "      \"height\":\"0\",\n"),
            std::string::npos);
}

TEST(LevelFileTest, FileThatCannotBeCreatedIsFatal) {
  LevelPassRun run;
  // The folder is never created, so the file cannot be opened. The message expected below gives
  // the file name without this path.
  run.design.path = run.folder.prefix() + "no such folder/";
  EXPECT_EQ(run.ConvertExpectingFatal(BareLevels({BareLevel("7", "1", "1")})),
            "Cannot open output file 'Level007.txt'");
}

TEST(LevelFileTest, LevelsConvertedTogetherComeOutInTheirOrderUpToTheOneThatEndsTheRun) {
  // Many more levels than are converted at once: each reports its missing strings but
  // the third, which is too large; the levels after it are never reached.
  std::vector<std::string> levels;
  for (int id = 1; id <= 9; ++id) {
    std::string level = BareLevel(std::to_string(id), id == 3 ? "101" : "1", "1");
    // 15 is the length of the strings member with its comma and the blank after it. Level 3 keeps
    // the member, so no message stands between its heading and the end of the run.
    if (id != 3) level.erase(level.find("\"strings\": [], "), 15);
    levels.push_back(level);
  }
  auto missingStrings = [](int line) {
    return "Cannot find data named strings\n   Error occurred at line number " +
           std::to_string(line) + "\n\n";
  };
  LevelPassRun run;
  EXPECT_EQ(run.ConvertExpectingFatal(BareLevels(levels)), "Map too large");
  // Level `id` stands on line `id`.
  EXPECT_EQ(run.Output(), "Converting level 1\n" + missingStrings(1) + "Converting level 2\n" +
                              missingStrings(2) + "Converting level 3\n");
  for (const char* name : {"Level001.txt", "Level002.txt"}) {
    // Whole: the level data and the file's object are closed.
    EXPECT_TRUE(run.File(name).ends_with("]\n   }\n}")) << name;
  }
  EXPECT_TRUE(run.File("Level003.txt").ends_with("\"width\":\"101\",\n      \"height\":\"1\""));
  for (int id = 4; id <= 9; ++id) {
    EXPECT_FALSE(run.folder.Exists("Level00" + std::to_string(id) + ".txt")) << id;
  }
  // Level 3 has its entry although its map was refused; the levels after it have none, so the
  // table ends with the level that ended the run.
  ASSERT_EQ(run.levelTable.size(), 3u);
  EXPECT_EQ(run.levelTable[2].id, 3);
}

TEST(LevelFileTest, LevelsWaitingForTheirTurnAreDroppedWhenTheRunEnds) {
  // Large levels, each with one long text, around a second level that ends the run:
  // the first is written whole; those after the second, held back until their turn,
  // which never comes, leave nothing.
  const std::string event = "[{\"id\": \"1\", \"type\": \"Text Statement\", \"text\": \"" +
                            std::string(3 << 20, 'x') + "\"}]";
  std::vector<std::string> levels;
  // Level 2 is small and too wide. The other five each carry a text of 3 << 20, that is 3145728,
  // characters.
  for (int id = 1; id <= 6; ++id) {
    std::string level = BareLevel(std::to_string(id), id == 2 ? "101" : "1", "1");
    const std::string none = "\"events\": []";
    // The whole empty list is replaced, so event brings its own brackets.
    if (id != 2) level.replace(level.find(none), none.size(), "\"events\": " + event);
    levels.push_back(level);
  }
  LevelPassRun run;
  EXPECT_EQ(run.ConvertExpectingFatal(BareLevels(levels)), "Map too large");
  std::string out = run.Output();
  // Only the two ends of the output are compared: level 1 comes first, and the heading of level 2
  // is the last thing printed, with nothing of levels 3 to 6 after it.
  EXPECT_TRUE(out.starts_with("Converting level 1\n")) << out;
  EXPECT_TRUE(out.ends_with("Converting level 2\n")) << out;
  // The long text must arrive unbroken, even if the level was written out in several pieces.
  EXPECT_NE(run.File("Level001.txt").find(std::string(3 << 20, 'x')), std::string::npos);
  EXPECT_TRUE(run.File("Level001.txt").ends_with("]\n   }\n}"));
  EXPECT_TRUE(run.File("Level002.txt").ends_with("\"width\":\"101\",\n      \"height\":\"1\""));
  for (int id = 3; id <= 6; ++id) {
    EXPECT_FALSE(run.folder.Exists("Level00" + std::to_string(id) + ".txt")) << id;
  }
}

TEST(LevelFileTest, ALargeLevelWhoseFileCannotBeCreatedEndsTheRun) {
  // More than a level ahead of its turn may hold, so its conversion waits for a turn
  // that ends at once.
  std::string level = BareLevel("1", "1", "1");
  const std::string none = "\"events\": []";
  // 6 << 20 is 6291456 characters, twice the text of the levels in the test above.
  level.replace(level.find(none), none.size(),
                "\"events\": [{\"id\": \"1\", \"type\": \"Text Statement\", \"text\": \"" +
                    std::string(6 << 20, 'x') + "\"}]");
  LevelPassRun run;
  // A folder stands where the file would go.
  std::filesystem::create_directory(run.folder.prefix() + "Level001.txt");
  EXPECT_EQ(run.ConvertExpectingFatal(BareLevels({level, BareLevel("2", "1", "1")})),
            "Cannot open output file 'Level001.txt'");
  // Not even the heading of level 1 appears, unlike in a run that stops at the map size, where the
  // heading of the failing level is printed.
  EXPECT_EQ(run.Output(), "");
  // Level 2 has nothing wrong with it, but it comes after the level that ended the run, so it must
  // leave no file.
  EXPECT_FALSE(run.folder.Exists("Level002.txt"));
}

}  // namespace
}  // namespace zanthor
