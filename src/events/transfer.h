// Transfers of the party: Teleporter, Stairs and Transfer Module, all one engine event.
#pragma once

#include <cstdint>

#include "events/destination.h"
#include "events/event.h"

namespace zanthor {

// The engine's one event that moves the party. The kit's "Teleporter", "Stairs"
// and "Transfer Module" all become it; each reads its own keys, with their own
// spellings, into this record.
struct TransferEvent : GameEvent {
  int32_t askYesNo = 0;             // ask the player before moving
  int32_t transfer = 0;             // a yes answer starts the move
  int32_t destroyDrow = 0;          // the kit has no such setting: always false
  int32_t activateBeforeEntry = 0;  // runs before the party enters the cell
  Destination location;
};

// Each of the three replaces the header's first text, second text and first
// picture in its own way; a key after the destination is never reported when absent.
void ReadTeleporter(EventInput& in, TransferEvent& transfer);
void ReadStairs(EventInput& in, TransferEvent& transfer);
void ReadTransferModule(EventInput& in, TransferEvent& transfer);

// The "particular" object of all three.
void WriteTransferEvent(EventOutput& out, const TransferEvent& transfer);

}  // namespace zanthor
