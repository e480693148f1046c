// Tests of money and item lists: pieces numbered, coins, gem limits, item names extended.
#include "events/money_items.h"

#include <gtest/gtest.h>

#include <string>

#include "base/fatal_error.h"
#include "databases/items.h"
#include "design/writer.h"
#include "events/event_fixture.h"
#include "export/reader.h"

namespace zanthor {
namespace {

using testing::EventFixture;
using testing::Report;
using testing::WrittenInRoot;

// Matches may overlap, because the search resumes one character after the start of the last match:
// "aa" is found twice in "aaa". The loop ends when find returns npos, so a text without the part
// gives 0.
size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The first number of each pair is the count and the second the id that was read. Counts 3, 0, -2
// and 2 give 3 + 0 + 0 + 2 = 5 gem elements, so a zero or negative count writes nothing. The ids
// written are running positions from 0; the stored 7 and 9 do not appear, and the jewels start
// again at 0.
TEST(WriteMoneyTest, EachPieceIsAnElementNumberedInItsOwnList) {
  Money money;
  // One coin that is not zero is enough to have the whole array of ten written, zeros included.
  money.coins[0] = 5;
  money.gems = {{3, 7}, {0, 1}, {-2, 0}, {2, 9}};
  money.jewels = {{1, 4}};
  EXPECT_EQ(WrittenInRoot([&](JWriter& w) { WriteMoney(w, money); }),
            "{\n"
            "   \"money\":{\n"
            "      \"coins\":[5,0,0,0,0,0,0,0,0,0],\n"
            "      \"gems\":[\n"
            "         {\"id\":\"0\",\"value\":\"1\"},\n"
            "         {\"id\":\"1\",\"value\":\"1\"},\n"
            "         {\"id\":\"2\",\"value\":\"1\"},\n"
            "         {\"id\":\"3\",\"value\":\"1\"},\n"
            "         {\"id\":\"4\",\"value\":\"1\"}\n"
            "      ],\n"
            "      \"jewels\":[\n"
            "         {\"id\":\"0\",\"value\":\"1\"}\n"
            "      ]\n"
            "   }\n"
            "}");
}

TEST(WriteMoneyTest, CoinsOnlyWhenOneIsNotZeroAndTheListsAlways) {
  Money none;
  EXPECT_EQ(WrittenInRoot([&](JWriter& w) { WriteMoney(w, none); }),
            "{\n"
            "   \"money\":{\n"
            "      \"gems\":[],\n"
            "      \"jewels\":[]\n"
            "   }\n"
            "}");
  // The last slot and a negative amount are used together: the test fails if the writer stops
  // looking before index 9, or if it asks for coins above zero instead of coins that differ from
  // zero.
  Money last;
  last.coins[9] = -1;
  EXPECT_EQ(WrittenInRoot([&](JWriter& w) { WriteMoney(w, last); }),
            "{\n"
            "   \"money\":{\n"
            "      \"coins\":[0,0,0,0,0,0,0,0,0,-1],\n"
            "      \"gems\":[],\n"
            "      \"jewels\":[]\n"
            "   }\n"
            "}");
}

// The count is set directly in the struct, so the limit that ReadMoney applies has not touched it.
// The writer has to cap it by itself, or it would go on to write 2147483647 elements.
TEST(WriteMoneyTest, ACountThatDidNotComeThroughAReadIsLimitedToo) {
  Money money;
  money.gems = {{2147483647, 0}};
  std::string written = WrittenInRoot([&](JWriter& w) { WriteMoney(w, money); });
  // The searched text closes one element, so it occurs once for each piece. The jewels are empty
  // and add none, which makes the total the number of gems written.
  EXPECT_EQ(Occurrences(written, "\"value\":\"1\"}"), 100000u);
  // Pieces are numbered from 0, so 100000 of them end at id 99999. Including the line break and
  // the closing bracket in the search proves that nothing follows that element.
  EXPECT_NE(written.find("{\"id\":\"99999\",\"value\":\"1\"}\n      ]"), std::string::npos);
}

// The coins array holds eleven values for ten slots: the first ten are taken and the 99 is dropped
// without a report. A gem without "id" or without "value" gets 0 for it, also without a report,
// although the call asks for missing data to be reported.
TEST(ReadMoneyTest, ReadsCoinsGemsAndJewelsAndNoneOfTheirKeysIsReported) {
  EventFixture f(
      "{\"money\": {\"coins\": [5, 0, 0, 0, 0, 0, 0, 0, 0, -3, 99],\n"
      "  \"gems\": [{\"id\": 7, \"value\": 3},\n"
      "            {\"value\": 2}, {\"id\": 1}],\n"
      "  \"jewels\": [{\"id\": 4, \"value\": 1}]}}");
  JReader cursor(f.doc);
  Money money;
  EXPECT_TRUE(ReadMoney(cursor, Missing::kReport, money));
  EXPECT_EQ(money.coins, (std::array<int32_t, 10>{5, 0, 0, 0, 0, 0, 0, 0, 0, -3}));
  ASSERT_EQ(money.gems.size(), 3u);
  EXPECT_EQ(money.gems[0].value, 3);
  EXPECT_EQ(money.gems[0].id, 7);
  EXPECT_EQ(money.gems[1].value, 2);
  EXPECT_EQ(money.gems[1].id, 0);
  EXPECT_EQ(money.gems[2].value, 0);
  EXPECT_EQ(money.gems[2].id, 1);
  ASSERT_EQ(money.jewels.size(), 1u);
  EXPECT_EQ(money.jewels[0].value, 1);
  EXPECT_EQ(money.jewels[0].id, 4);
  // The reader must climb back out of "money" and its lists, because the next key is looked up
  // from the node the cursor stands on.
  EXPECT_EQ(cursor.currentNode(), f.doc.root());
  EXPECT_EQ(f.Printed(), "");
}

// The two blocks tell a "money" object without coins from no "money" object. The first sets the
// old 8 back to 0 and is no error; the second returns false and leaves the struct as it was.
TEST(ReadMoneyTest, AMoneyObjectClearsTheCoinsAndWithoutOneNothingChanges) {
  {
    EventFixture f("{\"money\": {\"jewels\": []}}");
    JReader cursor(f.doc);
    Money money;
    money.coins[1] = 8;
    EXPECT_TRUE(ReadMoney(cursor, Missing::kReport, money));
    EXPECT_EQ(money.coins[1], 0);
    EXPECT_TRUE(money.gems.empty());
    EXPECT_EQ(f.Printed(), "");
  }
  {
    EventFixture f("{\n\"coins\": [1]}");
    JReader cursor(f.doc);
    Money money;
    money.coins[1] = 8;
    EXPECT_FALSE(ReadMoney(cursor, Missing::kReport, money));
    EXPECT_EQ(money.coins[1], 8);
    EXPECT_EQ(f.Printed(), Report("Cannot find data named money", 1));
    // The printed text is still the single report of the call before, which shows that the quiet
    // call added nothing.
    EXPECT_FALSE(ReadMoney(cursor, Missing::kQuiet, money));
    EXPECT_EQ(f.Printed(), Report("Cannot find data named money", 1));
  }
}

// A count of exactly 100000 passes without a report, and 100001 is the first to be cut. The value
// is already lowered in the struct, not just when written. Each report carries the line of its own
// element: 2 for the gem, 4 for the jewel, gems first.
TEST(ReadMoneyTest, AGemCountAboveTheLimitIsReportedWhereItStands) {
  EventFixture f(
      "{\"money\": {\"gems\": [{\"id\": 1, \"value\": 100000},\n"
      "   {\"id\": 2, \"value\": 100001}],\n"
      " \"jewels\": [\n"
      "   {\"value\": 4000000}]}}");
  JReader cursor(f.doc);
  Money money;
  ReadMoney(cursor, Missing::kReport, money);
  ASSERT_EQ(money.gems.size(), 2u);
  EXPECT_EQ(money.gems[0].value, 100000);
  EXPECT_EQ(money.gems[1].value, 100000);
  ASSERT_EQ(money.jewels.size(), 1u);
  EXPECT_EQ(money.jewels[0].value, 100000);
  EXPECT_EQ(f.Printed(), Report("Gem or jewel count 100001 is too large; 100000 written", 2) +
                             Report("Gem or jewel count 4000000 is too large; 100000 written", 4));
}

// The reader's fatal error arrives here as a thrown FatalError, so its kind, message and line can
// be compared. The messages are matched letter by letter.
TEST(ReadMoneyTest, MoneyOfTheWrongShapeEndsTheRunWithTheReadersError) {
  struct Case {
    const char* description;
    const char* text;
    const char* message;
    uint32_t line;
  };
  const Case cases[] = {
      {"too few coins", "{\"money\": {\n\"coins\": [1, 2]}}", "Too few emements in array", 2},
      {"coins that are a number", "{\"money\": {\"coins\": 5}}", "Too few emements in array", 0},
      {"money that is a list", "{\"money\": [1]}", "Expected an open Brace", 1},
      {"gems that are a number", "{\"money\": {\n\"gems\": 3}}", "Expected an open Bracket", 2},
      {"a gem that is a number", "{\"money\": {\"gems\": [\n3]}}", "Expected an open Brace", 2},
  };
  for (const Case& c : cases) {
    EventFixture f(c.text);
    JReader cursor(f.doc);
    Money money;
    try {
      ReadMoney(cursor, Missing::kReport, money);
      // Without this line a call that returns normally would skip the catch block and the case
      // would pass unchecked.
      ADD_FAILURE() << c.description << ": no fatal error";
    } catch (const FatalError& e) {
      EXPECT_EQ(e.kind, FatalError::Kind::kReaderError) << c.description;
      EXPECT_EQ(e.message, c.message) << c.description;
      EXPECT_EQ(e.line, c.line) << c.description;
    }
  }
}

// A known name is kept and its id ignored, as with Dagger and 13. An unknown one gets a bar and
// its id, as in "Healing Salve|99". A missing id leaves the bar at the end ("Lamp|"), and a
// missing name leaves it in front ("|5"). Keys count from 1, unlike the ids of gems.
TEST(ItemListTest, NumbersTheItemsAndExtendsTheNamesTheItemsDoNotHave) {
  EventFixture f(
      "{\"possessions\": [{\"name\": \"Dagger\", \"id\": 13},\n"
      "  {\"name\": \"Healing Salve\", \"id\": 99}, {\"name\": \"Sword|40\", \"id\": 40},\n"
      "  {\"name\": \"Lamp\"}, {\"id\": 5}]}");
  // The names must be added before the list is read, since ReadItemList is the call that is given
  // the items; WriteItemList sees just the finished list. "Sword|40" is known under its full name
  // and so is not extended again.
  f.items.Add("Dagger");
  f.items.Add("Sword|40");
  JReader cursor(f.doc);
  ItemList list;
  EXPECT_TRUE(ReadItemList(cursor, "possessions", Missing::kReport, f.items, list));
  EXPECT_EQ(cursor.currentNode(), f.doc.root());
  EXPECT_EQ(f.Printed(), "");
  EXPECT_EQ(WrittenInRoot([&](JWriter& w) { WriteItemList(w, "possessions", list); }),
            "{\n"
            "   \"possessions\":[\n"
            "      {\n"
            "         \"key\":\"1\",\n"
            "         \"itemID\":\"Dagger\",\n"
            "         \"ready\":\"0\",\n"
            "         \"quantity\":\"1\",\n"
            "         \"identified\":\"0\",\n"
            "         \"charges\":\"1\",\n"
            "         \"cursed\":\"0\",\n"
            "         \"paid\":\"0\"\n"
            "      },\n"
            "      {\n"
            "         \"key\":\"2\",\n"
            "         \"itemID\":\"Healing Salve|99\",\n"
            "         \"ready\":\"0\",\n"
            "         \"quantity\":\"1\",\n"
            "         \"identified\":\"0\",\n"
            "         \"charges\":\"1\",\n"
            "         \"cursed\":\"0\",\n"
            "         \"paid\":\"0\"\n"
            "      },\n"
            "      {\n"
            "         \"key\":\"3\",\n"
            "         \"itemID\":\"Sword|40\",\n"
            "         \"ready\":\"0\",\n"
            "         \"quantity\":\"1\",\n"
            "         \"identified\":\"0\",\n"
            "         \"charges\":\"1\",\n"
            "         \"cursed\":\"0\",\n"
            "         \"paid\":\"0\"\n"
            "      },\n"
            "      {\n"
            "         \"key\":\"4\",\n"
            "         \"itemID\":\"Lamp|\",\n"
            "         \"ready\":\"0\",\n"
            "         \"quantity\":\"1\",\n"
            "         \"identified\":\"0\",\n"
            "         \"charges\":\"1\",\n"
            "         \"cursed\":\"0\",\n"
            "         \"paid\":\"0\"\n"
            "      },\n"
            "      {\n"
            "         \"key\":\"5\",\n"
            "         \"itemID\":\"|5\",\n"
            "         \"ready\":\"0\",\n"
            "         \"quantity\":\"1\",\n"
            "         \"identified\":\"0\",\n"
            "         \"charges\":\"1\",\n"
            "         \"cursed\":\"0\",\n"
            "         \"paid\":\"0\"\n"
            "      }\n"
            "   ]\n"
            "}");
}

// The result says whether the key was found, not whether the list holds anything: the empty
// "items" gives true. The quiet miss comes first, so that the empty output checked afterwards
// covers it too.
TEST(ItemListTest, AMissingListIsReportedWhenToldToAndAnEmptyListIsStillWritten) {
  EventFixture f("{\"items\": []}");
  JReader cursor(f.doc);
  ItemList list;
  EXPECT_FALSE(ReadItemList(cursor, "possessions", Missing::kQuiet, f.items, list));
  EXPECT_TRUE(ReadItemList(cursor, "items", Missing::kReport, f.items, list));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(f.Printed(), "");
  EXPECT_FALSE(ReadItemList(cursor, "possessions", Missing::kReport, f.items, list));
  EXPECT_EQ(f.Printed(), Report("Cannot find data named possessions", 1));
  // The key written is the argument and has no tie to the key the list was read from.
  EXPECT_EQ(WrittenInRoot([&](JWriter& w) { WriteItemList(w, "inventory", list); }),
            "{\n"
            "   \"inventory\":[]\n"
            "}");
}

TEST(ItemListTest, WritesEveryFieldAsItStands) {
  // The values follow the order in which the fields are written, from key to paid. The key -4
  // comes out unchanged, so the numbering from 1 belongs to reading and not to writing. The quotes
  // in the name are escaped on output.
  ItemList list = {{-4, "Rope \"long\"", 1, 7, 1, 0, 255, 12}};
  EXPECT_EQ(WrittenInRoot([&](JWriter& w) { WriteItemList(w, "items", list); }),
            "{\n"
            "   \"items\":[\n"
            "      {\n"
            "         \"key\":\"-4\",\n"
            "         \"itemID\":\"Rope \\\"long\\\"\",\n"
            "         \"ready\":\"1\",\n"
            "         \"quantity\":\"7\",\n"
            "         \"identified\":\"1\",\n"
            "         \"charges\":\"0\",\n"
            "         \"cursed\":\"255\",\n"
            "         \"paid\":\"12\"\n"
            "      }\n"
            "   ]\n"
            "}");
}

}  // namespace
}  // namespace zanthor
