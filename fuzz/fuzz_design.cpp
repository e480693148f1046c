// Parses any bytes as a design file in the engine's grammar and walks the tree.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "json/design_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  zanthor::DesignDocument doc;
  if (doc.Parse(text, "map_grid")) {
    for (uint32_t n = doc.node(doc.root()).first; n != zanthor::kNoDesignNode;
         n = doc.node(n).next) {
      int64_t value = 0;
      zanthor::DesignTextToInt(doc.node(n).text, value);
      zanthor::UnescapeDesignText(doc.node(n).key);
    }
    doc.TextOf(doc.root(), "level");
  }
  return 0;
}
