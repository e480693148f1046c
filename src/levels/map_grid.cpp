// Reads a level's cells into the grid; writes "map_grid" and the wall and background sets.
#include "levels/map_grid.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>
#include <vector>

#include "artmap/art_map.h"
#include "base/fatal_error.h"
#include "design/design_keys.h"
#include "design/writer.h"
#include "events/event.h"
#include "export/reader.h"

namespace zanthor {

namespace {

enum Side { kNorth, kEast, kSouth, kWest };

constexpr std::pair<std::string_view, std::string_view> kBlockages[] = {
    {"Open", "Open"},
    {"Blocked", "Blocked"},
    {"Secret", "Open, Secret"},
    {"Locked", "Locked"},
    {"Locked Secret", "Locked, Secret"},
    {"Wizard Locked", "Locked, Wizard"},
    {"Wizard Locked Secret", "Locked, Wizard, Secret"},
    {"Locked Key 1", "Locked, Key 1"},
    {"Locked Key 2", "Locked, Key 2"},
    {"Locked Key 3", "Locked, Key 3"},
    {"Locked Key 4", "Locked, Key 4"},
    {"Locked Key 5", "Locked, Key 5"},
    {"Locked Key 6", "Locked, Key 6"},
    {"Locked Key 7", "Locked, Key 7"},
    {"Locked Key 8", "Locked, Key 8"},
    {"Blocked Secret", "False Door"},
};

constexpr std::string_view kOpen = "Open";

// The backdrop text of slot index 0-4.
std::string_view BackdropText(int index) {
  static constexpr std::string_view kTexts[kBackdropSlotCount] = {"0", "1", "2", "3", "4"};
  return kTexts[index];
}

}  // namespace

std::string_view MapBlockage(std::string_view legacyName) {
  for (const auto& [legacy, target] : kBlockages) {
    if (legacy == legacyName) return target;
  }
  return "????";
}

void ClearMapGrid(MapGrid& grid) {
  for (int x = 0; x < kMapSize; ++x) {
    for (int y = 0; y < kMapSize; ++y) {
      MapCell& cell = grid.cells[x][y];
      cell = MapCell();
      cell.x = x;
      cell.y = y;
    }
  }
}

namespace {

// The members of a "map_grid" element, in the order ReadCell uses them.
enum CellKey : uint8_t {
  kBackdropKey,
  kXKey,
  kYKey,
  kEventIdKey,
  kZoneKey,
  kFirstWallKey,  // then the blockage of that side, and so on for each side
  kCellKeyCount = kFirstWallKey + 8,
};
constexpr std::string_view kCellKeyNames[kCellKeyCount] = {
    "backdrop",
    "x",
    "y",
    "event_id",
    "zone",
    "wall_north",
    "wall_north_blockage",
    "wall_east",
    "wall_east_blockage",
    "wall_south",
    "wall_south_blockage",
    "wall_west",
    "wall_west_blockage",
};

// ReadCell with the member names it has already seen.
void ReadCellWith(LevelMap& map, const SlotNames& slots, JReader& cell, MemberGatherer& keys,
                  Console& console) {
  // No key is reported when absent, and a read finds the first member of its name,
  // so the members are gathered in one walk with the first of each name kept.
  const JDocument& doc = cell.document();
  NodeId member[kCellKeyCount];
  keys.Gather(cell, member);
  auto text = [&](int key) {
    return member[key] == kNoNode ? std::string_view() : doc.Value(member[key]);
  };
  auto readInt = [&](int key, int32_t& target) {
    if (member[key] != kNoNode) ParseInt32(doc.Value(member[key]), target);
  };

  int backdrop = BackdropSlotIndex(slots, text(kBackdropKey), console);
  int32_t x = 0;
  int32_t y = 0;
  readInt(kXKey, x);
  readInt(kYKey, y);
  if (x < 0 || x >= kMapSize || y < 0 || y >= kMapSize) {
    ReportFatal("Cell outside map boundaries");
  }
  MapCell& target = map.grid.cells[x][y];
  target.x = x;
  target.y = y;
  readInt(kEventIdKey, target.eventId);  // an absent id keeps the cell's earlier one
  target.backdrop = BackdropText(backdrop);
  target.zone = 0;
  readInt(kZoneKey, target.zone);
  target.line = static_cast<int32_t>(cell.ElementLine());
  for (int side = kNorth; side <= kWest; ++side) {
    const int wallKey = kFirstWallKey + 2 * side;
    target.wall[side] = WallSlotIndex(slots, text(wallKey), console) + 1;
    target.blockage[side] = MapBlockage(text(wallKey + 1));
  }
}

// A cell of "map_grid" is laid out as the writer would with its `pretty` flag switched
// for each line: seven lines, the cell's line number, place and backdrop; its zone and
// event; one line per side; its closing brace. Its line number and place come first
// (LayOutPlace), then the rest (LayOutRest), which neighbouring cells often share.

// The room for the place: the fixed text and three numbers.
constexpr size_t kPlaceRoom = 64 + 3 * ValueLayout::kIntRoom;

void LayOutPlace(const MapCell& cell, ValueLayout& out) {
  out.Start(kPlaceRoom);
  out.Append("{\"comment QELT json line number = \":");
  out.QuotedInt(cell.line);
  out.Put(',');
  out.MemberName(design_keys::kXy);
  out.Put('[');
  out.Int(cell.x);
  out.Put(',');
  out.Int(cell.y);
  out.Put(']');
}

void LayOutRest(const MapCell& cell, ValueLayout& out) {
  // Room for every byte of it: the fixed text, six numbers, six line starts, and its
  // texts with every byte escaped.
  size_t texts = 5 * ValueLayout::Room(cell.backdrop);
  for (std::string_view blockage : cell.blockage) texts += ValueLayout::Room(blockage);
  out.Start(400 + 6 * ValueLayout::kIntRoom + 6 * out.lineRoom() + texts);
  if (!cell.backdrop.empty()) {
    out.Put(',');
    out.MemberName(design_keys::kBackdrop);
    out.Quoted(cell.backdrop);
  }
  out.Put(',');
  out.MemberLine();
  out.MemberName(design_keys::kZone);
  out.QuotedInt(cell.zone);
  out.Append(cell.eventId != 0 ? ",\"eventExists\":\"true\"" : ",\"eventExists\":\"false\"");
  if (cell.eventId != 0) {
    out.Put(',');
    out.MemberName(design_keys::kCellEventId);
    out.QuotedInt(cell.eventId);
  }
  for (int side = kNorth; side <= kWest; ++side) {
    out.Put(',');
    out.MemberLine();
    out.MemberName(design_keys::kSideKeys[side]);
    out.Put('{');
    out.MemberName(design_keys::kWall);
    out.QuotedInt(cell.wall[side]);
    out.Put(',');
    out.MemberName(design_keys::kBlock);
    out.Quoted(cell.blockage[side]);
    out.Append(",\"background\":");
    out.Quoted(cell.backdrop);
    out.Put('}');
  }
  out.ClosingLine();
  out.Put('}');
}

// Whether two cells are laid out alike but for their line number and place. Their
// texts are the program's own, mostly the very same ones.
bool SameRest(const MapCell& a, const MapCell& b) {
  auto same = [](std::string_view x, std::string_view y) {
    return (x.data() == y.data() && x.size() == y.size()) || x == y;
  };
  if (!same(a.backdrop, b.backdrop) || a.zone != b.zone || a.eventId != b.eventId ||
      a.wall != b.wall) {
    return false;
  }
  for (int side = kNorth; side <= kWest; ++side) {
    if (!same(a.blockage[side], b.blockage[side])) return false;
  }
  return true;
}

}  // namespace

void ReadCell(LevelMap& map, const SlotNames& slots, JReader& cell, Console& console) {
  MemberGatherer keys(kCellKeyNames);
  ReadCellWith(map, slots, cell, keys, console);
}

void ApplyOverlandBackdrops(LevelMap& map) {
  MapGrid& grid = map.grid;
  const int32_t width = std::min(map.width, kMapSize);
  const int32_t height = std::min(map.height, kMapSize);
  auto blocked = [&grid](int32_t x, int32_t y, Side side) {
    return grid.cells[x][y].blockage[side] != kOpen;
  };
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if ((y > 0 && blocked(x, y - 1, kSouth)) || (x > 0 && blocked(x - 1, y, kEast)) ||
          (y < height - 1 && blocked(x, y + 1, kNorth)) ||
          (x < width - 1 && blocked(x + 1, y, kWest))) {
        grid.cells[x][y].backdrop = "1";
      }
    }
  }
}

