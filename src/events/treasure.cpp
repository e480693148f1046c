// Combat Treasure and Give Treasure converted: money and the eight item slots.
#include "events/treasure.h"

#include <string>

#include "design/writer.h"
#include "export/reader.h"

namespace zanthor {

namespace {

constexpr int kItemSlots = 8;

// "gems", "platinum" and "jewelry", each only when present.
void ReadTreasureMoney(JReader& details, Missing missing, Money& money) {
  int32_t count = 0;
  if (details.ReadInt("gems", missing, count)) {
    money.gems.push_back(GemEntry{LimitGemCount(details, count), 0});
  }
  int32_t platinum = 0;
  if (details.ReadInt("platinum", missing, platinum)) money.coins[0] = platinum;
  count = 0;
  if (details.ReadInt("jewelry", missing, count)) {
    money.jewels.push_back(GemEntry{LimitGemCount(details, count), 0});
  }
}

// The item of slot `slot`, numbered by its slot; of quantity 1 when the export
// gives none.
ItemEntry SlotItem(JReader& details, Missing missing, int slot, std::string itemID) {
  ItemEntry item;
  item.key = slot;
  item.itemID = std::move(itemID);
  item.quantity = 1;
  details.ReadInt("item_" + std::to_string(slot) + "_quantity", missing, item.quantity);
  return item;
}

}  // namespace

void ReadCombatTreasure(EventInput& in, CombatTreasureEvent& treasure) {
  JReader& d = in.details;
  ReadTreasureMoney(d, Missing::kReport, treasure.money);
  // Every slot the kit writes holds an item, "none" and empty ones too.
  for (int slot = 1; slot <= kItemSlots; ++slot) {
    std::string itemID;
    if (!d.ReadString("item_" + std::to_string(slot), Missing::kReport, itemID)) continue;
    treasure.items.push_back(SlotItem(d, Missing::kReport, slot, std::move(itemID)));
  }
}

void WriteCombatTreasure(EventOutput& out, const CombatTreasureEvent& treasure) {
  WriteMoney(out.writer, treasure.money);
  WriteItemList(out.writer, "items", treasure.items);
}

void ReadGiveTreasure(EventInput& in, GiveTreasureEvent& treasure) {
  // Every key of a treasure may be left out: none is reported.
  JReader& d = in.details;
  ReadPictureName(d, "picture", Missing::kQuiet, treasure.picture1);
  treasure.silentGiveToActiveChar = 0;
  ReadTreasureMoney(d, Missing::kQuiet, treasure.money);
  int32_t identified = 0;
  d.ReadInt("items_are_identified", Missing::kQuiet, identified);
  for (int slot = 1; slot <= kItemSlots; ++slot) {
    std::string itemID;
    d.ReadString("item_" + std::to_string(slot), Missing::kQuiet, itemID);
    if (itemID.empty() || itemID == "none") continue;
    ItemEntry item = SlotItem(d, Missing::kQuiet, slot, std::move(itemID));
    item.identified = identified;
    treasure.items.push_back(std::move(item));
  }
}

void WriteGiveTreasure(EventOutput& out, const GiveTreasureEvent& treasure) {
  WriteMoney(out.writer, treasure.money);
  out.writer.WriteBool("silentGiveToActiveChar", treasure.silentGiveToActiveChar != 0);
  WriteItemList(out.writer, "items", treasure.items);
}

}  // namespace zanthor
