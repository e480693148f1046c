// Shops, camps and rest settings, which the small town's shop and inn reuse.
#pragma once

#include <cstdint>

#include "events/event.h"
#include "events/money_items.h"

namespace zanthor {

// A shop. A converted "Shop" has the engine's fixed prices and services: identify
// for 20, no buying back, and every appraisal.
struct ShopEvent : GameEvent {
  int32_t forceExit = 0;
  uint32_t costFactor = 0;  // CostFactorNames
  int32_t costToID = 0;
  int32_t buybackPercentage = 0;
  int32_t buyItemsSoldOnly = 0;
  int32_t sellPrice = 0;
  int32_t canID = 0;
  int32_t canAppraiseGems = 0;
  int32_t canAppraiseJewels = 0;
  ItemList inventory;
};

// A place to camp.
struct CampEvent : GameEvent {
  int32_t forceExit = 0;
};

// The rest setting that a "Rest" event becomes: no event of its own, only the
// object "restEvent".
struct RestEventRecord {
  int32_t allowResting = 1;
  int32_t restEvent = 0;  // the event that may interrupt the rest
  int32_t chance = 0;
  int32_t everyMin = 0;
  int32_t prevMinChecked = 0;
};

void ReadShop(EventInput& in, ShopEvent& shop);
// The members of a shop's "particular"; also writes the small town's shop.
void WriteShop(EventOutput& out, const ShopEvent& shop);

void ReadCamp(EventInput& in, CampEvent& camp);
// The members of a camp's "particular"; also writes the small town's inn.
void WriteCamp(EventOutput& out, const CampEvent& camp);

void ReadRest(EventInput& in, RestEventRecord& rest);
// The object "restEvent", straight into the event's object.
void WriteRest(EventOutput& out, const RestEventRecord& rest);

}  // namespace zanthor
