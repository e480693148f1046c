// Tests of Special Items and TakePartyItems: selectors, vaults, which keys are reported.
#include "events/item_events.h"

#include <gtest/gtest.h>

#include <string>

#include "events/event_fixture.h"

namespace zanthor {
namespace {

using testing::EventFixture;
using testing::OneEvent;
using testing::Report;

// The selector "special item 12" is split into type "item" and index 12, and "take from party"
// becomes the operation "take". The text and the picture stand in "details" but are written under
// "general". The "itemID" of 1 does not come from the input, where the event id is 7.
TEST(SpecialItemTest, TakesASpecialItemFromTheParty) {
  EventFixture f(
      "{\"events\": [\n"
      " {\"id\": \"7\", \"type\": \"Special Items\", \"trigger\": \"always\",\n"
      "  \"details\": {\"special_item_key_quest\": \"special item 12\",\n"
      "   \"text\": \"The guard takes the pass.\", \"picture\": \"Guard\",\n"
      "   \"action\": \"take from party\"}}\n"
      "]}");
  // Links the picture name used in the details to the file name written in "picture1". It must be
  // registered before Events() runs the conversion.
  f.artMap.Add({"Guard", "guard.png"});
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"2\",\n"
            "            \"eventType\":\"Special Item\",\n"
            "            \"eventID\":\"7\",\n"
            "            \"xy\":[-1,-1],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            },\n"
            "            \"picture1\":{\n"
            "               \"picType\":[SmallPicDib],\n"
            "               \"filename\":\"guard.png\",\n"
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
            "            \"text\":\"The guard takes the pass.\"\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"waitForReturn\":\"false\",\n"
            "            \"forceExit\":\"false\",\n"
            "            \"specialItems\":[\n"
            "               {\n"
            "                  \"index\":\"12\",\n"
            "                  \"type\":\"item\",\n"
            "                  \"operation\":\"take\",\n"
            "                  \"itemID\":\"1\"\n"
            "               }\n"
            "            ]\n"
            "         }\n"
            "      }\n"
            "   ]");
  EXPECT_EQ(f.Printed(), "");
}

TEST(SpecialItemTest, EveryKeyIsReportedAndAnUnknownSelectorAfterThem) {
  EventFixture f(
      "{\"events\": [\n"
      " {\"id\": \"7\", \"type\": \"Special Items\", \"trigger\": \"always\",\n"
      "  \"text\": \"Kept\", \"details\": {}}\n"
      "]}");
  std::string written = f.Events();
  EXPECT_EQ(f.Printed(), Report("Cannot find data named special_item_key_quest", 3) +
                             Report("Cannot find data named text", 3) +
                             Report("Cannot find data named picture", 3) +
                             Report("Cannot find data named action", 3) +
                             Report("cannot determine special item type", 3));
  // The event's own text survives when "details" has none; a missing key does not overwrite it
  // with an empty string.
  EXPECT_NE(written.find("\"text\":\"Kept\""), std::string::npos) << written;
  // The list still gets one entry, filled with fallbacks: index -1 and an empty type for the
  // unknown selector, and "give" for the missing action.
  EXPECT_NE(written.find("\"specialItems\":[\n"
                         "               {\n"
                         "                  \"index\":\"-1\",\n"
                         "                  \"type\":\"\",\n"
                         "                  \"operation\":\"give\",\n"
                         "                  \"itemID\":\"1\"\n"
                         "               }\n"
                         "            ]"),
            std::string::npos)
      << written;
}

// Three outcomes are told apart here: a selector with a number, a known selector without a usable
// number, which gives index 0, and an unknown selector, which gives -1 and a report. This differs
// from a Chain's "trigger_data", where a missing number leaves the member out.
TEST(SpecialItemTest, TheSelectorGivesTheKindAndTheIndex) {
  struct Case {
    const char* selector;
    const char* action;
    const char* index;
    const char* type;
    const char* operation;
    // True when the "cannot determine special item type" report is expected. An empty type alone
    // does not imply it, as the "special quest 5" row shows.
    bool reported;
  };
  // Both texts are matched by exact case: "Take from party" falls back to "give", and "Special
  // Item 1" is unknown. A quest is recognised and keeps its index 5, but its type is written as an
  // empty string. The index wraps at 32 bits, so 4294967298, which is 4294967296 + 2, becomes 2.
  const Case cases[] = {
      {"special item 12", "take from party", "12", "item", "take", false},
      {"special key 3", "give to party", "3", "key", "give", false},
      {"special key 3", "Take from party", "3", "key", "give", false},
      {"special quest 5", "take from party", "5", "", "take", false},
      {"special item", "", "0", "item", "give", false},
      {"special item x", "", "0", "item", "give", false},
      // Thirteen characters are dropped before the number, the 1 among them.
      {"special item12", "", "2", "item", "give", false},
      {"special item 4294967298", "", "2", "item", "give", false},
      {"Special Item 1", "", "-1", "", "give", true},
      {"item 1", "", "-1", "", "give", true},
  };
  for (const Case& c : cases) {
    // The text and the picture are given as empty strings because a missing key would be reported.
    // With all four keys present, the selector is the only possible source of a report in these
    // rows.
    EventFixture f(
        OneEvent(R"("id": "1", "type": "Special Items", "trigger": "always", "details": {)"
                 R"("special_item_key_quest": ")" +
                 std::string(c.selector) + R"(", "text": "", "picture": "", "action": ")" +
                 c.action + "\"}"));
    std::string written = f.Events();
    // The three members are searched for as one run of adjacent lines, so a correct index next to
    // a wrong type or operation does not pass.
    EXPECT_NE(written.find("\"index\":\"" + std::string(c.index) +
                           "\",\n"
                           "                  \"type\":\"" +
                           c.type +
                           "\",\n"
                           "                  \"operation\":\"" +
                           c.operation + "\""),
              std::string::npos)
        << c.selector << "\n"
        << written;
    EXPECT_EQ(f.Printed(), c.reported ? Report("cannot determine special item type", 1) : "")
        << c.selector;
  }
}

