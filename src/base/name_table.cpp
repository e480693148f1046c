// The look-ups of a name table: the name of a value, and the value of a name.
#include "base/name_table.h"

namespace zanthor {

std::optional<std::string_view> NameOfValue(NameTable table, uint32_t v) {
  if (v >= table.size()) return std::nullopt;
  return table[v];
}

std::optional<uint32_t> ValueOfName(NameTable table, std::string_view name) {
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i] == name) return static_cast<uint32_t>(i);
  }
  return std::nullopt;
}

}  // namespace zanthor
