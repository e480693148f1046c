// Parses any bytes as a design file in the engine's grammar, its map grid as cells
// only, and walks the tree and the cells, then parses them whole and draws them as a
// level of the preview.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "design/design_reader.h"
#include "preview/level_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  zanthor::DesignDocument doc;
  if (doc.Parse(text, zanthor::MapGridRead::kCellsOnly)) {
    for (uint32_t n = doc.node(doc.root()).first; n != zanthor::kNoDesignNode;
         n = doc.node(n).next) {
      int64_t value = 0;
      zanthor::DesignTextToInt(doc.node(n).text, value);
      zanthor::UnescapeDesignText(doc.node(n).key);
    }
    doc.TextOf(doc.root(), "level");
    for (const zanthor::DesignCell& cell : doc.cells()) {
      int64_t id = 0;
      zanthor::DesignTextToInt(cell.eventId, id);
      doc.node(cell.grid);
    }
  }
  if (doc.Parse(text)) {
    zanthor::LevelPicture picture;
    std::string error;
    if (zanthor::ReadLevelPicture(doc, picture, error)) {
      zanthor::MarkPicture start;
      zanthor::MapOptions options;
      options.start = &start;
      options.cellPixels = 8;
      options.idPrefix = "f-";
      options.flags.push_back({0, 0, "f-p1", "a problem"});
      std::string svg;
      zanthor::WriteLevelSvg(picture, options, svg);
    }
  }
  return 0;
}
