// Reads and writes money (coins, gems, jewels) and item lists; gem counts are capped.
#include "events/money_items.h"

#include <algorithm>
#include <string>

#include "databases/items.h"
#include "design/design_keys.h"
#include "design/writer.h"
#include "export/reader.h"

namespace zanthor {

namespace {

void ReadGemList(JReader& cursor, std::string_view key, std::vector<GemEntry>& gems) {
  cursor.ForEachObjectIn(key, Missing::kQuiet, [&] {
    GemEntry gem;
    cursor.ReadInt("id", Missing::kQuiet, gem.id);
    cursor.ReadInt("value", Missing::kQuiet, gem.value);
    gem.value = LimitGemCount(cursor, gem.value);
    gems.push_back(gem);
  });
}

// One element of value 1 for each piece, numbered from 0 across the whole list.
void WriteGemList(JWriter& writer, std::string_view key, const std::vector<GemEntry>& gems) {
  auto list = writer.List(key);
  int32_t counter = 0;
  for (const GemEntry& gem : gems) {
    // A count that did not come through a read is limited here all the same.
    int32_t pieces = std::min(gem.value, kMaxGemCount);
    for (int32_t i = 0; i < pieces; ++i) {
      auto element = writer.OneLineElementObject();
      writer.WriteInt("id", counter);
      writer.WriteInt("value", 1);
      ++counter;
    }
  }
}

}  // namespace

int32_t LimitGemCount(JReader& cursor, int32_t count) {
  if (count <= kMaxGemCount) return count;
  cursor.ReportError("Gem or jewel count " + std::to_string(count) + " is too large; " +
                     std::to_string(kMaxGemCount) + " written");
  return kMaxGemCount;
}

bool ReadMoney(JReader& cursor, Missing missing, Money& money) {
  if (!cursor.EnterObject("money", missing)) return false;
  money.coins.fill(0);
  cursor.ReadIntArray("coins", Missing::kQuiet, money.coins);
  ReadGemList(cursor, "gems", money.gems);
  ReadGemList(cursor, "jewels", money.jewels);
  cursor.Leave();
  return true;
}

void WriteMoney(JWriter& writer, const Money& money) {
  auto object = writer.Object("money");
  if (std::any_of(money.coins.begin(), money.coins.end(), [](int32_t c) { return c != 0; })) {
    writer.WriteIntArray("coins", money.coins);
  }
  WriteGemList(writer, "gems", money.gems);
  WriteGemList(writer, "jewels", money.jewels);
}

bool ReadItemList(JReader& cursor, std::string_view name, Missing missing, const ItemTable& items,
                  ItemList& list) {
  int32_t number = 0;
  return cursor.ForEachObjectIn(name, missing, [&] {
    ItemEntry item;
    cursor.ReadString("name", Missing::kQuiet, item.itemID);
    std::string id;
    cursor.ReadString("id", Missing::kQuiet, id);
    // The item database makes names that several items share unique with "|" and
    // the item's id; an item named so in the list is found by the same name.
    if (!ItemNameExists(items, item.itemID)) {
      item.itemID.push_back('|');
      item.itemID.append(id);
    }
    item.quantity = 1;
    item.charges = 1;
    item.key = ++number;
    list.push_back(std::move(item));
  });
}

void WriteItemList(JWriter& writer, std::string_view name, const ItemList& list) {
  auto items = writer.List(name);
  for (const ItemEntry& item : list) {
    auto element = writer.ElementObject();
    writer.WriteInt("key", item.key);
    writer.WriteString(design_keys::kItemId, item.itemID);
    writer.WriteInt("ready", item.ready);
    writer.WriteInt("quantity", item.quantity);
    writer.WriteInt("identified", item.identified);
    writer.WriteInt("charges", item.charges);
    writer.WriteInt("cursed", item.cursed);
    writer.WriteInt("paid", item.paid);
  }
}

}  // namespace zanthor
