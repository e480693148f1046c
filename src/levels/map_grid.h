#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zanthor {

constexpr int kMapSize = 100;

// One cell of a level's map as read from the export.
struct MapCell {
  int32_t x = 0;
  int32_t y = 0;
  int32_t line = 0;
  int32_t eventId = 0;
  std::string backdrop;
  int32_t zone = 0;
  std::array<int32_t, 4> wall{};          // N, E, S, W: wall slot index + 1
  std::array<std::string, 4> blockage{};  // N, E, S, W: target blockage names
};

// The 100 x 100 cells of the level being converted, indexed [x][y].
struct MapGrid {
  std::array<std::array<MapCell, kMapSize>, kMapSize> cells;
};

}  // namespace zanthor
