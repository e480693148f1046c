// Tests of encounters: the present buttons, missing keys, action texts and distances.
#include "events/encounter.h"

#include <gtest/gtest.h>

#include <string>

#include "artmap/art_map.h"
#include "events/event_fixture.h"

namespace zanthor {
namespace {

using testing::EventFixture;
using testing::OneEvent;
using testing::Report;

// Buttons 2 and 4 are present and become the first and second entries of the list: the gaps are
// closed, and nothing in the output tells the original numbers.
TEST(EncounterTest, WritesThePresentButtonsOnly) {
  // The values are bare numbers and booleans here instead of quoted strings. Button 4 is marked
  // present with 1 and button 2 with true, and both count. Button 5 has an action that is not in
  // the table, which goes unnoticed because the button is not written.
  EventFixture f(
      "{\"events\": [\n"
      "  {\"id\": \"9\", \"type\": \"Encounter\", \"trigger\": \"always\",\n"
      "   \"details\": {\"picture_distance\": \"far away\", \"monster_speed\": 9,\n"
      "    \"action_if_range_zero\": \"combat - monsters surprised if fast party\",\n"
      "    \"combat_event\": 10, \"talk_event\": 11, \"escape_event\": -1,\n"
      "    \"picture\": \"Goblin Chief\", \"text\": \"A goblin patrol.\",\n"
      "    \"button_1_action\": \"talk chain\", \"button_1_present\": false,\n"
      "    \"button_1_allow_close\": true, \"button_1_allow_only_close\": true,\n"
      "    \"button_1_label\": \"Talk\",\n"
      "    \"button_2_action\": \"combat - no surprise\", \"button_2_present\": true,\n"
      "    \"button_2_allow_close\": true, \"button_2_allow_only_close\": false,\n"
      "    \"button_2_label\": \"Attack\",\n"
      "    \"button_3_action\": \"no effect\", \"button_3_present\": false,\n"
      "    \"button_3_allow_close\": false, \"button_3_allow_only_close\": false,\n"
      "    \"button_3_label\": \"\",\n"
      "    \"button_4_action\": \"escape if fast party else combat\", \"button_4_present\": 1,\n"
      "    \"button_4_allow_close\": false, \"button_4_allow_only_close\": true,\n"
      "    \"button_4_label\": \"Flee\",\n"
      "    \"button_5_action\": \"run away\", \"button_5_present\": false,\n"
      "    \"button_5_allow_close\": false, \"button_5_allow_only_close\": false,\n"
      "    \"button_5_label\": \"\"}}\n"
      "]}");
  // The art map must be filled before Events is called, as the conversion looks up the picture
  // name in it. Without this line the name itself would be written as the file name and a message
  // printed.
  ParseArtMap("\"Goblin Chief\" \"pic_GoblinChief.png\"\n", f.artMap, f.console);
  // The picture and text in the details end up in "general", not in "particular". An escape event
  // of -1 is written as unsigned 32 bits, 4294967295. Each button has a "chain" of 0, and the
  // written order of its members differs from the order of the keys.
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"2\",\n"
            "            \"eventType\":\"Encounter\",\n"
            "            \"eventID\":\"9\",\n"
            "            \"xy\":[-1,-1],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            },\n"
            "            \"picture1\":{\n"
            "               \"picType\":[SmallPicDib],\n"
            "               \"filename\":\"pic_GoblinChief.png\",\n"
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
            "            \"text\":\"A goblin patrol.\"\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"distance\":\"Far Away\",\n"
            "            \"monsterSpeed\":\"9\",\n"
            "            \"zeroRangeResult\":\"Combat, Slow Monsters Surprised\",\n"
            "            \"combatChain\":\"10\",\n"
            "            \"talkChain\":\"11\",\n"
            "            \"escapeChain\":\"4294967295\",\n"
            "            \"encounterButtons\":[\n"
            "               {\n"
            "                  \"label\":\"Attack\",\n"
            "                  \"present\":\"true\",\n"
            "                  \"allowedUpClose\":\"true\",\n"
            "                  \"optionResult\":\"Combat, No Surprise\",\n"
            "                  \"chain\":\"0\",\n"
            "                  \"onlyUpClose\":\"false\"\n"
            "               },\n"
            "               {\n"
            "                  \"label\":\"Flee\",\n"
            "                  \"present\":\"true\",\n"
            "                  \"allowedUpClose\":\"false\",\n"
            "                  \"optionResult\":\"Escape if Fast Party, Else Combat\",\n"
            "                  \"chain\":\"0\",\n"
            "                  \"onlyUpClose\":\"true\"\n"
            "               }\n"
            "            ]\n"
            "         }\n"
            "      }\n"
            "   ]");
  // The five buttons have all their keys, including the absent ones, whose empty labels count as
  // present. Dropping a key from an unused button would bring a report.
  EXPECT_EQ(f.Printed(), "");
}

// The picture and text are given on the event itself and not in its details. Failing to find them
// in the details is reported but must not clear what the event already has.
TEST(EncounterTest, ReportsEveryMissingKeyAndKeepsTheEventsPicture) {
  EventFixture f(
      "{\"events\": [\n"
      "  {\"id\": \"3\", \"type\": \"Encounter\", \"trigger\": \"always\", \"picture\": \"Wolf "
      "Pack\",\n"
      "   \"text\": \"Wolves.\", \"details\": {}}\n"
      "]}");
  // Both texts come from the event. The name is not in the empty art map, so "Wolf Pack" is
  // written unchanged as the file name. The missing distance and action give "Up Close" and "No
  // Result", the numbers become 0, and the button list is empty but still written.
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"2\",\n"
            "            \"eventType\":\"Encounter\",\n"
            "            \"eventID\":\"3\",\n"
            "            \"xy\":[-1,-1],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            },\n"
            "            \"picture1\":{\n"
            "               \"picType\":[SmallPicDib],\n"
            "               \"filename\":\"Wolf Pack\",\n"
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
            "            \"text\":\"Wolves.\"\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"distance\":\"Up Close\",\n"
            "            \"monsterSpeed\":\"0\",\n"
            "            \"zeroRangeResult\":\"No Result\",\n"
            "            \"combatChain\":\"0\",\n"
            "            \"talkChain\":\"0\",\n"
            "            \"escapeChain\":\"0\",\n"
            "            \"encounterButtons\":[]\n"
            "         }\n"
            "      }\n"
            "   ]");
  // The expected output is built in the order of the reads: the eight keys of the encounter first,
  // then the buttons one after another.
  std::string reports;
  for (const char* key : {"picture_distance", "monster_speed", "action_if_range_zero",
                          "combat_event", "talk_event", "escape_event", "picture", "text"}) {
    reports += Report(std::string("Cannot find data named ") + key, 3);
  }
  // The keys of a button are read even when it has no present key, so five buttons with five keys
  // each add 25 reports to the 8 above, 33 in all.
  for (int k = 1; k <= 5; ++k) {
    for (const char* key : {"action", "present", "allow_close", "allow_only_close", "label"}) {
      reports += Report("Cannot find data named button_" + std::to_string(k) + "_" + key, 3);
    }
  }
  // The message about the unmapped picture comes after all the missing keys and names no line. It
  // has to stay last in the comparison.
  EXPECT_EQ(f.Printed(), reports + "Unable to map graphic for picture 'Wolf Pack'\n");
}

