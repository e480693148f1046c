// Tests of a level's picture: sides, zones, events, marks, scale, escaped texts.
#include "preview/level_picture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "design/design_reader.h"
#include "preview/svg_parse.h"

namespace zanthor {
namespace {

using testing::ParseRects;
using testing::ParseSegments;
using testing::ParseSvgElements;
using testing::Rect;
using testing::Segment;
using testing::SvgElement;

// One exception to the open sides of a test level. A `wall` of 1 means no wall set and 2 or more
// means one; `block` is written to the file as it stands.
struct TestSide {
  int x, y;
  char side;  // N, E, S or W
  int wall;
  const char* block;
};

// A small level file as the level pass writes it: every cell listed, all sides open
// without a wall set unless `sides` says otherwise.
struct TestLevel {
  int width = 3;
  int height = 2;
  std::vector<TestSide> sides;
  // Unless empty, this needs width times height entries, because LevelText reads it by cell
  // without checking its length.
  std::vector<int> zones;  // row by row; empty: every cell in zone 1
  std::string events;      // the elements of "events"
  // Like `events`, this is JSON put between the brackets of its list as it stands: objects with
  // commas between them and no comma at the end.
  std::string entryPoints;
  std::string zoneList = R"({"id":"1","zoneName":"Hall"})";
  // When false the map keeps its size but "map_grid" is empty, which leaves every cell unlisted.
  bool listCells = true;
};

// Builds the file's text by hand, so the tests go through the real parser and reader and not
// through a picture filled in directly.
std::string LevelText(const TestLevel& level) {
  std::map<std::tuple<int, int, char>, const TestSide*> sides;
  // The map keeps pointers into `level.sides`, which stays unchanged while the text is built. If a
  // side is given twice, the later entry counts.
  for (const TestSide& s : level.sides) sides[{s.x, s.y, s.side}] = &s;
  std::string text = "{\n\"level\":\"3\",\n\"levelInfo\":{\"width\":\"" +
                     std::to_string(level.width) + "\",\"height\":\"" +
                     std::to_string(level.height) + "\",\"name\":\"Cellar\",\"entryPoints\":[" +
                     level.entryPoints + "]},\n\"levelData\":{\"map_grid\":[";
  for (int y = 0; y < level.height && level.listCells; ++y) {
    for (int x = 0; x < level.width; ++x) {
      // The zones are stored row by row: on a map 3 wide, cell 1,1 takes entry 1 * 3 + 1 = 4.
      const int zone =
          level.zones.empty() ? 1 : level.zones[static_cast<size_t>(y * level.width + x)];
      // Only cell 0,0 has a sum of 0, so a comma goes before every cell but the first.
      if (x + y > 0) text += ",";
      text += "\n{\"xy\":[" + std::to_string(x) + "," + std::to_string(y) +
              "],\"backdrop\":\"1\",\"zone\":\"" + std::to_string(zone) + "\"";
      for (char side : {'N', 'E', 'S', 'W'}) {
        int wall = 1;
        std::string block = "Open";
        auto given = sides.find({x, y, side});
        if (given != sides.end()) {
          wall = given->second->wall;
          block = given->second->block;
        }
        text += std::string(",\"") + side + "\":{\"wall\":\"" + std::to_string(wall) +
                "\",\"block\":\"" + block + "\",\"background\":\"1\"}";
      }
      text += "}";
    }
  }
  text += "],\n\"zones\":[" + level.zoneList + "],\n\"events\":[" + level.events + "]}\n}\n";
  return text;
}

// Takes a level through the whole chain: text, parsed document, picture, SVG. The checks are
// EXPECT and not ASSERT because GoogleTest allows ASSERT only in functions that return void.
// Without a start, no start mark is asked for.
std::string SvgOf(const TestLevel& level, const MarkPicture* start = nullptr, int cellPixels = 20) {
  const std::string text = LevelText(level);
  DesignDocument doc;
  EXPECT_TRUE(doc.Parse(text)) << doc.error().line << ": " << doc.error().message;
  LevelPicture picture;
  std::string error;
  EXPECT_TRUE(ReadLevelPicture(doc, picture, error)) << error;
  MapOptions options;
  options.start = start;
  options.cellPixels = cellPixels;
  options.idPrefix = "t-";
  std::string svg;
  WriteLevelSvg(picture, options, svg);
  return svg;
}

// The elements of the SVG whose class attribute is `cls`.
std::vector<SvgElement> WithClass(const std::vector<SvgElement>& elements, const std::string& cls) {
  // The elements found are copies. Their `parent` still counts in the full list, so it must not be
  // used as an index into the result.
  std::vector<SvgElement> found;
  for (const SvgElement& e : elements) {
    if (e.Get("class") == cls) found.push_back(e);
  }
  return found;
}

std::vector<Segment> SidesOf(const std::vector<SvgElement>& elements, const std::string& kind) {
  std::vector<SvgElement> paths = WithClass(elements, "side " + kind);
  // A kind with no side may have no path at all, which gives an empty list; more than one path
  // would mean that the sides of a kind were not gathered.
  EXPECT_LE(paths.size(), 1u) << "one path for every side of a kind";
  return paths.empty() ? std::vector<Segment>{} : ParseSegments(paths[0].Get("d"));
}

TEST(LevelPictureTest, ClassifiesEachBlockage) {
  struct Case {
    int wall;
    const char* block;
    SideKind want;
  };
  // "Blocked" is a wall with a wall set and merely blocked without one. "Open" is a door with a
  // wall set and open without one. Locks, keys and secrets all count as doors, and an unknown or
  // empty name counts as blocked, so it is never taken for a way through.
  constexpr Case kCases[] = {
      {1, "Open", SideKind::kOpen},
      {2, "Open", SideKind::kDoor},  // a passage through a wall set
      {2, "Blocked", SideKind::kWall},
      {1, "Blocked", SideKind::kBlocked},
      {2, "Locked", SideKind::kDoor},
      {2, "Locked, Key 3", SideKind::kDoor},
      {2, "Locked, Wizard, Secret", SideKind::kDoor},
      {2, "Open, Secret", SideKind::kDoor},
      {2, "False Door", SideKind::kDoor},
      {2, "????", SideKind::kBlocked},
      {1, "", SideKind::kBlocked},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ClassifySide(c.wall, c.block), c.want) << c.wall << " " << c.block;
  }
}

// Each level holds one feature; the segments are the cell's side a tenth of a cell
// inside the cell, in cell units.
TEST(LevelPictureTest, DrawsEachSideWhereItStands) {
  struct Case {
    const char* description;
    std::vector<TestSide> sides;
    std::vector<Segment> walls;
    std::vector<Segment> doors;
    std::vector<Segment> blocked;
  };
  // A segment is x1, y1, x2, y2. The wall north of 1,0 runs from 1 to 2 at y 0 + 0.1; the south
  // walls of row 1 lie at 1 + 0.9 = 1.9. Neighbouring sides of one kind join even when their wall
  // sets differ (2, 3, 2). East of 0,0 and west of 1,0 are one edge but give two lines, at 0.9 and
  // 1.1.
  const Case kCases[] = {
      {"no side drawn", {}, {}, {}, {}},
      {"a wall north of 1,0", {{1, 0, 'N', 2, "Blocked"}}, {{1, 0.1, 2, 0.1}}, {}, {}},
      {"three south walls in a row are one segment",
       {{0, 1, 'S', 2, "Blocked"}, {1, 1, 'S', 3, "Blocked"}, {2, 1, 'S', 2, "Blocked"}},
       {{0, 1.9, 3, 1.9}},
       {},
       {}},
      {"a locked door breaks a run of walls",
       {{0, 0, 'N', 2, "Blocked"}, {1, 0, 'N', 2, "Locked"}, {2, 0, 'N', 2, "Blocked"}},
       {{0, 0.1, 1, 0.1}, {2, 0.1, 3, 0.1}},
       {{1, 0.1, 2, 0.1}},
       {}},
      {"a secret door east of 0,0", {{0, 0, 'E', 4, "Open, Secret"}}, {}, {{0.9, 0, 0.9, 1}}, {}},
      {"an open side of a wall set west of 1,1",
       {{1, 1, 'W', 3, "Open"}},
       {},
       {{1.1, 1, 1.1, 2}},
       {}},
      {"two east walls in a column are one segment",
       {{2, 0, 'E', 2, "Blocked"}, {2, 1, 'E', 2, "Blocked"}},
       {{2.9, 0, 2.9, 2}},
       {},
       {}},
      {"blocked without a wall set west of 2,1",
       {{2, 1, 'W', 1, "Blocked"}},
       {},
       {},
       {{2.1, 1, 2.1, 2}}},
      {"a blockage of no known name", {{0, 0, 'N', 2, "????"}}, {}, {}, {{0, 0.1, 1, 0.1}}},
      {"both sides of one edge, each in its cell",
       {{0, 0, 'E', 2, "Blocked"}, {1, 0, 'W', 2, "Blocked"}},
       {{0.9, 0, 0.9, 1}, {1.1, 0, 1.1, 1}},
       {},
       {}},
  };
  for (const Case& c : kCases) {
    TestLevel level;
    level.sides = c.sides;
    const auto elements = ParseSvgElements(SvgOf(level));
    // All three kinds are compared in every case, so a side drawn as the wrong kind fails both
    // where it is missing and where it turns up.
    EXPECT_EQ(SidesOf(elements, "wall"), c.walls) << c.description;
    EXPECT_EQ(SidesOf(elements, "door"), c.doors) << c.description;
    EXPECT_EQ(SidesOf(elements, "blocked"), c.blocked) << c.description;
  }
}

TEST(LevelPictureTest, FillsEachZoneInRowRuns) {
  struct Case {
    const char* description;
    std::vector<int> zones;
    bool listCells;
    std::map<std::string, std::vector<Rect>> want;  // by data-zone
  };
  // A rectangle is x, y, width and height. With zones 4 5 4 over 4 4 4, zone 4 has two runs of one
  // cell in the first row and one of three in the second. Runs are not joined from row to row,
  // even when they are equally wide.
  const Case kCases[] = {
      {"one zone, a run per row", {}, true, {{"1", {{0, 0, 3, 1}, {0, 1, 3, 1}}}}},
      {"three zones",
       {1, 1, 2, 3, 3, 3},
       true,
       {{"1", {{0, 0, 2, 1}}}, {"2", {{2, 0, 1, 1}}}, {"3", {{0, 1, 3, 1}}}}},
      {"a zone split by another in its row",
       {4, 5, 4, 4, 4, 4},
       true,
       {{"4", {{0, 0, 1, 1}, {2, 0, 1, 1}, {0, 1, 3, 1}}}, {"5", {{1, 0, 1, 1}}}}},
      {"cells the grid does not list are not filled", {}, false, {}},
  };
  for (const Case& c : kCases) {
    TestLevel level;
    level.zones = c.zones;
    level.listCells = c.listCells;
    const auto elements = ParseSvgElements(SvgOf(level));
    std::map<std::string, std::vector<Rect>> got;
    for (const SvgElement& zone : WithClass(elements, "zone")) {
      // Asked before the assignment below, since the subscript creates the entry.
      EXPECT_EQ(got.count(zone.Get("data-zone")), 0u) << "one path per zone";
      got[zone.Get("data-zone")] = ParseRects(zone.Get("d"));
      // The colour follows from the zone's number alone, so a zone looks the same whatever other
      // zones the level holds.
      EXPECT_EQ(zone.Get("fill"), ZoneColour(std::stoi(zone.Get("data-zone"))));
    }
    EXPECT_EQ(got, c.want) << c.description;
  }
}

TEST(LevelPictureTest, MarksEachEventAtItsCellWithItsTypeAndText) {
  TestLevel level;
  // Events 7 and 8 share cell 2,1, event 9 is on no cell, and the last entry is a monster without
  // "general". The text of event 7 holds markup and quotes, to be escaped in its title.
  level.events =
      R"({"general":{"eventType":"Combat","eventID":"7","xy":[2,1],"text":"<script>alert(\"x\")</script> & more"},"particular":{}},)"
      R"({"general":{"eventType":"Shop","eventID":"8","xy":[2,1]},"particular":{}},)"
      R"({"general":{"eventType":"Temple","eventID":"9","xy":[-1,-1]},"particular":{}},)"
      R"({"type":"MONSTER","name":"Orc"})";
  const std::string svg = SvgOf(level);
  EXPECT_EQ(svg.find("<script"), std::string::npos) << "the text is escaped";
  const auto elements = ParseSvgElements(svg);
  const auto events = WithClass(elements, "event");
  ASSERT_EQ(events.size(), 2u) << "the event on no cell and the bare monster have no mark";
  EXPECT_EQ(events[0].Get("data-id"), "7");
  EXPECT_EQ(events[1].Get("data-id"), "8");
  // Each mark: a circle, its id, the hover text. The second event of a cell is set
  // 0.15 of a cell down and right of the first.
  struct Want {
    const char* cx;
    const char* cy;
    const char* id;
    const char* title;
  };
  // Cell 2,1 has its middle at 2.5 and 1.5; the second mark adds 0.15 to both. Event 8 has no
  // text, so its title ends after the number.
  const Want kWant[] = {
      {"2.5", "1.5", "7",
       "Combat (event 7): &lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; more"},
      {"2.65", "1.65", "8", "Shop (event 8)"},
  };
  for (size_t i = 0; i < std::size(kWant); ++i) {
    std::vector<const SvgElement*> parts;
    for (const SvgElement& e : elements) {
      // Collects the children of one mark. The first condition keeps an element that is its own
      // parent from being counted as its own child.
      if (&elements[e.parent] != &e && elements[e.parent].Get("data-id") == kWant[i].id) {
        parts.push_back(&e);
      }
    }
    // Has to stop the test here, because the lines below read three entries.
    ASSERT_EQ(parts.size(), 3u) << kWant[i].id;
    EXPECT_EQ(parts[0]->tag, "circle");
    EXPECT_EQ(parts[0]->Get("cx"), kWant[i].cx);
    EXPECT_EQ(parts[0]->Get("cy"), kWant[i].cy);
    EXPECT_EQ(parts[1]->tag, "text");
    EXPECT_EQ(parts[1]->text, kWant[i].id);
    EXPECT_EQ(parts[2]->tag, "title");
    EXPECT_EQ(parts[2]->text, kWant[i].title);
  }
}

