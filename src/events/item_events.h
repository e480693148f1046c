#pragma once

#include <cstdint>
#include <vector>

#include "events/check.h"
#include "events/event.h"

namespace zanthor {

// Gives or takes one special item or key.
struct SpecialItemEvent : GameEvent {
  int32_t waitForReturn = 0;                   // always false
  int32_t forceExit = 0;                       // always false
  std::vector<SpecialItemEntry> specialItems;  // one entry
};

void ReadSpecialItem(EventInput& in, SpecialItemEvent& special);
void WriteSpecialItem(EventOutput& out, const SpecialItemEvent& special);

}  // namespace zanthor