// Button actions and the action at range zero are both covered, since the same words, such as
// "talk chain", are accepted in either place.
TEST(EncounterTest, TheActionTextsAndDistances) {
  struct Case {
    const char* description;
    const char* details;
    const char* written;  // in "particular"
  };
  // The button rows set button_1_present, because the action of an absent button would not appear
  // at all. The words must match in case: "Talk Chain" gives "No Result" just as a missing action
  // does, and "Far Away" gives "Up Close", the same as "close".
  const Case cases[] = {
      {"decrease range", R"("button_1_present": 1, "button_1_action": "decrease range")",
       R"("optionResult":"Decrease Range")"},
      {"party surprised",
       R"("button_1_present": 1, "button_1_action": "combat - party surprised if slow party")",
       R"("optionResult":"Combat, Slow Party Surprised")"},
      {"talk", R"("button_1_present": 1, "button_1_action": "talk chain")",
       R"("optionResult":"Talk")"},
      {"no effect", R"("button_1_present": 1, "button_1_action": "no effect")",
       R"("optionResult":"No Result")"},
      {"an unlisted action", R"("button_1_present": 1, "button_1_action": "Talk Chain")",
       R"("optionResult":"No Result")"},
      {"no action", R"("button_1_present": 1)", R"("optionResult":"No Result")"},
      {"talk at range zero", R"("action_if_range_zero": "talk chain")",
       R"("zeroRangeResult":"Talk")"},
      {"an unlisted action at range zero", R"("action_if_range_zero": "fight")",
       R"("zeroRangeResult":"No Result")"},
      {"close", R"("picture_distance": "close")", R"("distance":"Up Close")"},
      {"nearby", R"("picture_distance": "nearby")", R"("distance":"Nearby")"},
      {"distances are lower case", R"("picture_distance": "Far Away")", R"("distance":"Up Close")"},
  };
  for (const Case& c : cases) {
    // The raw string leaves the details object open, so each row can supply its members before the
    // closing brace is added. Keys a row leaves out are reported, but the printed text is not
    // checked here.
    EventFixture f(OneEvent(
        std::string(R"("id": "1", "type": "Encounter", "trigger": "always", "details": {)") +
        c.details + "}"));
    std::string written = f.Events();
    // A search is enough because each expected piece contains its key. With one button present,
    // "optionResult" can occur just once in the output.
    EXPECT_NE(written.find(c.written), std::string::npos) << c.description << "\n" << written;
  }
}

}  // namespace
}  // namespace zanthor