// A rest entry or a bare monster has no "general": only its cell names it.
TEST(LevelPictureTest, MarksAnEventThatOnlyItsCellNames) {
  // Event 4 is both listed and named by its cell and must be marked once, not twice. Event 19 is
  // named by cell 1,1 alone, so its mark can show no type.
  const std::string text = R"({"level":"1","levelInfo":{"width":"2","height":"2"},"levelData":{
    "map_grid":[{"xy":[0,0],"zone":"1","comment EventID = ":"4"},
                {"xy":[1,1],"zone":"1","comment EventID = ":"19"}],
    "events":[{"general":{"eventType":"Camp","eventID":"4","xy":[0,0]}},{"restEvent":{}}]}})";
  DesignDocument doc;
  ASSERT_TRUE(doc.Parse(text));
  LevelPicture picture;
  std::string error;
  ASSERT_TRUE(ReadLevelPicture(doc, picture, error)) << error;
  MapOptions options;
  options.idPrefix = "t-";
  std::string svg;
  WriteLevelSvg(picture, options, svg);
  const auto elements = ParseSvgElements(svg);
  std::vector<std::string> titles;
  for (size_t i = 0; i < elements.size(); ++i) {
    // The title is the third element after the mark itself, behind the circle and the number.
    if (elements[i].Get("class") == "event") titles.push_back(elements[i + 3].text);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{
                        "Camp (event 4)",
                        "Event (event 19), named by its cell: the level&#39;s events give it no "
                        "type"}));
}

