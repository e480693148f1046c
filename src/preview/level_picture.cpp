// Reads a level file's cells, events and zones, and draws them as one SVG, cells merged in runs.
#include "preview/level_picture.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "check/design_check.h"
#include "design/design_keys.h"
#include "design/design_reader.h"

namespace zanthor {

namespace {

bool ReadInt(const DesignDocument& doc, uint32_t object, std::string_view key, int64_t& value) {
  return DesignTextToInt(doc.TextOf(object, key), value);
}

std::string ReadText(const DesignDocument& doc, uint32_t object, std::string_view key) {
  return UnescapeDesignText(doc.TextOf(object, key));
}

std::string Quoted(std::string_view key) {
  std::string quoted = "\"";
  quoted.append(key);
  quoted.push_back('"');
  return quoted;
}

// The elements of the member `key` of `object` when it is a list, else none.
template <typename Visit>
void ForEachListed(const DesignDocument& doc, uint32_t object, std::string_view key, Visit visit) {
  uint32_t list = doc.Find(object, key);
  if (list == kNoDesignNode || doc.node(list).kind != DesignKind::kList) return;
  for (uint32_t e = doc.node(list).first; e != kNoDesignNode; e = doc.node(e).next) visit(e);
}

void ReadCell(const DesignDocument& doc, uint32_t cell, LevelPicture& picture) {
  int64_t x = 0;
  int64_t y = 0;
  if (!ReadIntPair(doc, doc.Find(cell, design_keys::kXy), x, y)) return;
  picture.cellLines.push_back({doc.node(cell).line, x, y});
  if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
  CellPicture& to = picture.cells[static_cast<size_t>(y * picture.width + x)];
  to = CellPicture{};
  if (!ReadInt(doc, cell, design_keys::kZone, to.zone)) to.zone = 0;
  if (!ReadInt(doc, cell, design_keys::kBackdrop, to.backdrop)) to.backdrop = -1;
  if (!ReadInt(doc, cell, design_keys::kCellEventId, to.eventId)) to.eventId = 0;
  for (size_t s = 0; s < std::size(design_keys::kSideKeys); ++s) {
    uint32_t side = doc.Find(cell, design_keys::kSideKeys[s]);
    int64_t wall = 1;
    if (!ReadInt(doc, side, design_keys::kWall, wall)) wall = 1;
    to.sides[s] = ClassifySide(wall, doc.TextOf(side, design_keys::kBlock));
  }
}

// The trigger of "control" in words: its kind ("Always" when it names none), then
// each of its settings as "name value" (the facing only when it is not every side),
// then "once" for an event that happens only once. Its chain trigger goes apart.
std::string TriggerWords(const DesignDocument& doc, uint32_t control, std::string& chainTrigger) {
  std::string kind = "Always";
  std::string settings;
  bool once = false;
  if (control == kNoDesignNode || doc.node(control).kind != DesignKind::kObject) return kind;
  for (uint32_t m = doc.node(control).first; m != kNoDesignNode; m = doc.node(m).next) {
    const DesignNode& member = doc.node(m);
    std::string value;
    if (member.kind == DesignKind::kList) {
      for (uint32_t e = member.first; e != kNoDesignNode; e = doc.node(e).next) {
        value += value.empty() ? "" : ",";
        value += UnescapeDesignText(doc.node(e).text);
      }
    } else if (member.kind != DesignKind::kObject) {
      value = UnescapeDesignText(member.text);
    }
    if (member.key == design_keys::kEventTrigger) {
      kind = value;
    } else if (member.key == design_keys::kChainTrigger) {
      chainTrigger = value;
    } else if (member.key == design_keys::kOnceOnly) {
      once = value != "0";
    } else if (member.key != design_keys::kFacing || value != "Any/All Side(s)") {
      settings += ", ";
      settings.append(member.key);
      settings += ' ';
      settings += value;
    }
  }
  return kind + settings + (once ? ", once" : "");
}

// What an event names below it: every string that names an event of the level, as
// the design check takes them, and every destination; walked without recursion in
// file order.
void ReadEventReferences(const DesignDocument& doc, uint32_t event, EventPicture& to) {
  struct Visit {
    uint32_t id;
    std::string_view holder;  // the node's name, or its list's for an element
  };
  std::vector<Visit> stack{{event, {}}};
  std::vector<Visit> children;
  while (!stack.empty()) {
    const Visit visit = stack.back();
    stack.pop_back();
    const DesignNode& node = doc.node(visit.id);
    const bool inObject = node.kind == DesignKind::kObject;
    if (inObject && doc.Find(visit.id, design_keys::kExecuteEventAtDestination) != kNoDesignNode) {
      DestinationPicture destination;
      destination.key = std::string(node.key);
      if (ReadInt(doc, visit.id, design_keys::kLevel, destination.level) &&
          ReadIntPair(doc, doc.Find(visit.id, design_keys::kXy), destination.x, destination.y)) {
        if (!ReadInt(doc, visit.id, design_keys::kEntryPoint, destination.entryPoint)) {
          destination.entryPoint = -1;
        }
        destination.facing = ReadText(doc, visit.id, design_keys::kFacing);
        to.destinations.push_back(std::move(destination));
      }
    }
    children.clear();
    for (uint32_t c = node.first; c != kNoDesignNode; c = doc.node(c).next) {
      const DesignNode& child = doc.node(c);
      const std::string_view key = inObject ? child.key : visit.holder;
      if (child.kind == DesignKind::kObject || child.kind == DesignKind::kList) {
        children.push_back({c, key});
        continue;
      }
      int64_t id = 0;
      if (child.kind == DesignKind::kString && NamesAnEvent(inObject, key, visit.holder) &&
          DesignTextToInt(child.text, id) && id != 0) {
        to.links.push_back({std::string(key), id, child.line});
      }
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
}

void AppendPart(std::string& out, std::string_view text) { out += text; }
void AppendPart(std::string& out, char c) { out += c; }
void AppendPart(std::string& out, int64_t value) { out += std::to_string(value); }
// A coordinate in cell units, as short as it goes ("2.5", "3", "0.35").
void AppendPart(std::string& out, double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  out += text;
}

// Appends each of `parts` in turn: a text, a character, an integer in decimal or a
// coordinate. Any other number is ambiguous here, so it must be cast to one of these.
template <typename... Parts>
void Append(std::string& out, const Parts&... parts) {
  (AppendPart(out, parts), ...);
}

// The backdrops' hatchings, one unit square each.
constexpr std::string_view kHatches[] = {
    "M0 0L1 1", "M0 1L1 0", "M0 .5H1", "M.5 0V1", "M0 0L1 1M0 1L1 0",
};

// Light fills that tell neighbouring zones apart; a zone takes its id's colour.
constexpr std::string_view kZoneColours[] = {
    "#f2d7a6", "#b9dcf0", "#c8e6b4", "#f4c2c2", "#d9c9ef", "#f7e99a",
    "#b8e0d6", "#f0cfe4", "#dfd3bd", "#c9d4f2", "#e4efb1", "#f5d0b0",
};

// The cells of each value in runs along the rows, each run one closed subpath.
template <typename ValueOf>
std::map<int64_t, std::string> FillRuns(const LevelPicture& picture, ValueOf valueOf) {
  std::map<int64_t, std::string> runs;
  for (int64_t y = 0; y < picture.height; ++y) {
    int64_t x = 0;
    while (x < picture.width) {
      const CellPicture& cell = picture.cells[static_cast<size_t>(y * picture.width + x)];
      int64_t value = 0;
      bool drawn = valueOf(cell, value);
      int64_t end = x + 1;
      while (end < picture.width) {
        int64_t next = 0;
        bool nextDrawn = valueOf(picture.cells[static_cast<size_t>(y * picture.width + end)], next);
        if (nextDrawn != drawn || next != value) break;
        ++end;
      }
      if (drawn) Append(runs[value], 'M', x, ' ', y, 'h', end - x, "v1h-", end - x, 'z');
      x = end;
    }
  }
  return runs;
}

// One side of every cell, merged into runs of equal kind: north and south sides
// along the rows, east and west sides down the columns. Each side is drawn a tenth
// of a cell inside its own cell, so the two sides of one edge stay apart.
void AppendSideRuns(const LevelPicture& picture, Side side, std::string (&paths)[4]) {
  const bool across = side == Side::kNorth || side == Side::kSouth;
  const int64_t lines = across ? picture.height : picture.width;
  const int64_t length = across ? picture.width : picture.height;
  const std::string_view inset = side == Side::kNorth || side == Side::kWest ? ".1" : ".9";
  for (int64_t line = 0; line < lines; ++line) {
    auto kindAt = [&](int64_t along) {
      int64_t x = across ? along : line;
      int64_t y = across ? line : along;
      return picture.cells[static_cast<size_t>(y * picture.width + x)]
          .sides[static_cast<size_t>(side)];
    };
    int64_t at = 0;
    while (at < length) {
      SideKind kind = kindAt(at);
      int64_t end = at + 1;
      while (end < length && kindAt(end) == kind) ++end;
      if (kind != SideKind::kOpen) {
        std::string& d = paths[static_cast<size_t>(kind)];
        if (across) {
          Append(d, 'M', at, ' ', line, inset, 'H', end);
        } else {
          Append(d, 'M', line, inset, ' ', at, 'V', end);
        }
      }
      at = end;
    }
  }
}

// An arrow in the middle of cell (x, y) pointing the way of `facing`; a diamond
// when the facing has no known name.
void AppendArrow(std::string& d, const MarkPicture& mark) {
  Append(d, 'M', mark.x, ".5 ", mark.y, ".5");
  if (mark.facing == "North") {
    d += "m0-.4l.3.6h-.6z";
  } else if (mark.facing == "South") {
    d += "m0 .4l.3-.6h-.6z";
  } else if (mark.facing == "East") {
    d += "m.4 0l-.6.3v-.6z";
  } else if (mark.facing == "West") {
    d += "m-.4 0l.6.3v-.6z";
  } else {
    d += "m0-.35l.35.35-.35.35-.35-.35z";
  }
}

bool OnMap(const LevelPicture& picture, int64_t x, int64_t y) {
  return x >= 0 && y >= 0 && x < picture.width && y < picture.height;
}

}  // namespace

SideKind ClassifySide(int64_t wall, std::string_view block) {
  const bool hasWallSet = wall > 1;  // 1 is the empty wall slot
  if (block == "Open") return hasWallSet ? SideKind::kDoor : SideKind::kOpen;
  if (block == "Blocked") return hasWallSet ? SideKind::kWall : SideKind::kBlocked;
  if (block.starts_with("Locked") || block == "Open, Secret" || block == "False Door") {
    return SideKind::kDoor;
  }
  return SideKind::kBlocked;
}

bool ReadLevelPicture(const DesignDocument& doc, LevelPicture& picture, std::string& error) {
  picture = LevelPicture{};
  const uint32_t root = doc.root();
  if (!ReadInt(doc, root, design_keys::kLevel, picture.id)) {
    error = Quoted(design_keys::kLevel) + " is missing or not a number";
    return false;
  }
  uint32_t info = doc.Find(root, design_keys::kLevelInfo);
  uint32_t data = doc.Find(root, design_keys::kLevelData);
  if (info == kNoDesignNode || doc.node(info).kind != DesignKind::kObject) {
    error = Quoted(design_keys::kLevelInfo) + " is missing or not an object";
    return false;
  }
  if (data == kNoDesignNode || doc.node(data).kind != DesignKind::kObject) {
    error = Quoted(design_keys::kLevelData) + " is missing or not an object";
    return false;
  }
  if (!ReadInt(doc, info, design_keys::kWidth, picture.width) ||
      !ReadInt(doc, info, design_keys::kHeight, picture.height)) {
    error = Quoted(design_keys::kWidth) + " or " + Quoted(design_keys::kHeight) + " of " +
            Quoted(design_keys::kLevelInfo) + " is missing or not a number";
    return false;
  }
  if (picture.width < 0 || picture.height < 0 || picture.width > kMaxPictureSide ||
      picture.height > kMaxPictureSide) {
    error = "the map of " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
            " cells is not 0 to 100 cells each way";
    return false;
  }
  picture.name = ReadText(doc, info, design_keys::kName);
  picture.cells.assign(static_cast<size_t>(picture.width * picture.height), CellPicture{});
  for (CellPicture& cell : picture.cells) cell.zone = -1;  // until the grid lists the cell

  ForEachListed(doc, info, design_keys::kEntryPoints, [&](uint32_t e) {
    MarkPicture mark;
    if (ReadInt(doc, e, design_keys::kIndex, mark.index) &&
        ReadIntPair(doc, doc.Find(e, design_keys::kXy), mark.x, mark.y)) {
      mark.facing = ReadText(doc, e, design_keys::kFacing);
      picture.entryPoints.push_back(std::move(mark));
    }
  });
  ForEachListed(doc, data, design_keys::kMapGrid,
                [&](uint32_t cell) { ReadCell(doc, cell, picture); });
  const uint32_t grid = doc.Find(data, design_keys::kMapGrid);
  if (grid != kNoDesignNode) {
    const uint32_t after = doc.node(grid).next;
    picture.gridLastLine = after == kNoDesignNode ? UINT32_MAX : doc.node(after).line - 1;
  }
  ForEachListed(doc, data, design_keys::kZones, [&](uint32_t zone) {
    ZonePicture to;
    if (ReadInt(doc, zone, design_keys::kId, to.id)) {
      to.name = ReadText(doc, zone, design_keys::kZoneName);
      if (!ReadInt(doc, doc.Find(zone, design_keys::kRestEvent), design_keys::kRestEvent,
                   to.restEvent)) {
        to.restEvent = 0;
      }
      picture.zones.push_back(std::move(to));
    }
  });
  // An event's element runs to the line before the next element, the last one to the
  // line before the member that follows the list.
  const uint32_t eventList = doc.Find(data, design_keys::kEvents);
  const uint32_t afterEvents =
      eventList == kNoDesignNode ? kNoDesignNode : doc.node(eventList).next;
  const uint32_t lastLine =
      afterEvents == kNoDesignNode ? UINT32_MAX : doc.node(afterEvents).line - 1;
  ForEachListed(doc, data, design_keys::kEvents, [&](uint32_t event) {
    uint32_t general = doc.Find(event, design_keys::kGeneral);
    EventPicture to;
    if (general == kNoDesignNode || !ReadInt(doc, general, design_keys::kEventId, to.id)) return;
    to.type = ReadText(doc, general, design_keys::kEventType);
    to.text = ReadText(doc, general, design_keys::kText);
    to.text2 = ReadText(doc, general, design_keys::kText2);
    to.text3 = ReadText(doc, general, design_keys::kText3);
    to.trigger = TriggerWords(doc, doc.Find(general, design_keys::kControl), to.chainTrigger);
    if (!ReadIntPair(doc, doc.Find(general, design_keys::kXy), to.x, to.y)) to.x = to.y = -1;
    to.firstLine = doc.node(event).line;
    const uint32_t next = doc.node(event).next;
    to.lastLine = next == kNoDesignNode ? lastLine : doc.node(next).line - 1;
    ReadEventReferences(doc, event, to);
    picture.events.push_back(std::move(to));
  });
  ForEachListed(doc, data, design_keys::kStepEvents, [&](uint32_t step) {
    StepPicture to;
    to.id = ReadText(doc, step, design_keys::kId);
    if (!ReadInt(doc, step, design_keys::kStepEvent, to.event)) to.event = 0;
    to.steps = ReadText(doc, step, design_keys::kSteps);
    int zone = 0;
    ForEachListed(doc, step, design_keys::kTriggers, [&](uint32_t flag) {
      ++zone;
      int64_t set = 0;
      if (DesignTextToInt(doc.node(flag).text, set) && set != 0) to.zones.push_back(zone);
    });
    picture.stepEvents.push_back(std::move(to));
  });
  std::set<int64_t> listed;
  for (const EventPicture& event : picture.events) listed.insert(event.id);
  for (size_t i = 0; i < picture.cells.size(); ++i) {
    const int64_t id = picture.cells[i].eventId;
    if (id == 0 || !listed.insert(id).second) continue;
    EventPicture named;
    named.id = id;
    named.x = static_cast<int64_t>(i) % picture.width;
    named.y = static_cast<int64_t>(i) / picture.width;
    picture.events.push_back(std::move(named));
  }
  ForEachListed(doc, data, design_keys::kBackgroundSets, [&](uint32_t set) {
    picture.backdropFiles.push_back(ReadText(doc, set, design_keys::kBackgroundFile));
  });
  return true;
}

void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' ? ' ' : c;
    }
  }
}

