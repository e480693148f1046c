// Tests of Text Statement and Sounds: messages joined with their marks, sounds in order.
#include "events/message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/event_fixture.h"

namespace zanthor {
namespace {

using testing::EventFixture;
using testing::OneEvent;
using testing::Report;

// The messages are appended to the event's own text. "Hello" is followed by "/b" and A, then "/n"
// for its hit-return flag, "/w" to turn highlighting off before B, then C with its "/n". Messages
// 3 and 5 are empty and add nothing although their flags are set. The flags may be JSON booleans
// or the strings "1" and "0".
TEST(TextStatementTest, JoinsTheMessagesAfterTheEventTextAndTakesTheDetailsPicture) {
  EventFixture f(
      "{\"events\": [\n"
      " {\"id\": \"1\", \"type\": \"Text Statement\", \"trigger\": \"always\",\n"
      "  \"text\": \"Hello\", \"picture\": \"Gate\",\n"
      "  \"details\": {\"message_1_text\": \"A\", \"message_2_text\": \"B\",\n"
      "   \"message_3_text\": \"\", \"message_4_text\": \"C\", \"message_5_text\": \"\",\n"
      "   \"message_1_hit_return\": true, \"message_2_hit_return\": false,\n"
      "   \"message_3_hit_return\": true, \"message_4_hit_return\": \"1\",\n"
      "   \"message_5_hit_return\": true,\n"
      "   \"message_1_highlight\": true, \"message_2_highlight\": false,\n"
      "   \"message_3_highlight\": true, \"message_4_highlight\": \"0\",\n"
      "   \"message_5_highlight\": true,\n"
      "   \"force_backup_one_step\": \"1\", \"picture_distance\": \"FarAway\",\n"
      "   \"picture\": \"Sign\"}}\n"
      "]}");
  // Both pictures are registered, so finding "sign.png" in the output shows that the details'
  // picture was preferred and not merely that "Gate" was unknown.
  f.artMap.Add({"Gate", "gate.png"});
  f.artMap.Add({"Sign", "sign.png"});
  f.level.cells.Add(1, 3, 4);
  // "highLightText" and "waitForReturn" stay false although message 1 is highlighted and waits for
  // return: those settings are carried by the marks inside the text.
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"2\",\n"
            "            \"eventType\":\"Text Statement\",\n"
            "            \"eventID\":\"1\",\n"
            "            \"xy\":[3,4],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            },\n"
            "            \"picture1\":{\n"
            "               \"picType\":[SmallPicDib],\n"
            "               \"filename\":\"sign.png\",\n"
            "               \"timeDelay\":\"0\",\n"
            "               \"numFrame\":\"0\",\n"
            "               \"width\":\"0\",\n"
            "               \"height\":\"0\",\n"
            "               \"flags\":\"4\",\n"
            "               \"maxLoops\":\"1\",\n"
            "               \"style\":\"0\",\n"
            "               \"allowCentering\":\"true\",\n"
            "               \"useAlpha\":\"false\",\n"
            "               \"alpha\":\"0\"\n"
            "            },\n"
            "            \"text\":\"Hello/bA/n/wBC/n\"\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"waitForReturn\":\"false\",\n"
            "            \"forceBackup\":\"true\",\n"
            "            \"highLightText\":\"false\",\n"
            "            \"distance\":\"Far Away\"\n"
            "         }\n"
            "      }\n"
            "   ]");
  EXPECT_EQ(f.Printed(), "");
}

// All the message keys are needed, as are the backup flag and the distance, but a missing picture
// is silent. A missing distance gives two reports: one for the absent key, then one because the
// resulting text matches no known distance.
TEST(TextStatementTest, EveryKeyBeforeThePictureIsReportedThenTheDistance) {
  EventFixture f(
      "{\"events\": [\n"
      " {\"id\": \"1\", \"type\": \"Text Statement\", \"trigger\": \"always\",\n"
      "  \"picture\": \"Gate\", \"details\": {}}\n"
      "]}");
  std::string written = f.Events();
  std::string expected;
  // The keys are looked up by kind first: all five texts, then all five return flags, then all
  // five highlights. Swapping these loops would expect the same reports in the wrong order.
  for (const char* what : {"text", "hit_return", "highlight"}) {
    for (int n = 1; n <= 5; ++n) {
      expected += Report("Cannot find data named message_" + std::to_string(n) + "_" + what, 3);
    }
  }
  expected += Report("Cannot find data named force_backup_one_step", 3) +
              Report("Cannot find data named picture_distance", 3) +
              Report("Cannot determine Picture distance", 3);
  EXPECT_EQ(f.Printed(), expected);
  // The header's picture is dropped; an unknown distance is the first one.
  EXPECT_EQ(written.find("picture1"), std::string::npos) << written;
  // The event is still written with its defaults after all these reports.
  EXPECT_NE(written.find("\"forceBackup\":\"false\",\n"
                         "            \"highLightText\":\"false\",\n"
                         "            \"distance\":\"Up Close\"\n"),
            std::string::npos)
      << written;
}

TEST(TextStatementTest, ThePictureDistanceWords) {
  struct Case {
    const char* text;
    const char* distance;
    bool reported;
  };
  // Words are matched exactly. Both "FarAway" and "far away" are accepted, but the spellings used
  // in the output are not input words: "Far Away" and "Nearby" are reported and fall back to "Up
  // Close".
  const Case cases[] = {
      {"close", "Up Close", false},   {"nearby", "Nearby", false},
      {"FarAway", "Far Away", false}, {"far away", "Far Away", false},
      {"Far Away", "Up Close", true}, {"Nearby", "Up Close", true},
      {"", "Up Close", true},
  };
  for (const Case& c : cases) {
    std::string details;
    for (const char* what : {"text", "hit_return", "highlight"}) {
      for (int n = 1; n <= 5; ++n) {
        // Fills in all fifteen message keys with empty strings. An empty value counts as present,
        // so the distance is left as the only thing that can be reported.
        details += "\"message_" + std::to_string(n) + "_" + what + "\": \"\", ";
      }
    }
    EventFixture f(OneEvent(
        R"("id": "1", "type": "Text Statement", "trigger": "always", "details": {)" + details +
        R"("force_backup_one_step": "0", "picture_distance": ")" + c.text + "\"}"));
    std::string written = f.Events();
    EXPECT_NE(written.find("\"distance\":\"" + std::string(c.distance) + "\""), std::string::npos)
        << c.text << "\n"
        << written;
    EXPECT_EQ(f.Printed(), c.reported ? Report("Cannot determine Picture distance", 1) : "")
        << c.text;
  }
}

