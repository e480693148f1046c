// Parses any bytes as an export and walks the tree with a cursor.
#include <cstddef>
#include <cstdint>
#include <string>

#include "json/document.h"
#include "json/fatal_error.h"
#include "json/reader.h"
#include "platform/console.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string out;
  zanthor::Console console(&out);
  zanthor::JDocument doc(console, nullptr);
  try {
    doc.ParseText(std::string_view(reinterpret_cast<const char*>(data), size));
    zanthor::JReader cursor(doc);
    cursor.Silent();
    if (cursor.EnterList("levels")) {
      while (cursor.NextElement()) {
        int32_t grid[4];
        cursor.ReadIntArray("xy", grid);
        cursor.GetInt("id");
      }
    }
  } catch (const zanthor::FatalError&) {
  }
  doc.Free();
  return 0;
}
