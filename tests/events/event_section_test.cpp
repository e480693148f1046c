// Tests of the event section and the dispatch: free ids, each event's object, look-ups.
#include "events/event_section.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "events/dispatch.h"
#include "events/event_fixture.h"

namespace zanthor {
namespace {

using testing::EnterFirstEvent;
using testing::EventFixture;
using testing::OneEvent;
using testing::Report;
using testing::WrittenInRoot;

// A converter of the shape every converter has: header, one key of its own from
// "details", "general", then "particular".
struct ProbeEvent : GameEvent {
  // Stays empty when the key is missing, as the "Probe Twice" event of
  // ConvertsEachEventIntoItsOwnObject shows, or when ReadProbe is not called, as in ConvertTwin.
  std::string note;
  EventVariant variant = EventVariant::kPlain;
};

// Reads only what belongs to the probe. The common header has its own reader, and ConvertEvent
// joins the two, so the reports about the header come before the one about "note".
void ReadProbe(EventInput& in, ProbeEvent& probe) {
  probe.note = in.details.GetString("note", Missing::kReport);
  // The variant comes from the matched route, not from the document. Writing it out lets a test
  // see which row of the route table was used.
  probe.variant = in.variant;
}

void WriteProbe(EventOutput& out, const ProbeEvent& probe) {
  // These calls fill the "particular" object, which is already open here. WriteInt puts the number
  // in quotes, so kPickOne appears as "1".
  out.writer.WriteString("note", probe.note);
  out.writer.WriteInt("variant", static_cast<int32_t>(probe.variant));
}

// A converter that leaves its element cursor somewhere else.
void ConvertWanderer(EventInput& in, EventOutput& out) {
  // EnterFirstEvent shows the way in: the list, then the element. Two steps out therefore put the
  // cursor outside the event, and the walk over the list must not depend on where a converter
  // leaves it.
  in.element.Leave();
  in.element.Leave();
  out.writer.WriteString("wandered", "yes");
}

// A bare record: no header, written straight into the event's object.
struct BareRecord {
  std::string note;
};
void ReadBare(EventInput& in, BareRecord& bare) {
  // No ReadEventHeader runs for this record, so an event without "id" or "trigger" causes no
  // report about its header.
  bare.note = in.details.GetString("note", Missing::kReport);
}
void WriteBare(EventOutput& out, const BareRecord& bare) {
  out.writer.WriteString("bare", bare.note);
}

// Writes a made-up event of its own before the one it was given.
void ConvertTwin(EventInput& in, EventOutput& out) {
  // This record is filled by hand, so its line stays 0 and its cell is looked up under an id that
  // stands nowhere in the map.
  ProbeEvent first;
  first.eventType = EventType::kVault;
  // Taking the id from the level also moves the counter on. With 4 as the largest id of the
  // document this yields 5 and leaves 6 for the next caller.
  first.eventId = out.level.TakeEventId();
  first.note = "made";
  // Closes the made-up event's object and opens another in the list, so that the caller's own
  // event does not end up in the same object.
  out.WriteEventAndStartNext(first, WriteProbe);
  ProbeEvent own;
  // Only the header is read for the second event. ReadProbe is skipped, so the note is written
  // empty and its absence from "details" is not reported.
  ReadEventHeader(in, own);
  WriteEvent(out, own, WriteProbe);
}

// The reader and writer are template arguments, which makes each instance a plain function whose
// address fits a constant route table.
constexpr auto kProbe = &ConvertEvent<ProbeEvent, ReadProbe, WriteProbe>;

// Rows are tried from the top and the first equal name wins. A hit on the second "Probe Twice"
// would show up as event type Shop with variant 0 instead of Combat with variant 1.
constexpr EventRoute kTestRoutes[] = {
    {"Probe", EventType::kTextStatement, kProbe},
    {"Probe Twice", EventType::kCombat, kProbe, EventVariant::kPickOne},
    {"Probe Twice", EventType::kShop, kProbe},  // never reached
    {"Wanderer", EventType::kNoEvent, &ConvertWanderer},
    {"Bare", EventType::kNoEvent, &ConvertBareEvent<BareRecord, ReadBare, WriteBare>},
    {"Twin", EventType::kChain, &ConvertTwin},
};

// The level object is the document's root.
std::string SectionOf(EventFixture& f, std::span<const EventRoute> routes = kTestRoutes) {
  return f.Section(routes);
}

// Every section in these tests starts with this list of eight "0" entries, even when the level has
// no events. The trailing comma is there because "events" follows in the same object.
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

// The counter starts at 1 and moves to id + 1 for each id that is not below it. For 3, 7, 5 it
// goes 1, 4, 8 and stays at 8, since 5 is below 8.
TEST(EventSectionTest, FindsTheFirstFreeEventId) {
  struct Case {
    const char* description;
    const char* ids;  // the members of the "events" list
    int32_t want;
  };
  // In the wrap cases 2147483647 + 1 becomes -2147483648. A following id of 5 is not below that,
  // so the counter ends at 6, although a larger id was seen.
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
    // A leftover value that no case expects, which proves that the section sets the counter afresh
    // instead of raising the old one.
    f.level.nextEventId = 77;
    // With an empty route table no event can be converted, so the result shows that ids count
    // whether or not their type is known.
    SectionOf(f, {});
    EXPECT_EQ(f.level.nextEventId, c.want) << c.description;
  }
}

TEST(EventSectionTest, ReportsAMissingEventsListTwiceAndWritesAnEmptyList) {
  EventFixture f("{\"id\": \"1\",\n \"map_grid\": []}");
  EXPECT_EQ(SectionOf(f), std::string("{\n") + kEightKeys + "   \"events\":[]\n}");
  EXPECT_EQ(f.level.nextEventId, 1);
  std::string missing = Report("Cannot find data named events", 1);
  EXPECT_EQ(f.Printed(), missing + missing);
}

// Covers a known type, an unknown one, a type with two routes and an element with hardly any
// members. An event that cannot be converted still leaves an empty object, so the other events
// keep their position in the list.
TEST(EventSectionTest, ConvertsEachEventIntoItsOwnObject) {
  EventFixture f(
      "{\"events\": [\n"
      "  {\"id\": \"3\", \"type\": \"Probe\", \"text\": \"Hello\", \"trigger\": \"day time\",\n"
      "   \"details\": {\"note\": \"first\"}},\n"
      "  {\"id\": \"7\", \"type\": \"Later\", \"details\": {\"note\": \"x\"}},\n"
      "  {\"id\": \"5\", \"type\": \"Probe Twice\"},\n"
      "  {\"id\": \"1\"}\n"
      "]}");
  // Cells as the level pass adds them, column by column, each from its top.
  f.level.cells.Add(5, 0, 1);
  f.level.cells.Add(3, 1, 2);
  // Event 5 stands in three cells. The largest column wins and within it the smallest row, so the
  // expected place is (3,0), neither the first nor the last cell added.
  f.level.cells.Add(5, 3, 0);
  f.level.cells.Add(5, 3, 2);

  // The line number in "general" is that of the event's own opening brace, 2 and 5 here. Event 5
  // has no trigger, so "eventTrigger" is left out and the lack is reported.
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
  // The largest id, 7, belongs to the event of unknown type, and it still has to be kept from
  // being handed out again.
  EXPECT_EQ(f.level.nextEventId, 8);
  // Without "details" the converter reads its keys from the event element.
  EXPECT_EQ(f.Printed(),
            Report("Unknown event type 'Later'", 4) + Report("Cannot find data named details", 5) +
                Report("Unknown event trigger type", 5) + Report("Cannot find data named note", 5) +
                Report("Cannot find data named details", 6) + Report("Unknown event type ''", 6));
}

// An element without members must neither stop the walk nor swallow its neighbour. It leaves an
// empty object and two reports on its line, first for "details", then for the empty type.
TEST(EventSectionTest, AnEmptyEventObjectIsReportedAndTheNextOneConverted) {
  EventFixture f(
      "{\"events\": [\n"
      "  {},\n"
      "  {\"id\": \"2\", \"type\": \"Probe\", \"trigger\": \"always\", \"details\": {\"note\": "
      "\"n\"}}\n"
      "]}");
  // No cell was added to the level, so event 2 gets -1,-1 as its place. The trigger "always" is
  // known, and therefore not reported, but adds no "eventTrigger" member.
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
  EXPECT_EQ(f.level.nextEventId, 3);
  EXPECT_EQ(f.Printed(),
            Report("Cannot find data named details", 2) + Report("Unknown event type ''", 2));
}

// The second event can only be converted if the walk keeps its own position, because
// ConvertWanderer has moved the cursor it was given out of the list.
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
  EXPECT_EQ(f.level.nextEventId, 3);
}

