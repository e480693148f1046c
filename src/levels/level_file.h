// The level pass: one Level%03d.txt per level of the export, and the table it fills.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "artmap/art_map.h"
#include "databases/global_data.h"
#include "databases/items.h"
#include "design/design_folder.h"

namespace zanthor {

class Console;
class JReader;
class JWriter;
class OutputFile;

// What the level pass reads of the run, and the table it fills.
struct LevelRun {
  const DesignFolder& folder;
  Console& console;
  const ArtMap& artMap;
  const ItemTable& items;
  LevelTable& levelTable;  // one entry per converted level, for the global data
  unsigned threads = 0;    // levels converted at once at most; 0: as many as pay
};

// Creates `name` in the design folder for raw writing; fatal when it cannot,
// with "Cannot open output file '%s'" naming the bare file.
void OpenDesignFile(const DesignFolder& folder, OutputFile& file, std::string_view name);

// Writes one level, between its file's header and closing brace. `level`
// stands in the level object; `id` is its "id".
void ConvertLevel(const LevelRun& run, const JReader& level, int32_t id, JWriter& writer);

// Writes one "Level%03d.txt" per element of the export's "levels" list.
void ConvertLevels(const LevelRun& run, JReader& levels);

}  // namespace zanthor
