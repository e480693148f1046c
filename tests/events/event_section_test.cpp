#include "events/event_section.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/fatal_error.h"
#include "events/dispatch.h"
#include "events/event_fixture.h"
#include "levels/map_grid.h"

namespace zanthor {
namespace {

using testing::EnterFirstEvent;
using testing::EventFixture;
using testing::OneEvent;
using testing::Report;
using testing::WrittenInRoot;

// A converter of the shape every converter has: header, one key of its own from
// "details", "general", then "particular".
void ConvertProbe(EventInput& in) {
  EXPECT_TRUE(in.element.optional);
  EXPECT_FALSE(in.details.optional);
  GameEvent event;
  ReadEventHeader(in, event, in.type);
  std::string note = in.details.GetString("note");
  WriteEventHeader(in, event);
  in.writer.BeginObject("particular");
  in.writer.WriteString("note", note);
  in.writer.WriteInt("variant", in.variant);
  in.writer.EndObject();
}

// A converter that leaves its element cursor somewhere else.
void ConvertWanderer(EventInput& in) {
  in.element.Leave();
  in.element.Leave();
  in.writer.WriteString("wandered", "yes");
}

constexpr EventRoute kTestRoutes[] = {
    {"Probe", EventType::kTextStatement, &ConvertProbe},
    {"Later", EventType::kVault, nullptr},
    {"Probe Twice", EventType::kCombat, &ConvertProbe, 1},
    {"Probe Twice", EventType::kShop, &ConvertProbe, 2},  // never reached
    {"Later", EventType::kVault, &ConvertProbe},          // never reached
    {"Wanderer", EventType::kNoEvent, &ConvertWanderer},
};

// The level object is the document's root.
std::string SectionOf(EventFixture& f, std::span<const EventRoute> routes = kTestRoutes) {
  JReader level(f.doc);
  return WrittenInRoot([&](JWriter& w) { WriteEventSection(f.conversion, level, w, routes); });
}

const char kEightKeys[] =
    "   \"specialKeys\":[\n"
    "      \"0\",\n"
    "      \"0\",\n"
    "      \"0\",\n"
    "      \"0\",\n"
    "      \"0\",\n"
    "      \"0\",\n"
    "      \"0\",\n"
    "      \"0\"\n"
    "   ],\n";

TEST(EventSectionTest, FindsTheFirstFreeEventId) {
  struct Case {
    const char* description;
    const char* ids;  // the members of the "events" list
    int32_t want;
  };
  const Case cases[] = {
      {"one more than the largest", R"({"id": "3"}, {"id": "7"}, {"id": "5"})", 8},
      {"no events", "", 1},
      {"an element without id changes nothing", R"({"id": "4"}, {"type": "x"})", 5},
      {"duplicates", R"({"id": "3"}, {"id": "3"})", 4},
      {"ids below 1", R"({"id": "-3"}, {"id": "0"})", 1},
      {"an id without a number", R"({"id": "abc"})", 1},
      {"the largest id wraps", R"({"id": "2147483647"})", -2147483647 - 1},
      {"after a wrap any later id is not below", R"({"id": "2147483647"}, {"id": "5"})", 6},
  };
  for (const Case& c : cases) {
    EventFixture f(std::string("{\"events\": [") + c.ids + "]}");
    f.conversion.nextEventId = 77;
    SectionOf(f, {});
    EXPECT_EQ(f.conversion.nextEventId, c.want) << c.description;
  }
}

TEST(EventSectionTest, ReportsAMissingEventsListTwiceAndWritesAnEmptyList) {
  EventFixture f("{\"id\": \"1\",\n \"map_grid\": []}");
  EXPECT_EQ(SectionOf(f), std::string("{\n") + kEightKeys + "   \"events\":[]\n}");
  EXPECT_EQ(f.conversion.nextEventId, 1);
  std::string missing = Report("Cannot find data named events", 1);
  EXPECT_EQ(f.Printed(), missing + missing);
}

TEST(EventSectionTest, ConvertsEachEventIntoItsOwnObject) {
  EventFixture f(
      "{\"events\": [\n"
      "  {\"id\": \"3\", \"type\": \"Probe\", \"text\": \"Hello\", \"trigger\": \"day time\",\n"
      "   \"details\": {\"note\": \"first\"}},\n"
      "  {\"id\": \"7\", \"type\": \"Later\", \"details\": {\"note\": \"x\"}},\n"
      "  {\"id\": \"5\", \"type\": \"Probe Twice\"},\n"
      "  {\"id\": \"1\"}\n"
      "]}");
  f.conversion.mapWidth = 4;
  f.conversion.mapHeight = 3;
  MapGrid& grid = *f.conversion.mapGrid;
  grid.cells[1][2].eventId = 3;
  grid.cells[0][1].eventId = 5;
  grid.cells[3][2].eventId = 5;
  grid.cells[3][0].eventId = 5;

  EXPECT_EQ(SectionOf(f), std::string("{\n") + kEightKeys +
                              "   \"events\":[\n"
                              "      {\n"
                              "         \"general\":{\"json Line Number\":\"2\",\n"
                              "            \"eventType\":\"Text Statement\",\n"
                              "            \"eventID\":\"3\",\n"
                              "            \"xy\":[1,2],\n"
                              "            \"control\":{\n"
                              "               \"eventTrigger\":\"Daytime\",\n"
                              "               \"facing\":\"Any/All Side(s)\"\n"
                              "            },\n"
                              "            \"text\":\"Hello\"\n"
                              "         },\n"
                              "         \"particular\":{\n"
                              "            \"note\":\"first\",\n"
                              "            \"variant\":\"0\"\n"
                              "         }\n"
                              "      },\n"
                              "      {},\n"
                              "      {\n"
                              "         \"general\":{\"json Line Number\":\"5\",\n"
                              "            \"eventType\":\"Combat\",\n"
                              "            \"eventID\":\"5\",\n"
                              "            \"xy\":[3,0],\n"
                              "            \"control\":{\n"
                              "               \"facing\":\"Any/All Side(s)\"\n"
                              "            }\n"
                              "         },\n"
                              "         \"particular\":{\n"
                              "            \"note\":\"\",\n"
                              "            \"variant\":\"1\"\n"
                              "         }\n"
                              "      },\n"
                              "      {}\n"
                              "   ]\n"
                              "}");
  EXPECT_EQ(f.conversion.nextEventId, 8);
  // Without "details" the converter reads its keys from the event element.
  EXPECT_EQ(f.Printed(),
            Report("Unknown event type 'Later'", 4) + Report("Cannot find data named details", 5) +
                Report("Unknown event trigger type", 5) + Report("Cannot find data named note", 5) +
                Report("Cannot find data named details", 6) + Report("Unknown event type ''", 6));
}

TEST(EventSectionTest, AnEmptyEventObjectIsReportedAndTheNextOneConverted) {
  EventFixture f(
      "{\"events\": [\n"
      "  {},\n"
      "  {\"id\": \"2\", \"type\": \"Probe\", \"trigger\": \"always\", \"details\": {\"note\": "
      "\"n\"}}\n"
      "]}");
  EXPECT_EQ(SectionOf(f), std::string("{\n") + kEightKeys +
                              "   \"events\":[\n"
                              "      {},\n"
                              "      {\n"
                              "         \"general\":{\"json Line Number\":\"3\",\n"
                              "            \"eventType\":\"Text Statement\",\n"
                              "            \"eventID\":\"2\",\n"
                              "            \"xy\":[-1,-1],\n"
                              "            \"control\":{\n"
                              "               \"facing\":\"Any/All Side(s)\"\n"
                              "            }\n"
                              "         },\n"
                              "         \"particular\":{\n"
                              "            \"note\":\"n\",\n"
                              "            \"variant\":\"0\"\n"
                              "         }\n"
                              "      }\n"
                              "   ]\n"
                              "}");
  EXPECT_EQ(f.conversion.nextEventId, 3);
  EXPECT_EQ(f.Printed(),
            Report("Cannot find data named details", 2) + Report("Unknown event type ''", 2));
}

TEST(EventSectionTest, AConverterCannotDerailTheWalk) {
  EventFixture f(
      "{\"events\": [\n"
      "  {\"type\": \"Wanderer\", \"details\": {}},\n"
      "  {\"id\": \"2\", \"type\": \"Probe\", \"trigger\": \"always\", \"details\": {\"note\": "
      "\"n\"}}\n"
      "]}");
  std::string written = SectionOf(f);
  EXPECT_NE(written.find("\"wandered\":\"yes\""), std::string::npos) << written;
  EXPECT_NE(written.find("\"note\":\"n\""), std::string::npos) << written;
  EXPECT_EQ(f.conversion.nextEventId, 3);
}

// Dispatches the one event of `members` through `routes`; returns what was written.
std::string Dispatched(EventFixture& f, std::string_view type,
                       std::span<const EventRoute> routes = EventRoutes()) {
  EventCellIndex cells;
  JReader element(f.doc);
  EnterFirstEvent(element);
  JReader details(element);
  return WrittenInRoot([&](JWriter& w) {
    EventInput in{f.conversion, cells, element, details, w, EventType::kNoEvent, 0};
    DispatchEvent(in, type, routes);
  });
}

TEST(DispatchTest, LooksTypesUpExactlyAndInOrder) {
  struct Case {
    const char* type;
    const char* want;  // the particular's variant, or null when reported as unknown
  };
  const Case cases[] = {
      {"Probe", "0"},      {"Probe Twice", "1"}, {"Later", nullptr}, {"probe", nullptr},
      {"Probe ", nullptr}, {"", nullptr},        {"Pro", nullptr},
  };
  for (const Case& c : cases) {
    EventFixture f(OneEvent(R"("trigger": "always", "note": "n")"));
    std::string written = Dispatched(f, c.type, kTestRoutes);
    if (c.want == nullptr) {
      EXPECT_EQ(written, "{}") << c.type;
      EXPECT_EQ(f.Printed(), Report(std::string("Unknown event type '") + c.type + "'", 1))
          << c.type;
    } else {
      EXPECT_NE(written.find(std::string("\"variant\":\"") + c.want + "\""), std::string::npos)
          << c.type << "\n"
          << written;
      EXPECT_EQ(f.Printed(), "") << c.type;
    }
  }
}

TEST(DispatchTest, TheTableHoldsEveryKitTypeInItsOrder) {
  struct Row {
    const char* inputType;
    uint32_t targetType;  // index into EventTypeNames
    int32_t variant;
  };
  const Row want[] = {
      {"Text Statement", 30, 0},
      {"Guided Tour", 11, 0},
      {"Question List", 18, 0},
      {"Utilities", 33, 0},
      {"Chain", 3, 0},
      {"Question Button", 17, 0},
      {"Shop", 21, 0},
      {"Camp", 2, 0},
      {"Combat", 4, 0},
      {"Pick One Combat", 4, 1},
      {"Teleporter", 32, 0},
      {"Transfer Module", 32, 0},
      {"Stairs", 32, 0},
      {"Null", 0, 0},
      {"Monster", 0, 0},
      {"Tour", 0, 0},
      {"Add NPC", 1, 0},
      {"Remove NPC", 20, 0},
      {"Question Yes No", 19, 0},
      {"Encounter", 7, 0},
      {"Enter Password", 8, 0},
      {"Gain Experience", 9, 0},
      {"Give Treasure", 10, 0},
      {"Combat Treasure", 5, 0},
      {"Damage", 6, 0},
      {"Rest", 0, 0},
      {"Quest Stage", 16, 0},
      {"NPC Says", 13, 0},
      {"TakePartyItems", 37, 0},
      {"Who Pays", 35, 0},
      {"Who Tries", 36, 0},
      {"Pass Time", 14, 0},
      {"Vault", 34, 0},
      {"Tavern", 26, 0},
      {"Tavern Tales", 27, 0},
      {"Temple", 29, 0},
      {"Random", 41, 0},
      {"Small Town", 22, 0},
      {"Training Hall", 31, 0},
      {"Sounds", 23, 0},
      {"HealParty", 38, 0},
      {"Special Items", 24, 0},
      {"Journal", 43, 0},
  };
  std::span<const EventRoute> routes = EventRoutes();
  ASSERT_EQ(routes.size(), std::size(want));
  for (size_t i = 0; i < routes.size(); ++i) {
    EXPECT_EQ(routes[i].inputType, want[i].inputType) << i;
    EXPECT_EQ(static_cast<uint32_t>(routes[i].targetType), want[i].targetType) << want[i].inputType;
    EXPECT_EQ(routes[i].variant, want[i].variant) << want[i].inputType;
  }
  // The names written for the targets of a few rows.
  EXPECT_EQ(EventTypeNames[static_cast<uint32_t>(routes[9].targetType)], "Combat");
  EXPECT_EQ(EventTypeNames[static_cast<uint32_t>(routes[18].targetType)], "Question Yes/No");
  EXPECT_EQ(EventTypeNames[static_cast<uint32_t>(routes[42].targetType)], "Add To Journal");
}

TEST(DispatchTest, NullAndTourEndTheRunWithTheirCodes) {
  struct Case {
    const char* type;
    const char* message;
  };
  const Case cases[] = {{"Null", "Not Implemetned cd941"}, {"Tour", "Not Implemetned 551"}};
  for (const Case& c : cases) {
    EventFixture f(OneEvent(R"("id": "1")"));
    try {
      Dispatched(f, c.type);
      ADD_FAILURE() << "no fatal error for " << c.type;
    } catch (const FatalError& error) {
      EXPECT_EQ(error.kind, FatalError::Kind::kReported) << c.type;
      EXPECT_EQ(error.message, c.message) << c.type;
    }
    // Nothing of the event was read before the stop.
    EXPECT_EQ(f.Printed(), "") << c.type;
  }
}

TEST(DispatchTest, RowsNotYetConvertedAreReportedAsUnknown) {
  for (const EventRoute& route : EventRoutes()) {
    if (route.converter != nullptr) continue;
    EventFixture f(OneEvent(R"("id": "1")"));
    EXPECT_EQ(Dispatched(f, route.inputType), "{}") << route.inputType;
    EXPECT_EQ(f.Printed(), Report("Unknown event type '" + std::string(route.inputType) + "'", 1))
        << route.inputType;
  }
}

}  // namespace
}  // namespace zanthor
