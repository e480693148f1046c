#include "levels/map_grid.h"

#include <charconv>
#include <utility>

#include "artmap/art_map.h"
#include "driver/conversion.h"
#include "driver/fatal_error.h"
#include "json/reader.h"
#include "json/writer.h"

namespace zanthor {

namespace {

enum Side { kNorth, kEast, kSouth, kWest };

// The export's member names of each side's wall and blockage, and the side's
// letter in the level file.
struct SideKeys {
  const char* wall;
  const char* blockage;
  const char* letter;
};
constexpr SideKeys kSides[4] = {
    {"wall_north", "wall_north_blockage", "N"},
    {"wall_east", "wall_east_blockage", "E"},
    {"wall_south", "wall_south_blockage", "S"},
    {"wall_west", "wall_west_blockage", "W"},
};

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
      cell.x = x;
      cell.y = y;
      cell.line = 0;
      cell.eventId = 0;
      cell.backdrop.clear();  // clear() keeps the strings' storage for the next level
      cell.zone = 0;
      cell.wall.fill(0);
      for (std::string& blockage : cell.blockage) blockage.clear();
    }
  }
}

void ReadCell(Conversion& conversion, const SlotNames& slots, JReader& cell) {
  cell.optional = true;
  std::string name = cell.GetString("backdrop");
  int backdrop = BackdropSlotIndex(slots, name, conversion.console);
  int32_t x = cell.GetInt("x");
  int32_t y = cell.GetInt("y");
  if (x < 0 || x >= kMapSize || y < 0 || y >= kMapSize) {
    ReportFatal("Cell outside map boundaries");
  }
  MapCell& target = conversion.mapGrid->cells[x][y];
  target.x = x;
  target.y = y;
  cell.ReadInt("event_id", target.eventId);
  target.backdrop = BackdropText(backdrop);
  target.zone = cell.GetInt("zone");
  target.line = static_cast<int32_t>(cell.ElementLine());
  for (int side = kNorth; side <= kWest; ++side) {
    name = cell.GetString(kSides[side].wall);
    target.wall[side] = WallSlotIndex(slots, name, conversion.console) + 1;
    name = cell.GetString(kSides[side].blockage);
    target.blockage[side] = MapBlockage(name);
  }
}

void ApplyOverlandBackdrops(Conversion& conversion) {
  MapGrid& grid = *conversion.mapGrid;
  const int32_t width = conversion.mapWidth;
  const int32_t height = conversion.mapHeight;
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

void WriteMapGrid(const Conversion& conversion, JWriter& writer) {
  const MapGrid& grid = *conversion.mapGrid;
  writer.BeginList("map_grid");
  // Each cell takes seven lines: its line number, place and backdrop; its zone
  // and event; one line per side; and its closing brace.
  for (int32_t y = 0; y < conversion.mapHeight; ++y) {
    for (int32_t x = 0; x < conversion.mapWidth; ++x) {
      const MapCell& cell = grid.cells[x][y];
      writer.BeginElement();
      writer.BeginObject();
      writer.pretty = false;
      writer.WriteInt("comment QELT json line number = ", cell.line);
      const int32_t xy[2] = {cell.x, cell.y};
      writer.WriteIntArray("xy", xy);
      writer.WriteStringIfNotEmpty("backdrop", cell.backdrop);
      writer.pretty = true;
      writer.WriteInt("zone", cell.zone);
      writer.pretty = false;
      writer.WriteBool("eventExists", cell.eventId != 0);
      if (cell.eventId != 0) writer.WriteInt("comment EventID = ", cell.eventId);
      for (int side = kNorth; side <= kWest; ++side) {
        writer.pretty = true;
        writer.BeginObject(kSides[side].letter);
        writer.pretty = false;
        writer.WriteInt("wall", cell.wall[side]);
        writer.WriteString("block", cell.blockage[side]);
        writer.WriteString("background", cell.backdrop);
        writer.EndObject();
      }
      writer.pretty = true;
      writer.EndObject();
    }
  }
  writer.EndList();
}

void WriteGridSection(Conversion& conversion, const JReader& level, int32_t overland, LevelArt& art,
                      JWriter& writer) {
  JReader grid(level);
  grid.EnterList("map_grid");
  JReader artSlots(level);
  artSlots.EnterObject("config");
  artSlots.EnterObject("art_slots");
  art.treasure = artSlots.GetString("treasure");
  art.camp = artSlots.GetString("camp");
  BuildWallSlotNames(artSlots, art.slots);
  BuildBackdropSlotNames(artSlots, overland, art.slots);

  ClearMapGrid(*conversion.mapGrid);
  for (;;) {
    grid.optional = true;
    if (!grid.NextElement()) break;
    grid.EnterElement();
    ReadCell(conversion, art.slots, grid);
    grid.Leave();
  }
  if (overland != 0) ApplyOverlandBackdrops(conversion);
  WriteMapGrid(conversion, writer);
}

void WriteWallAndBackgroundSets(Conversion& conversion, const SlotNames& slots, JWriter& writer) {
  writer.BeginList("walls");
  for (const std::string& slotName : slots.wallSlotNames) {
    WallSetFiles files = LookUpWallSet(conversion.artMap, slotName, conversion.console);
    writer.BeginElement();
    writer.BeginObject();
    writer.WriteString("wallFile", files.wallFile);
    writer.WriteString("wallFileName", "");
    writer.WriteString("doorFile", files.doorFile);
    writer.WriteString("overlayFile", files.overlayFile);
    writer.WriteString("soundFile", "");
    writer.WriteString("avArtFile", "");
    writer.WriteBool("used", true);
    writer.WriteBool("doorFirst", false);
    writer.WriteBool("drawAV", true);
    writer.WriteString("unlockSpellID", "");
    writer.WriteInt("blendOverlay", 0);
    writer.WriteInt("blendAmount", 0);
    writer.EndObject();
  }
  writer.EndList();

  writer.BeginList("backgroundSets");
  for (const std::string& slotName : slots.backdropSlotNames) {
    std::string_view file = LookUpBackground(conversion.artMap, slotName, conversion.console);
    writer.BeginElement();
    writer.BeginObject();
    writer.WriteString("backgroundFile", file);
    writer.WriteString("backgroundFileAlt", "");
    writer.WriteString("soundFile", "");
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
