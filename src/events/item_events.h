// Events that give or take things: special items and keys, and the party's belongings.
#pragma once

#include <cstdint>
#include <vector>

#include "events/check.h"
#include "events/event.h"
#include "events/money_items.h"

namespace zanthor {

// Gives or takes one special item or key.
struct SpecialItemEvent : GameEvent {
  int32_t waitForReturn = 0;                   // always false
  int32_t forceExit = 0;                       // always false
  std::vector<SpecialItemEntry> specialItems;  // one entry
};

void ReadSpecialItem(EventInput& in, SpecialItemEvent& special);
void WriteSpecialItem(EventOutput& out, const SpecialItemEvent& special);

// Takes items, money, gems or jewelry from the party, into a vault or for good.
// The kit's keys are the engine's own.
struct TakePartyItemsEvent : GameEvent {
  int32_t putItemsInVault = 0;
  uint8_t whichVault = 0;  // only when putItemsInVault
  int32_t mustHitReturn = 0;
  uint8_t takeWhat = 0;    // bit set of TakeWhatNames
  uint32_t takeFrom = 0;   // index into TakeFromNames
  uint32_t moneyType = 0;  // index into ItemTypeNames
  int32_t money = 0;
  uint32_t moneyQuantity = 0;  // each quantity an index into QuantityKindNames
  int32_t jewelry = 0;
  uint32_t jewelryQuantity = 0;
  int32_t gems = 0;
  uint32_t gemsQuantity = 0;
  int32_t items = 0;
  uint32_t itemsQuantity = 0;
  ItemList itemList;
};

void ReadTakePartyItems(EventInput& in, TakePartyItemsEvent& take);
void WriteTakePartyItems(EventOutput& out, const TakePartyItemsEvent& take);

}  // namespace zanthor
