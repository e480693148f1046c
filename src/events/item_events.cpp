// Special Items and TakePartyItems converted: the kit's item, key and quest prefixes.
#include "events/item_events.h"

#include <string>
#include <string_view>

#include "design/writer.h"
#include "events/event_names.h"
#include "events/trigger.h"
#include "events/word_table.h"
#include "export/reader.h"

namespace zanthor {

namespace {

// In the order they are tried. A quest is neither an item nor a key for the engine.
constexpr WordCase<SpecialItemEntry::Kind> kSelectorPrefixes[] = {
    {"special item", SpecialItemEntry::Kind::kItem},
    {"special key", SpecialItemEntry::Kind::kKey},
    {"special quest", SpecialItemEntry::Kind::kNeither},
};

}  // namespace

// Builds a single entry from the selector, whose prefix gives the kind and whose number gives the
// index, and from the action. The text and picture go into the fields that the event shares with
// others, and WriteSpecialItem does not write them itself.
void ReadSpecialItem(EventInput& in, SpecialItemEvent& special) {
  // Every key is reported when missing.
  JReader& details = in.details;
  special.waitForReturn = 0;
  std::string selector = details.GetString("special_item_key_quest", Missing::kReport);
  details.ReadString("text", Missing::kReport, special.text);
  ReadDetailsPicture(details, Missing::kReport, special.picture1);
  SpecialItemEntry entry;
  // Only the exact words "take from party" take; every other action gives.
  entry.operation = details.GetString("action", Missing::kReport) == "take from party"
                        ? SpecialItemEntry::Operation::kTake
                        : SpecialItemEntry::Operation::kGive;

  // The row found supplies both the kind and the length of text to pass over, so "special key 4"
  // becomes kind kKey with index 4.
  if (const WordCase<SpecialItemEntry::Kind>* prefix = RowOfPrefix(kSelectorPrefixes, selector)) {
    entry.kind = prefix->code;
    entry.index = 0;
    ReadNumberAfterPrefix(selector, prefix->word, entry.index);
  } else {
    // An unknown selector is reported, but its entry is still added below, with index -1 to set it
    // apart from the 0 that a recognised prefix starts from.
    details.ReportError("cannot determine special item type");
    entry.kind = SpecialItemEntry::Kind::kNeither;
    entry.index = -1;
  }
  entry.itemId = 1;
  // Appends rather than replaces, so the event has to come in with an empty list to end up with
  // one entry.
  special.specialItems.push_back(entry);
  special.forceExit = 0;
}

void WriteSpecialItem(EventOutput& out, const SpecialItemEvent& special) {
  JWriter& w = out.writer;
  w.WriteBool("waitForReturn", special.waitForReturn != 0);
  w.WriteBool("forceExit", special.forceExit != 0);
  WriteSpecialItems(w, special.specialItems);
}

// The names are turned into table positions here, and WriteTakePartyItems turns them back through
// the same tables.
void ReadTakePartyItems(EventInput& in, TakePartyItemsEvent& take) {
  JReader& details = in.details;
  details.ReadBoolInt("putItemsInVault", Missing::kReport, take.putItemsInVault);
  // Has to follow the read of putItemsInVault: the vault number is asked for, and reported when
  // missing, only if the items go into a vault.
  if (take.putItemsInVault != 0) details.ReadByte("whichVault", Missing::kReport, take.whichVault);
  details.ReadBoolInt("mustHitReturn", Missing::kReport, take.mustHitReturn);
  // Bit i stands for entry i of the table, so Inventory (1) and Gems (4) together give 5.
  details.ReadFlags("takeWhat", Missing::kReport, take.takeWhat, TakeWhatNames);
  // What is taken, and how much, may be left out.
  details.ReadEnum("takeFrom", Missing::kQuiet, take.takeFrom, TakeFromNames);
  // The repeated first name shifts the later positions: "ItemType01" is 1, but "ItemType02" is 3.
  details.ReadEnum("moneyType", Missing::kQuiet, take.moneyType, ItemTypeNames);
  details.ReadInt("money", Missing::kQuiet, take.money);
  details.ReadEnum("moneyQuantity", Missing::kQuiet, take.moneyQuantity, QuantityKindNames);
  details.ReadInt("jewelry", Missing::kQuiet, take.jewelry);
  details.ReadEnum("jewelryQuantity", Missing::kQuiet, take.jewelryQuantity, QuantityKindNames);
  details.ReadInt("gems", Missing::kQuiet, take.gems);
  details.ReadEnum("gemsQuantity", Missing::kQuiet, take.gemsQuantity, QuantityKindNames);
  details.ReadInt("items", Missing::kQuiet, take.items);
  details.ReadEnum("itemsQuantity", Missing::kQuiet, take.itemsQuantity, QuantityKindNames);
  // Needs the item table to settle names: one that the table does not know gets "|" and its id, so
  // "Ring" with id "7" becomes "Ring|7". The entries are numbered from 1.
  ReadItemList(details, "itemList", Missing::kQuiet, in.items, take.itemList);
}

void WriteTakePartyItems(EventOutput& out, const TakePartyItemsEvent& take) {
  JWriter& w = out.writer;
  w.WriteBool("putItemsInVault", take.putItemsInVault != 0);
  // Left out under the same condition as in the read, so a vault number never appears beside a
  // false putItemsInVault.
  if (take.putItemsInVault != 0) w.WriteInt("whichVault", take.whichVault);
  w.WriteBool("mustHitReturn", take.mustHitReturn != 0);
  w.WriteFlags("takeWhat", take.takeWhat, TakeWhatNames);
  w.WriteEnum("takeFrom", take.takeFrom, TakeFromNames);
  // Position 2 would also come out as "ItemType00", the name at position 0.
  w.WriteEnum("moneyType", take.moneyType, ItemTypeNames);
  w.WriteInt("money", take.money);
  w.WriteEnum("moneyQuantity", take.moneyQuantity, QuantityKindNames);
  w.WriteInt("jewelry", take.jewelry);
  w.WriteEnum("jewelryQuantity", take.jewelryQuantity, QuantityKindNames);
  w.WriteInt("gems", take.gems);
  w.WriteEnum("gemsQuantity", take.gemsQuantity, QuantityKindNames);
  // The amounts and their quantity kinds are written even where the kit left them out; the read
  // treats them as optional, the output does not.
  w.WriteInt("items", take.items);
  w.WriteEnum("itemsQuantity", take.itemsQuantity, QuantityKindNames);
  WriteItemList(w, "itemList", take.itemList);
}

}  // namespace zanthor