// ComposeMessages() is called directly, without an event around it. It writes a highlight mark
// only when the state changes between messages that have text, so "/b" and "/w" never repeat for
// neighbours that agree.
TEST(ComposeMessagesTest, MarksHighlightingAndBreaksBetweenTheMessages) {
  struct Case {
    const char* description;
    // Each message is given as its text, its hit-return flag and its highlight flag, in that
    // order.
    std::vector<StatementMessage> messages;
    const char* text;
    const char* want;
  };
  // In the first row the break "/n" comes before "/w", because it belongs to A and the switch
  // belongs to B. Highlighting still on at the end is not closed: two highlighted messages give
  // "/bAB" with no "/w". An empty message leaves the state alone, so the unhighlighted one between
  // A and B does not cause "/w" and a second "/b".
  const Case cases[] = {
      {"highlight turned on, then off", {{"A", true, true}, {"B", false, false}}, "", "/bA/n/wB"},
      {"two highlighted messages turn it on once",
       {{"A", false, true}, {"B", false, true}},
       "",
       "/bAB"},
      {"a plain message has no code", {{"A", false, false}}, "", "A"},
      {"an empty message is skipped with its settings",
       {{"", true, true}, {"B", false, false}},
       "",
       "B"},
      {"an empty message does not end the highlighting",
       {{"A", false, true}, {"", false, false}, {"B", false, true}},
       "",
       "/bAB"},
      {"appended right after the event's text", {{"A", false, false}}, "Hello", "HelloA"},
      {"a break after the last message", {{"A", true, false}, {"B", true, false}}, "", "A/nB/n"},
      {"highlight off again at the end",
       {{"A", false, true}, {"B", false, false}, {"C", false, true}},
       "",
       "/bA/wB/bC"},
      {"no messages leave the text", {{"", true, true}}, "Hi", "Hi"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComposeMessages(c.messages, c.text), c.want) << c.description;
  }
}

