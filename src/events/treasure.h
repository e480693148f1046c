// Treasures: what a combat leaves and what is given to the party.
#pragma once

#include <cstdint>

#include "events/event.h"
#include "events/money_items.h"

namespace zanthor {

// The treasure left after a combat.
struct CombatTreasureEvent : GameEvent {
  ItemList items;
  Money money;
};

// A treasure given to the party.
struct GiveTreasureEvent : GameEvent {
  int32_t silentGiveToActiveChar = 0;
  ItemList items;
  Money money;
};

// Every key is reported when absent, the eight item slots included.
void ReadCombatTreasure(EventInput& in, CombatTreasureEvent& treasure);
void WriteCombatTreasure(EventOutput& out, const CombatTreasureEvent& treasure);

// No key is reported when absent; an item slot that is absent, empty or "none"
// holds no item.
void ReadGiveTreasure(EventInput& in, GiveTreasureEvent& treasure);
void WriteGiveTreasure(EventOutput& out, const GiveTreasureEvent& treasure);

}  // namespace zanthor