// A full event with every key present. Numbers and flags arrive as quoted strings, so "1" must be
// read as true and "-1" as a negative count. The vault number keeps only its low eight bits: 260 -
// 256 = 4.
TEST(TakePartyItemsTest, TakesIntoAVaultWithTheKitsOwnKeys) {
  EventFixture f(
      "{\"events\": [\n"
      " {\"id\": \"12\", \"type\": \"TakePartyItems\", \"trigger\": \"always\",\n"
      "  \"details\": {\"putItemsInVault\": \"1\", \"whichVault\": \"260\", \"mustHitReturn\": "
      "\"0\",\n"
      "   \"takeWhat\": [\"Gems\", \"Inventory\", \"Coins\"], \"takeFrom\": \"Active Character\",\n"
      "   \"moneyType\": \"ItemType01\", \"money\": \"50\", \"moneyQuantity\": \"Percent\",\n"
      "   \"jewelry\": \"1\", \"jewelryQuantity\": \"All\", \"gems\": \"2\", \"gemsQuantity\": "
      "\"Random\",\n"
      "   \"items\": \"-1\", \"itemsQuantity\": \"Specified\",\n"
      "   \"itemList\": [{\"name\": \"Lantern\", \"id\": \"17\"}, {\"name\": \"Odd Stone\", "
      "\"id\": \"40\"}]}}\n"
      "]}");
  // Only "Lantern" is made known, while "Odd Stone" is deliberately left out, so that both ways of
  // writing an "itemID" are exercised.
  f.items.Add("Lantern");
  // "takeWhat" comes out in a fixed order, not the input's: Gems and Inventory become
  // [Inventory,Gems], and the unknown "Coins" is dropped. In "itemList" a known item is written by
  // name alone, its id 17 unused, while an unknown one gets its id appended, as in "Odd Stone|40".
  // The "key" values count the entries from 1.
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"2\",\n"
            "            \"eventType\":\"Take Party Items\",\n"
            "            \"eventID\":\"12\",\n"
            "            \"xy\":[-1,-1],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            }\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"putItemsInVault\":\"true\",\n"
            "            \"whichVault\":\"4\",\n"
            "            \"mustHitReturn\":\"false\",\n"
            "            \"takeWhat\":[Inventory,Gems],\n"
            "            \"takeFrom\":\"Active Character\",\n"
            "            \"moneyType\":\"ItemType01\",\n"
            "            \"money\":\"50\",\n"
            "            \"moneyQuantity\":\"Percent\",\n"
            "            \"jewelry\":\"1\",\n"
            "            \"jewelryQuantity\":\"All\",\n"
            "            \"gems\":\"2\",\n"
            "            \"gemsQuantity\":\"Random\",\n"
            "            \"items\":\"-1\",\n"
            "            \"itemsQuantity\":\"Specified\",\n"
            "            \"itemList\":[\n"
            "               {\n"
            "                  \"key\":\"1\",\n"
            "                  \"itemID\":\"Lantern\",\n"
            "                  \"ready\":\"0\",\n"
            "                  \"quantity\":\"1\",\n"
            "                  \"identified\":\"0\",\n"
            "                  \"charges\":\"1\",\n"
            "                  \"cursed\":\"0\",\n"
            "                  \"paid\":\"0\"\n"
            "               },\n"
            "               {\n"
            "                  \"key\":\"2\",\n"
            "                  \"itemID\":\"Odd Stone|40\",\n"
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
  // Neither the unknown "Coins" nor the unregistered "Odd Stone" is reported; both are handled
  // silently.
  EXPECT_EQ(f.Printed(), "");
}