// Sounds are looked up by the keys "sound_01" to "sound_10", so the output follows the numbers and
// not the input, where 03 comes first. "sound_11" is out of range and "sound_1" lacks its zero;
// both are ignored without a report. Quotes within a name are escaped again on output.
TEST(SoundsTest, WritesTheSoundsPresentInOrderAndReportsTheOthers) {
  EventFixture f(
      "{\"events\": [\n"
      " {\"id\": \"4\", \"type\": \"Sounds\", \"trigger\": \"always\",\n"
      "  \"details\": {\"sound_03\": \"Wolf Howl\", \"sound_01\": \"Door \\\"Creak\\\"\",\n"
      "   \"sound_11\": \"Scream\", \"sound_1\": \"Thunder\"}}\n"
      "]}");
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"2\",\n"
            "            \"eventType\":\"Sounds\",\n"
            "            \"eventID\":\"4\",\n"
            "            \"xy\":[-1,-1],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            }\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"sounds\":[\n"
            "               \"Door \\\"Creak\\\"\",\n"
            "               \"Wolf Howl\"\n"
            "            ]\n"
            "         }\n"
            "      }\n"
            "   ]");
  std::string expected;
  for (const char* key : {"sound_02", "sound_04", "sound_05", "sound_06", "sound_07", "sound_08",
                          "sound_09", "sound_10"}) {
    expected += Report("Cannot find data named " + std::string(key), 3);
  }
  EXPECT_EQ(f.Printed(), expected);
}

// With no sounds the list is written as "[]" on one line, not left out. The reports for the absent
// keys are not checked here.
TEST(SoundsTest, NoSoundsWriteAnEmptyList) {
  EventFixture f(OneEvent(R"("id": "4", "type": "Sounds", "trigger": "always", "details": {})"));
  std::string written = f.Events();
  EXPECT_NE(written.find("\"particular\":{\n"
                         "            \"sounds\":[]\n"
                         "         }"),
            std::string::npos)
      << written;
}

// A present key always takes a place in the list, even when its value is an object, an array or an
// empty string; only an absent key is left out. The name inside {"name": "Door"} is not looked up.
TEST(SoundsTest, ASoundOfTheWrongKindIsAnEmptyName) {
  EventFixture f(OneEvent(
      R"("id": "4", "type": "Sounds", "trigger": "always", "details": {"sound_01": {"name": "Door"},)"
      R"( "sound_02": ["Wolf Howl"], "sound_03": "Scream", "sound_04": "", "sound_05": "",)"
      R"( "sound_06": "", "sound_07": "", "sound_08": "", "sound_09": "", "sound_10": ""})"));
  std::string written = f.Events();
  EXPECT_NE(written.find("\"sounds\":[\n"
                         "               \"\",\n"
                         "               \"\",\n"
                         "               \"Scream\",\n"
                         "               \"\",\n"),
            std::string::npos)
      << written;
  // All ten keys are present, so nothing is reported: a value of the wrong kind is not treated as
  // missing data.
  EXPECT_EQ(f.Printed(), "");
}

}  // namespace
}  // namespace zanthor
