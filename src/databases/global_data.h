// Global data: the table of converted levels and their entry points, and GlobalData.txt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "design/design_folder.h"

namespace zanthor {

class JReader;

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

// The converted levels in conversion order: filled by the level pass, read here
// for the party's start.
using LevelTable = std::vector<LevelTableEntry>;

// Writes "GlobalData.txt" from the export's "global" object and the LevelTable.
void ConvertGlobalData(const DesignFolder& folder, const LevelTable& levels, JReader& global);

// Where and facing which way the party starts.
struct StartPosition {
  int32_t x = 0;
  int32_t y = 0;
  int32_t facing = 0;  // 0 north, 1 east, 2 south, 3 west
};

// Looks up entry point `entryPoint` of level `level`; when several match, the last
// one in the table wins, and a facing text other than the four directions leaves
// the facing as the earlier matches set it.
StartPosition FindStartPosition(const LevelTable& levels, int32_t level, int32_t entryPoint);

}  // namespace zanthor
