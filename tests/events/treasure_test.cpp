// Tests of Combat Treasure and Give Treasure: item slots, money keys, huge gem counts.
#include "events/treasure.h"

#include <gtest/gtest.h>

#include <string>

#include "artmap/art_map.h"
#include "events/event_fixture.h"

namespace zanthor {
namespace {

using testing::EventFixture;
using testing::OneEvent;
using testing::Report;

// Runs documents with a single treasure event through the fixture and checks the money object, the
// item slots and the reports. The two types differ mainly in strictness: a Combat Treasure keeps a
// slot whose key exists, even with an empty name, and reports missing keys, while a Give Treasure
// drops empty and "none" slots and stays silent about missing keys. Money follows the same rules
// in both, so those tests loop over the two type names. Occurrences counts repeated fragments for
// the test whose output is far too long to spell out.
size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  // The search resumes one character after the last match, not after its end, so overlapping
  // matches count separately: "aa" is found twice in "aaa". The fragments counted below cannot
  // overlap themselves, so for them this is a plain count.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// A slot counts as given as soon as its key exists, so "none" in slot 5 is kept like a real item.
// The details skip slots on purpose, to show that "key" carries the slot number and not a running
// index.
TEST(CombatTreasureTest, KeepsEveryItemSlotGivenAndReportsEveryMissingKey) {
  EventFixture f(
      "{\"events\": [\n"
      "  {\"id\": \"3\", \"type\": \"Combat Treasure\", \"trigger\": \"always\",\n"
      "   \"details\": {\"gems\": 2, \"jewelry\": 1,\n"
      "    \"item_2\": \"Dagger\", \"item_2_quantity\": 2, \"item_5\": \"none\"}}\n"
      "]}");
  // Missing platinum leaves out the whole "coins" member, while "gems" and "jewels" each get one
  // entry per piece, numbered from 0. Slot 5 has no quantity and is written with 1.
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"2\",\n"
            "            \"eventType\":\"Combat Treasure\",\n"
            "            \"eventID\":\"3\",\n"
            "            \"xy\":[-1,-1],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            }\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"money\":{\n"
            "               \"gems\":[\n"
            "                  {\"id\":\"0\",\"value\":\"1\"},\n"
            "                  {\"id\":\"1\",\"value\":\"1\"}\n"
            "               ],\n"
            "               \"jewels\":[\n"
            "                  {\"id\":\"0\",\"value\":\"1\"}\n"
            "               ]\n"
            "            },\n"
            "            \"items\":[\n"
            "               {\n"
            "                  \"key\":\"2\",\n"
            "                  \"itemID\":\"Dagger\",\n"
            "                  \"ready\":\"0\",\n"
            "                  \"quantity\":\"2\",\n"
            "                  \"identified\":\"0\",\n"
            "                  \"charges\":\"0\",\n"
            "                  \"cursed\":\"0\",\n"
            "                  \"paid\":\"0\"\n"
            "               },\n"
            "               {\n"
            "                  \"key\":\"5\",\n"
            "                  \"itemID\":\"none\",\n"
            "                  \"ready\":\"0\",\n"
            "                  \"quantity\":\"1\",\n"
            "                  \"identified\":\"0\",\n"
            "                  \"charges\":\"0\",\n"
            "                  \"cursed\":\"0\",\n"
            "                  \"paid\":\"0\"\n"
            "               }\n"
            "            ]\n"
            "         }\n"
            "      }\n"
            "   ]");
  // A quantity is asked for only after its item was found: "item_5_quantity" is reported between
  // items 4 and 6, but the missing slots 1, 3, 4, 6, 7 and 8 cause no second report for their
  // quantities.
  EXPECT_EQ(
      f.Printed(),
      Report("Cannot find data named platinum", 3) + Report("Cannot find data named item_1", 3) +
          Report("Cannot find data named item_3", 3) + Report("Cannot find data named item_4", 3) +
          Report("Cannot find data named item_5_quantity", 3) +
          Report("Cannot find data named item_6", 3) + Report("Cannot find data named item_7", 3) +
          Report("Cannot find data named item_8", 3));
}

// Two slots that a Combat Treasure would keep are dropped here: slot 2 is "none", in spite of its
// quantity of 4, and slot 3 is empty. The rest keep their slot numbers, so the keys run 1 and 7.
TEST(GiveTreasureTest, GivesTheFilledSlotsByNumberSilently) {
  EventFixture f(
      "{\"events\": [\n"
      "  {\"id\": \"5\", \"type\": \"Give Treasure\", \"trigger\": \"always\", \"picture\": "
      "\"Chest\",\n"
      "   \"details\": {\"platinum\": 15, \"items_are_identified\": 1,\n"
      "    \"item_1\": \"Potion\", \"item_1_quantity\": 2, \"item_2\": \"none\",\n"
      "    \"item_2_quantity\": 4, \"item_3\": \"\", \"item_7\": \"Rope\"}}\n"
      "]}");
  // The 15 platinum fill the first of ten coin places and the others stay 0.
  // "items_are_identified" is one key for the whole event, and its 1 is copied into "identified"
  // of both items.
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"2\",\n"
            "            \"eventType\":\"Give Treasure\",\n"
            "            \"eventID\":\"5\",\n"
            "            \"xy\":[-1,-1],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            }\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"money\":{\n"
            "               \"coins\":[15,0,0,0,0,0,0,0,0,0],\n"
            "               \"gems\":[],\n"
            "               \"jewels\":[]\n"
            "            },\n"
            "            \"silentGiveToActiveChar\":\"false\",\n"
            "            \"items\":[\n"
            "               {\n"
            "                  \"key\":\"1\",\n"
            "                  \"itemID\":\"Potion\",\n"
            "                  \"ready\":\"0\",\n"
            "                  \"quantity\":\"2\",\n"
            "                  \"identified\":\"1\",\n"
            "                  \"charges\":\"0\",\n"
            "                  \"cursed\":\"0\",\n"
            "                  \"paid\":\"0\"\n"
            "               },\n"
            "               {\n"
            "                  \"key\":\"7\",\n"
            "                  \"itemID\":\"Rope\",\n"
            "                  \"ready\":\"0\",\n"
            "                  \"quantity\":\"1\",\n"
            "                  \"identified\":\"1\",\n"
            "                  \"charges\":\"0\",\n"
            "                  \"cursed\":\"0\",\n"
            "                  \"paid\":\"0\"\n"
            "               }\n"
            "            ]\n"
            "         }\n"
            "      }\n"
            "   ]");
  // Gems, jewelry, slots 4 to 6, slot 8 and the quantity of slot 7 are all missing, and none of
  // them is reported.
  EXPECT_EQ(f.Printed(), "");
}

