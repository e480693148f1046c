#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "artmap/art_map.h"
#include "databases/items.h"
#include "levels/level_file.h"
#include "levels/map_grid.h"
#include "platform/console.h"
#include "platform/files.h"

namespace zanthor {

inline constexpr std::string_view kProgramVersion = ZANTHOR_VERSION;
inline constexpr std::string_view kBanner = "I am Zanthor version " ZANTHOR_VERSION;

// The state of one conversion run, handed to every pass.
struct Conversion {
  explicit Conversion(Console& out) : console(out), mapGrid(std::make_unique<MapGrid>()) {}

  Console& console;
  OutputFile errorLog;  // "JReaderErrors.txt"; not open when it could not be created
  // The text database being written by the monsters, spells or items pass; closed
  // between passes.
  OutputFile databaseFile;

  std::string exportFolder;  // the export's path up to its last separator, or empty
  std::string buildDate;
  std::string buildTime;

  ArtMap artMap;
  ItemTable itemTable;
  LevelTable levelTable;

  // The level being converted.
  std::unique_ptr<MapGrid> mapGrid;
  int32_t mapWidth = 0;
  int32_t mapHeight = 0;
  int32_t currentLevelIndex = 0;
  int32_t nextEventId = 1;

  // A path in the export's folder.
  std::string PathOf(std::string_view fileName) const {
    return PathInFolder(exportFolder, fileName);
  }
};

}  // namespace zanthor