TEST(LevelPictureTest, PointsEntryPointsAndTheStartTheWayTheyFace) {
  TestLevel level;
  // Entry point 3 has no facing and gets a diamond in place of an arrow. Entry point 4 lies at
  // 5,5, outside the map, and is left out.
  level.entryPoints =
      R"({"index":"1","facing":"South","xy":[1,0]},{"index":"2","facing":"East","xy":[0,1]},)"
      R"({"index":"3","facing":"","xy":[2,1]},{"index":"4","facing":"North","xy":[5,5]})";
  // The start does not come from the level's file; it is handed over in the options as a pointer,
  // so it has to live until the SVG is written.
  MarkPicture start;
  start.facing = "West";
  start.x = 2;
  start.y = 0;
  const auto elements = ParseSvgElements(SvgOf(level, &start));
  struct Want {
    const char* cls;
    const char* index;
    const char* d;  // centre of the cell, then to the tip of the arrow
    const char* title;
  };
  // Facing South in cell 1,0: from the middle at 1.5,0.5 the path moves 0.4 down to the tip at
  // 1.5,0.9, then draws to 1.8,0.3 and 1.2,0.3 and closes. The diamond starts 0.35 above the
  // middle. The start has no index, and its title names none.
  const Want kWant[] = {
      {"entry", "1", "M1.5 0.5m0 .4l.3-.6h-.6z", "Entry point 1 at 1,0, facing South"},
      {"entry", "2", "M0.5 1.5m.4 0l-.6.3v-.6z", "Entry point 2 at 0,1, facing East"},
      {"entry", "3", "M2.5 1.5m0-.35l.35.35-.35.35-.35-.35z", "Entry point 3 at 2,1"},
      {"start", "", "M2.5 0.5m-.4 0l.6.3v-.6z", "Start position at 2,0, facing West"},
  };
  std::vector<const SvgElement*> marks;
  for (const SvgElement& e : elements) {
    if (e.Get("class") == "entry" || e.Get("class") == "start") marks.push_back(&e);
  }
  ASSERT_EQ(marks.size(), std::size(kWant)) << "entry point 4 lies off the 3 x 2 map";
  for (size_t i = 0; i < std::size(kWant); ++i) {
    // The marks point into `elements`, so the difference from its beginning is the mark's index;
    // the shape and the title are the next two elements.
    const size_t at = static_cast<size_t>(marks[i] - elements.data());
    EXPECT_EQ(marks[i]->Get("class"), kWant[i].cls);
    EXPECT_EQ(marks[i]->Get("data-index"), kWant[i].index);
    EXPECT_EQ(elements[at + 1].Get("d"), kWant[i].d);
    EXPECT_EQ(elements[at + 2].tag, "title");
    EXPECT_EQ(elements[at + 2].text, kWant[i].title);
  }
}

