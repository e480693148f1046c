// Builds DesignPreview.html: its contents, the conversion's reports, and each level's map and
// tables.
#include "preview/design_preview.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "check/design_check.h"
#include "design/design_keys.h"
#include "design/design_reader.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/folder.h"
#include "preview/level_picture.h"
#include "preview/page_parts.h"

namespace zanthor {

namespace {

// Builds one HTML page that previews a folder of level files. RunDesignPreview finds the folder,
// has PreviewBuilder build the page and writes it to a file. The builder works in two passes: the
// first parses the level files and records in places_ where each drawn level will stand, the
// second writes a section per file into body_ and a row into contents_. The passes can't be
// merged, since a destination may link to a level further down. The contents precede the sections
// in the page but need their counts, so the parts gather in separate strings and Run joins them
// last.
constexpr std::string_view kStyle = R"css(
body { font-family: sans-serif; margin: 1.5em; color: #222; }
h1 { font-size: 1.5em; }
h3 { font-size: 1em; margin: 1.2em 0 .4em; }
section.level { margin: 2em 0; border-top: 1px solid #bbb; }
div.map { overflow: auto; max-width: 100%; max-height: 90vh; margin: .6em 0; }
svg.level { display: block; }
.ground { fill: #e8e8e8; }
.grid { fill: none; stroke: #00000022; stroke-width: .03; }
.grid.tens { stroke: #00000055; stroke-width: .08; }
.axis text { fill: #555; text-anchor: middle; dominant-baseline: central; }
.hatch { fill: none; stroke: #00000030; stroke-width: .05; }
.side { fill: none; }
.wall { stroke: #222; stroke-width: .16; }
.door { stroke: #c05800; stroke-width: .16; stroke-dasharray: .22 .1; }
.blocked { stroke: #d01010; stroke-width: .08; stroke-dasharray: .07 .07; }
.entry path { fill: #1565c0; opacity: .65; }
.start path { fill: none; stroke: #1b8a2e; stroke-width: .1; }
.event circle { fill: #4a2c8a; stroke: #fff; stroke-width: .04; }
.event:hover circle { fill: #d08a00; }
.event text { fill: #fff; font-size: .3px; text-anchor: middle; dominant-baseline: central; }
.flag { fill: none; stroke: #d01010; stroke-width: .1; }
.flag.file { stroke: #e07000; stroke-width: .04; stroke-dasharray: .08 .08; }
.picked { fill: none; stroke: #ff00c8; stroke-width: .14; pointer-events: none; }
.legend { font-size: .9em; line-height: 1.8; }
.legend span.key { display: inline-block; margin-right: 1.2em; }
.swatch { display: inline-block; width: 1.1em; height: .9em; vertical-align: middle;
          border: 1px solid #888; margin-right: .3em; }
svg.sample { vertical-align: middle; border: 1px solid #888; margin-right: .3em; }
.line { display: inline-block; width: 1.6em; vertical-align: middle; margin-right: .3em; }
.line.wall { border-top: 4px solid #222; }
.line.door { border-top: 4px dashed #c05800; }
.line.blocked { border-top: 2px dotted #d01010; }
.line.flag { border-top: 3px solid #d01010; }
.line.flag.file { border-top: 2px dashed #e07000; }
table { border-collapse: collapse; font-size: .9em; }
th, td { border: 1px solid #ccc; padding: .2em .4em; text-align: left; vertical-align: top; }
th { background: #f0f0f0; }
div.tables { content-visibility: auto; }
table.events { width: 100%; table-layout: fixed; }
table.events col.id { width: 3.5em; }
table.events col.type { width: 9em; }
table.events col.cell { width: 4.5em; }
table.events col.trigger { width: 12em; }
table.events col.links { width: 30%; }
tr:target, tr.picked { background: #fff1b8; }
tr[data-x] { cursor: pointer; }
td.number { text-align: right; }
.missing, .problem { color: #b00000; }
.tools button { margin-right: .3em; }
.tools .where { margin-left: 1em; color: #555; }
.problems li { font-family: monospace; }
.problems li:target { background: #fff1b8; }
summary { font-weight: bold; margin: .8em 0; cursor: pointer; }
.failed { color: #b00000; font-weight: bold; }
@media print { div.map { overflow: visible; max-height: none; } .tools { display: none; } }
)css";

// The click behaviours; the page reads the same without them. A destination or a
// cell marks its cell on its level's map, a row its event's cell, and each map gets
// its zoom and the cell under the pointer.
constexpr std::string_view kScript = R"js(
(function () {
  'use strict';
  var svgNs = 'http://www.w3.org/2000/svg';
  function mapIn(element) {
    var section = element && element.closest('section.level');
    return section && section.querySelector('svg.level');
  }
  function markCell(svg, x, y, block) {
    if (!svg) return;
    document.querySelectorAll('rect.picked').forEach(function (old) { old.remove(); });
    var mark = document.createElementNS(svgNs, 'rect');
    mark.setAttribute('class', 'picked');
    mark.setAttribute('x', x);
    mark.setAttribute('y', y);
    mark.setAttribute('width', 1);
    mark.setAttribute('height', 1);
    svg.appendChild(mark);
    mark.scrollIntoView({block: block, inline: 'nearest'});
  }
  function pickRow(row) {
    document.querySelectorAll('tr.picked').forEach(function (old) { old.classList.remove('picked'); });
    if (row) row.classList.add('picked');
  }
  function openTarget() {
    var target = location.hash && document.getElementById(decodeURIComponent(location.hash.slice(1)));
    var folded = target && target.closest('details');
    if (folded) folded.open = true;
    if (target && target.tagName === 'TR') pickRow(target);
  }
  window.addEventListener('hashchange', openTarget);
  openTarget();
  document.addEventListener('click', function (ev) {
    var link = ev.target.closest('a[data-x]');
    if (link) {
      var href = link.getAttribute('href');
      ev.preventDefault();
      if (location.hash !== href) location.hash = href;
      markCell(mapIn(document.getElementById(href.slice(1))), link.dataset.x, link.dataset.y,
               'center');
      return;
    }
    if (ev.target.closest('a, button, summary')) return;
    var row = ev.target.closest('tr[data-x]');
    if (row) {
      pickRow(row);
      markCell(mapIn(row), row.dataset.x, row.dataset.y, 'nearest');
    }
  });
  document.querySelectorAll('div.map').forEach(function (box) {
    var svg = box.querySelector('svg.level');
    if (!svg) return;
    var width = +svg.getAttribute('width');
    var height = +svg.getAttribute('height');
    var view = svg.viewBox.baseVal;
    var cellsAcross = view.x + view.width;
    var cellsDown = view.y + view.height;
    var tools = document.createElement('div');
    tools.className = 'tools';
    tools.appendChild(document.createTextNode('Zoom: '));
    [1, 2, 4, 8].forEach(function (factor) {
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = factor + 'x';
      button.addEventListener('click', function () {
        svg.setAttribute('width', width * factor);
        svg.setAttribute('height', height * factor);
      });
      tools.appendChild(button);
    });
    var where = document.createElement('span');
    where.className = 'where';
    tools.appendChild(where);
    box.parentNode.insertBefore(tools, box);
    svg.addEventListener('mousemove', function (ev) {
      var point = svg.createSVGPoint();
      point.x = ev.clientX;
      point.y = ev.clientY;
      var at = point.matrixTransform(svg.getScreenCTM().inverse());
      var x = Math.floor(at.x);
      var y = Math.floor(at.y);
      where.textContent =
          x >= 0 && y >= 0 && x < cellsAcross && y < cellsDown ? 'cell ' + x + ',' + y : '';
    });
  });
})();
)js";

// The height of a row of the tables, in pixels, as a level out of view takes it.
constexpr size_t kRowPixels = 40;

// Lists of problems longer than this are folded.
constexpr size_t kOpenProblems = 10;

// Indexed by the facing number of the design's start, so the order matters: 0 is North, 3 is West.
// ReadStart also takes its upper bound from the size of this array.
constexpr std::string_view kFacingNames[] = {"North", "East", "South", "West"};

// The number with its noun: 1 gives "1 event", while 0 and 2 give "0 events" and "2 events".
std::string Counted(size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// Only `text` is escaped. `tag` and `cls` go into the markup as they are, so they must be plain
// names. An empty `cls` leaves the attribute out.
void AppendText(std::string& out, std::string_view tag, std::string_view text,
                std::string_view cls = {}) {
  out += '<';
  out += tag;
  if (!cls.empty()) {
    out += " class=\"";
    out += cls;
    out += '"';
  }
  out += '>';
  AppendEscaped(out, text);
  out += "</";
  out += tag;
  out += ">\n";
}

// Unlike AppendText this ends without a newline, which a browser would show as a space before any
// punctuation that follows. `cls` is written unescaped.
void AppendSpan(std::string& out, std::string_view text, std::string_view cls) {
  out += "<span class=\"";
  out += cls;
  out += "\">";
  AppendEscaped(out, text);
  out += "</span>";
}

// An anchor to `anchor` in the page, its text escaped; `attributes` follow the href.
void AppendLink(std::string& out, std::string_view anchor, std::string_view text,
                std::string_view attributes = {}) {
  out += "<a href=\"#";
  out += anchor;
  out += '"';
  out += attributes;
  out += '>';
  AppendEscaped(out, text);
  out += "</a>";
}

// Begins with a space so that it can follow a tag name or a closing quote directly. The script
// looks for `a[data-x]` and `tr[data-x]` and reads both values, so the attribute names must stay
// the same in both places.
std::string CellAttributes(int64_t x, int64_t y) {
  return " data-x=\"" + std::to_string(x) + "\" data-y=\"" + std::to_string(y) + "\"";
}

// Cell 3 across and 7 down reads "3,7", the same form the script shows for the cell under the
// pointer.
std::string CellText(int64_t x, int64_t y) { return std::to_string(x) + "," + std::to_string(y); }

// The start of the design as GlobalData.txt gives it.
struct StartFacts {
  // Set only once the level and both coordinates have been read. `designName` may be filled while
  // this is still false.
  bool known = false;
  int64_t level = 0;
  MarkPicture mark;
  std::string designName;
};

// Gives back whatever was read before the first failure: a missing or unparsable file, or a bad
// level or position, ends the reading with `known` still false, and the page is then built without
// a start mark.
StartFacts ReadStart(const std::string& folder) {
  StartFacts start;
  InputFile file;
  if (!file.Open(PathInFolder(folder, "GlobalData.txt"))) return start;
  std::string text = file.ReadAll();
  DesignDocument doc;
  if (!doc.Parse(text)) return start;
  const uint32_t root = doc.root();
  // Taken before the position is checked, so the page keeps its title when the start can't be
  // read.
  start.designName = UnescapeDesignText(doc.TextOf(root, design_keys::kDesignName));
  uint32_t xy = doc.Find(root, design_keys::kStartXy);
  if (!DesignTextToInt(doc.TextOf(root, design_keys::kStartLevel), start.level) ||
      xy == kNoDesignNode || doc.node(xy).kind != DesignKind::kList) {
    return start;
  }
  // The children of a list hang together by `first` and `next`. The first two are x and y, so a
  // list of 12 and 7 starts the party at cell 12,7; a list with fewer than two children counts as
  // no start, and further children are not looked at.
  uint32_t first = doc.node(xy).first;
  uint32_t second = first == kNoDesignNode ? kNoDesignNode : doc.node(first).next;
  if (second == kNoDesignNode || !DesignTextToInt(doc.node(first).text, start.mark.x) ||
      !DesignTextToInt(doc.node(second).text, start.mark.y)) {
    return start;
  }
  // The facing is optional. A missing, unreadable or out of range number leaves the mark's facing
  // unset, and the start still counts as known.
  int64_t facing = -1;
  if (DesignTextToInt(doc.TextOf(root, design_keys::kStartFacing), facing) && facing >= 0 &&
      facing < static_cast<int64_t>(std::size(kFacingNames))) {
    start.mark.facing = kFacingNames[facing];
  }
  start.known = true;
  return start;
}

// Fits the longer side of the map into about 800 pixels, with 8 to 56 pixels a cell: a side of 40
// cells gives 20, a side of 10 would give 80 and is held to 56, a side of 200 would give 4 and is
// raised to 8. The 1 in the list keeps an empty map from dividing by zero.
int CellPixelsFor(const LevelPicture& picture) {
  const int64_t side = std::max<int64_t>({picture.width, picture.height, 1});
  return static_cast<int>(std::clamp<int64_t>(800 / side, 8, 56));
}

// A problem of the design check placed on its level: the event whose element holds
// its line, or the cell.
struct PlacedProblem {
  // Not owned: it points into the check result that Run holds until the page is done.
  const Problem* problem = nullptr;
  // The id of the problem's line in the list under the map, which flags and event rows link to.
  std::string anchor;
  // Points into the events of the level's picture, so it must not outlive that picture. Null when
  // no event could be found for the line.
  const EventPicture* event = nullptr;
  // Tells whether x and y name a cell to flag. They may be filled from an event while this is
  // false, when that event has a negative coordinate.
  bool onCell = false;
  int64_t x = 0;
  int64_t y = 0;
};

// One row of the contents.
struct ContentsRow {
  std::string anchor;
  std::string title;
  std::string size;
  // Stays 0 for a level that could not be drawn, while the problems are counted either way.
  size_t events = 0;
  size_t problems = 0;
  // The id of the level's folded problem list. That element exists only when there are problems,
  // so AddContents links to it only when the count is above zero.
  std::string problemsAnchor;
  bool drawn = false;
};

// Where each level id is drawn: the anchor of its heading, the prefix of its ids.
struct LevelPlace {
  std::string heading;
  // Also tells which file owns the level id: AddLevel compares it with its own prefix to decide
  // whether its heading gets the anchor.
  std::string prefix;
};

// Made for one run: the methods append to the strings below without clearing them, and Run moves
// the result out at its end.
class PreviewBuilder {
 public:
  explicit PreviewBuilder(const std::string& folder) : folder_(folder) {}
  PreviewResult Run();

 private:
  // What is kept of one level file between the reading pass and the writing pass. `failure` and
  // `failLine` have a meaning only while `drawn` is false.
  struct LevelRead {
    std::string name;
    std::string text;
    LevelPicture picture;
    bool drawn = false;
    // Starts at 1 so that a failure without a line of its own, such as a file that can't be
    // opened, still prints as name:1. A parse error puts in its own line.
    uint32_t failLine = 1;
    std::string failure;
  };
  void ReadLevel(LevelRead& level);
  void AddLevel(const LevelRead& level, const std::vector<const Problem*>& problems, size_t index);
  void AddLegend(const LevelPicture& picture, const std::string& prefix);
  void AddEventTable(const LevelPicture& picture, const std::string& prefix,
                     const std::vector<PlacedProblem>& placed);
  void AddLinks(const EventPicture& event, const LevelPicture& picture, const std::string& prefix,
                const std::vector<PlacedProblem>& placed);
  void AddStepEvents(const LevelPicture& picture, const std::string& prefix);
  void AddEventLink(const LevelPicture& picture, const std::string& prefix, int64_t id);
  void AddReports();
  void AddContents(std::string& page) const;

  std::string folder_;
  PreviewResult result_;
  StartFacts start_;
  DesignDocument document_;  // one for every level file, which reuses its memory
  // The sections of the levels, in the order of the files. Most of the Add methods append here, so
  // the order of their calls is the order on the page.
  std::string body_;
  std::vector<ContentsRow> contents_;
  // Keyed by level id and holding drawn levels only, so an id that is absent here has no heading
  // to link to.
  std::map<int64_t, LevelPlace> places_;
  std::string reports_;
};

// Three steps, each tried only when the one before worked: open, parse, read the picture. The
// first that fails leaves its reason in `failure`, and AddLevel later turns it into a message on
// the page and the console.
void PreviewBuilder::ReadLevel(LevelRead& level) {
  InputFile file;
  if (!file.Open(PathInFolder(folder_, level.name))) {
    level.failure = "the file cannot be read";
  } else if (level.text = file.ReadAll(), !document_.Parse(level.text)) {
    level.failLine = document_.error().line;
    level.failure = "not valid in the engine's grammar: " + document_.error().message;
  } else if (std::string error; !ReadLevelPicture(document_, level.picture, error)) {
    level.failure = "not a level file: " + error;
  } else {
    level.drawn = true;
  }
  // Swapping with an empty temporary gives the memory back, where clear() may keep it. That
  // matters because the levels are all held at once between the two passes. The document is not
  // read again before the next Parse.
  std::string().swap(level.text);
}

// The event ids of a level that have a row, found by id.
const EventPicture* FindEvent(const LevelPicture& picture, int64_t id) {
  // The first event of an id wins, which agrees with AddEventTable, where the first row of an id
  // gets the anchor. The pointer is into `picture.events`.
  auto found = std::find_if(picture.events.begin(), picture.events.end(),
                            [&](const EventPicture& e) { return e.id == id; });
  return found == picture.events.end() ? nullptr : &*found;
}

// Prefix "l2-" and event 15 give "l2-e15". Event numbers may repeat from level to level, and the
// prefix keeps their rows apart. Rows and the links to them both take their id from here and so
// agree.
std::string RowAnchor(const std::string& prefix, int64_t id) {
  return prefix + "e" + std::to_string(id);
}

void PreviewBuilder::AddEventLink(const LevelPicture& picture, const std::string& prefix,
                                  int64_t id) {
  // An id without a row is shown as marked text instead of a link, since there would be no element
  // for it to lead to.
  if (FindEvent(picture, id)) {
    AppendLink(body_, RowAnchor(prefix, id), "event " + std::to_string(id));
  } else {
    AppendSpan(body_, "event " + std::to_string(id) + ", which this level does not hold",
               "missing");
  }
}

// Explains the zones and backdrops that cells of this map use, not everything the level lists. The
// two sets drop duplicates and put the numbers in ascending order.
void PreviewBuilder::AddLegend(const LevelPicture& picture, const std::string& prefix) {
  std::string& out = body_;
  std::set<int64_t> zonesUsed;
  std::set<int64_t> backdropsUsed;
  for (const CellPicture& cell : picture.cells) {
    // A cell without a zone is passed over entirely, so its backdrop doesn't reach the legend
    // either.
    if (cell.zone < 0) continue;
    zonesUsed.insert(cell.zone);
    if (cell.backdrop >= 0) backdropsUsed.insert(cell.backdrop);
  }
  out += "<div class=\"legend\">\n<div>Zones: ";
  for (int64_t zone : zonesUsed) {
    // A cell may name a zone that the level's list lacks. The zone is then still shown, with a
    // remark in place of its name.
    auto named = std::find_if(picture.zones.begin(), picture.zones.end(),
                              [&](const ZonePicture& z) { return z.id == zone; });
    out += "<span class=\"key zone-key\"><span class=\"swatch\" style=\"background:";
    out += ZoneColour(zone);
    out += "\"></span>";
    std::string label = std::to_string(zone);
    label += named == picture.zones.end() ? " (not in the zone list)"
                                          : (named->name.empty() ? "" : " " + named->name);
    AppendEscaped(out, label);
    // Event 0 stands for no rest event.
    if (named != picture.zones.end() && named->restEvent != 0) {
      out += ", a rest interrupted by ";
      AddEventLink(picture, prefix, named->restEvent);
    }
    out += "</span>";
  }
  if (zonesUsed.empty()) out += "none";
  out +=
      "</div>\n<div>Sides: <span class=\"key\"><span class=\"line wall\"></span>wall</span>"
      "<span class=\"key\"><span class=\"line door\"></span>door (open, locked, secret, "
      "false)</span><span class=\"key\"><span class=\"line blocked\"></span>blocked without "
      "a wall</span> Marks: <span class=\"key\">&#9679; event and its id</span>"
      "<span class=\"key\" style=\"color:#1565c0\">&#9650; entry point and its facing</span>"
      "<span class=\"key\" style=\"color:#1b8a2e\">&#9651; start position</span>"
      "<span class=\"key\"><span class=\"line flag\"></span>a problem the design check finds "
      "there</span><span class=\"key\"><span class=\"line flag file\"></span>a file its event "
      "names is missing</span></div>\n";
  if (!backdropsUsed.empty()) {
    out += "<div>Backdrops (hatched): ";
    for (int64_t backdrop : backdropsUsed) {
      std::string label = std::to_string(backdrop);
      // The backdrop is an index into the file list. Negative ones never entered the set, so only
      // the upper end is tested; an index past the end, or one with an empty name, shows as its
      // bare number.
      if (backdrop < static_cast<int64_t>(picture.backdropFiles.size()) &&
          !picture.backdropFiles[static_cast<size_t>(backdrop)].empty()) {
        label += " " + picture.backdropFiles[static_cast<size_t>(backdrop)];
      }
      out +=
          "<span class=\"key\"><svg class=\"sample\" xmlns=\"http://www.w3.org/2000/svg\" "
          "viewBox=\"0 0 2 1\" width=\"32\" height=\"16\"><rect class=\"ground\" width=\"2\" "
          "height=\"1\"/><rect width=\"2\" height=\"1\" fill=\"url(#";
      // The sample defines no pattern of its own but refers to one by id, so `prefix` has to be
      // the same one that AddLevel hands to the map as `idPrefix`.
      out += HatchPatternId(prefix, backdrop);
      out += ")\"/></svg>";
      AppendEscaped(out, label);
      out += "</span>";
    }
    out += "</div>\n";
  }
  out += "</div>\n";
}

// Fills the "Leads to" cell of one event row with three kinds of entries in turn: the events it
// links to, the places it sends the party, and the problems placed on it.
void PreviewBuilder::AddLinks(const EventPicture& event, const LevelPicture& picture,
                              const std::string& prefix, const std::vector<PlacedProblem>& placed) {
  std::string& out = body_;
  bool first = true;
  // Puts a line break before each entry but the first. The three loops share it, so no break is
  // left over at either end, whichever of them are empty.
  auto next = [&] {
    if (!first) out += "<br>";
    first = false;
  };
  for (const EventLink& link : event.links) {
    next();
    std::string label = link.key;
    // The two chain keys are put in words, other keys appear as they are. With the trigger
    // "Success" and event 12 the entry reads "then, Success, event 12"; without a trigger it reads
    // "then event 12".
    if (link.key == design_keys::kChainEventHappen) {
      label = event.chainTrigger.empty() ? "then" : "then, " + event.chainTrigger + ",";
    } else if (link.key == design_keys::kChainEventNotHappen) {
      label = "then, if the event does not happen,";
    }
    AppendEscaped(out, label + " ");
    AddEventLink(picture, prefix, link.id);
  }
  for (const DestinationPicture& to : event.destinations) {
    next();
    AppendEscaped(out, to.key + ": ");
    std::string text = "level " + std::to_string(to.level) + ", cell " + CellText(to.x, to.y);
    auto place = places_.find(to.level);
    if (place == places_.end()) {
      AppendSpan(out, text + ", which is not drawn here", "missing");
    } else {
      // The link goes to the heading of the destination level, and the cell travels in the
      // attributes: the script finds the map in the section around that heading and marks the cell
      // there. Without the script it is still a plain link to the level.
      AppendLink(out, place->second.heading, text, CellAttributes(to.x, to.y));
    }
    std::string more;
    // A negative entry point means that none is given; 0 is a real one and is shown.
    if (to.entryPoint >= 0) more += ", entry point " + std::to_string(to.entryPoint);
    if (!to.facing.empty()) more += ", facing " + to.facing;
    AppendEscaped(out, more);
  }
  for (const PlacedProblem& p : placed) {
    // Compares addresses, not ids, so that of two events with one id only the right one shows the
    // problem. This works as long as `event` is a reference into the same `picture.events` that
    // PlaceProblems searched, never a copy.
    if (p.event != &event) continue;
    next();
    AppendLink(out, p.anchor, p.problem->message, " class=\"problem\"");
  }
}

void PreviewBuilder::AddEventTable(const LevelPicture& picture, const std::string& prefix,
                                   const std::vector<PlacedProblem>& placed) {
  std::string& out = body_;
  if (picture.events.empty()) return;
  out +=
      "<table class=\"events\">\n<colgroup><col class=\"id\"><col class=\"type\"><col "
      "class=\"cell\"><col class=\"trigger\"><col class=\"text\"><col class=\"links\">"
      "</colgroup>\n<thead><tr><th>Event</th><th>Type</th><th>Cell</th><th>Trigger</th>"
      "<th>Text</th><th>Leads to</th></tr></thead>\n<tbody>\n";
  std::set<int64_t> rows;
  for (const EventPicture& event : picture.events) {
    // The coordinates count from 0, so a map 20 wide has columns 0 to 19. An event off the map
    // gets no cell attributes, and the script then ignores clicks on its row.
    const bool onMap =
        event.x >= 0 && event.y >= 0 && event.x < picture.width && event.y < picture.height;
    out += "<tr";
    // A second event of one id has no anchor: links go to the first.
    if (rows.insert(event.id).second) out += " id=\"" + RowAnchor(prefix, event.id) + "\"";
    if (onMap) out += CellAttributes(event.x, event.y);
    out += "><td>" + std::to_string(event.id) + "</td><td>";
    if (event.type.empty()) {
      out += "<span class=\"missing\">none: only its cell names it</span>";
    } else {
      AppendEscaped(out, event.type);
    }
    out += "</td><td>";
    if (onMap) {
      // Points at the div around this level's map, whose id AddLevel writes as the prefix and
      // "map".
      AppendLink(out, prefix + "map", CellText(event.x, event.y), CellAttributes(event.x, event.y));
    } else {
      out += "no cell";
    }
    out += "</td><td>";
    AppendEscaped(out, event.trigger);
    out += "</td><td>";
    bool any = false;
    // Up to three texts share the table cell, with an empty line between them. `any` rather than
    // the position decides on the breaks, since the first text may be the empty one.
    for (const std::string* text : {&event.text, &event.text2, &event.text3}) {
      if (text->empty()) continue;
      if (any) out += "<br><br>";
      any = true;
      AppendEngineText(out, *text);
    }
    out += "</td><td>";
    AddLinks(event, picture, prefix, placed);
    out += "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n";
}

// Writes the table of the level's step events, or nothing when there are none. AddLevel leaves out
// the heading under the same condition.
void PreviewBuilder::AddStepEvents(const LevelPicture& picture, const std::string& prefix) {
  std::string& out = body_;
  if (picture.stepEvents.empty()) return;
  out +=
      "<table class=\"steps\">\n<thead><tr><th>Step event</th><th>Runs</th><th>After steps</th>"
      "<th>In zones</th></tr></thead>\n<tbody>\n";
  for (const StepPicture& step : picture.stepEvents) {
    out += "<tr><td>";
    AppendEscaped(out, step.id);
    out += "</td><td>";
    // Event 0 means that the step runs nothing, so it isn't looked up and reported as missing.
    if (step.event != 0) {
      AddEventLink(picture, prefix, step.event);
    } else {
      out += "no event";
    }
    out += "</td><td>";
    AppendEscaped(out, step.steps);
    out += "</td><td>";
    std::string zones;
    // Zones 1 and 4 become "1, 4": the separator goes in front of each number except the first.
    for (int zone : step.zones) zones += (zones.empty() ? "" : ", ") + std::to_string(zone);
    AppendEscaped(out, zones.empty() ? "none" : zones);
    out += "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n";
}

// Each problem of a drawn level placed on the event whose element holds its line,
// else on the cell whose element does.
std::vector<PlacedProblem> PlaceProblems(const LevelPicture& picture, const std::string& prefix,
                                         const std::vector<const Problem*>& problems) {
  // The binary search below needs these in ascending order of their first line, so it relies on
  // the events that have lines standing in file order in the picture.
  std::vector<const EventPicture*> listed;
  for (const EventPicture& event : picture.events) {
    // A first line of 0 marks an event without an element in the file, which can't hold a
    // problem's line.
    if (event.firstLine > 0) listed.push_back(&event);
  }
  std::vector<PlacedProblem> placed;
  for (size_t i = 0; i < problems.size(); ++i) {
    PlacedProblem p;
    p.problem = problems[i];
    // Counts from 1 over the same list that AddLevel later numbers, so that the anchor here and
    // the id of the list entry there are equal.
    p.anchor = prefix + "p" + std::to_string(i + 1);
    const uint32_t line = p.problem->line;
    auto after =
        std::upper_bound(listed.begin(), listed.end(), line,
                         [](uint32_t l, const EventPicture* e) { return l < e->firstLine; });
    if (after != listed.begin() && line <= (*(after - 1))->lastLine) {
      p.event = *(after - 1);
      p.onCell = p.event->x >= 0 && p.event->y >= 0;
      p.x = p.event->x;
      p.y = p.event->y;
    } else {
      // Cells have a starting line but no end: each reaches to the start of the next, and the last
      // to `gridLastLine`. A line before the first cell or after the grid stays unplaced.
      auto cell = std::upper_bound(picture.cellLines.begin(), picture.cellLines.end(), line,
                                   [](uint32_t l, const CellLine& c) { return l < c.line; });
      if (cell != picture.cellLines.begin() && line <= picture.gridLastLine) {
        --cell;
        p.onCell = true;
        p.x = cell->x;
        p.y = cell->y;
        // Checked before the cell is looked up, as the index below would otherwise leave the
        // array. The cells lie row by row: on a map 20 wide, cell 3,2 is at 2 * 20 + 3 = 43.
        if (p.x >= 0 && p.y >= 0 && p.x < picture.width && p.y < picture.height) {
          const int64_t named =
              picture.cells[static_cast<size_t>(p.y * picture.width + p.x)].eventId;
          // Through the event that the cell names, a problem in the grid also shows up in that
          // event's row. Event 0 means that the cell names none.
          p.event = named == 0 ? nullptr : FindEvent(picture, named);
        }
      }
    }
    // Added even when neither an event nor a cell was found, so that entry i here belongs to
    // problem i of the list, which AddLevel counts on.
    placed.push_back(std::move(p));
  }
  return placed;
}

// Writes the whole section of one file: heading, map, legend, tables and problem list, or for an
// undrawn level the reason and the problem list. It needs places_ complete and appends the
// contents row at the end.
void PreviewBuilder::AddLevel(const LevelRead& level, const std::vector<const Problem*>& problems,
                              size_t index) {
  std::string& out = body_;
  const std::string& name = level.name;
  // The third file gets "l3-". Run builds the same text for places_ from the same number, counted
  // from 1, and the two have to match.
  const std::string prefix = "l" + std::to_string(index) + "-";
  ContentsRow row;
  // Built from the file name rather than the level id, so that undrawn levels and several files
  // with one id can be reached from the contents too.
  row.anchor = "file-" + name;
  row.problems = problems.size();
  row.problemsAnchor = prefix + "problems";
  out += "<section class=\"level\" id=\"file-";
  AppendEscaped(out, name);
  out += "\">\n";
  std::vector<PlacedProblem> placed;
  if (!level.drawn) {
    AppendText(out, "h2", name);
    row.title = name;
    const std::string where = name + ":" + std::to_string(level.failLine) + ": ";
    // Also kept in the result, where RunDesignPreview prints it and turns it into a failing exit
    // code.
    result_.failures.push_back(where + "the level cannot be drawn: " + level.failure);
    AppendText(out, "p", "The level cannot be drawn: " + where + level.failure, "failed");
  } else {
    const LevelPicture& picture = level.picture;
    row.drawn = true;
    row.events = picture.events.size();
    std::string title = "Level " + std::to_string(picture.id);
    if (!picture.name.empty()) title += ": " + picture.name;
    row.title = title;
    row.size = std::to_string(picture.width) + " x " + std::to_string(picture.height);
    // The first file of a level id takes the level's anchor.
    const bool first = places_.at(picture.id).prefix == prefix;
    out += first ? "<h2 id=\"level-" + std::to_string(picture.id) + "\">" : "<h2>";
    AppendEscaped(out, title);
    out += "</h2>\n";
    AppendText(
        out, "p",
        row.size + " cells, " + Counted(picture.events.size(), "event", "events") + ", " + name,
        "size");
    // Stays empty for an undrawn level, which is why the problem list below tests its index
    // against the size.
    placed = PlaceProblems(picture, prefix, problems);
    MapOptions options;
    // Null on the levels where the party does not start. Otherwise it points at a member of the
    // builder, which outlives the options.
    options.start = start_.known && start_.level == picture.id ? &start_.mark : nullptr;
    options.cellPixels = CellPixelsFor(picture);
    options.idPrefix = prefix;
    // One flag a cell, for its first problem that is not a missing file if it has one.
    std::map<std::pair<int64_t, int64_t>, size_t> flagged;
    for (const PlacedProblem& p : placed) {
      if (!p.onCell) continue;
      const bool file = p.problem->kind == ProblemKind::kMissingFile;
      // The map holds the position of each cell's flag in `options.flags`. The size is read before
      // the push, so it is the index the new flag will get; for a cell already flagged emplace
      // changes nothing and returns the old index.
      auto [at, added] = flagged.emplace(std::pair{p.x, p.y}, options.flags.size());
      if (added) {
        options.flags.push_back({p.x, p.y, p.anchor, p.problem->message, file});
      } else if (options.flags[at->second].missingFile && !file) {
        options.flags[at->second] = {p.x, p.y, p.anchor, p.problem->message, false};
      }
    }
    out += "<div class=\"map\" id=\"" + prefix + "map\">\n";
    WriteLevelSvg(picture, options, out);
    out += "</div>\n";
    AddLegend(picture, prefix);
    // The tables of a level out of view are laid out when they come near it, from a
    // height guessed by their rows until then: a large design has thousands of rows.
    const size_t rows = picture.events.size() + picture.stepEvents.size();
    // Works together with `content-visibility: auto` of div.tables in the style. Twelve events and
    // three step events reserve 15 * 40 + 100 = 700 pixels, and `auto` lets the browser use the
    // real height once it has laid the tables out.
    out += "<div class=\"tables\" style=\"contain-intrinsic-size:auto " +
           std::to_string(kRowPixels * rows + 100) + "px\">\n";
    if (!picture.events.empty()) AppendText(out, "h3", "Events of " + title);
    AddEventTable(picture, prefix, placed);
    if (!picture.stepEvents.empty()) AppendText(out, "h3", "Step events of " + title);
    AddStepEvents(picture, prefix);
    out += "</div>\n";
  }
  if (problems.empty()) {
    AppendText(out, "p", "The design check finds no problem in " + name + ".", "clean");
  } else {
    // A long list stays folded until it is opened.
    out += "<details id=\"" + prefix + "problems\"";
    // Ten problems are still shown open, eleven are folded. The script unfolds the list when a
    // link leads to one of its entries.
    out += problems.size() <= kOpenProblems ? " open>" : ">";
    AppendText(
        out, "summary",
        Counted(problems.size(), "problem", "problems") + " the design check finds in " + name);
    out += "<ul class=\"problems\">\n";
    for (size_t i = 0; i < problems.size(); ++i) {
      const Problem& problem = *problems[i];
      // The same numbering as the anchors from PlaceProblems, which flags and event rows link to.
      out += "<li id=\"" + prefix + "p" + std::to_string(i + 1) + "\">";
      AppendEscaped(out,
                    problem.file + ":" + std::to_string(problem.line) + ": " + problem.message);
      // Adds links back to the row and the cell. Either may be absent, so the comma is written
      // only between the two, and a problem placed nowhere gets no brackets at all.
      if (i < placed.size() && (placed[i].event || placed[i].onCell)) {
        const PlacedProblem& p = placed[i];
        out += "<span class=\"at\"> (";
        if (p.event) {
          AppendLink(out, RowAnchor(prefix, p.event->id), "event " + std::to_string(p.event->id));
          if (p.onCell) out += ", ";
        }
        if (p.onCell) {
          AppendLink(out, prefix + "map", "cell " + CellText(p.x, p.y), CellAttributes(p.x, p.y));
        }
        out += ")</span>";
      }
      out += "</li>\n";
    }
    out += "</ul>\n</details>\n";
  }
  out += "</section>\n";
  // Moved in last, once the counts and the title are known, so the contents follow the order of
  // the sections.
  contents_.push_back(std::move(row));
}

// Turns JReaderErrors.txt into a table in its own string. The two early returns close the div
// themselves, because the closing tag at the end isn't reached from there.
void PreviewBuilder::AddReports() {
  std::string& out = reports_;
  out += "<div class=\"reports\" id=\"reports\">\n";
  AppendText(out, "h2", "What the conversion reported");
  InputFile file;
  if (!file.Open(PathInFolder(folder_, "JReaderErrors.txt"))) {
    AppendText(out, "p", "The folder holds no JReaderErrors.txt.");
    out += "</div>\n";
    return;
  }
  size_t reports = 0;
  // GroupReports fills `reports` with the total, while the vector has one entry per message; the
  // sentence below gives both numbers.
  const std::vector<ReportGroup> groups = GroupReports(file.ReadAll(), reports);
  if (groups.empty()) {
    AppendText(out, "p", "JReaderErrors.txt holds no reports.");
    out += "</div>\n";
    return;
  }
  AppendText(out, "p",
             "JReaderErrors.txt holds " + Counted(reports, "report", "reports") + " of " +
                 Counted(groups.size(), "kind", "kinds") +
                 ": keys the export lacked, values the conversion could not map. Each "
                 "message once, the most frequent first, with the first lines of the export "
                 "it came from.");
  out +=
      "<table class=\"reports\">\n<thead><tr><th>Reports</th><th>Message</th><th>First lines "
      "of the export</th></tr></thead>\n<tbody>\n";
  for (const ReportGroup& group : groups) {
    out += "<tr><td class=\"number\">" + std::to_string(group.count) + "</td><td>";
    AppendEscaped(out, group.message);
    out += "</td><td>";
    std::string lines;
    for (uint32_t line : group.lines) lines += (lines.empty() ? "" : ", ") + std::to_string(line);
    if (group.count > group.lines.size() && !group.lines.empty()) lines += ", ...";
    AppendEscaped(out, lines.empty() ? "none" : lines);
    out += "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n</div>\n";
}

// Reads the rows that AddLevel collected, so it must run after all the levels are written, though
// it stands before them on the page.
void PreviewBuilder::AddContents(std::string& page) const {
  page +=
      "<nav class=\"contents\">\n<h2>Contents</h2>\n<p><a href=\"#reports\">What the conversion "
      "reported</a></p>\n<table>\n<thead><tr><th>Level</th><th>Size</th><th>Events</th>"
      "<th>Problems</th></tr></thead>\n<tbody>\n";
  for (const ContentsRow& row : contents_) {
    page += "<tr><td>";
    AppendLink(page, row.anchor, row.title);
    page += "</td><td>";
    AppendEscaped(page, row.drawn ? row.size : "not drawn");
    page +=
        "</td><td class=\"number\">" + std::to_string(row.events) + "</td><td class=\"number\">";
    if (row.problems > 0) {
      AppendLink(page, row.problemsAnchor, std::to_string(row.problems));
    } else {
      page += "0";
    }
    page += "</td></tr>\n";
  }
  page += "</tbody>\n</table>\n</nav>\n";
}

// Reads, checks and writes the design, then joins the parts. A folder without level files returns
// early with an empty page and a count of 0, which the caller tests.
PreviewResult PreviewBuilder::Run() {
  std::vector<std::string> names;
  ListFolderFiles(folder_, names);
  std::vector<LevelRead> levels;
  for (const std::string& name : names) {
    // The values follow the order of the fields in LevelRead, so a field added or moved there has
    // to be matched here.
    if (IsLevelFileName(name)) levels.push_back({name, {}, {}, false, 1, {}});
  }
  // Counts the level files found, including those that turn out not to be drawable.
  result_.levelFiles = levels.size();
  if (levels.empty()) return std::move(result_);

  start_ = ReadStart(folder_);
  // Has to stay alive and unchanged to the end of Run: the two collections below hold pointers to
  // its problems, not copies.
  const CheckResult check = CheckDesignFolder(folder_);
  std::map<std::string, std::vector<const Problem*>> byFile;
  std::vector<const Problem*> others;
  for (const Problem& problem : check.problems) {
    if (IsLevelFileName(problem.file)) {
      byFile[problem.file].push_back(&problem);
    } else {
      others.push_back(&problem);
    }
  }
  // Every level is read before any is written: a destination links to a later one.
  for (size_t i = 0; i < levels.size(); ++i) {
    ReadLevel(levels[i]);
    if (levels[i].drawn) {
      // emplace leaves an existing entry alone, so when two files share a level id the first keeps
      // it and destinations lead there. Since every drawn level has its id entered here, AddLevel
      // can look it up with at().
      places_.emplace(levels[i].picture.id,
                      LevelPlace{"level-" + std::to_string(levels[i].picture.id),
                                 "l" + std::to_string(i + 1) + "-"});
    }
  }
  for (size_t i = 0; i < levels.size(); ++i) {
    // The square brackets create an empty list for a file without problems, and AddLevel then says
    // that none were found.
    AddLevel(levels[i], byFile[levels[i].name], i + 1);
    // Frees the picture as soon as its section is written. Nothing reads it afterwards: places_
    // has its own strings, and the placed problems that pointed into it ended with AddLevel.
    levels[i].picture = LevelPicture{};
  }
  AddReports();

  std::string& page = result_.page;
  // Without a name in GlobalData.txt the title becomes "Preview of the design".
  const std::string design = start_.designName.empty() ? "the design" : start_.designName;
  page += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
  AppendEscaped(page, "Preview of " + design);
  page += "</title>\n<style>";
  page += kStyle;
  page += "</style>\n</head>\n<body>\n";
  AppendText(page, "h1", "Preview of " + design);
  std::string summary = Counted(levels.size(), "level file", "level files");
  // The start is mentioned even when its level wasn't drawn, as it comes from GlobalData.txt
  // alone.
  if (start_.known) {
    summary += "; the party starts on level " + std::to_string(start_.level) + " at " +
               CellText(start_.mark.x, start_.mark.y);
    if (!start_.mark.facing.empty()) summary += ", facing " + start_.mark.facing;
  }
  summary +=
      ". A mark on a map links to its event's row; a row's cell, and a destination, mark "
      "their cell on its map.";
  AppendText(page, "p", summary, "summary");
  AddContents(page);
  page += reports_;
  if (!others.empty()) {
    AppendText(page, "h2", "Problems the design check finds in the other files");
    page += "<ul class=\"problems\">\n";
    for (const Problem* problem : others) {
      page += "<li>";
      AppendEscaped(page,
                    problem->file + ":" + std::to_string(problem->line) + ": " + problem->message);
      page += "</li>\n";
    }
    page += "</ul>\n";
  }
  // From here on the order counts for the script as well: it looks up maps and the link target as
  // soon as it runs, so it has to come after the sections.
  page += body_;
  page += "<script>";
  page += kScript;
  page += "</script>\n</body>\n</html>\n";
  // A member is not moved by a plain return, so without std::move the whole page would be copied.
  // The builder is left without its result.
  return std::move(result_);
}

}  // namespace

// Only builds the page and returns it with the failures; writing the file is left to the caller.
PreviewResult PreviewDesignFolder(const std::string& folder) {
  return PreviewBuilder(folder).Run();
}

// Returns 2 when no design folder is found, 1 when there is no level file, the page can't be
// written or some level could not be drawn, and 0 otherwise.
int RunDesignPreview(const std::string& path, Console& console) {
  std::string folder;
  if (!FindDesignFolder(path, folder)) return 2;
  // An empty folder name means the current folder, which would leave a gap in the message.
  const std::string shown = folder.empty() ? std::string("the current folder") : folder;
  PreviewResult result = PreviewDesignFolder(folder);
  if (result.levelFiles == 0) {
    console.Write("No level file (LevelNNN.txt) in " + shown + ": nothing to preview\n");
    console.Flush();
    return 1;
  }
  // Printed before the file is created, so the undrawn levels are reported even if writing the
  // page fails.
  for (const std::string& failure : result.failures) {
    console.Write(failure);
    console.Put('\n');
  }
  const std::string target = PathInFolder(folder, kPreviewFileName);
  OutputFile file;
  if (!file.Create(target, OutputFile::Mode::kRaw)) {
    console.Write(std::string("Cannot open file ") + kPreviewFileName + " for writing\n");
    console.Flush();
    return 1;
  }
  file.Write(result.page);
  file.Close();
  // Asked once after both Write and Close, whose own outcome is not looked at; this single test
  // decides whether the page counts as written.
  if (file.failed()) {
    console.Write(std::string("Cannot write file ") + kPreviewFileName + "\n");
    console.Flush();
    return 1;
  }
  console.Write("Wrote " + target + ": " + std::to_string(result.levelFiles) +
                (result.levelFiles == 1 ? " level, " : " levels, ") +
                std::to_string(result.page.size()) + " bytes\n");
  console.Flush();
  // Undrawn levels give 1 although the page has been written, with their reasons in it, so a
  // caller can't take 1 to mean that there is no page.
  return result.failures.empty() ? 0 : 1;
}

}  // namespace zanthor
