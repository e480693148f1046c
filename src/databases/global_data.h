#pragma once

#include <cstdint>

#include "levels/level_file.h"

namespace zanthor {

struct Conversion;
class JReader;

// Writes "GlobalData.txt" from the export's "global" object and the LevelTable.
void ConvertGlobalData(Conversion& conversion, JReader& global);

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