void WriteMapGrid(const LevelMap& map, JWriter& writer) {
  auto list = writer.List(design_keys::kMapGrid);
  ValueLayout layout(writer.depth());
  ValueLayout rest(writer.depth());
  const MapCell* restOf = nullptr;  // the cell whose rest `rest` holds
  const int32_t width = std::min(map.width, kMapSize);
  const int32_t height = std::min(map.height, kMapSize);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const MapCell& cell = map.grid.cells[x][y];
      if (restOf == nullptr || !SameRest(cell, *restOf)) {
        LayOutRest(cell, rest);
        restOf = &cell;
      }
      LayOutPlace(cell, layout);
      writer.WriteLaidOutElement(layout, rest);
    }
  }
}

void IndexEventCells(const LevelMap& map, EventCellIndex& cells) {
  const int32_t columns = std::clamp(map.width, 0, kMapSize);
  const int32_t rows = std::clamp(map.height, 0, kMapSize);
  cells.Reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
  // Column by column, each from its top: the order of the search the index stands for.
  for (int32_t x = 0; x < columns; ++x) {
    for (int32_t y = 0; y < rows; ++y) cells.Add(map.grid.cells[x][y].eventId, x, y);
  }
}

void WriteGridSection(LevelMap& map, Console& console, const JReader& level, int32_t overland,
                      LevelArt& art, JWriter& writer) {
  JReader grid(level);
  grid.EnterList("map_grid", Missing::kReport);
  JReader artSlots(level);
  artSlots.EnterObject("config", Missing::kReport);
  artSlots.EnterObject("art_slots", Missing::kReport);
  art.treasure = artSlots.GetString("treasure", Missing::kReport);
  art.camp = artSlots.GetString("camp", Missing::kReport);
  BuildWallSlotNames(artSlots, art.slots);
  BuildBackdropSlotNames(artSlots, overland, art.slots);

  ClearMapGrid(map.grid);
  MemberGatherer keys(kCellKeyNames);
  grid.ForEachObject([&] { ReadCellWith(map, art.slots, grid, keys, console); });
  if (overland != 0) ApplyOverlandBackdrops(map);
  WriteMapGrid(map, writer);
}

