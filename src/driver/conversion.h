// What lasts a whole conversion: the console, the design folder, the art map and the tables.
#pragma once

#include <string_view>

#include "artmap/art_map.h"
#include "databases/global_data.h"
#include "databases/items.h"
#include "design/design_folder.h"
#include "platform/console.h"
#include "platform/files.h"

namespace zanthor {

inline constexpr std::string_view kBanner = "I am Zanthor version " ZANTHOR_VERSION;

// What lasts the whole run: made by the driver, which hands each pass the parts
// it needs. What belongs to one level is made by the level pass.
struct Conversion {
  explicit Conversion(Console& out) : console(out), outputFailures(out) {
    folder.failures = &outputFailures;
    folder.oldFiles = &oldFiles;
  }
  Conversion(const Conversion&) = delete;
  Conversion& operator=(const Conversion&) = delete;

  Console& console;
  OutputFailures outputFailures;  // the files not written whole: exit status 1
  OldFiles oldFiles;              // the old files replaced by files written ahead
  OutputFile errorLog;            // "JReaderErrors.txt"; not open when it could not be created
  DesignFolder folder;
  ArtMap artMap;
  ItemTable itemTable;
  LevelTable levelTable;
};

}  // namespace zanthor
