// A level's map: its cells read from "map_grid", and the grid, wall and background sets.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "artmap/slot_names.h"

namespace zanthor {

constexpr int kMapSize = 100;

// One cell of a level's map as read from the export. Its texts are views of
// constant texts (the backdrop numbers and the names of MapBlockage), so a cell
// owns nothing and the grid is cleared and filled without allocating.
struct MapCell {
  int32_t x = 0;
  int32_t y = 0;
  int32_t line = 0;
  int32_t eventId = 0;
  std::string_view backdrop;  // the backdrop slot as decimal text; empty for an unlisted cell
  int32_t zone = 0;
  std::array<int32_t, 4> wall{};               // N, E, S, W: wall slot index + 1
  std::array<std::string_view, 4> blockage{};  // N, E, S, W: target blockage names
};

// The 100 x 100 cells of the level being converted, indexed [x][y].
struct MapGrid {
  std::array<std::array<MapCell, kMapSize>, kMapSize> cells;
};

// The map of the level being converted: made when the level starts and dropped
// when it ends.
struct LevelMap {
  MapGrid grid;
  int32_t width = 0;  // as the level's "map_width" and "map_height" say
  int32_t height = 0;
};

class ArtMap;
class Console;
class EventCellIndex;
class JReader;
class JWriter;

// The engine's blockage name for a legacy one; "????" when there is none.
std::string_view MapBlockage(std::string_view legacyName);

// Empties every cell, giving each its own coordinates, so that a level never
// shows the cells of the level before it.
void ClearMapGrid(MapGrid& grid);

// Stores the "map_grid" element that `cell` stands in into the map's grid; none of
// its keys is reported when absent.
void ReadCell(LevelMap& map, const SlotNames& slots, JReader& cell, Console& console);

// On an overland map, gives backdrop "1" to every cell of the level that a
// neighbour's facing wall does not leave open.
void ApplyOverlandBackdrops(LevelMap& map);

// Writes the list "map_grid": the level's width x height cells, row by row.
void WriteMapGrid(const LevelMap& map, JWriter& writer);

// Where the level's event ids stand on its width x height cells.
void IndexEventCells(const LevelMap& map, EventCellIndex& cells);

// What the grid section learns of the level's art, used by the later sections.
struct LevelArt {
  SlotNames slots;
  std::string treasure;  // picture names of the zones
  std::string camp;
};

// The grid section of a level: reads "art_slots" into `art` and the level's
// cells into the grid, then writes the list "map_grid". `level` stands in the
// level object; `overland` is the level's "is_overland" value.
void WriteGridSection(LevelMap& map, Console& console, const JReader& level, int32_t overland,
                      LevelArt& art, JWriter& writer);

// Writes the lists "walls" (16 wall sets) and "backgroundSets" (5 background sets).
void WriteWallAndBackgroundSets(const ArtMap& artMap, Console& console, const SlotNames& slots,
                                JWriter& writer);

}  // namespace zanthor
