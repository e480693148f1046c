// Tests of the map grid: blockage names, overland backdrops, cells read and laid out.
#include "levels/map_grid.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "design/writer.h"
#include "levels/level_test_support.h"
#include "platform/files.h"

namespace zanthor {
namespace {

using testing::LevelPassRun;
using testing::Lines;

TEST(MapGridTest, MapsEveryLegacyBlockageName) {
  struct Case {
    const char* legacy;
    const char* target;
  };
  // Key numbers map one to one from 1 to 8, and the rows for 0 and 9 pin both ends of that range.
  // "Blocked Secret" does not follow the pattern of the other secret names: it becomes "False
  // Door", not a pair of words.
  const Case cases[] = {
      {"Open", "Open"},
      {"Blocked", "Blocked"},
      {"Secret", "Open, Secret"},
      {"Locked", "Locked"},
      {"Locked Secret", "Locked, Secret"},
      {"Wizard Locked", "Locked, Wizard"},
      {"Wizard Locked Secret", "Locked, Wizard, Secret"},
      {"Locked Key 1", "Locked, Key 1"},
      {"Locked Key 2", "Locked, Key 2"},
      {"Locked Key 3", "Locked, Key 3"},
      {"Locked Key 4", "Locked, Key 4"},
      {"Locked Key 5", "Locked, Key 5"},
      {"Locked Key 6", "Locked, Key 6"},
      {"Locked Key 7", "Locked, Key 7"},
      {"Locked Key 8", "Locked, Key 8"},
      {"Blocked Secret", "False Door"},
      {"Locked Key 9", "????"},
      {"Locked Key 0", "????"},
      {"open", "????"},
      {"Open ", "????"},
      {"", "????"},
  };
  for (const Case& c : cases) EXPECT_EQ(MapBlockage(c.legacy), c.target) << c.legacy;
}

// A conversion whose w x h level has every wall open and every backdrop "0".
struct OpenGrid {
  std::unique_ptr<LevelMap> map = std::make_unique<LevelMap>();
  OpenGrid(int32_t w, int32_t h) {
    // Clearing must come before the loop below, because it empties the backdrops and blockages
    // that the loop sets.
    ClearMapGrid(map->grid);
    map->width = w;
    map->height = h;
    // The loop covers the whole grid, not just w x h. Cells beyond the level therefore also start
    // with open walls and backdrop "0", so a test can close one wall out there and know that
    // nothing else can cause a mark.
    for (auto& column : map->grid.cells) {
      for (MapCell& cell : column) {
        cell.backdrop = "0";
        cell.blockage.fill("Open");
      }
    }
  }
  // The column comes first: cells[x][y]. The indices are not checked, so callers keep both below
  // kMapSize.
  MapCell& At(int x, int y) { return map->grid.cells[x][y]; }
  // The cells of the whole grid whose backdrop became "1".
  std::set<std::pair<int, int>> Marked() {
    std::set<std::pair<int, int>> marked;
    // The scan goes past the level's width and height so that a mark set outside the level shows
    // up as well.
    for (int x = 0; x < kMapSize; ++x) {
      for (int y = 0; y < kMapSize; ++y) {
        if (At(x, y).backdrop == "1") marked.insert({x, y});
      }
    }
    return marked;
  }
};

// These are indexes into a cell's blockage and wall arrays. WriteGridCallByCall uses the same
// order for its letters, so reordering them would attach values to the wrong side.
enum { kN, kE, kS, kW };

// Each case closes one wall in a 3 x 3 level that is otherwise open, then compares the full set of
// marked cells. A mark lands on the neighbour that the closed wall faces, not on the cell that
// owns the wall.
TEST(MapGridTest, OverlandPassMarksCellsFacingANeighboursClosedWall) {
  struct Case {
    const char* description;
    int x, y, side;
    const char* blockage;
    std::set<std::pair<int, int>> marked;
  };
  const Case cases[] = {
      {"a western neighbour's east wall", 1, 1, kE, "Blocked", {{2, 1}}},
      {"a northern neighbour's south wall", 1, 0, kS, "Locked", {{1, 1}}},
      {"a southern neighbour's north wall", 2, 2, kN, "????", {{2, 1}}},
      {"an eastern neighbour's west wall", 1, 2, kW, "Open, Secret", {{0, 2}}},
      {"an open wall marks nothing", 1, 1, kE, "Open", {}},
      {"the first column never looks west", 0, 1, kW, "Blocked", {}},
      {"the first row never looks north", 1, 0, kN, "Blocked", {}},
      {"the last column does not look past the level's width", 3, 1, kW, "Blocked", {}},
      {"the last row does not look past the level's height", 1, 3, kN, "Blocked", {}},
      {"a cell's own closed walls leave it as it is", 1, 1, kS, "Blocked", {{1, 2}}},
  };
  for (const Case& c : cases) {
    // The pass changes backdrops in place, so every case needs a new grid; marks from one case
    // would otherwise count in the next.
    OpenGrid grid(3, 3);
    grid.At(c.x, c.y).blockage[c.side] = c.blockage;
    ApplyOverlandBackdrops(*grid.map);
    EXPECT_EQ(grid.Marked(), c.marked) << c.description;
  }
}

TEST(MapGridTest, ClearGivesEveryCellItsOwnPlaceAndNothingElse) {
  OpenGrid grid(2, 2);
  // Cell (40,7) lies far outside the 2 x 2 level, which shows that clearing works on the whole
  // grid whatever the level's size.
  MapCell& cell = grid.At(40, 7);
  // The place is set wrong on purpose: clearing has to work out x and y again from the cell's
  // position in the array, giving 40 and 7 rather than zeros or the old values.
  cell.x = 1;
  cell.y = 2;
  cell.eventId = 9;
  cell.zone = 3;
  cell.line = 44;
  cell.wall = {1, 2, 3, 4};
  ClearMapGrid(grid.map->grid);
  EXPECT_EQ(cell.x, 40);
  EXPECT_EQ(cell.y, 7);
  EXPECT_EQ(cell.eventId, 0);
  EXPECT_EQ(cell.zone, 0);
  EXPECT_EQ(cell.line, 0);
  EXPECT_EQ(cell.backdrop, "");
  EXPECT_EQ(cell.wall, (std::array<int32_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(cell.blockage, (std::array<std::string_view, 4>{"", "", "", ""}));
}

std::string OneLevel(std::string_view id, std::string_view size, std::string_view overland,
                     std::string_view cells) {
  return "{\"levels\": [{\"id\": \"" + std::string(id) +
         "\", \"strings\": [], \"config\": {\"map_width\": \"" + std::string(size) +
         "\", \"map_height\": \"" + std::string(size) + "\", \"is_overland\": \"" +
         std::string(overland) +
         "\", \"name\": \"n\", \"entry_points\": [], \"rest_events\": [], \"art_slots\": "
         "{\"treasure\": \"\", \"camp\": \"\", \"backdrop_1\": \"Sky\"}, \"zones\": [], "
         "\"step_events\": []},\n\"map_grid\": [" +
         std::string(cells) + "], \"events\": []}], \"global\": {}}";
}

TEST(MapGridTest, CellsOutsideTheGridAreFatal) {
  // The limit is the grid, not the 2 x 2 level: 100 and -1 are refused on each axis. The last row
  // holds numbers too big for 32 bits. Cut to their low 32 bits they would be 0 and -1, so y is
  // out of range even if the values wrap.
  const char* cells[] = {
      R"({"x": "100", "y": "0"})",
      R"({"x": "0", "y": "100"})",
      R"({"x": "-1", "y": "0"})",
      R"({"x": "0", "y": "-1"})",
      R"({"x": "4294967296", "y": "-4294967297"})",
  };
  for (const char* cell : cells) {
    LevelPassRun run;
    EXPECT_EQ(run.ConvertExpectingFatal(OneLevel("1", "2", "0", cell)),
              "Cell outside map boundaries")
        << cell;
  }
}

TEST(MapGridTest, CellOutsideTheLevelButInsideTheGridIsStoredUnwritten) {
  LevelPassRun run;
  // (60,60) is outside the 50 x 50 level but inside the grid, so reading it is no error. The
  // writer stops at the level's width and height, which keeps the cell out of the file.
  run.Convert(OneLevel("1", "50", "0", R"({"x": "60", "y": "60", "zone": "4", "event_id": "8"})"));
  EXPECT_EQ(run.File("Level001.txt").find("[60,60]"), std::string::npos);
}

TEST(MapGridTest, SecondSmallerLevelShowsNoneOfTheFirstLevelsCells) {
  LevelPassRun run;
  // This level fills (1,1) with a backdrop, a zone, an event and a blockage. The second level also
  // covers (1,1) but does not list it, so leftovers would appear there.
  std::string first = OneLevel(
      "1", "3", "0",
      R"({"x": "1", "y": "1", "backdrop": "Sky", "zone": "5", "event_id": "3", "wall_north_blockage": "Blocked"})");
  std::string second = OneLevel("2", "2", "0", R"({"x": "0", "y": "0", "zone": "2"})");
  // Both levels in one export: the second element of the first export's list.
  std::string both = first.substr(0, first.find("], \"global\"")) + ",\n" +
                     second.substr(second.find("{\"id\""), std::string::npos);
  // `both` keeps the first export up to the bracket that closes its list, then adds the second
  // from its {"id" on, which brings the closing brackets and "global" along. One run must convert
  // both levels, since only then can the first leave something behind.
  run.Convert(both);
  const std::string file = run.File("Level002.txt");
  EXPECT_NE(file.find("         {\"comment QELT json line number = \":\"0\",\"xy\":[1,1],\n"
                      "            \"zone\":\"0\",\"eventExists\":\"false\",\n"
                      "            \"N\":{\"wall\":\"0\",\"block\":\"\",\"background\":\"\"},\n"
                      "            \"E\":{\"wall\":\"0\",\"block\":\"\",\"background\":\"\"},\n"
                      "            \"S\":{\"wall\":\"0\",\"block\":\"\",\"background\":\"\"},\n"
                      "            \"W\":{\"wall\":\"0\",\"block\":\"\",\"background\":\"\"}\n"
                      "         }\n"
                      "      ],\n"),
            std::string::npos);
  EXPECT_EQ(file.find("[2,"), std::string::npos) << "only 2 x 2 cells";
  // Finding event 3 in the first file proves that the cell was really filled, so its absence from
  // the second file means something.
  EXPECT_NE(run.File("Level001.txt").find("\"comment EventID = \":\"3\""), std::string::npos);
}

TEST(MapGridTest, OverlandLevelMarksCellsAndUsesTheBigMap) {
  LevelPassRun run;
  // A 2 x 1 overland map: (0,0)'s east wall is blocked, so (1,0) gets backdrop 1.
  run.Convert(Lines({
      R"({"levels": [{"id": "1", "strings": [], "config": {"map_width": "2", "map_height": "1",)",
      R"( "is_overland": "1", "name": "n", "entry_points": [], "rest_events": [],)",
      R"( "art_slots": {"treasure": "", "camp": "", "backdrop_1": "Sky", "backdrop_2": "Sea"},)",
      R"( "zones": [], "step_events": []}, "map_grid": [)",
      R"( {"x": "0", "y": "0", "backdrop": "bigpic_Map.png", "wall_north_blockage": "Open", "wall_east_blockage": "Blocked", "wall_south_blockage": "Open", "wall_west_blockage": "Open"},)",
      R"( {"x": "1", "y": "0", "backdrop": "Sea", "wall_north_blockage": "Open", "wall_east_blockage": "Open", "wall_south_blockage": "Open", "wall_west_blockage": "Open"}],)",
      R"( "events": []}], "global": {}})",
  }));
  const std::string file = run.File("Level001.txt");
  // The west wall of (1,0) is open, so this cell is not marked by a neighbour. Its 1 comes from
  // its own name: in an overland level slot 1 holds bigpic_Map.png in place of the "Sky" given in
  // the config.
  EXPECT_NE(file.find("\"xy\":[0,0],\"backdrop\":\"1\""), std::string::npos) << "its own slot";
  // By its own name, "Sea", this cell would have slot 2; the blocked east wall of (0,0) overrides
  // that with 1.
  EXPECT_NE(file.find("\"xy\":[1,0],\"backdrop\":\"1\""), std::string::npos) << "marked";
  EXPECT_NE(file.find("\"overland\":\"1\""), std::string::npos);
  EXPECT_NE(file.find("\"backgroundFile\":\"bigpic_Map.png\""), std::string::npos);
  EXPECT_NE(file.find("\"backgroundFile\":\"Sea\""), std::string::npos);
  // The whole output is compared, so a message about "Sky" or the big map would fail the test.
  // "Sea" has no entry in the empty art map: it is reported, yet still written as the file name.
  EXPECT_EQ(run.Output(),
            "Converting level 1\nCannot map background named 'Sea' to a graphic file\n")
      << "the big map passes without a message";
}

TEST(MapGridTest, OverlandLevelKeepsBackdropsThatNoNeighbourCloses) {
  LevelPassRun run;
  // The closed walls all face the edge of the map, while the two walls between the cells are open,
  // so neither cell is marked. The config names no backdrop_1, and "Sea" still keeps slot 2
  // instead of moving up.
  run.Convert(Lines({
      R"({"levels": [{"id": "1", "strings": [], "config": {"map_width": "2", "map_height": "1",)",
      R"( "is_overland": "1", "name": "n", "entry_points": [], "rest_events": [],)",
      R"( "art_slots": {"treasure": "", "camp": "", "backdrop_2": "Sea"},)",
      R"( "zones": [], "step_events": []}, "map_grid": [)",
      R"( {"x": "0", "y": "0", "backdrop": "Sea", "wall_north_blockage": "Blocked", "wall_east_blockage": "Open", "wall_south_blockage": "Blocked", "wall_west_blockage": "Blocked"},)",
      R"( {"x": "1", "y": "0", "backdrop": "Sea", "wall_north_blockage": "Open", "wall_east_blockage": "Blocked", "wall_south_blockage": "Open", "wall_west_blockage": "Open"}],)",
      R"( "events": []}], "global": {}})",
  }));
  const std::string file = run.File("Level001.txt");
  EXPECT_NE(file.find("\"xy\":[0,0],\"backdrop\":\"2\""), std::string::npos);
  EXPECT_NE(file.find("\"xy\":[1,0],\"backdrop\":\"2\""), std::string::npos);
}

// Slot names of a level with one wall set, "Stone", and the backdrops "Sky" and "Sea".
SlotNames StoneSlots() {
  // ReadCell stores a wall as its index here plus one: "none" gives 1 and "Stone - slot 2" gives
  // 3. A backdrop is stored as its plain index in text form, so "Sea" gives "2".
  SlotNames slots;
  slots.wallSlotNames[0] = "none";
  for (int j = 1; j <= 5; ++j) slots.wallSlotNames[j] = "Stone - slot " + std::to_string(j);
  slots.backdropSlotNames = {"none", "Sky", "Sea", "", ""};
  return slots;
}

TEST(MapGridTest, ReadCellTakesEachKeyFromTheFirstMemberOfItsName) {
  // The third case puts these 35 members ahead of the real keys. Its "zone" appears twice after
  // them, and the first, 7, must still win over 8.
  std::string many;  // enough members for the document to index the object
  for (int i = 0; i < 35; ++i) many += "\"k" + std::to_string(i) + "\": \"1\", ";
  struct Case {
    const char* description;
    std::string cell;
    int x, y;
    int32_t zone, eventId;
    const char* backdrop;
    std::array<int32_t, 4> wall;
    std::array<const char*, 4> blockage;
    const char* out;
  };
  const Case cases[] = {
      {"every key, in no particular order, among other members",
       R"({"wall_west_blockage": "Secret", "note": "x", "wall_west": "Stone - slot 2", "zone": "4",
           "wall_south_blockage": "Locked Key 2", "y": "2", "event_id": "9",
           "wall_north": "Stone - slot 5", "x": "1", "backdrop": "Sea", "wall_east_blockage": "Blocked",
           "wall_north_blockage": "Open", "wall_south": "none", "wall_east": ""})",
       1,
       2,
       4,
       9,
       "2",
       {6, 7, 1, 3},
       {"Open", "Blocked", "Locked, Key 2", "Open, Secret"},
       ""},
      {"a name given twice: the first member counts",
       R"({"x": "2", "y": "0", "x": "0", "zone": "5", "zone": "6", "backdrop": "Sky",
           "backdrop": "Mist", "wall_north": "Brick", "wall_north": "Stone - slot 1",
           "wall_north_blockage": "Locked", "wall_north_blockage": "Open"})",
       2,
       0,
       5,
       4,
       "1",
       {1, 7, 7, 7},
       {"Locked", "????", "????", "????"},
       "Cannot determine wall graphic mapping for Brick\n"},
      {"an object with many members",
       "{" + many + R"("x": "1", "y": "1", "zone": "7", "zone": "8", "event_id": "3"})",
       1,
       1,
       7,
       3,
       "0",
       {7, 7, 7, 7},
       {"????", "????", "????", "????"},
       ""},
      {"numbers read as C reads them; a value without one keeps the event id",
       R"({"x": " +1", "y": " 2", "zone": "z9", "event_id": "-", "backdrop": "none"})",
       1,
       2,
       0,
       4,
       "0",
       {7, 7, 7, 7},
       {"????", "????", "????", "????"},
       ""},
  };
  const SlotNames slots = StoneSlots();
  for (const Case& c : cases) {
    std::string out;
    Console console(&out);
    auto map = std::make_unique<LevelMap>();
    ClearMapGrid(map->grid);
    // The cell is picked by the expected place, so the values checked below arrive here only if
    // ReadCell read x and y correctly.
    MapCell& cell = map->grid.cells[c.x][c.y];
    cell.eventId = 4;  // left by an earlier element of the same cell
    // No case expects 11, so a zone that was never written would be noticed.
    cell.zone = 11;
    JDocument doc(console, nullptr);
    ASSERT_EQ(doc.ParseText("{\"map_grid\": [\n" + c.cell + "]}"), ParseStatus::kOk)
        << c.description;
    JReader cursor(doc);
    // The cursor must be inside the element before ReadCell runs: enter the list, step to its
    // first element, then enter that element.
    ASSERT_TRUE(cursor.EnterList("map_grid", Missing::kReport));
    ASSERT_TRUE(cursor.NextElement(Missing::kReport));
    cursor.EnterElement();
    ReadCell(*map, slots, cursor, console);
    EXPECT_EQ(cell.x, c.x) << c.description;
    EXPECT_EQ(cell.y, c.y) << c.description;
    EXPECT_EQ(cell.line, 2) << c.description;
    EXPECT_EQ(cell.zone, c.zone) << c.description;
    EXPECT_EQ(cell.eventId, c.eventId) << c.description;
    EXPECT_EQ(cell.backdrop, c.backdrop) << c.description;
    EXPECT_EQ(cell.wall, c.wall) << c.description;
    for (int side = 0; side < 4; ++side) {
      EXPECT_EQ(cell.blockage[side], c.blockage[side]) << c.description << ", side " << side;
    }
    // The console is flushed before its text is compared, as LevelPassRun::Output does too.
    console.Flush();
    EXPECT_EQ(out, c.out) << c.description;
  }
}

