#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zanthor {

struct Conversion;
class JReader;
class JWriter;
class OutputFile;

struct EntryPoint {
  int32_t id = 0;
  std::string facing;  // first letter upper-cased
  int32_t x = 0;
  int32_t y = 0;
};

struct LevelTableEntry {
  int32_t id = 0;
  std::vector<EntryPoint> entryPoints;
};

// The converted levels in conversion order; read by the global data pass.
using LevelTable = std::vector<LevelTableEntry>;

// Creates `name` in the export's folder for raw writing; fatal when it cannot,
// with "Cannot open output file '%s'" naming the bare file.
void OpenDesignFile(Conversion& conversion, OutputFile& file, std::string_view name);

// Writes one level, between its file's header and closing brace. `level`
// stands in the level object; `id` is its "id".
void ConvertLevel(Conversion& conversion, const JReader& level, int32_t id, JWriter& writer);

// Writes one "Level%03d.txt" per element of the export's "levels" list.
void ConvertLevels(Conversion& conversion, JReader& global, JReader& levels);

}  // namespace zanthor
