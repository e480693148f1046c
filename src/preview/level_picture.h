// What the preview draws of a level file, its reading, and its drawing as one SVG.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zanthor {

class DesignDocument;

// How one side of a cell looks on the map.
enum class SideKind : uint8_t {
  kOpen,     // no wall set and nothing in the way
  kWall,     // a wall set that blocks the way
  kDoor,     // a way through a wall set: open, locked, secret or a false door
  kBlocked,  // blocked without a wall set (or a blockage of no known name)
};

// Which side of a cell, in the order the level files list them.
enum class Side : uint8_t { kNorth, kEast, kSouth, kWest };

struct CellPicture {
  int64_t zone = 0;
  int64_t backdrop = -1;  // -1: the cell names none
  int64_t eventId = 0;    // the event the cell names, 0 for none
  SideKind sides[4] = {SideKind::kOpen, SideKind::kOpen, SideKind::kOpen, SideKind::kOpen};
};

struct EventPicture {
  int64_t id = 0;
  std::string type;  // as the level file writes it; empty when only a cell names the event
  std::string text;  // the event's text, quotes unescaped
  int64_t x = -1;
  int64_t y = -1;
};

struct MarkPicture {
  int64_t index = 0;  // the entry point's index; 0 for the start position
  std::string facing;
  int64_t x = 0;
  int64_t y = 0;
};

struct ZonePicture {
  int64_t id = 0;
  std::string name;
};

// What the preview draws of one level file.
struct LevelPicture {
  int64_t id = 0;
  std::string name;
  int64_t width = 0;
  int64_t height = 0;
  std::vector<CellPicture> cells;  // width x height, row by row from the north-west
  // The listed events, then those that a cell names but the list gives no type
  // (a rest entry, a bare monster).
  std::vector<EventPicture> events;
  std::vector<MarkPicture> entryPoints;
  std::vector<ZonePicture> zones;
  std::vector<std::string> backdropFiles;  // by backdrop index
};

// The largest map a level file holds; a level file that claims more is not drawn.
inline constexpr int64_t kMaxPictureSide = 100;

// How a side with this wall value and blockage is drawn.
SideKind ClassifySide(int64_t wall, std::string_view block);

// Reads what the preview needs from a parsed level file into `picture`. False, with
// `error` saying what is missing, when the file is not a level file.
bool ReadLevelPicture(const DesignDocument& doc, LevelPicture& picture, std::string& error);

// The level drawn as one SVG element, one user unit per cell, `cellPixels` pixels
// for each. `start` is the design's start position when it lies on this level.
// `idPrefix` makes the ids of the element's patterns unique within a page.
void WriteLevelSvg(const LevelPicture& picture, const MarkPicture* start, int cellPixels,
                   std::string_view idPrefix, std::string& out);

// The fill of a zone's cells on the map and in its legend.
std::string_view ZoneColour(int64_t zone);

// `text` with &, <, >, " and ' written as entities, fit for HTML and SVG text and
// attribute values. Bytes below 0x20 other than tab and line feed become spaces.
void AppendEscaped(std::string& out, std::string_view text);

// The first `limit` bytes of `text` (not cutting a UTF-8 sequence), with "..." when
// cut.
std::string StartOfText(std::string_view text, size_t limit);

}  // namespace zanthor
