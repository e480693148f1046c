// Events that give or take things: special items and keys, and the party's belongings.
#pragma once

#include <cstdint>
#include <vector>

#include "events/conditions.h"
#include "events/event.h"
#include "events/event_names.h"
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
  uint8_t takeWhat = 0;  // bit set of TakeWhatNames
  TakeFrom takeFrom = TakeFrom::kAllCharacters;
  ItemType moneyType{};
  int32_t money = 0;
  QuantityKind moneyQuantity = QuantityKind::kSpecified;
  int32_t jewelry = 0;
  QuantityKind jewelryQuantity = QuantityKind::kSpecified;
  int32_t gems = 0;
  QuantityKind gemsQuantity = QuantityKind::kSpecified;
  int32_t items = 0;
  QuantityKind itemsQuantity = QuantityKind::kSpecified;
  ItemList itemList;
};

void ReadTakePartyItems(EventInput& in, TakePartyItemsEvent& take);
void WriteTakePartyItems(EventOutput& out, const TakePartyItemsEvent& take);

}  // namespace zanthor