TEST(GiveTreasureTest, ItsPictureIsTheDetailsOne) {
  EventFixture f(OneEvent(
      R"("id": "5", "type": "Give Treasure", "trigger": "always", "details": {"picture": "Chest"})"));
  // The map is read from text here, a quoted picture name followed by a quoted file name, and it
  // must be filled before Events() looks up "Chest".
  ParseArtMap("\"Chest\" \"pic_TreasureChest.png\"\n", f.artMap, f.console);
  std::string written = f.Events();
  EXPECT_NE(written.find("            \"picture1\":{\n"
                         "               \"picType\":[SmallPicDib],\n"
                         "               \"filename\":\"pic_TreasureChest.png\",\n"),
            std::string::npos)
      << written;
  // Without identification and quantities nothing is given.
  EXPECT_NE(written.find("\"silentGiveToActiveChar\":\"false\",\n            \"items\":[]\n"),
            std::string::npos)
      << written;
}

// The expected texts hold the complete "money" object, so they also prove that "coins" is left out
// when platinum is 0, missing or not a number. A negative count such as -3 gives an empty list.
TEST(TreasureTest, CoinsAndCountsOfTheMoneyKeys) {
  struct Case {
    const char* description;
    const char* details;
    const char* money;  // the "money" object as written
  };
  const Case cases[] = {
      {"no money at all", R"("gems": 0, "platinum": 0, "jewelry": -3)",
       "            \"money\":{\n"
       "               \"gems\":[],\n"
       "               \"jewels\":[]\n"
       "            },\n"},
      {"platinum is the first coin", R"("platinum": 5)",
       "            \"money\":{\n"
       "               \"coins\":[5,0,0,0,0,0,0,0,0,0],\n"
       "               \"gems\":[],\n"
       "               \"jewels\":[]\n"
       "            },\n"},
      {"values of the wrong kind count nothing",
       R"("gems": [3], "platinum": "much", "jewelry": {})",
       "            \"money\":{\n"
       "               \"gems\":[],\n"
       "               \"jewels\":[]\n"
       "            },\n"},
      {"jewels are numbered apart from gems", R"("gems": 1, "jewelry": 2)",
       "            \"money\":{\n"
       "               \"gems\":[\n"
       "                  {\"id\":\"0\",\"value\":\"1\"}\n"
       "               ],\n"
       "               \"jewels\":[\n"
       "                  {\"id\":\"0\",\"value\":\"1\"},\n"
       "                  {\"id\":\"1\",\"value\":\"1\"}\n"
       "               ]\n"
       "            },\n"},
  };
  for (const char* type : {"Combat Treasure", "Give Treasure"}) {
    for (const Case& c : cases) {
      // Each combination gets a fresh fixture, so neither the document nor the reports of one case
      // can reach the next. Reports are not checked, because a Combat Treasure prints them for the
      // keys these cases leave out.
      EventFixture f(OneEvent(std::string("\"id\": \"1\", \"type\": \"") + type +
                              "\", \"trigger\": \"always\", \"details\": {" + c.details + "}"));
      std::string written = f.Events();
      // Putting the opening of "particular" in front of the expected text ties "money" to the
      // first place in that object for both types.
      EXPECT_NE(written.find(std::string("\"particular\":{\n") + c.money), std::string::npos)
          << type << ": " << c.description << "\n"
          << written;
    }
  }
}

