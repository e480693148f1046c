#include "levels/map_grid.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>
#include <vector>

#include "artmap/art_map.h"
#include "driver/conversion.h"
#include "driver/fatal_error.h"
#include "json/reader.h"
#include "json/writer.h"

namespace zanthor {

namespace {

enum Side { kNorth, kEast, kSouth, kWest };

// The sides' letters in the level file.
constexpr std::string_view kSideLetters[4] = {"N", "E", "S", "W"};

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

// Tells, by the document's name ids, which member names are the keys of a cell,
// so that ReadCell walks a cell's members once instead of looking up each key.
class CellKeyIndex {
 public:
  static constexpr uint8_t kOther = kCellKeyCount;

  // The key that `member` is named by, or kOther.
  uint8_t KeyOf(const JDocument& doc, NodeId member) {
    uint32_t name = doc.node(member).name;
    if (name >= keyOfName_.size()) keyOfName_.resize(name + size_t{1}, kUnknown);
    uint8_t& key = keyOfName_[name];
    if (key == kUnknown) {
      key = kOther;
      std::string_view text = doc.Name(member);
      for (uint8_t k = 0; k < kCellKeyCount && key == kOther; ++k) {
        if (kCellKeyNames[k] == text) key = k;
      }
    }
    return key;
  }

 private:
  static constexpr uint8_t kUnknown = 0xff;
  std::vector<uint8_t> keyOfName_;
};

// ReadCell with the member names it has already seen.
void ReadCellWith(Conversion& conversion, const SlotNames& slots, JReader& cell,
                  CellKeyIndex& keys) {
  cell.optional = true;
  // Every key is read silently, and a read finds the first member of its name, so
  // the members are gathered in one walk with the first of each name kept.
  const JDocument& doc = cell.document();
  NodeId member[kCellKeyCount] = {};
  if (ListId list = doc.Members(cell.currentNode()); list != kNoList) {
    for (NodeId n = doc.list(list).first; n != kNoNode; n = doc.node(n).next) {
      uint8_t key = keys.KeyOf(doc, n);
      if (key != CellKeyIndex::kOther && member[key] == kNoNode) member[key] = n;
    }
  }
  auto text = [&](int key) {
    return member[key] == kNoNode ? std::string_view() : doc.Value(member[key]);
  };
  auto readInt = [&](int key, int32_t& target) {
    if (member[key] != kNoNode) ParseInt32(doc.Value(member[key]), target);
  };

  int backdrop = BackdropSlotIndex(slots, text(kBackdropKey), conversion.console);
  int32_t x = 0;
  int32_t y = 0;
  readInt(kXKey, x);
  readInt(kYKey, y);
  if (x < 0 || x >= kMapSize || y < 0 || y >= kMapSize) {
    ReportFatal("Cell outside map boundaries");
  }
  MapCell& target = conversion.mapGrid->cells[x][y];
  target.x = x;
  target.y = y;
  readInt(kEventIdKey, target.eventId);  // an absent id keeps the cell's earlier one
  target.backdrop = BackdropText(backdrop);
  target.zone = 0;
  readInt(kZoneKey, target.zone);
  target.line = static_cast<int32_t>(cell.ElementLine());
  for (int side = kNorth; side <= kWest; ++side) {
    const int wallKey = kFirstWallKey + 2 * side;
    target.wall[side] = WallSlotIndex(slots, text(wallKey), conversion.console) + 1;
    target.blockage[side] = MapBlockage(text(wallKey + 1));
  }
}

// Lays out one cell of "map_grid" in a buffer, as the writer would with its
// `pretty` flag switched for each line: seven lines, the cell's line number,
// place and backdrop; its zone and event; one line per side; its closing brace.
class CellLayout {
 public:
  // `depth` is the depth of the open "map_grid" list.
  explicit CellLayout(size_t depth) : memberLine_("\n" + std::string(3 * (depth + 1), ' ')) {}