TEST(MapGridTest, CellListedTwiceTakesTheLaterElementButKeepsAnEventIdItLacks) {
  LevelPassRun run;
  run.Convert(OneLevel("1", "2", "0",
                       R"({"x": "1", "y": "0", "zone": "2", "event_id": "5", "backdrop": "Sky"},
                          {"x": "1", "y": "0", "zone": "3"})"));
  // The later element's line, its zone, and the earlier element's event.
  EXPECT_NE(
      run.File("Level001.txt")
          .find("{\"comment QELT json line number = \":\"3\",\"xy\":[1,0],\"backdrop\":\"0\",\n"
                "            \"zone\":\"3\",\"eventExists\":\"true\",\"comment EventID = "
                "\":\"5\",\n"),
      std::string::npos);
}

// A 2 x 1 grid: a cell with every member, one whose texts need escapes, and an
// event id that is negative.
struct TwoCells {
  std::unique_ptr<LevelMap> map = std::make_unique<LevelMap>();
  TwoCells() {
    ClearMapGrid(map->grid);
    map->width = 2;
    map->height = 1;
    // This cell has a backdrop but no event, and the next has an event but no backdrop. Each
    // optional member is thus seen both written and left out.
    MapCell& first = map->grid.cells[0][0];
    first.line = 7;
    first.backdrop = "2";
    first.zone = -3;
    first.wall = {1, 2, 3, 4};
    // A quote, a backslash and a line feed each need a different escape in the output.
    first.blockage = {"Open", "a\"b", "c\\d", "e\nf"};
    map->grid.cells[1][0].eventId = -1;
  }
};

// Runs `write` inside `depth` - 1 nested objects and returns the file.
std::string WrittenAtDepth(int depth, const std::function<void(JWriter&)>& write) {
  testing::TempFolder folder;
  {
    // The inner block destroys the writer and then the file before the folder is read, so nothing
    // they do on closing is missed.
    OutputFile file;
    EXPECT_TRUE(file.Create(folder.prefix() + "grid.txt", OutputFile::Mode::kRaw));
    JWriter writer(file);
    writer.BeginObject();
    for (int d = 1; d < depth; ++d) writer.BeginObject("o");
    write(writer);
    for (int d = 1; d < depth; ++d) writer.EndObject();
    writer.EndObject();
  }
  return folder.Read("grid.txt");
}

TEST(MapGridTest, WritesEachCellOnSevenLines) {
  TwoCells grid;
  // An empty backdrop drops the "backdrop" member, but "background" is still written on every side
  // as an empty text. Whether an event exists is decided by a nonzero id, so -1 counts as one.
  EXPECT_EQ(WrittenAtDepth(1, [&](JWriter& writer) { WriteMapGrid(*grid.map, writer); }),
            "{\n"
            "   \"map_grid\":[\n"
            "      {\"comment QELT json line number = \":\"7\",\"xy\":[0,0],\"backdrop\":\"2\",\n"
            "         \"zone\":\"-3\",\"eventExists\":\"false\",\n"
            "         \"N\":{\"wall\":\"1\",\"block\":\"Open\",\"background\":\"2\"},\n"
            "         \"E\":{\"wall\":\"2\",\"block\":\"a\\\"b\",\"background\":\"2\"},\n"
            "         \"S\":{\"wall\":\"3\",\"block\":\"c\\\\d\",\"background\":\"2\"},\n"
            "         \"W\":{\"wall\":\"4\",\"block\":\"e\\nf\",\"background\":\"2\"}\n"
            "      },\n"
            "      {\"comment QELT json line number = \":\"0\",\"xy\":[1,0],\n"
            "         \"zone\":\"0\",\"eventExists\":\"true\",\"comment EventID = \":\"-1\",\n"
            "         \"N\":{\"wall\":\"0\",\"block\":\"\",\"background\":\"\"},\n"
            "         \"E\":{\"wall\":\"0\",\"block\":\"\",\"background\":\"\"},\n"
            "         \"S\":{\"wall\":\"0\",\"block\":\"\",\"background\":\"\"},\n"
            "         \"W\":{\"wall\":\"0\",\"block\":\"\",\"background\":\"\"}\n"
            "      }\n"
            "   ]\n"
            "}");
  // With no columns the list closes on the line that opened it, although the height is still 1.
  grid.map->width = 0;
  EXPECT_EQ(WrittenAtDepth(1, [&](JWriter& writer) { WriteMapGrid(*grid.map, writer); }),
            "{\n   \"map_grid\":[]\n}");
}

// The cell layout as the writer's calls make it, with a one-line scope for each
// line that holds more than one member.
void WriteGridCallByCall(const LevelMap& map, JWriter& writer) {
  static const char* const kLetters[4] = {"N", "E", "S", "W"};
  // The list, element and line objects act as scopes: each ends with its enclosing block, the
  // innermost first. Moving one to another block changes where brackets and line breaks fall.
  auto list = writer.List("map_grid");
  // Rows form the outer loop, so a 2 x 2 level is written as (0,0), (1,0), (0,1), (1,1), although
  // the array is indexed by column first.
  for (int32_t y = 0; y < map.height; ++y) {
    for (int32_t x = 0; x < map.width; ++x) {
      const MapCell& cell = map.grid.cells[x][y];
      auto element = writer.ElementObject();
      {
        auto line = writer.OneLine();
        writer.WriteInt("comment QELT json line number = ", cell.line);
        // The place written is the one stored in the cell, not the loop's x and y;
        // CellLayoutIsTheWritersAtEveryDepth stores a different x to tell them apart.
        const int32_t xy[2] = {cell.x, cell.y};
        writer.WriteIntArray("xy", xy);
        writer.WriteStringIfNotEmpty("backdrop", cell.backdrop);
      }
      writer.WriteInt("zone", cell.zone);
      {
        // The scope opens after "zone" has been written, and its first member continues that line,
        // which is why "zone" and "eventExists" share one line in the output.
        auto line = writer.OneLine();
        writer.WriteBool("eventExists", cell.eventId != 0);
        if (cell.eventId != 0) writer.WriteInt("comment EventID = ", cell.eventId);
      }
      for (int side = 0; side < 4; ++side) {
        auto sideObject = writer.OneLineObject(kLetters[side]);
        writer.WriteInt("wall", cell.wall[side]);
        writer.WriteString("block", cell.blockage[side]);
        writer.WriteString("background", cell.backdrop);
      }
    }
  }
}

TEST(MapGridTest, CellLayoutIsTheWritersAtEveryDepth) {
  TwoCells grid;
  // A second row adds the cell changed below and (1,1), which stays as cleared.
  grid.map->height = 2;
  MapCell& third = grid.map->grid.cells[0][1];
  third.line = 2147483647;
  // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit in an int
  // literal. With the largest values around it, this tests the longest numbers a cell can hold.
  third.x = -2147483647 - 1;
  third.eventId = 2147483647;
  third.backdrop = "1";
  third.blockage = {"Locked, Wizard, Secret", "False Door", "????", "Open, Secret"};
  // Each further depth shifts the indentation, so a layout that assumed one fixed indent would
  // match at one depth and fail at the others.
  for (int depth = 1; depth <= 4; ++depth) {
    EXPECT_EQ(
        WrittenAtDepth(depth, [&](JWriter& writer) { WriteMapGrid(*grid.map, writer); }),
        WrittenAtDepth(depth, [&](JWriter& writer) { WriteGridCallByCall(*grid.map, writer); }))
        << "depth " << depth;
  }
}

TEST(MapGridTest, NeighbouringCellsThatDifferInOneMemberAreEachLaidOutAsTheirOwn) {
  // A row of cells alike but for their place, each but the first then differing from
  // the cell before it in one member only, texts of the same bytes in other places
  // among them: the row is laid out as the writer lays out each cell.
  auto map = std::make_unique<LevelMap>();
  ClearMapGrid(map->grid);
  // Blockages are string views, so this string has to outlive the writing below.
  const std::string open = "Open";  // "Open" again, elsewhere in memory
  MapCell base;
  base.line = 5;
  base.backdrop = "2";
  base.zone = 1;
  base.wall = {1, 2, 3, 4};
  base.blockage = {"Open", "Open", "Blocked", "Open"};
  // Three equal cells come first, so the row also covers neighbours that differ in nothing but
  // place and line.
  std::vector<MapCell> row(3, base);
  // Putting the base cell back after each change tests the step into the difference and the step
  // out of it. The 13 calls add 26 cells to the first 3, so the row has 29; it must stay within
  // kMapSize, because x indexes the grid.
  auto vary = [&](auto change) {
    MapCell cell = base;
    change(cell);
    row.push_back(cell);  // differs from the cell before
    row.push_back(base);  // and back
  };
  vary([](MapCell& c) { c.backdrop = "3"; });
  // This removes a whole member and empties four others, whereas the change to "3" keeps the
  // layout's shape. The event id below does the reverse and adds a member.
  vary([](MapCell& c) { c.backdrop = ""; });
  vary([](MapCell& c) { c.zone = 2; });
  vary([](MapCell& c) { c.eventId = 9; });
  for (int side = 0; side < 4; ++side) {
    vary([side](MapCell& c) { c.wall[static_cast<size_t>(side)] = 7; });
    vary([side](MapCell& c) { c.blockage[static_cast<size_t>(side)] = "Locked"; });
  }
  // Comparing by address and comparing by bytes give different answers here, but the written text
  // must be the same either way.
  vary([&](MapCell& c) { c.blockage[0] = open; });  // the same bytes: laid out alike
  map->width = static_cast<int32_t>(row.size());
  map->height = 1;
  for (size_t x = 0; x < row.size(); ++x) {
    MapCell& cell = map->grid.cells[x][0];
    // The copy overwrites the whole cell, so x and line are set after it. They differ in every
    // cell, and x grows from one digit to two between 9 and 10, so the length of a cell's first
    // line changes along the row.
    cell = row[x];
    cell.x = static_cast<int32_t>(x);
    cell.line = static_cast<int32_t>(100 + x);
  }
  EXPECT_EQ(WrittenAtDepth(2, [&](JWriter& writer) { WriteMapGrid(*map, writer); }),
            WrittenAtDepth(2, [&](JWriter& writer) { WriteGridCallByCall(*map, writer); }));
}

}  // namespace
}  // namespace zanthor
