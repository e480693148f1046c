#include "levels/map_grid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "levels/level_test_support.h"

namespace zanthor {
namespace {

using testing::LevelRun;
using testing::Lines;

TEST(MapGridTest, MapsEveryLegacyBlockageName) {
  struct Case {
    const char* legacy;
    const char* target;
  };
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
  std::string out;
  Console console{&out};
  Conversion conversion{console};
  OpenGrid(int32_t w, int32_t h) {
    ClearMapGrid(*conversion.mapGrid);
    conversion.mapWidth = w;
    conversion.mapHeight = h;
    for (auto& column : conversion.mapGrid->cells) {
      for (MapCell& cell : column) {
        cell.backdrop = "0";
        cell.blockage.fill("Open");
      }
    }
  }
  MapCell& At(int x, int y) { return conversion.mapGrid->cells[x][y]; }
  // The cells of the whole grid whose backdrop became "1".
  std::set<std::pair<int, int>> Marked() {
    std::set<std::pair<int, int>> marked;
    for (int x = 0; x < kMapSize; ++x) {
      for (int y = 0; y < kMapSize; ++y) {
        if (At(x, y).backdrop == "1") marked.insert({x, y});
      }
    }
    return marked;
  }
};

enum { kN, kE, kS, kW };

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
    OpenGrid grid(3, 3);
    grid.At(c.x, c.y).blockage[c.side] = c.blockage;
    ApplyOverlandBackdrops(grid.conversion);
    EXPECT_EQ(grid.Marked(), c.marked) << c.description;
  }
}

TEST(MapGridTest, ClearGivesEveryCellItsOwnPlaceAndNothingElse) {
  OpenGrid grid(2, 2);
  MapCell& cell = grid.At(40, 7);
  cell.x = 1;
  cell.y = 2;
  cell.eventId = 9;
  cell.zone = 3;
  cell.line = 44;
  cell.wall = {1, 2, 3, 4};
  ClearMapGrid(*grid.conversion.mapGrid);
  EXPECT_EQ(cell.x, 40);
  EXPECT_EQ(cell.y, 7);
  EXPECT_EQ(cell.eventId, 0);
  EXPECT_EQ(cell.zone, 0);
  EXPECT_EQ(cell.line, 0);
  EXPECT_EQ(cell.backdrop, "");
  EXPECT_EQ(cell.wall, (std::array<int32_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(cell.blockage, (std::array<std::string, 4>{"", "", "", ""}));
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
  const char* cells[] = {
      R"({"x": "100", "y": "0"})",
      R"({"x": "0", "y": "100"})",
      R"({"x": "-1", "y": "0"})",
      R"({"x": "0", "y": "-1"})",
      R"({"x": "4294967296", "y": "-4294967297"})",
  };
  for (const char* cell : cells) {
    LevelRun run;
    EXPECT_EQ(run.ConvertExpectingFatal(OneLevel("1", "2", "0", cell)),
              "Cell outside map boundaries")
        << cell;
  }
}

TEST(MapGridTest, CellOutsideTheLevelButInsideTheGridIsStoredUnwritten) {
  LevelRun run;
  run.Convert(OneLevel("1", "50", "0", R"({"x": "60", "y": "60", "zone": "4", "event_id": "8"})"));
  const MapCell& cell = run.conversion.mapGrid->cells[60][60];
  EXPECT_EQ(cell.zone, 4);
  EXPECT_EQ(cell.eventId, 8);
  EXPECT_EQ(run.File("Level001.txt").find("[60,60]"), std::string::npos);
}

TEST(MapGridTest, SecondSmallerLevelShowsNoneOfTheFirstLevelsCells) {
  LevelRun run;
  std::string first = OneLevel(
      "1", "3", "0",
      R"({"x": "1", "y": "1", "backdrop": "Sky", "zone": "5", "event_id": "3", "wall_north_blockage": "Blocked"})");
  std::string second = OneLevel("2", "2", "0", R"({"x": "0", "y": "0", "zone": "2"})");
  // Both levels in one export: the second element of the first export's list.
  std::string both = first.substr(0, first.find("], \"global\"")) + ",\n" +
                     second.substr(second.find("{\"id\""), std::string::npos);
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
  EXPECT_EQ(run.conversion.mapGrid->cells[1][1].eventId, 0);
  EXPECT_EQ(file.find("[2,"), std::string::npos) << "only 2 x 2 cells";
  EXPECT_NE(run.File("Level001.txt").find("\"comment EventID = \":\"3\""), std::string::npos);
}

TEST(MapGridTest, OverlandLevelMarksCellsAndUsesTheBigMap) {
  LevelRun run;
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
  EXPECT_EQ(run.conversion.mapGrid->cells[0][0].backdrop, "1") << "its own slot";
  EXPECT_EQ(run.conversion.mapGrid->cells[1][0].backdrop, "1") << "marked";
  const std::string file = run.File("Level001.txt");
  EXPECT_NE(file.find("\"overland\":\"1\""), std::string::npos);
  EXPECT_NE(file.find("\"backgroundFile\":\"bigpic_Map.png\""), std::string::npos);
  EXPECT_NE(file.find("\"backgroundFile\":\"Sea\""), std::string::npos);
  EXPECT_EQ(run.Output(),
            "Converting level 1\nCannot map background named 'Sea' to a graphic file\n")
      << "the big map passes without a message";
}

TEST(MapGridTest, OverlandLevelKeepsBackdropsThatNoNeighbourCloses) {
  LevelRun run;
  run.Convert(Lines({
      R"({"levels": [{"id": "1", "strings": [], "config": {"map_width": "2", "map_height": "1",)",
      R"( "is_overland": "1", "name": "n", "entry_points": [], "rest_events": [],)",
      R"( "art_slots": {"treasure": "", "camp": "", "backdrop_2": "Sea"},)",
      R"( "zones": [], "step_events": []}, "map_grid": [)",
      R"( {"x": "0", "y": "0", "backdrop": "Sea", "wall_north_blockage": "Blocked", "wall_east_blockage": "Open", "wall_south_blockage": "Blocked", "wall_west_blockage": "Blocked"},)",
      R"( {"x": "1", "y": "0", "backdrop": "Sea", "wall_north_blockage": "Open", "wall_east_blockage": "Blocked", "wall_south_blockage": "Open", "wall_west_blockage": "Open"}],)",
      R"( "events": []}], "global": {}})",
  }));
  EXPECT_EQ(run.conversion.mapGrid->cells[0][0].backdrop, "2");
  EXPECT_EQ(run.conversion.mapGrid->cells[1][0].backdrop, "2");
}

}  // namespace
}  // namespace zanthor