// 20 pixels a cell, and a margin of 22 pixels (1.1 cells) on the top and the left for
// the coordinates, each in the middle of its margin and of its cell.
TEST(LevelPictureTest, TheSvgIsToScaleWithTheCoordinatesOnItsAxes) {
  TestLevel level;
  const auto elements = ParseSvgElements(SvgOf(level));
  ASSERT_FALSE(elements.empty());
  EXPECT_EQ(elements[0].tag, "svg");
  // The margin of 1.1 is added once each way: 3 + 1.1 = 4.1 wide and 2 + 1.1 = 3.1 high. At 20
  // pixels a cell that is 82 by 62 pixels.
  EXPECT_EQ(elements[0].Get("viewBox"), "-1.1 -1.1 4.1 3.1");
  EXPECT_EQ(elements[0].Get("width"), "82");
  EXPECT_EQ(elements[0].Get("height"), "62");
  std::vector<std::string> labels;
  for (const SvgElement& e : elements) {
    if (elements[e.parent].Get("class") != "axis") continue;
    labels.push_back(e.Get("x") + " " + e.Get("y") + " " + e.text);
  }
  // A column's number stands at its middle, x + 0.5, and at -0.55, half the margin. The columns
  // come first, then the rows with the two values exchanged.
  EXPECT_EQ(labels, (std::vector<std::string>{"0.5 -0.55 0", "1.5 -0.55 1", "2.5 -0.55 2",
                                              "-0.55 0.5 0", "-0.55 1.5 1"}));
}

