// Tables of display names, whose positions are their values, and the look-ups both ways.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zanthor {

// A constant table of display names; the position of a name is its value. Each
// table stands beside the code of its domain, and beside its enum where one exists.
// Names are compared exactly: some hold two blanks in a row ("East,  West") and
// must be kept that way, or the engine will not recognise them.
using NameTable = std::span<const std::string_view>;

// The name of value v, or nothing when v is outside the table.
std::optional<std::string_view> NameOfValue(NameTable table, uint32_t v);
// The position of the first entry equal to `name`, or nothing.
std::optional<uint32_t> ValueOfName(NameTable table, std::string_view name);

}  // namespace zanthor
