// Fills a level's slot names from its "art_slots", finds a cell's slot, looks up its files.
#include "artmap/slot_names.h"

#include <cstdio>

#include "artmap/art_map.h"
#include "export/reader.h"
#include "platform/console.h"

namespace zanthor {

namespace {

// Turns the art set names of a level into numbered slots, and slot names into graphic files. The
// build functions fill the shared SlotNames first; the index functions then search it for the name
// a cell carries, and the look-ups take a slot name to its row in the art map. A name that cannot
// be resolved yields a fallback (slot 0, no files, or the name itself), so the conversion goes on.
constexpr int kSlotsPerWallSet = 5;
constexpr std::string_view kNone = "none";
// The picture an overland map uses as its first backdrop.
constexpr std::string_view kOverlandBackdrop = "bigpic_Map.png";

bool EndsWithPng(std::string_view name) {
  return name.size() >= 4 && name.substr(name.size() - 4) == ".png";
}

}  // namespace

void BuildWallSlotNames(JReader& artSlots, SlotNames& slots) {
  slots.wallSlotNames[0] = kNone;
  // Cleared first because a set that is absent or "none" is skipped below and would otherwise keep
  // names from an earlier fill.
  for (int i = 1; i < kWallSlotCount; ++i) slots.wallSlotNames[i].clear();
  char key[16];
  std::string value;
  for (int set = 1; set <= 3; ++set) {
    std::snprintf(key, sizeof key, "Wall_%d", set);
    if (!artSlots.ReadString(key, Missing::kQuiet, value) || value == kNone) continue;
    for (int slot = 1; slot <= kSlotsPerWallSet; ++slot) {
      // Set 1 fills entries 1 to 5, set 2 entries 6 to 10, set 3 entries 11 to 15: set 2, slot 3
      // gives 5 * 1 + 3 = 8.
      std::string& name = slots.wallSlotNames[kSlotsPerWallSet * (set - 1) + slot];
      name = value;
      name += " - slot ";
      name += static_cast<char>('0' + slot);
    }
  }
}

void BuildBackdropSlotNames(JReader& artSlots, int32_t overland, SlotNames& slots) {
  slots.backdropSlotNames[0] = kNone;
  char key[16];
  for (int slot = 1; slot < kBackdropSlotCount; ++slot) {
    std::snprintf(key, sizeof key, "backdrop_%d", slot);
    std::string& name = slots.backdropSlotNames[slot];
    name.clear();
    if (artSlots.ReadString(key, Missing::kQuiet, name) && name == kNone) name.clear();
  }
  // Comes after the loop so that it replaces whatever "backdrop_1" held.
  if (overland != 0) slots.backdropSlotNames[1] = kOverlandBackdrop;
}

int WallSlotIndex(const SlotNames& slots, std::string_view name, Console& console) {
  for (int i = 0; i < kWallSlotCount; ++i) {
    if (slots.wallSlotNames[i] == name) return i;
  }
  if (name != kNone) {
    console.Report({"Cannot determine wall graphic mapping for ", name, "\n"});
  }
  return 0;
}

int BackdropSlotIndex(const SlotNames& slots, std::string_view name, Console& console) {
  if (name.empty() || name == kNone) return 0;
  for (int i = 0; i < kBackdropSlotCount; ++i) {
    if (slots.backdropSlotNames[i] == name) return i;
  }
  console.Report({"Cannot map backdrop name '", name, "'\n"});
  return 0;
}

WallSetFiles LookUpWallSet(const ArtMap& artMap, std::string_view slotName, Console& console) {
  WallSetFiles files;
  if (slotName.empty() || slotName == kNone) return files;
  const ArtRow* row = FindArtRow(artMap, slotName);
  if (row == nullptr) {
    console.Report({"Cannot determine Art Mapping for ", slotName, "\n"});
    return files;
  }
  // A short row leaves the files it lacks empty.
  if (row->size() > 1) files.wallFile = (*row)[1];
  if (row->size() > 2) files.doorFile = (*row)[2];
  if (row->size() > 3) files.overlayFile = (*row)[3];
  return files;
}

std::string_view LookUpBackground(const ArtMap& artMap, std::string_view slotName,
                                  Console& console) {
  if (slotName.empty() || slotName == kNone) return {};
  const ArtRow* row = FindArtRow(artMap, slotName);
  // A row holding only its key maps nothing, like no row at all.
  if (row != nullptr && row->size() > 1) return (*row)[1];
  // A name ending in ".png" can stand as a file by itself, so it passes without a report.
  if (!EndsWithPng(slotName)) {
    console.Report({"Cannot map background named '", slotName, "' to a graphic file\n"});
  }
  // This view borrows from the caller's slotName, not from the art map, and lasts only as long as
  // that string.
  return slotName;
}

}  // namespace zanthor