// A full 100 x 100 map of alternating walls: its paths grow with the runs, not with
// an element per cell side.
TEST(LevelPictureTest, ALargeMapIsAFewPaths) {
  TestLevel level;
  level.width = 100;
  level.height = 100;
  // Gives every cell a wall on its north side, 10,000 in all, so that each row is one unbroken
  // run.
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) level.sides.push_back({x, y, 'N', 2, "Blocked"});
  }
  // At the 8 pixels a cell of a map so large, every fifth cell has its coordinate.
  const std::string svg = SvgOf(level, nullptr, 8);
  const auto all = ParseSvgElements(svg);
  std::vector<SvgElement> elements;
  size_t labels = 0;
  for (const SvgElement& e : all) {
    // The coordinates are counted apart, so that they do not use up the limit set for the other
    // elements.
    if (all[e.parent].Get("class") == "axis") {
      ++labels;
    } else {
      elements.push_back(e);
    }
  }
  // Every fifth of 100 columns gives 20 labels, and the rows give 20 more.
  EXPECT_EQ(labels, 40u);
  EXPECT_LT(elements.size(), 30u);
  const auto walls = SidesOf(elements, "wall");
  ASSERT_EQ(walls.size(), 100u);  // one run per row
  // The last row's wall spans the whole width, a tenth of a cell below the top of row 99.
  EXPECT_EQ(walls[99], (Segment{0, 99.1, 100, 99.1}));
}

