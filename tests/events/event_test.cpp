// Tests of what every event shares: the index of event cells and the header, read and written.
#include "events/event.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/event_fixture.h"
#include "levels/map_grid.h"

namespace zanthor {
namespace {

using testing::EnterFirstEvent;
using testing::EventFixture;
using testing::OneEvent;
using testing::WrittenInRoot;

// One occupied cell, where x is the column and y the row counted from the top.
struct GridCell {
  int32_t x;
  int32_t y;
  int32_t eventId;
};

// Indexes a map of the given size holding `cells`, as the level pass does.
void IndexCells(EventCellIndex& index, int32_t width, int32_t height,
                const std::vector<GridCell>& cells) {
  // The new map starts with id 0 in its cells, so a cell that no test names counts as holding
  // event 0.
  auto map = std::make_unique<LevelMap>();
  // The size is set apart from the cells, so a test can place an event outside the searched area
  // and check that it is not found.
  map->width = width;
  map->height = height;
  for (const GridCell& c : cells) {
    // The column is the first index. The coordinates are used unchecked, so they have to lie
    // inside the grid whatever width and height say.
    map->grid.cells[static_cast<size_t>(c.x)][static_cast<size_t>(c.y)].eventId = c.eventId;
  }
  IndexEventCells(*map, index);
}

// When an event stands in several cells, the one in the largest column is its place, and in that
// column the one with the smallest row. Cells (5,1), (6,8) and (6,9) therefore give (6,8).
TEST(EventCellIndexTest, FindsTheCellTheColumnSearchWouldFind) {
  struct Case {
    const char* description;
    std::vector<GridCell> cells;
    int32_t width;
    int32_t height;
    int32_t eventId;
    // When this is false, x and y below are 0, the values the test sets before the search.
    bool found;
    int32_t x;
    int32_t y;
  };
  // Width and height are exclusive limits: a width of 5 searches columns 0 to 4 and so skips the
  // cell in column 5, and a height of 9 ends at row 8. Sizes below 1 search nothing, and sizes
  // above the grid's are cut, which keeps 500 from indexing past its end.
  const Case cases[] = {
      {"the largest column wins", {{2, 9, 4}, {5, 1, 4}}, 10, 10, 4, true, 5, 1},
      {"within a column the smallest row wins", {{5, 1, 4}, {5, 3, 4}}, 10, 10, 4, true, 5, 1},
      {"a later column with a larger row still wins",
       {{5, 1, 4}, {6, 8, 4}, {6, 9, 4}},
       10,
       10,
       4,
       true,
       6,
       8},
      {"no cell holds the id", {{2, 9, 4}}, 10, 10, 9, false, 0, 0},
      {"columns beyond the width are not searched", {{2, 9, 4}, {5, 1, 4}}, 5, 10, 4, true, 2, 9},
      {"rows beyond the height are not searched", {{2, 9, 4}}, 10, 9, 4, false, 0, 0},
      {"an empty map holds nothing", {{0, 0, 4}}, 0, 10, 4, false, 0, 0},
      {"a negative size holds nothing", {{0, 0, 4}}, -3, -3, 4, false, 0, 0},
      {"a size beyond the grid is cut to it", {{99, 99, 4}}, 500, 500, 4, true, 99, 99},
      {"a negative id", {{0, 0, -1}}, 1, 1, -1, true, 0, 0},
      // Cells without an event hold id 0, and so does an event without "id".
      {"id 0 is held by every empty cell", {}, 3, 2, 0, true, 2, 0},
  };
  for (const Case& c : cases) {
    // A new index for each case, so that cells of an earlier map cannot answer for a later one.
    EventCellIndex index;
    IndexCells(index, c.width, c.height, c.cells);
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_EQ(index.Find(c.eventId, x, y), c.found) << c.description;
    EXPECT_EQ(x, c.x) << c.description;
    EXPECT_EQ(y, c.y) << c.description;
  }
}

// Reads the header of the one event of `text` as a converter of `type` would,
// then writes it; returns the bytes written.
std::string HeaderOf(EventFixture& f, EventType type, GameEvent* event = nullptr) {
  // The event is entered directly, without the section or the dispatch, so the header is tested
  // alone and no id is counted.
  JReader element(f.doc);
  EnterFirstEvent(element);
  JReader details(element);
  return WrittenInRoot([&](JWriter& writer) {
    // The type is handed in by the caller, as a route would do it. The "type" text of the document
    // plays no part, which is why "x" can come out as Vault.
    EventInput in{element, details, f.items, f.level, type};
    EventOutput out{writer, f.artMap, f.console, f.level};
    GameEvent read;
    ReadEventHeader(in, read);
    WriteEventHeader(out, read);
    // Copied after the writing, so checks on the record also show that the writer left it as it
    // was read.
    if (event != nullptr) *event = read;
  });
}

// Every common key is present at once, which also fixes the order of the members. "text2" is empty
// and must vanish, while the timer is too large for 32 bits and must survive whole.
TEST(EventHeaderTest, ReadsAndWritesEveryCommonKey) {
  EventFixture f(
      "{\"events\": [\n"
      " {\"id\": \"42\", \"type\": \"x\",\n"
      "  \"do_only_once\": \"true\", \"chained_event_follow\": \"if does not happen\",\n"
      "  \"trigger\": \"random percentage\", \"trigger_data\": \"25\",\n"
      "  \"picture\": \"Tree\",\n"
      "  \"picture2\": {\"picType\": [\"BigPicDib\"], \"filename\": \"none\", \"width\": \"3\"},\n"
      "  \"text\": \"One\", \"text2\": \"\", \"text3\": \"Three\",\n"
      "  \"chained_event_id\": \"12\", \"timer\": \"9000000000\"}\n"
      "]}");
  // Maps the old picture name to a file name. The name "none" needs no entry: it is written as an
  // empty file name.
  f.artMap.Add({"Tree", "tree.png"});
  // Both cells hold event 42, and the larger column decides: the header must say 5,1 and not 2,9.
  IndexCells(f.level.cells, 10, 10, {{2, 9, 42}, {5, 1, 42}});

  GameEvent event;
  // A picture given as a plain name becomes a SmallPicDib with centering allowed. One given as an
  // object keeps its own type and width, and the members it does not name get the default values.
  EXPECT_EQ(HeaderOf(f, EventType::kVault, &event),
            "{\n"
            "   \"general\":{\"json Line Number\":\"2\",\n"
            "      \"eventType\":\"Vault\",\n"
            "      \"eventID\":\"42\",\n"
            "      \"xy\":[5,1],\n"
            "      \"control\":{\n"
            "         \"onceOnly\":\"1\",\n"
            "         \"chainTrigger\":\"If Event does not happen\",\n"
            "         \"eventTrigger\":\"Random Chance\",\n"
            "         \"chance\":\"25\",\n"
            "         \"facing\":\"Any/All Side(s)\"\n"
            "      },\n"
            "      \"picture1\":{\n"
            "         \"picType\":[SmallPicDib],\n"
            "         \"filename\":\"tree.png\",\n"
            "         \"timeDelay\":\"0\",\n"
            "         \"numFrame\":\"0\",\n"
            "         \"width\":\"0\",\n"
            "         \"height\":\"0\",\n"
            "         \"flags\":\"4\",\n"
            "         \"maxLoops\":\"1\",\n"
            "         \"style\":\"0\",\n"
            "         \"allowCentering\":\"true\",\n"
            "         \"useAlpha\":\"false\",\n"
            "         \"alpha\":\"0\"\n"
            "      },\n"
            "      \"picture2\":{\n"
            "         \"picType\":[BigPicDib],\n"
            "         \"filename\":\"\",\n"
            "         \"timeDelay\":\"0\",\n"
            "         \"numFrame\":\"0\",\n"
            "         \"width\":\"3\",\n"
            "         \"height\":\"0\",\n"
            "         \"flags\":\"4\",\n"
            "         \"maxLoops\":\"1\",\n"
            "         \"style\":\"0\",\n"
            "         \"allowCentering\":\"false\",\n"
            "         \"useAlpha\":\"false\",\n"
            "         \"alpha\":\"0\"\n"
            "      },\n"
            "      \"text\":\"One\",\n"
            "      \"text3\":\"Three\",\n"
            "      \"chainEventNotHappen\":\"12\",\n"
            "      \"timer\":\"9000000000\"\n"
            "   }\n"
            "}");
  EXPECT_EQ(f.Printed(), "");
  // The event's brace opens on the second line of the text, while most of its members stand on
  // later ones.
  EXPECT_EQ(event.line, 2);
  EXPECT_EQ(event.eventType, EventType::kVault);
  EXPECT_EQ(event.picture1.filename, "Tree");  // the legacy name is mapped only when written
  EXPECT_EQ(event.timer, 9000000000);
}

// "control" is written even when it holds nothing but "facing", whereas an empty text and a timer
// of 0 leave no trace.
TEST(EventHeaderTest, WritesOnlyTheMembersThatHoldSomething) {
  // An id that no cell holds, an empty text, and ids written unsigned.
  EventFixture f(OneEvent(R"("id": "-1", "trigger": "always", "text": "", "timer": "0")"));
  // The cells of this map all hold id 0, so the search for -1 fails and the place is written as
  // -1,-1. The id itself is written unsigned, which turns -1 into 4294967295.
  IndexCells(f.level.cells, 3, 3, {});
  EXPECT_EQ(HeaderOf(f, EventType::kTextStatement),
            "{\n"
            "   \"general\":{\"json Line Number\":\"1\",\n"
            "      \"eventType\":\"Text Statement\",\n"
            "      \"eventID\":\"4294967295\",\n"
            "      \"xy\":[-1,-1],\n"
            "      \"control\":{\n"
            "         \"facing\":\"Any/All Side(s)\"\n"
            "      }\n"
            "   }\n"
            "}");
  EXPECT_EQ(f.Printed(), "");
}

// The document has one chained id, the record has two fields, and the mode decides which of them
// is filled. Only "if does not happen" selects the second; any other mode here, or none, selects
// the first.
TEST(EventHeaderTest, KeepsTheChainIdTheChainModeUses) {
  struct Case {
    const char* members;
    uint32_t happen;
    uint32_t notHappen;
  };
  // An id that is missing or not a number gives 0, and -1 becomes 4294967295 because the fields
  // are unsigned.
  const Case cases[] = {
      {R"("chained_event_follow": "always", "chained_event_id": "12")", 12, 0},
      {R"("chained_event_follow": "if happens", "chained_event_id": "12")", 12, 0},
      {R"("chained_event_follow": "if does not happen", "chained_event_id": "12")", 0, 12},
      {R"("chained_event_follow": "never", "chained_event_id": "12")", 12, 0},
      {R"("chained_event_id": "12")", 12, 0},
      {R"("chained_event_follow": "if does not happen")", 0, 0},
      {R"("chained_event_follow": "if does not happen", "chained_event_id": "x")", 0, 0},
      {R"("chained_event_follow": "always", "chained_event_id": "-1")", 4294967295u, 0},
  };
  for (const Case& c : cases) {
    EventFixture f(OneEvent(std::string(R"("trigger": "always", )") + c.members));
    GameEvent event;
    HeaderOf(f, EventType::kChain, &event);
    EXPECT_EQ(event.chainEventHappen, c.happen) << c.members;
    EXPECT_EQ(event.chainEventNotHappen, c.notHappen) << c.members;
  }
}

// The "general" object of a record that holds only what every event holds,
// followed by `members` (each starting with its separator).
std::string BareGeneral(std::string_view members) {
  // Line and id are 0 because such a record was never read from a document. The extra members go
  // right behind the closing brace of "control", so each has to bring its own comma and line feed.
  return std::string(
             "{\n"
             "   \"general\":{\"json Line Number\":\"0\",\n"
             "      \"eventType\":\"Add To Journal\",\n"
             "      \"eventID\":\"0\",\n"
             "      \"xy\":[-1,-1],\n"
             "      \"control\":{\n"
             "         \"facing\":\"Any/All Side(s)\"\n"
             "      }") +
         std::string(members) +
         "\n"
         "   }\n"
         "}";
}

// The records are set up in code, which reaches states that reading does not produce, such as both
// chain ids at once.
TEST(EventHeaderTest, WritesEachOptionalMemberByItsRule) {
  struct Case {
    const char* description;
    // Changes a record that holds only its type, so each case shows just the members it is about.
    std::function<void(GameEvent&)> setup;
    std::string want;
  };
  const Case cases[] = {
      {"nothing but what every event has", [](GameEvent&) {}, BareGeneral("")},
      {"both chain ids when a converter sets both, unsigned",
       [](GameEvent& e) {
         // The largest unsigned value; written as a signed number it would come out as -1.
         e.chainEventHappen = 4294967295u;
         e.chainEventNotHappen = 3;
       },
       BareGeneral(",\n"
                   "      \"chainEventHappen\":\"4294967295\",\n"
                   "      \"chainEventNotHappen\":\"3\"")},
      {"the second text alone and a negative timer",
       [](GameEvent& e) {
         e.text2 = "Two";
         // Only a timer of 0 counts as not set, so a negative one has to be written with its sign.
         e.timer = -5;
       },
       BareGeneral(",\n"
                   "      \"text2\":\"Two\",\n"
                   "      \"timer\":\"-5\"")},
      {"the smallest timer", [](GameEvent& e) { e.timer = INT64_MIN; },
       BareGeneral(",\n"
                   "      \"timer\":\"-9223372036854775808\"")},
      {"a picture without picType is left out, whatever its name",
       [](GameEvent& e) {
         // This name is in the art map and would give a file name, but without a picType the whole
         // picture is skipped.
         e.picture1.filename = "Tree";
         // Setting the type is enough to get the picture written, even though its file name comes
         // out empty.
         e.picture2.picType = kSmallPicDib;
         e.picture2.filename = "none";
       },
       BareGeneral(",\n"
                   "      \"picture2\":{\n"
                   "         \"picType\":[SmallPicDib],\n"
                   "         \"filename\":\"\",\n"
                   "         \"timeDelay\":\"0\",\n"
                   "         \"numFrame\":\"0\",\n"
                   "         \"width\":\"0\",\n"
                   "         \"height\":\"0\",\n"
                   "         \"flags\":\"4\",\n"
                   "         \"maxLoops\":\"1\",\n"
                   "         \"style\":\"0\",\n"
                   "         \"allowCentering\":\"true\",\n"
                   "         \"useAlpha\":\"false\",\n"
                   "         \"alpha\":\"0\"\n"
                   "      }")},
  };
  for (const Case& c : cases) {
    // The document is there only because the fixture parses one; this test never reads from it.
    // Its cell index stays empty, so even id 0 has no place and gives -1,-1.
    EventFixture f(OneEvent(""));
    f.artMap.Add({"Tree", "tree.png"});
    GameEvent event;
    event.eventType = EventType::kAddToJournal;
    c.setup(event);
    EXPECT_EQ(WrittenInRoot([&](JWriter& w) {
                EventOutput out{w, f.artMap, f.console, f.level};
                WriteEventHeader(out, event);
              }),
              c.want)
        << c.description;
    // Writing a header reports nothing, not even for an event without a place or a picture without
    // a file name.
    EXPECT_EQ(f.Printed(), "") << c.description;
  }
}

TEST(EventHeaderTest, TakesTheLineOfTheEventsOpeningBrace) {
  EventFixture f(
      "{\"events\": [\n"
      "\n"
      "  {\n"
      "   \"trigger\": \"bogus\",\n"
      "   \"timer\": \"-9000000000\"}]}");
  GameEvent event;
  // The written bytes are ignored here; only the record and the reports matter.
  HeaderOf(f, EventType::kCamp, &event);
  EXPECT_EQ(event.line, 3);
  EXPECT_EQ(event.timer, -9000000000);
  // A missing "id" reads as 0 without a report, so the trigger's is the only one expected.
  EXPECT_EQ(event.eventId, 0);
  // The trigger's report names the same line.
  EXPECT_EQ(f.Printed(), testing::Report("Unknown event trigger type", 3));
}

}  // namespace
}  // namespace zanthor