std::string StartOfText(std::string_view text, size_t limit) {
  if (text.size() <= limit) return std::string(text);
  size_t cut = limit;
  // Back to the first byte of a UTF-8 sequence.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

std::string HatchPatternId(std::string_view idPrefix, int64_t backdrop) {
  const int64_t n = static_cast<int64_t>(std::size(kHatches));
  std::string id(idPrefix);
  Append(id, "bd", ((backdrop % n) + n) % n);
  return id;
}

void WriteLevelSvg(const LevelPicture& picture, const MapOptions& options, std::string& out) {
  const int64_t w = picture.width;
  const int64_t h = picture.height;
  const int cellPixels = std::max(options.cellPixels, 1);
  const std::string_view idPrefix = options.idPrefix;
  // The axes take a margin of the same pixels at every scale.
  const double margin = static_cast<double>(kAxisPixels) / cellPixels;
  Append(out, "<svg class=\"level\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"", -margin, ' ',
         -margin, ' ', static_cast<double>(w) + margin, ' ', static_cast<double>(h) + margin,
         "\" width=\"", w * cellPixels + kAxisPixels, "\" height=\"", h * cellPixels + kAxisPixels,
         "\">\n");

  // The backdrops as hatchings of five kinds over the zones' fills.
  std::map<int64_t, std::string> backdrops =
      FillRuns(picture, [](const CellPicture& c, int64_t& v) {
        v = c.backdrop;
        return c.zone >= 0 && c.backdrop >= 0;
      });
  if (!backdrops.empty()) {
    out += "<defs>";
    for (size_t k = 0; k < std::size(kHatches); ++k) {
      Append(
          out, "<pattern id=\"", HatchPatternId(idPrefix, static_cast<int64_t>(k)),
          "\" patternUnits=\"userSpaceOnUse\" width=\"1\" height=\"1\"><path class=\"hatch\" d=\"",
          kHatches[k], "\"/></pattern>");
    }
    out += "</defs>\n";
  }

  // The coordinates of the cells: every one on a large scale, else every fifth or tenth.
  const int64_t step = cellPixels >= 14 ? 1 : (cellPixels >= 7 ? 5 : 10);
  const double labelSize = 11.0 / cellPixels;
  Append(out, "<g class=\"axis\" font-size=\"", labelSize, "\">");
  for (int64_t x = 0; x < w; x += step) {
    Append(out, "<text x=\"", static_cast<double>(x) + 0.5, "\" y=\"", -margin / 2, "\">", x,
           "</text>");
  }
  for (int64_t y = 0; y < h; y += step) {
    Append(out, "<text x=\"", -margin / 2, "\" y=\"", static_cast<double>(y) + 0.5, "\">", y,
           "</text>");
  }
  out += "</g>\n";
  Append(out, "<rect class=\"ground\" width=\"", w, "\" height=\"", h, "\"/>\n");

  std::map<int64_t, std::string> zones = FillRuns(picture, [](const CellPicture& c, int64_t& v) {
    v = c.zone;
    return c.zone >= 0;
  });
  for (const auto& [zone, d] : zones) {
    Append(out, "<path class=\"zone\" data-zone=\"", zone, "\" fill=\"", ZoneColour(zone),
           "\" d=\"", d, "\"/>\n");
  }
  for (const auto& [backdrop, d] : backdrops) {
    Append(out, "<path class=\"backdrop\" data-backdrop=\"", backdrop, "\" fill=\"url(#",
           HatchPatternId(idPrefix, backdrop), ")\" d=\"", d, "\"/>\n");
  }

  // The grid's lines, one path for the whole map, every tenth line bolder on a large map.
  out += "<path class=\"grid\" d=\"";
  for (int64_t y = 0; y <= h; ++y) Append(out, "M0 ", y, 'H', w);
  for (int64_t x = 0; x <= w; ++x) Append(out, 'M', x, " 0V", h);
  out += "\"/>\n";
  if (step > 1) {
    out += "<path class=\"grid tens\" d=\"";
    for (int64_t y = 10; y < h; y += 10) Append(out, "M0 ", y, 'H', w);
    for (int64_t x = 10; x < w; x += 10) Append(out, 'M', x, " 0V", h);
    out += "\"/>\n";
  }

  std::string sides[4];
  for (Side side : {Side::kNorth, Side::kEast, Side::kSouth, Side::kWest}) {
    AppendSideRuns(picture, side, sides);
  }
  constexpr std::string_view kSideClasses[] = {"", "wall", "door", "blocked"};
  for (size_t k = 1; k < std::size(kSideClasses); ++k) {
    if (sides[k].empty()) continue;
    Append(out, "<path class=\"side ", kSideClasses[k], "\" d=\"", sides[k], "\"/>\n");
  }

  // The problems of cells, as a frame inside the cell, each linked to its entry.
  for (const CellFlag& flag : options.flags) {
    if (!OnMap(picture, flag.x, flag.y)) continue;
    Append(out, "<a href=\"#", flag.anchor, "\"><rect class=\"",
           flag.missingFile ? "flag file" : "flag", "\" x=\"", static_cast<double>(flag.x) + 0.06,
           "\" y=\"", static_cast<double>(flag.y) + 0.06,
           "\" width=\".88\" height=\".88\"><title>");
    AppendEscaped(out, flag.title);
    out += "</title></rect></a>\n";
  }

  // A cell with an entry point or the start keeps its middle for their arrows: its
  // events are drawn smaller, from its north-west corner along the top.
  std::set<int64_t> marked;
  for (const MarkPicture& mark : picture.entryPoints) {
    if (OnMap(picture, mark.x, mark.y)) marked.insert(mark.y * w + mark.x);
  }
  const MarkPicture* start = options.start;
  if (start && OnMap(picture, start->x, start->y)) marked.insert(start->y * w + start->x);

  // Several events in one cell are set apart along its diagonal.
  std::map<int64_t, int> inCell;
  for (const EventPicture& event : picture.events) {
    if (!OnMap(picture, event.x, event.y)) continue;
    const int64_t at = event.y * w + event.x;
    int& before = inCell[at];
    double cx = 0;
    double cy = 0;
    double r = 0.3;
    if (marked.count(at)) {
      r = 0.17;
      cx = static_cast<double>(event.x) + 0.19 + 0.2 * std::min(before, 3);
      cy = static_cast<double>(event.y) + 0.19;
    } else {
      const double shift = before < 3 ? 0.15 * before : 0.45;
      cx = static_cast<double>(event.x) + 0.5 + shift;
      cy = static_cast<double>(event.y) + 0.5 + shift;
    }
    ++before;
    Append(out, "<a href=\"#", idPrefix, 'e', event.id, "\"><g class=\"event\" data-id=\"",
           event.id, "\"><circle cx=\"", cx, "\" cy=\"", cy, "\" r=\"", r, "\"/><text x=\"", cx,
           "\" y=\"", cy, r < 0.3 ? "\" style=\"font-size:.17px\">" : "\">", event.id,
           "</text><title>");
    std::string title = event.type.empty() ? std::string("Event") : event.type;
    title += " (event " + std::to_string(event.id) + ")";
    if (event.type.empty()) title += ", named by its cell: the level's events give it no type";
    if (!event.text.empty()) title += ": " + StartOfText(event.text, 120);
    AppendEscaped(out, title);
    out += "</title></g></a>\n";
  }

  auto writeMark = [&](const MarkPicture& mark, bool isStart) {
    if (!OnMap(picture, mark.x, mark.y)) return;
    if (isStart) {
      out += "<g class=\"start\"><path d=\"";
    } else {
      Append(out, "<g class=\"entry\" data-index=\"", mark.index, "\"><path d=\"");
    }
    AppendArrow(out, mark);
    out += "\"/><title>";
    std::string title = isStart ? "Start position" : "Entry point " + std::to_string(mark.index);
    title += " at " + std::to_string(mark.x) + "," + std::to_string(mark.y);
    if (!mark.facing.empty()) title += ", facing " + mark.facing;
    AppendEscaped(out, title);
    out += "</title></g>\n";
  };
  for (const MarkPicture& mark : picture.entryPoints) writeMark(mark, false);
  if (start) writeMark(*start, true);
  out += "</svg>\n";
}

std::string_view ZoneColour(int64_t zone) {
  const int64_t n = static_cast<int64_t>(std::size(kZoneColours));
  return kZoneColours[static_cast<size_t>(((zone % n) + n) % n)];
}

}  // namespace zanthor
