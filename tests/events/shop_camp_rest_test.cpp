// Tests of Shop, Camp, Rest and Null events: fixed services, reported keys, rest settings.
#include "events/shop_camp_rest.h"

#include <gtest/gtest.h>

#include <string>

#include "artmap/art_map.h"
#include "base/fatal_error.h"
#include "events/event_fixture.h"

namespace zanthor {
namespace {

using testing::EventFixture;
using testing::OneEvent;
using testing::Report;

// These are the members that follow "filename" in a "picture1" object. The last one has no comma
// and the closing brace is left out, because the tests need different endings: the shop closes
// with "}" since its picture comes last in "general", while the camp closes with "}," because its
// text follows.
const char kSmallPicture[] =
    "               \"timeDelay\":\"0\",\n"
    "               \"numFrame\":\"0\",\n"
    "               \"width\":\"0\",\n"
    "               \"height\":\"0\",\n"
    "               \"flags\":\"4\",\n"
    "               \"maxLoops\":\"1\",\n"
    "               \"style\":\"0\",\n"
    "               \"allowCentering\":\"true\",\n"
    "               \"useAlpha\":\"false\",\n"
    "               \"alpha\":\"0\"\n";

// The three items cover three ways to name an item. Dagger is known to f.items, so its name is
// written alone and its id 13 is dropped. Healing Salve is not known, so its id is appended after
// a bar, and Lamp, with neither, keeps the bar with nothing behind it. "key" is the item's
// position counted from 1, not its id.
TEST(ShopTest, ConvertsAShopWithTheEnginesFixedServices) {
  EventFixture f(
      "{\"events\": [\n"
      "  {\"id\": \"12\", \"type\": \"Shop\", \"trigger\": \"always\",\n"
      "   \"details\": {\"force_backup_one_step\": true, \"cost_modifier\": \"Mult 1.5\",\n"
      "    \"picture\": \"Merchant\", \"items\": [{\"name\": \"Dagger\", \"id\": 13},\n"
      "      {\"name\": \"Healing Salve\", \"id\": 99}, {\"name\": \"Lamp\"}]}}\n"
      "]}");
  // The art map must be filled before Events() runs, because the picture name is turned into a
  // file name during the conversion. Without this row the name itself would be written and a
  // message printed.
  ParseArtMap("\"Merchant\" \"pic_Merchant.png\"\n", f.artMap, f.console);
  f.items.Add("Dagger");
  // The event is tied to its cell by its id: 12 at (0, 4) becomes "xy":[0,4]. An event with no
  // cell gets [-1,-1], as the camp below shows.
  f.level.cells.Add(12, 0, 4);
  // The first piece is wrapped in std::string so that + can join it to kSmallPicture; two
  // character arrays cannot be added.
  EXPECT_EQ(f.Events(), std::string("\"events\":[\n"
                                    "      {\n"
                                    "         \"general\":{\"json Line Number\":\"2\",\n"
                                    "            \"eventType\":\"Shop\",\n"
                                    "            \"eventID\":\"12\",\n"
                                    "            \"xy\":[0,4],\n"
                                    "            \"control\":{\n"
                                    "               \"facing\":\"Any/All Side(s)\"\n"
                                    "            },\n"
                                    "            \"picture1\":{\n"
                                    "               \"picType\":[SmallPicDib],\n"
                                    "               \"filename\":\"pic_Merchant.png\",\n") +
                            kSmallPicture +
                            "            }\n"
                            "         },\n"
                            "         \"particular\":{\n"
                            "            \"forceExit\":\"true\",\n"
                            "            \"costFactor\":\"Mult 1.5\",\n"
                            "            \"costToID\":\"20\",\n"
                            "            \"buybackPercentage\":\"0\",\n"
                            "            \"buyItemsSoldOnly\":\"false\",\n"
                            "            \"sellPrice\":\"0\",\n"
                            "            \"canID\":\"true\",\n"
                            "            \"canAppraiseGems\":\"true\",\n"
                            "            \"canAppraiseJewels\":\"true\",\n"
                            "            \"inventory\":[\n"
                            "               {\n"
                            "                  \"key\":\"1\",\n"
                            "                  \"itemID\":\"Dagger\",\n"
                            "                  \"ready\":\"0\",\n"
                            "                  \"quantity\":\"1\",\n"
                            "                  \"identified\":\"0\",\n"
                            "                  \"charges\":\"1\",\n"
                            "                  \"cursed\":\"0\",\n"
                            "                  \"paid\":\"0\"\n"
                            "               },\n"
                            "               {\n"
                            "                  \"key\":\"2\",\n"
                            "                  \"itemID\":\"Healing Salve|99\",\n"
                            "                  \"ready\":\"0\",\n"
                            "                  \"quantity\":\"1\",\n"
                            "                  \"identified\":\"0\",\n"
                            "                  \"charges\":\"1\",\n"
                            "                  \"cursed\":\"0\",\n"
                            "                  \"paid\":\"0\"\n"
                            "               },\n"
                            "               {\n"
                            "                  \"key\":\"3\",\n"
                            "                  \"itemID\":\"Lamp|\",\n"
                            "                  \"ready\":\"0\",\n"
                            "                  \"quantity\":\"1\",\n"
                            "                  \"identified\":\"0\",\n"
                            "                  \"charges\":\"1\",\n"
                            "                  \"cursed\":\"0\",\n"
                            "                  \"paid\":\"0\"\n"
                            "               }\n"
                            "            ]\n"
                            "         }\n"
                            "      }\n"
                            "   ]");
  // Nothing is printed even though two items are unknown to f.items and one of them has no id.
  EXPECT_EQ(f.Printed(), "");
}

// With empty details, the shop reports the exit, the cost modifier and the picture, while a
// missing item list quietly gives an empty inventory. The picture then falls back to the one
// beside "details", so "Stall" is used although the key was reported as missing.
TEST(ShopTest, ReportsItsThreeKeysButNotTheItems) {
  EventFixture f(
      "{\"events\": [\n"
      "  {\"id\": \"12\", \"type\": \"Shop\", \"trigger\": \"always\", \"picture\": \"Stall\",\n"
      "   \"details\": {}}\n"
      "]}");
  std::string written = f.Events();
  // No art map row names "Stall", so the name is written unchanged as the file name.
  EXPECT_NE(written.find("\"filename\":\"Stall\""), std::string::npos) << written;
  EXPECT_NE(written.find("         \"particular\":{\n"
                         "            \"forceExit\":\"false\",\n"
                         "            \"costFactor\":\"Free\",\n"
                         "            \"costToID\":\"20\",\n"
                         "            \"buybackPercentage\":\"0\",\n"
                         "            \"buyItemsSoldOnly\":\"false\",\n"
                         "            \"sellPrice\":\"0\",\n"
                         "            \"canID\":\"true\",\n"
                         "            \"canAppraiseGems\":\"true\",\n"
                         "            \"canAppraiseJewels\":\"true\",\n"
                         "            \"inventory\":[]\n"
                         "         }\n"),
            std::string::npos)
      << written;
  EXPECT_EQ(f.Printed(), Report("Cannot find data named force_backup_one_step", 3) +
                             Report("Cannot find data named cost_modifier", 3) +
                             Report("Cannot find data named picture", 3) +
                             "Unable to map graphic for picture 'Stall'\n");
}

// A modifier counts only if it matches a known name exactly, including case and spaces. "normal"
// and "Mult 1.5 " with its trailing space therefore end as "Free", the same result as a missing
// key.
TEST(ShopTest, CostFactorsByTheirExactNames) {
  struct Case {
    const char* given;  // null: no "cost_modifier"
    const char* written;
  };
  const Case cases[] = {
      {"Normal", "Normal"},     {"normal", "Free"},    {"Div 1.5", "Div 1.5"},
      {"Mult 100", "Mult 100"}, {"Mult 1.5 ", "Free"}, {"Div 100", "Div 100"},
      {"Free", "Free"},         {nullptr, "Free"},
  };
  for (const Case& c : cases) {
    // The exit and picture keys are given in each case, so the cost modifier is the only thing
    // that changes between them.
    std::string details = R"("force_backup_one_step": 0, "picture": "Stall")";
    // The comma belongs to the optional part; leaving the key out must still give valid JSON.
    if (c.given != nullptr) details += std::string(R"(, "cost_modifier": ")") + c.given + "\"";
    // Each case gets a fixture of its own, so a level is converted once and nothing carries over
    // to the next case.
    EventFixture f(OneEvent(R"("id": "1", "type": "Shop", "trigger": "always", "details": {)" +
                            details + "}"));
    std::string written = f.Events();
    // The closing quote is part of the search, so a value written with its trailing space would
    // not pass for the shorter name.
    EXPECT_NE(written.find(std::string("\"costFactor\":\"") + c.written + "\",\n"),
              std::string::npos)
        << (c.given != nullptr ? c.given : "absent") << "\n"
        << written;
  }
}

// An empty name in the details is still a present key: it is not reported, and it wins over
// "Stall" beside the details. The picture object is written with an empty file name instead of
// being left out.
TEST(ShopTest, AnEmptyPictureNameStillGivesASmallPicture) {
  EventFixture f(OneEvent(
      R"("id": "1", "type": "Shop", "trigger": "always", "picture": "Stall", "details": {"picture": ""})"));
  std::string written = f.Events();
  EXPECT_NE(written.find("            \"picture1\":{\n"
                         "               \"picType\":[SmallPicDib],\n"
                         "               \"filename\":\"\",\n"),
            std::string::npos)
      << written;
  EXPECT_EQ(f.Printed(), Report("Cannot find data named force_backup_one_step", 1) +
                             Report("Cannot find data named cost_modifier", 1) +
                             "Unable to map graphic for picture ''\n");
}

// The camp's text goes into "general" after the picture, so "particular" holds the exit setting
// alone. No cell is added for id 5, which gives "xy":[-1,-1].
TEST(CampTest, ConvertsACamp) {
  EventFixture f(
      "{\"events\": [\n"
      "  {\"id\": \"5\", \"type\": \"Camp\", \"trigger\": \"always\",\n"
      "   \"details\": {\"force_backup_one_step\": true, \"text\": \"A sheltered hollow.\",\n"
      "    \"picture\": \"Campfire\"}}\n"
      "]}");
  ParseArtMap("\"Campfire\" \"camp_Campfire.png\"\n", f.artMap, f.console);
  EXPECT_EQ(f.Events(), std::string("\"events\":[\n"
                                    "      {\n"
                                    "         \"general\":{\"json Line Number\":\"2\",\n"
                                    "            \"eventType\":\"Camp\",\n"
                                    "            \"eventID\":\"5\",\n"
                                    "            \"xy\":[-1,-1],\n"
                                    "            \"control\":{\n"
                                    "               \"facing\":\"Any/All Side(s)\"\n"
                                    "            },\n"
                                    "            \"picture1\":{\n"
                                    "               \"picType\":[SmallPicDib],\n"
                                    "               \"filename\":\"camp_Campfire.png\",\n") +
                            kSmallPicture +
                            "            },\n"
                            "            \"text\":\"A sheltered hollow.\"\n"
                            "         },\n"
                            "         \"particular\":{\n"
                            "            \"forceExit\":\"true\"\n"
                            "         }\n"
                            "      }\n"
                            "   ]");
  EXPECT_EQ(f.Printed(), "");
}

// Only the text falls back to the value beside "details". A picture there is not used, unlike for
// a shop, and its absence from the details is not reported either.
TEST(CampTest, ReportsTheExitAndTextButNotThePicture) {
  EventFixture f(
      "{\"events\": [\n"
      "  {\"id\": \"5\", \"type\": \"Camp\", \"trigger\": \"always\", \"text\": \"Rest here.\",\n"
      "   \"picture\": \"Campfire\", \"details\": {}}\n"
      "]}");
  std::string written = f.Events();
  EXPECT_NE(written.find("            \"text\":\"Rest here.\"\n"), std::string::npos) << written;
  // The whole "picture1" member must be missing, not merely have an empty file name.
  EXPECT_EQ(written.find("picture1"), std::string::npos) << written;
  EXPECT_EQ(f.Printed(), Report("Cannot find data named force_backup_one_step", 3) +
                             Report("Cannot find data named text", 3));
}

// A rest event is written without "general" and "particular", so its id and text do not reach the
// output. The name "restEvent" occurs twice: outside it is the object with the settings, inside it
// is the id of an event.
TEST(RestTest, WritesOnlyTheRestSetting) {
  EventFixture f(
      "{\"events\": [\n"
      "  {\"id\": \"19\", \"type\": \"Rest\", \"text\": \"not written\",\n"
      "   \"details\": {\"restEvent\": {\"allowResting\": 0, \"restEvent\": 10, \"chance\": 25,\n"
      "    \"everyMin\": 60, \"prevMinChecked\": 5}}}\n"
      "]}");
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"restEvent\":{\n"
            "            \"allowResting\":\"0\",\n"
            "            \"restEvent\":\"10\",\n"
            "            \"chance\":\"25\",\n"
            "            \"everyMin\":\"60\",\n"
            "            \"prevMinChecked\":\"5\"\n"
            "         }\n"
            "      }\n"
            "   ]");
  EXPECT_EQ(f.Printed(), "");
}

// The two cases give the same settings but different reports. Without the object there is a single
// report for it; with an empty object, its five members are reported one by one.
TEST(RestTest, MissingKeysAreReportedAndGiveTheZonesDefaults) {
  // Resting is allowed by default, while the other four values are 0.
  const char kDefaults[] =
      "         \"restEvent\":{\n"
      "            \"allowResting\":\"1\",\n"
      "            \"restEvent\":\"0\",\n"
      "            \"chance\":\"0\",\n"
      "            \"everyMin\":\"0\",\n"
      "            \"prevMinChecked\":\"0\"\n"
      "         }\n";
  {
    EventFixture f("{\"events\": [\n  {\"type\": \"Rest\",\n   \"details\": {}}\n]}");
    EXPECT_NE(f.Events().find(kDefaults), std::string::npos);
    EXPECT_EQ(f.Printed(), Report("Cannot find data named restEvent", 3));
  }
  {
    EventFixture f(
        "{\"events\": [\n  {\"type\": \"Rest\",\n   \"details\": {\n    \"restEvent\": {}}}\n]}");
    EXPECT_NE(f.Events().find(kDefaults), std::string::npos);
    std::string reports;
    // The keys are listed in the order they are looked for, since the reports are compared as one
    // string.
    for (const char* key : {"allowResting", "restEvent", "chance", "everyMin", "prevMinChecked"}) {
      reports += Report(std::string("Cannot find data named ") + key, 4);
    }
    EXPECT_EQ(f.Printed(), reports);
  }
}

// Numbers are cut to 32 bits. The event id is written unsigned, so -1 becomes 4294967295, and a
// chance of 4294967396 is 2^32 + 100, which leaves 100. A list gives 0 for "everyMin", and "yes"
// gives 1 for "allowResting", which is also its default.
TEST(RestTest, TheInterruptingEventIsAnEventId) {
  EventFixture f(OneEvent(
      R"("type": "Rest", "details": {"restEvent": {"allowResting": "yes", "restEvent": -1,)"
      R"( "chance": 4294967396, "everyMin": [], "prevMinChecked": 0}})"));
  // The expected text stops after "everyMin", so the last member is not compared.
  EXPECT_NE(f.Events().find("         \"restEvent\":{\n"
                            "            \"allowResting\":\"1\",\n"
                            "            \"restEvent\":\"4294967295\",\n"
                            "            \"chance\":\"100\",\n"
                            "            \"everyMin\":\"0\",\n"),
            std::string::npos);
}

TEST(RestTest, ARestSettingThatIsNotAnObjectEndsTheRun) {
  EventFixture f("{\"events\": [\n  {\"type\": \"Rest\", \"details\": {\n\"restEvent\": 5}}\n]}");
  try {
    f.Events();
    // This is reached only if Events() returns normally; without it, a run that raised no error
    // would pass.
    ADD_FAILURE() << "no fatal error";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind, FatalError::Kind::kReaderError);
    EXPECT_EQ(e.message, "Expected an open Brace");
    EXPECT_EQ(e.line, 3u);
  }
}

// A Null event is refused with the kind kReported, not as a reader error. The message is compared
// letter for letter, spelling included.
TEST(NullTest, ANullEventEndsTheRun) {
  EventFixture f(OneEvent(R"("id": "1", "type": "Null", "details": {})"));
  try {
    f.Events();
    ADD_FAILURE() << "no fatal error";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind, FatalError::Kind::kReported);
    EXPECT_EQ(e.message, "Not Implemetned cd941");
  }
}

}  // namespace
}  // namespace zanthor