// The details hold nothing but a vault number, so every other member shows its default. Only three
// missing keys are reported; from "takeFrom" onwards an absent key silently gets its default.
TEST(TakePartyItemsTest, TheKeysUpToTakeWhatAreReportedAndTheRestSilent) {
  EventFixture f(
      "{\"events\": [\n"
      " {\"id\": \"12\", \"type\": \"TakePartyItems\", \"trigger\": \"always\",\n"
      "  \"details\": {\"whichVault\": \"3\"}}\n"
      "]}");
  std::string written = f.Events();
  // Without putItemsInVault, whichVault is neither read nor written.
  EXPECT_EQ(f.Printed(), Report("Cannot find data named putItemsInVault", 3) +
                             Report("Cannot find data named mustHitReturn", 3) +
                             Report("Cannot find data named takeWhat", 3));
  // The match runs from the opening of "particular" to its closing brace, which also proves that
  // no "whichVault" line stands between the flag and "mustHitReturn".
  EXPECT_NE(written.find("\"particular\":{\n"
                         "            \"putItemsInVault\":\"false\",\n"
                         "            \"mustHitReturn\":\"false\",\n"
                         "            \"takeWhat\":[],\n"
                         "            \"takeFrom\":\"All Characters\",\n"
                         "            \"moneyType\":\"ItemType00\",\n"
                         "            \"money\":\"0\",\n"
                         "            \"moneyQuantity\":\"Specified\",\n"
                         "            \"jewelry\":\"0\",\n"
                         "            \"jewelryQuantity\":\"Specified\",\n"
                         "            \"gems\":\"0\",\n"
                         "            \"gemsQuantity\":\"Specified\",\n"
                         "            \"items\":\"0\",\n"
                         "            \"itemsQuantity\":\"Specified\",\n"
                         "            \"itemList\":[]\n"
                         "         }"),
            std::string::npos)
      << written;
}

// The flag decides whether the vault number is looked at at all. With "0" or an empty string the
// given vault 2 is ignored without a report; with "1" a missing number is reported and written as
// 0.
TEST(TakePartyItemsTest, TheVaultNumberOnlyWithItsFlag) {
  struct Case {
    const char* details;
    const char* want;  // null: no "whichVault" written
    // Holds just the name of the key expected in the report, or an empty string for no report. It
    // must not be null, because its first character is read below.
    const char* printed;
  };
  const Case cases[] = {
      {R"("putItemsInVault": "1", "whichVault": "2")", "\"whichVault\":\"2\"", ""},
      {R"("putItemsInVault": "1", "whichVault": "-1")", "\"whichVault\":\"255\"", ""},
      {R"("putItemsInVault": "1")", "\"whichVault\":\"0\"", "whichVault"},
      {R"("putItemsInVault": "0", "whichVault": "2")", nullptr, ""},
      {R"("putItemsInVault": "", "whichVault": "2")", nullptr, ""},
  };
  for (const Case& c : cases) {
    // "mustHitReturn" and "takeWhat" are added to each row because their absence would be reported
    // too and would spoil the comparison with the single report expected.
    EventFixture f(
        OneEvent(R"("id": "1", "type": "TakePartyItems", "trigger": "always", "details": {)" +
                 std::string(c.details) + R"(, "mustHitReturn": "1", "takeWhat": []})"));
    std::string written = f.Events();
    if (c.want == nullptr) {
      // The search is for the bare key name anywhere in the output, so it fails whatever value
      // might have been written with it.
      EXPECT_EQ(written.find("whichVault"), std::string::npos) << c.details << "\n" << written;
    } else {
      EXPECT_NE(written.find(c.want), std::string::npos) << c.details << "\n" << written;
    }
    EXPECT_EQ(f.Printed(), c.printed[0] == '\0'
                               ? ""
                               : Report("Cannot find data named " + std::string(c.printed), 1))
        << c.details;
  }
}

}  // namespace
}  // namespace zanthor