  std::string_view LayOut(const MapCell& cell) {
    Reserve(cell);
    p_ = buffer_.data();
    Append("{\"comment QELT json line number = \":");
    QuotedInt(cell.line);
    Append(",\"xy\":[");
    Int(cell.x);
    *p_++ = ',';
    Int(cell.y);
    *p_++ = ']';
    if (!cell.backdrop.empty()) {
      Append(",\"backdrop\":");
      Quoted(cell.backdrop);
    }
    *p_++ = ',';
    Append(memberLine_);
    Append("\"zone\":");
    QuotedInt(cell.zone);
    Append(cell.eventId != 0 ? ",\"eventExists\":\"true\"" : ",\"eventExists\":\"false\"");
    if (cell.eventId != 0) {
      Append(",\"comment EventID = \":");
      QuotedInt(cell.eventId);
    }
    for (int side = kNorth; side <= kWest; ++side) {
      *p_++ = ',';
      Append(memberLine_);
      *p_++ = '"';
      Append(kSideLetters[side]);
      Append("\":{\"wall\":");
      QuotedInt(cell.wall[side]);
      Append(",\"block\":");
      Quoted(cell.blockage[side]);
      Append(",\"background\":");
      Quoted(cell.backdrop);
      *p_++ = '}';
    }
    Append(std::string_view(memberLine_).substr(0, memberLine_.size() - 3));
    *p_++ = '}';
    return std::string_view(buffer_.data(), static_cast<size_t>(p_ - buffer_.data()));
  }

 private:
  // Room for every byte of the cell: the fixed text, nine numbers, six line
  // starts, and its texts with every byte escaped.
  void Reserve(const MapCell& cell) {
    size_t texts = 5 * cell.backdrop.size();
    for (std::string_view blockage : cell.blockage) texts += blockage.size();
    size_t room = 400 + 9 * kIntRoom + 6 * memberLine_.size() + 2 * texts;
    if (buffer_.size() < room) buffer_.resize(room);
  }
  void Append(std::string_view text) {
    std::memcpy(p_, text.data(), text.size());
    p_ += text.size();
  }
  void Int(int32_t value) { p_ = std::to_chars(p_, p_ + kIntRoom, value).ptr; }
  void QuotedInt(int32_t value) {
    *p_++ = '"';
    Int(value);
    *p_++ = '"';
  }
  // Quoted as the writer quotes: a double quote, a backslash and a line feed escaped.
  void Quoted(std::string_view text) {
    *p_++ = '"';
    for (char c : text) {
      if (c == '"' || c == '\\' || c == '\n') {
        *p_++ = '\\';
        c = c == '\n' ? 'n' : c;
      }
      *p_++ = c;
    }
    *p_++ = '"';
  }

  static constexpr size_t kIntRoom = 11;  // "-2147483648"
  std::string memberLine_;                // a line feed and the indentation of the cell's members
  std::vector<char> buffer_;
  char* p_ = nullptr;
};

}  // namespace

void ReadCell(Conversion& conversion, const SlotNames& slots, JReader& cell) {
  CellKeyIndex keys;
  ReadCellWith(conversion, slots, cell, keys);
}

void ApplyOverlandBackdrops(Conversion& conversion) {
  MapGrid& grid = *conversion.mapGrid;
  const int32_t width = std::min(conversion.mapWidth, kMapSize);
  const int32_t height = std::min(conversion.mapHeight, kMapSize);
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
  CellLayout layout(writer.depth());
  const int32_t width = std::min(conversion.mapWidth, kMapSize);
  const int32_t height = std::min(conversion.mapHeight, kMapSize);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      writer.WriteVerbatimElement(layout.LayOut(grid.cells[x][y]));
      writer.pretty = true;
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
  CellKeyIndex keys;
  for (;;) {
    grid.optional = true;
    if (!grid.NextElement()) break;
    grid.EnterElement();
    ReadCellWith(conversion, art.slots, grid, keys);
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
