// The money and item lists of treasures, monsters and shops, and their reading and writing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zanthor {

struct ItemTable;
class JReader;
class JWriter;
enum class Missing : uint8_t;

// One entry of a gem or jewel list: it stands for `value` pieces.
struct GemEntry {
  int32_t value = 0;
  int32_t id = 0;  // carried from the export, never written
};

// What a treasure, a monster or a shop holds in money.
struct Money {
  std::array<int32_t, 10> coins{};  // by kind; entry 0 is platinum
  std::vector<GemEntry> gems;
  std::vector<GemEntry> jewels;
};

struct ItemEntry {
  int32_t key = 0;
  std::string itemID;
  int32_t ready = 0;
  int32_t quantity = 0;
  int32_t identified = 0;
  int32_t charges = 0;
  uint8_t cursed = 0;
  int32_t paid = 0;
};

using ItemList = std::vector<ItemEntry>;

// Each gem or jewel piece is written as a list element of its own, so a count is
// limited to this many.
inline constexpr int32_t kMaxGemCount = 100000;

// `count`, or kMaxGemCount when it is larger, which is then reported on `cursor`
// (the cursor that read the count).
int32_t LimitGemCount(JReader& cursor, int32_t count);

// Reads the member "money" of the cursor's object: "coins" (ten numbers), then the
// lists "gems" and "jewels" of {"id", "value"}, none of them reported when absent.
// Without "money" (reported as `missing` says) `money` stays as it is, and the
// result is false.
bool ReadMoney(JReader& cursor, Missing missing, Money& money);

// Writes the object "money": "coins" when some coin is not 0, then the lists "gems"
// and "jewels", each piece of an entry as a one-line element of value 1 numbered
// from 0 in its list.
void WriteMoney(JWriter& writer, const Money& money);

// Reads the list member `name` of the cursor's object, numbering the items from 1,
// each of quantity 1 and 1 charge; an item's keys are never reported when absent.
// An item name that no item of "items.txt" has becomes the name, "|" and the
// export's "id". Without the list (reported as `missing` says) `list` stays as it
// is, and the result is false.
bool ReadItemList(JReader& cursor, std::string_view name, Missing missing, const ItemTable& items,
                  ItemList& list);

// Writes `list` as the list member `name`, even when it is empty.
void WriteItemList(JWriter& writer, std::string_view name, const ItemList& list);

}  // namespace zanthor
