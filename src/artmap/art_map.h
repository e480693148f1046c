#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zanthor {

// One line of "QELTArtMap.txt": a legacy name followed by the target files.
using ArtRow = std::vector<std::string>;

// The art map's rows in file order; filled once at start-up.
struct ArtMap {
  std::vector<ArtRow> rows;
};

// One picture of an event or zone, as the engine describes it.
struct PictureData {
  uint32_t picType = 0;  // bit set of PicTypeNames; 0: no picture
  std::string filename;  // legacy name until written
  int32_t timeDelay = 0;
  int32_t numFrame = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t style = 0;
  uint32_t flags = 4;
  uint32_t maxLoops = 1;
  bool allowCentering = true;
  bool useAlpha = false;
  uint16_t alpha = 0;
};

struct Conversion;
class InputFile;

// Reads "QELTArtMap.txt", already open, into the conversion's ArtMap.
void LoadArtMap(Conversion& conversion, InputFile& file);

}  // namespace zanthor
