// A level's wall and backdrop slot names, and the art map's files of each slot.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zanthor {

class Console;
class JReader;
class ArtMap;

inline constexpr int kWallSlotCount = 16;
inline constexpr int kBackdropSlotCount = 5;

// The wall and backdrop slot names of the level being converted. Entry 0 of each
// is "none"; an empty entry is a slot the level leaves unused.
struct SlotNames {
  std::array<std::string, kWallSlotCount> wallSlotNames;
  std::array<std::string, kBackdropSlotCount> backdropSlotNames;
};

// Fills the wall slot names from a cursor standing in the level's "art_slots":
// five slots for each of "Wall_1" to "Wall_3", none of them reported when absent.
void BuildWallSlotNames(JReader& artSlots, SlotNames& slots);
// Fills the backdrop slot names from "backdrop_1" to "backdrop_4"; on an
// overland map slot 1 is always the big map picture. None is reported when absent.
void BuildBackdropSlotNames(JReader& artSlots, int32_t overland, SlotNames& slots);

// The slot (0-15) of a cell wall's name; 0, with a report unless it is "none",
// when no slot has that name.
int WallSlotIndex(const SlotNames& slots, std::string_view name, Console& console);
// The slot (0-4) of a cell's backdrop name; 0 for an empty name or "none", and
// 0 with a report when no slot has that name.
int BackdropSlotIndex(const SlotNames& slots, std::string_view name, Console& console);

// The graphic files of one wall slot.
struct WallSetFiles {
  std::string_view wallFile;
  std::string_view doorFile;
  std::string_view overlayFile;
};

// The files of a wall slot name, empty for an unused slot; the views borrow
// from the art map.
WallSetFiles LookUpWallSet(const ArtMap& artMap, std::string_view slotName, Console& console);
// The background file of a backdrop slot name, empty for an unused slot; an
// unmapped name is its own file.
std::string_view LookUpBackground(const ArtMap& artMap, std::string_view slotName,
                                  Console& console);

}  // namespace zanthor
