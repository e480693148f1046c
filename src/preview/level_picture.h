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

// A string of an event that names another event of the level (a chain, a town's
// service), as the design check takes it.
struct EventLink {
  std::string key;  // the member's name, or the list's for an element
  int64_t id = 0;
  uint32_t line = 0;
};

// Where an object of an event that holds "executeEventAtDestination" sends the party.
struct DestinationPicture {
  std::string key;  // the object's name ("transferLocation", "failDestination")
  int64_t level = 0;
  int64_t entryPoint = -1;  // -1: none named
  int64_t x = 0;
  int64_t y = 0;
  std::string facing;
};

struct EventPicture {
  int64_t id = 0;
  std::string type;  // as the level file writes it; empty when only a cell names the event
  std::string text;  // the event's text, quotes unescaped
  std::string text2;
  std::string text3;
  std::string trigger;       // what "control" says, in words ("Random Chance, chance 25, once")
  std::string chainTrigger;  // the "chainTrigger" of "control", empty for "Always"
  int64_t x = -1;
  int64_t y = -1;
  std::vector<EventLink> links;  // in file order
  std::vector<DestinationPicture> destinations;
  // The lines of the level file its element spans; both 0 for an event only a cell names.
  uint32_t firstLine = 0;
  uint32_t lastLine = 0;
};

// A step event of "stepEvents": the event it runs after some steps in some zones.
struct StepPicture {
  std::string id;
  int64_t event = 0;
  std::string steps;
  std::vector<int> zones;  // the zones (1 to 16) whose trigger flag is set
};

// Where a listed cell's element begins in the level file.
struct CellLine {
  uint32_t line = 0;
  int64_t x = 0;
  int64_t y = 0;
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
  int64_t restEvent = 0;  // the event that may interrupt a rest in the zone, 0 for none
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
  std::vector<StepPicture> stepEvents;
  std::vector<CellLine> cellLines;  // in file order
  uint32_t gridLastLine = 0;        // the last line of "map_grid"
};

// A cell marked on the map for a problem the design check finds there.
struct CellFlag {
  int64_t x = 0;
  int64_t y = 0;
  std::string anchor;        // the id of the problem's entry in the page
  std::string title;         // the problem, for hovering
  bool missingFile = false;  // only a file the cell's event names is missing: drawn lighter
};

// What the map shows besides the level itself.
struct MapOptions {
  const MarkPicture* start = nullptr;  // the design's start, when it lies on this level
  int cellPixels = 20;
  // Makes the ids of the element's patterns unique within a page, and begins the
  // anchors of the event rows that the marks link to ("<prefix>e<id>").
  std::string_view idPrefix;
  std::vector<CellFlag> flags;
};

// The hatching of backdrop `backdrop`: the pattern of that id the map defines.
std::string HatchPatternId(std::string_view idPrefix, int64_t backdrop);

// The margin around the map, in pixels, that holds the coordinates of the axes.
inline constexpr int kAxisPixels = 22;

// The largest map a level file holds; a level file that claims more is not drawn.
inline constexpr int64_t kMaxPictureSide = 100;

// How a side with this wall value and blockage is drawn.
SideKind ClassifySide(int64_t wall, std::string_view block);

// Reads what the preview needs from a parsed level file into `picture`. False, with
// `error` saying what is missing, when the file is not a level file.
bool ReadLevelPicture(const DesignDocument& doc, LevelPicture& picture, std::string& error);

// The level drawn as one SVG element, one user unit per cell, `cellPixels` pixels
// for each, with the coordinates of the cells along the top and the left. Each event
// mark links to its row ("#<idPrefix>e<id>"), each flag to its problem; the entry
// points and the start are drawn over the events, whose marks step aside for them.
void WriteLevelSvg(const LevelPicture& picture, const MapOptions& options, std::string& out);

// The fill of a zone's cells on the map and in its legend.
std::string_view ZoneColour(int64_t zone);

// `text` with &, <, >, " and ' written as entities, fit for HTML and SVG text and
// attribute values. Bytes below 0x20 other than tab and line feed become spaces.
void AppendEscaped(std::string& out, std::string_view text);

// The first `limit` bytes of `text` (not cutting a UTF-8 sequence), with "..." when
// cut.
std::string StartOfText(std::string_view text, size_t limit);

}  // namespace zanthor