void WriteWallAndBackgroundSets(const ArtMap& artMap, Console& console, const SlotNames& slots,
                                JWriter& writer) {
  writer.BeginList("walls");
  for (const std::string& slotName : slots.wallSlotNames) {
    WallSetFiles files = LookUpWallSet(artMap, slotName, console);
    writer.BeginElement();
    writer.BeginObject();
    writer.WriteString(design_keys::kWallFile, files.wallFile);
    writer.WriteString("wallFileName", "");
    writer.WriteString(design_keys::kDoorFile, files.doorFile);
    writer.WriteString(design_keys::kOverlayFile, files.overlayFile);
    writer.WriteString(design_keys::kSoundFile, "");
    writer.WriteString(design_keys::kAvArtFile, "");
    writer.WriteBool("used", true);
    writer.WriteBool("doorFirst", false);
    writer.WriteBool("drawAV", true);
    writer.WriteString("unlockSpellID", "");
    writer.WriteInt("blendOverlay", 0);
    writer.WriteInt("blendAmount", 0);
    writer.EndObject();
  }
  writer.EndList();

  writer.BeginList(design_keys::kBackgroundSets);
  for (const std::string& slotName : slots.backdropSlotNames) {
    std::string_view file = LookUpBackground(artMap, slotName, console);
    writer.BeginElement();
    writer.BeginObject();
    writer.WriteString(design_keys::kBackgroundFile, file);
    writer.WriteString(design_keys::kBackgroundFileAlt, "");
    writer.WriteString(design_keys::kSoundFile, "");
    writer.WriteBool("suppressStepSound", false);
    writer.WriteBool("used", false);
    writer.WriteInt("startTime", 0);
    writer.WriteInt("endTime", 0);
    writer.WriteBool("useAltBackground", false);
    writer.WriteBool("useAlphaBlend", false);
    writer.WriteInt("alphaBlendPercent", 0);
    writer.WriteBool("useTransparency", false);
    writer.EndObject();
  }
  writer.EndList();
}

}  // namespace zanthor
