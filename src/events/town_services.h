#pragma once

#include <cstdint>

#include "events/event.h"

namespace zanthor {

// The party's vault.
struct VaultEvent : GameEvent {
  int32_t forceBackup = 0;
  uint8_t vaultID = 0;  // the engine's vault number; the kit has none, so always 0
};

void ReadVault(EventInput& in, VaultEvent& vault);
void WriteVault(EventOutput& out, const VaultEvent& vault);

// A picture named by a service's "picture" key, which replaces the header's when
// present: a small picture, or none for an empty name.
void ReadServicePicture(JReader& details, PictureData& picture);

}  // namespace zanthor
