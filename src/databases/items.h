// Items: items.txt, the table of item names it holds, and the texts of locations and dice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace zanthor {

class Console;
struct DesignFolder;
class JReader;

// The item names as written to "items.txt", kept for the events' item lists.
struct ItemTable {
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };

  std::vector<std::string> names;
  // The first `indexed` names, for look-ups that do not walk the whole table.
  std::unordered_set<std::string, NameHash, std::equal_to<>> index;
  size_t indexed = 0;

  // Appends a name and keeps the index up to date.
  void Add(std::string name);
};

// Whether some converted item is named exactly `name`.
bool ItemNameExists(const ItemTable& table, std::string_view name);

// Writes "items.txt" from the export's "items" list and fills the ItemTable.
void ConvertItems(const DesignFolder& folder, Console& console, JReader& items, ItemTable& table);

// Readied locations are six-character names packed in base 38; these two are the
// weapon hand (every item's default) and no location at all.
inline constexpr uint32_t kWeaponHandLocation = 0xA29AD621;
inline constexpr uint32_t kNoLocation = 0x43B1C197;

// The engine's text of a readied location: the name of one of the twelve simple
// codes, or the unpacked six characters of any other code.
std::string ReadiedLocationText(uint32_t code);

// "%dd%d%+d": the bonus always carries its sign.
std::string DamageDiceText(int32_t count, int32_t sides, int32_t bonus);

// Makes equal names unique the engine's way: each item, in order, is compared with
// every later one, and on each match both get "|" and their own id appended (the
// earlier item at once, so its later comparisons use the longer name).
void ExtendDuplicateNames(std::vector<std::string>& names, const std::vector<std::string>& ids);

}  // namespace zanthor