// The limit of 100000 is tested from both sides: 100001 gems are cut to the limit and reported,
// while exactly 100000 jewels pass without a report. The limit applies to each list by itself, not
// to their sum.
TEST(TreasureTest, AHugeGemCountIsLimitedAndReported) {
  for (const char* type : {"Combat Treasure", "Give Treasure"}) {
    EventFixture f("{\"events\": [\n  {\"id\": \"1\", \"type\": \"" + std::string(type) +
                   "\", \"trigger\": \"always\",\n"
                   "   \"details\": {\"gems\": 100001, \"platinum\": 0, \"jewelry\": 100000,\n"
                   "    \"item_1\": \"\", \"item_2\": \"\", \"item_3\": \"\", \"item_4\": \"\",\n"
                   "    \"item_5\": \"\", \"item_6\": \"\", \"item_7\": \"\", \"item_8\": \"\"}}\n"
                   "]}");
    std::string written = f.Events();
    // 100000 gems and 100000 jewels make 200000 entries, and items have no "value" member that
    // could add to the count.
    EXPECT_EQ(Occurrences(written, "\"value\":\"1\"}"), 200000u) << type;
    // Numbering starts at 0, so the last of 100000 entries is 99999. The closing bracket in the
    // fragment shows that the list ends there, and the 2 stands for one list of gems and one of
    // jewels.
    EXPECT_EQ(Occurrences(written, "{\"id\":\"99999\",\"value\":\"1\"}\n               ]"), 2u)
        << type;
    std::string quantities;
    // The item keys are present but empty. A Combat Treasure keeps such slots and therefore asks
    // for eight quantities, each reported as missing; a Give Treasure skips the slots before it
    // comes to their quantities.
    if (std::string(type) == "Combat Treasure") {
      for (int slot = 1; slot <= 8; ++slot) {
        quantities +=
            Report("Cannot find data named item_" + std::to_string(slot) + "_quantity", 3);
      }
    }
    // The money is read before the items, so the report on the count comes first.
    EXPECT_EQ(f.Printed(),
              Report("Gem or jewel count 100001 is too large; 100000 written", 3) + quantities)
        << type;
  }
}

TEST(TreasureTest, ItemSlotsOfTheWrongKind) {
  // Two kinds of mismatch are mixed. A list has no usable text, but the bare number 7 does read as
  // a text and gives an item called "7". The quantity [2] is no number and falls back to 1.
  const char* details =
      R"("item_1": ["Rope"], "item_1_quantity": 1, "item_2": 7, "item_2_quantity": [2])";
  EventFixture combat(
      OneEvent(std::string(R"("type": "Combat Treasure", "trigger": "always", "details": {)") +
               details + "}"));
  std::string written = combat.Events();
  // A list has no text: the Combat Treasure keeps an item without a name.
  EXPECT_NE(written.find("\"key\":\"1\",\n                  \"itemID\":\"\",\n"), std::string::npos)
      << written;
  EXPECT_NE(written.find("\"key\":\"2\",\n                  \"itemID\":\"7\",\n"
                         "                  \"ready\":\"0\",\n"
                         "                  \"quantity\":\"1\",\n"),
            std::string::npos)
      << written;

  // The same details in the other type: slot 1, whose list reads as an empty name, must vanish
  // here, while slot 2 stays.
  EventFixture give(
      OneEvent(std::string(R"("type": "Give Treasure", "trigger": "always", "details": {)") +
               details + "}"));
  written = give.Events();
  EXPECT_EQ(written.find("\"key\":\"1\""), std::string::npos) << written;
  EXPECT_NE(written.find("\"key\":\"2\",\n                  \"itemID\":\"7\",\n"),
            std::string::npos)
      << written;
}

}  // namespace
}  // namespace zanthor