// Dispatches the one event of `members` through `routes`; returns what was written.
std::string Dispatched(EventFixture& f, std::string_view type,
                       std::span<const EventRoute> routes = EventRoutes()) {
  JReader element(f.doc);
  EnterFirstEvent(element);
  // The copy makes the event itself serve as its "details", as in the section when that key is
  // missing. Tests can then put a converter's keys directly among the event's members.
  JReader details(element);
  return WrittenInRoot([&](JWriter& w) {
    // Type and variant are not given here; the dispatch takes them from the route it finds.
    EventInput in{element, details, f.items, f.level};
    EventOutput out{w, f.artMap, f.console, f.level};
    DispatchEvent(in, out, type, routes);
  });
}

TEST(DispatchTest, LooksTypesUpExactlyAndInOrder) {
  struct Case {
    const char* type;
    const char* want;  // the particular's variant, or null when reported as unknown
  };
  // The misses differ from a route's name only in case, by a trailing blank or by being cut short,
  // so any trimming, case folding or prefix match would fail here.
  const Case cases[] = {
      {"Probe", "0"},      {"Probe Twice", "1"}, {"probe", nullptr},
      {"Probe ", nullptr}, {"", nullptr},        {"Pro", nullptr},
  };
  for (const Case& c : cases) {
    // Trigger and note are both present, so a successful conversion prints nothing and any output
    // must come from the look-up.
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

// One element of the document may become several in the output: "Twin" writes two objects, and the
// bare event after it must still get an object of its own.
TEST(EventSectionTest, AConverterCanWriteEventsOfItsOwnAndABareEventHasNoHeader) {
  EventFixture f(
      "{\"events\": [\n"
      "  {\"id\": \"4\", \"type\": \"Twin\", \"trigger\": \"always\", \"details\": {}},\n"
      "  {\"type\": \"Bare\", \"details\": {\"note\": \"b\"}}\n"
      "]}");
  EXPECT_EQ(f.Events(kTestRoutes),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"0\",\n"
            "            \"eventType\":\"Vault\",\n"
            "            \"eventID\":\"5\",\n"
            "            \"xy\":[-1,-1],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            }\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"note\":\"made\",\n"
            "            \"variant\":\"0\"\n"
            "         }\n"
            "      },\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"2\",\n"
            "            \"eventType\":\"Chain\",\n"
            "            \"eventID\":\"4\",\n"
            "            \"xy\":[-1,-1],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            }\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"note\":\"\",\n"
            "            \"variant\":\"0\"\n"
            "         }\n"
            "      },\n"
            "      {\n"
            "         \"bare\":\"b\"\n"
            "      }\n"
            "   ]");
  // The made-up event took the first free id; the bare event read no header, so
  // its missing trigger says nothing.
  EXPECT_EQ(f.level.nextEventId, 6);
  EXPECT_EQ(f.Printed(), "");
}

// These two types are looked up in the real routes, not in kTestRoutes. Their converters throw
// instead of reporting and going on.
TEST(DispatchTest, NullAndTourEndTheRunWithTheirCodes) {
  struct Case {
    const char* type;
    const char* message;
  };
  // The messages are compared as a whole, so the texts here must match the thrown ones letter by
  // letter.
  const Case cases[] = {{"Null", "Not Implemetned cd941"}, {"Tour", "Not Implemetned 551"}};
  for (const Case& c : cases) {
    // The event has no trigger on purpose: reading its header would print a report, which the
    // check for empty output below would catch.
    EventFixture f(OneEvent(R"("id": "1")"));
    try {
      Dispatched(f, c.type);
      // Reached only when the dispatch returns normally; without it such a run would pass
      // unnoticed.
      ADD_FAILURE() << "no fatal error for " << c.type;
    } catch (const FatalError& error) {
      EXPECT_EQ(error.kind, FatalError::Kind::kReported) << c.type;
      EXPECT_EQ(error.message, c.message) << c.type;
    }
    // Nothing of the event was read before the stop.
    EXPECT_EQ(f.Printed(), "") << c.type;
  }
}

}  // namespace
}  // namespace zanthor
