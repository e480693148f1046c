#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zanthor {

struct Conversion;
class JReader;

// The item names as written to "items.txt", kept for the events' item lists.
struct ItemTable {
  std::vector<std::string> names;
};

bool ItemNameExists(const Conversion& conversion, std::string_view name);

// Writes "items.txt" from the export's "items" list.
void ConvertItems(Conversion& conversion, JReader& items);

}  // namespace zanthor