TEST(LevelPictureTest, RefusesWhatIsNotALevelFile) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each text is valid JSON, so the parser accepts it and it is the reader that refuses, with its
  // own message. The sizes 101 and -1 lie one outside the two ends of the allowed range.
  constexpr Case kCases[] = {
      {R"({"levelInfo":{},"levelData":{}})", "\"level\" is missing or not a number"},
      {R"({"level":"1","levelData":{}})", "\"levelInfo\" is missing or not an object"},
      {R"({"level":"1","levelInfo":{},"levelData":[]})",
       "\"levelData\" is missing or not an object"},
      {R"({"level":"1","levelInfo":{"width":"x","height":"2"},"levelData":{}})",
       "\"width\" or \"height\" of \"levelInfo\" is missing or not a number"},
      {R"({"level":"1","levelInfo":{"width":"101","height":"2"},"levelData":{}})",
       "the map of 101 x 2 cells is not 0 to 100 cells each way"},
      {R"({"level":"1","levelInfo":{"width":"-1","height":"2"},"levelData":{}})",
       "the map of -1 x 2 cells is not 0 to 100 cells each way"},
  };
  for (const Case& c : kCases) {
    DesignDocument doc;
    ASSERT_TRUE(doc.Parse(c.text)) << c.text;
    LevelPicture picture;
    std::string error;
    EXPECT_FALSE(ReadLevelPicture(doc, picture, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(LevelPictureTest, CellsOffTheMapOrMalformedAreLeftOut) {
  // On this map of 2 x 1 cells, the first three entries name a cell too far right, a position with
  // one number and a negative one. Only the last is a cell of the map, and its zone and north side
  // are malformed.
  const std::string text = R"({"level":"1","levelInfo":{"width":"2","height":"1"},"levelData":{
    "map_grid":[{"xy":[5,0],"zone":"2"},{"xy":[0],"zone":"2"},{"xy":[-1,0],"zone":"2"},
                {"xy":[1,0],"zone":"x","N":"Blocked"}]}})";
  DesignDocument doc;
  ASSERT_TRUE(doc.Parse(text));
  LevelPicture picture;
  std::string error;
  ASSERT_TRUE(ReadLevelPicture(doc, picture, error)) << error;
  // The picture holds width times height cells, however many the grid lists. The test stops here
  // if not, because both are read below.
  ASSERT_EQ(picture.cells.size(), 2u);
  // An unlisted cell has zone -1 and a listed one without a usable zone has 0, so the two can be
  // told apart.
  EXPECT_EQ(picture.cells[0].zone, -1);  // never listed
  EXPECT_EQ(picture.cells[1].zone, 0);   // listed, with a zone that is no number
  // A side that is no object counts as blocked: it has no known blockage.
  EXPECT_EQ(picture.cells[1].sides[0], SideKind::kBlocked);
}

TEST(LevelPictureTest, EscapesMarkupAndControlBytes) {
  struct Case {
    const char* text;
    const char* want;
  };
  // A control byte becomes a space, but tab and line end stay, and so do the bytes of UTF-8
  // characters above ASCII.
  constexpr Case kCases[] = {
      {"plain", "plain"},
      {"<b>&</b>", "&lt;b&gt;&amp;&lt;/b&gt;"},
      {"\"it's\"", "&quot;it&#39;s&quot;"},
      {"a\x01z\tq\n", "a z\tq\n"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
  };
  for (const Case& c : kCases) {
    std::string out;
    // The function adds to the end of `out`, so each case starts with an empty string.
    AppendEscaped(out, c.text);
    EXPECT_EQ(out, c.want) << c.text;
  }
}

TEST(LevelPictureTest, CutsLongTextsBetweenCharacters) {
  EXPECT_EQ(StartOfText("short", 10), "short");
  // The limit counts bytes of the text itself: four are kept and the dots come on top, seven
  // characters in all. A text within the limit gets no dots.
  EXPECT_EQ(StartOfText("abcdefgh", 4), "abcd...");
  // "é" is two bytes: a cut inside it moves before it.
  EXPECT_EQ(StartOfText("abc\xc3\xa9z", 4), "abc...");
}

}  // namespace
}  // namespace zanthor
