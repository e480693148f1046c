// Tests of destinations: every field read, what is reported, the object written.
#include "events/destination.h"

#include <gtest/gtest.h>

#include <string>

#include "events/event_fixture.h"

namespace zanthor {
namespace {

using testing::EnterFirstEvent;
using testing::EventFixture;
using testing::OneEvent;
using testing::Report;
using testing::WrittenInRoot;

// The names are given in the order execute flag, x, y, facing. All are strings, so a swapped pair
// would compile and simply read the wrong member.
constexpr DestinationKeys kTransferKeys{"dest_event_execute", "dest_x", "dest_y", "dest_facing"};
constexpr DestinationKeys kTeleportKeys{"teleport_dest_event_execute", "teleport_x", "teleport_y",
                                        "teleport_dest_facing"};

// Both parts are held by value, since the fixture that did the reading is gone by the time a test
// looks at them.
struct ReadResult {
  Destination destination;
  std::string printed;
};

// Reads a destination from a details object holding `members`, reporting an
// absent execute key, while the level of index `currentLevel` is being converted.
ReadResult ReadFrom(std::string_view members, int32_t currentLevel,
                    const DestinationKeys& keys = kTransferKeys) {
  EventFixture f(OneEvent(members));
  // Set before the read, because a destination without a usable level takes this index.
  f.level.levelIndex = currentLevel;
  // The readers are nested: this one starts at the document and is moved to the first event, and
  // the one for the details is then opened from it. They work on the fixture's document, so the
  // fixture has to outlive them.
  JReader element(f.doc);
  EnterFirstEvent(element);
  JReader details(element);
  ReadResult result;
  // Fields that the read must set whatever they held.
  result.destination = Destination{9, Facing{9}, 9, 9, 9, 9};
  // Missing::kReport applies to the execute key. The other keys may be absent without a report in
  // this mode as well.
  ReadDestination(f.level, details, keys, Missing::kReport, result.destination);
  result.printed = f.Printed();
  return result;
}

// Every row includes the execute key, so each must be read in silence however many of the other
// members it leaves out.
TEST(DestinationTest, ReadsEveryField) {
  struct Case {
    const char* members;
    int32_t currentLevel;
    Destination want;  // executeEvent, facing, entryPoint, level, x, y
  };
  // A level id becomes an index by subtracting 1, and a negative result is replaced by the current
  // index: id 3 gives 2, while 0 gives -1 and so falls back to 6. The smallest 32-bit id wraps to
  // 2147483647 on subtraction, which is not negative and is kept. For the flag, "false" and "0"
  // read as 0 but "no" reads as 1.
  const Case cases[] = {
      {R"("dest_event_execute": "true", "dest_entry_point": "2", "dest_level": "3",
          "dest_x": "4", "dest_y": "5", "dest_facing": "west")",
       0,
       {1, Facing::kWest, 2, 2, 4, 5}},
      // Entry points: the second key wins; neither leaves none.
      {R"("dest_event_execute": "0", "dest_entry": "5")", 0, {0, Facing::kUnchanged, 5, 0, 0, 0}},
      {R"("dest_event_execute": "0", "dest_entry": "5", "dest_entry_point": "2")",
       0,
       {0, Facing::kUnchanged, 5, 0, 0, 0}},
      {R"("dest_event_execute": "0", "dest_entry_point": "0")",
       0,
       {0, Facing::kUnchanged, 0, 0, 0, 0}},
      {R"("dest_event_execute": "0")", 0, {0, Facing::kUnchanged, -1, 0, 0, 0}},
      // Levels: ids count from 1; 0, negative or absent mean the current level.
      {R"("dest_event_execute": "0", "dest_level": "1")", 6, {0, Facing::kUnchanged, -1, 0, 0, 0}},
      {R"("dest_event_execute": "0", "dest_level": "0")", 6, {0, Facing::kUnchanged, -1, 6, 0, 0}},
      {R"("dest_event_execute": "0", "dest_level": "-4")", 6, {0, Facing::kUnchanged, -1, 6, 0, 0}},
      {R"("dest_event_execute": "0", "dest_level": "up")", 6, {0, Facing::kUnchanged, -1, 6, 0, 0}},
      {R"("dest_event_execute": "0")", 6, {0, Facing::kUnchanged, -1, 6, 0, 0}},
      {R"("dest_event_execute": "0", "dest_level": "-2147483648")",
       6,
       {0, Facing::kUnchanged, -1, 2147483647, 0, 0}},
      // Facings: the four lower-case words only.
      {R"("dest_event_execute": "0", "dest_facing": "north")", 0, {0, Facing::kNorth, -1, 0, 0, 0}},
      {R"("dest_event_execute": "0", "dest_facing": "east")", 0, {0, Facing::kEast, -1, 0, 0, 0}},
      {R"("dest_event_execute": "0", "dest_facing": "south")", 0, {0, Facing::kSouth, -1, 0, 0, 0}},
      {R"("dest_event_execute": "0", "dest_facing": "North")",
       0,
       {0, Facing::kUnchanged, -1, 0, 0, 0}},
      {R"("dest_event_execute": "0", "dest_facing": "up")",
       0,
       {0, Facing::kUnchanged, -1, 0, 0, 0}},
      {R"("dest_event_execute": "0", "dest_facing": "")", 0, {0, Facing::kUnchanged, -1, 0, 0, 0}},
      // The execute flag reads as a boolean number.
      {R"("dest_event_execute": "no", "dest_x": "-3", "dest_y": "12")",
       0,
       {1, Facing::kUnchanged, -1, 0, -3, 12}},
      {R"("dest_event_execute": "false")", 0, {0, Facing::kUnchanged, -1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    ReadResult r = ReadFrom(c.members, c.currentLevel);
    const Destination& d = r.destination;
    // The fields are compared one by one so that a failure names the field, with the members of
    // its row as the message.
    EXPECT_EQ(d.executeEvent, c.want.executeEvent) << c.members;
    EXPECT_EQ(d.facing, c.want.facing) << c.members;
    EXPECT_EQ(d.entryPoint, c.want.entryPoint) << c.members;
    EXPECT_EQ(d.level, c.want.level) << c.members;
    EXPECT_EQ(d.x, c.want.x) << c.members;
    EXPECT_EQ(d.y, c.want.y) << c.members;
    EXPECT_EQ(r.printed, "") << c.members;
  }
}

// Position, facing, level and entry point are missing here too, but the single report must be for
// the execute key. The flag then reads as 0.
TEST(DestinationTest, ReportsOnlyTheExecuteKey) {
  ReadResult r = ReadFrom(R"("id": "1")", 2);
  EXPECT_EQ(r.printed, Report("Cannot find data named dest_event_execute", 1));
  EXPECT_EQ(r.destination.executeEvent, 0);
  EXPECT_EQ(r.destination.level, 2);
  EXPECT_EQ(r.destination.facing, Facing::kUnchanged);
}

TEST(DestinationTest, ReadsTheKeysItIsGiven) {
  // Both key families are present with different values, so reading even one field under the wrong
  // name would show. The dest_ members must be ignored.
  ReadResult r = ReadFrom(
      R"("teleport_dest_event_execute": "1", "teleport_x": "7", "teleport_y": "8",
         "teleport_dest_facing": "east", "dest_x": "1", "dest_y": "2", "dest_facing": "west")",
      0, kTeleportKeys);
  EXPECT_EQ(r.destination.executeEvent, 1);
  EXPECT_EQ(r.destination.x, 7);
  EXPECT_EQ(r.destination.y, 8);
  EXPECT_EQ(r.destination.facing, Facing::kEast);
  EXPECT_EQ(r.printed, "");
}

// Writing reverses the level conversion by adding 1, so index 2 is written as "3".
TEST(DestinationTest, WritesTheNamedObject) {
  struct Case {
    const char* description;
    Destination destination;
    const char* want;
  };
  // An entry point of -1 stands for none and is left out, whereas 0 is a real one and is written.
  // The flag 256 has eight zero low bits, so it would turn false if it were narrowed to a byte.
  // Adding 1 to level 2147483647 wraps to -2147483648. Without a facing, "xy" is the last member
  // and has no comma after it.
  const Case cases[] = {
      {"every member",
       {1, Facing::kWest, 2, 2, 4, 5},
       "{\n"
       "   \"transferLocation\":{\n"
       "      \"executeEventAtDestination\":\"true\",\n"
       "      \"entryPoint\":\"2\",\n"
       "      \"level\":\"3\",\n"
       "      \"xy\":[4,5],\n"
       "      \"facing\":\"West\"\n"
       "   }\n"
       "}"},
      {"no entry point",
       {0, Facing::kUnchanged, -1, 0, 0, 0},
       "{\n"
       "   \"transferLocation\":{\n"
       "      \"executeEventAtDestination\":\"false\",\n"
       "      \"level\":\"1\",\n"
       "      \"xy\":[0,0],\n"
       "      \"facing\":\"Unchanged\"\n"
       "   }\n"
       "}"},
      {"any non-zero flag is true, a facing outside the table is left out",
       {256, Facing{5}, 0, 2147483647, -1, -2},
       "{\n"
       "   \"transferLocation\":{\n"
       "      \"executeEventAtDestination\":\"true\",\n"
       "      \"entryPoint\":\"0\",\n"
       "      \"level\":\"-2147483648\",\n"
       "      \"xy\":[-1,-2]\n"
       "   }\n"
       "}"},
  };
  for (const Case& c : cases) {
    // The writer puts the object under the name it is passed, inside a root object that supplies
    // the outer braces and the first level of indentation.
    EXPECT_EQ(
        WrittenInRoot([&](JWriter& w) { WriteDestination(w, "transferLocation", c.destination); }),
        c.want)
        << c.description;
  }
}

}  // namespace
}  // namespace zanthor
