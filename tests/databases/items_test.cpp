// Tests of items.txt: the fixture database, the table of names, locations, dice, duplicates.
#include "databases/items.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "databases/database_run.h"

namespace zanthor {
namespace {

using testing::DatabaseRun;
using testing::LineEnds;
using testing::Report;
using testing::ValuesOf;

TEST(ItemsTest, WritesTheFixtureDatabase) {
  DatabaseRun run;
  run.ParseFixture("items.json");
  JReader items = run.InList("items");
  ConvertItems(run.design, run.console, items, run.items);
  items.Leave();
  EXPECT_TRUE(MatchesFixture(run.folder.path() / "items.txt", "items.txt", LineEnds::kCrLf));
  // An absent key whose text must be mapped gives two reports: one for the key, then one for the
  // empty text that matches no known word. Hence the pairs for ready_slot and weapon_type in the
  // second group.
  EXPECT_EQ(run.Output(), Report("Cannot determine readied location of head", 14) +
                              Report("Cannot determine weapon type of \"sword\"", 14) +
                              Report("Cannot find data named cursed", 36) +
                              Report("Cannot find data named rate", 36) +
                              Report("Cannot find data named ready_slot", 36) +
                              Report("Cannot determine readied location of ", 36) +
                              Report("Cannot find data named weapon_type", 36) +
                              Report("Cannot determine weapon type of \"\"", 36) +
                              Report("Cannot find data named useable_thief", 36) +
                              Report("Cannot find data named bundle_quantity", 36));
}

TEST(ItemsTest, KeepsTheWrittenNamesForTheEvents) {
  DatabaseRun run;
  run.ParseFixture("items.json");
  JReader items = run.InList("items");
  ConvertItems(run.design, run.console, items, run.items);
  struct Case {
    const char* name;
    bool want;
  };
  // The lookup compares whole names exactly: small letters, a trailing blank or a part of a name
  // do not match. The bare "Long Sword +1" is still there because a third equal name finds the
  // first two already extended.
  const Case cases[] = {
      {"Long Sword +1|12", true},
      {"Long Sword +1|40", true},
      {"Long Sword +1", true},
      {"Helm", true},
      {"Long Sword +1|77", false},
      {"long sword +1", false},
      {"Sword", false},
      {"Helm ", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ItemNameExists(run.items, c.name), c.want) << c.name;
  }
  EXPECT_EQ(run.items.names, (std::vector<std::string>{"Long Sword +1|12", "Long Sword +1|40",
                                                       "Long Sword +1", "Helm"}));
}

TEST(ItemsTest, FindsNamesAppendedWithoutTheIndex) {
  DatabaseRun run;
  run.items.Add("Rope");
  // Writing to the list directly bypasses Add, so whatever index Add keeps knows nothing of
  // "Torch". The lookup must still find it.
  run.items.names.push_back("Torch");
  EXPECT_TRUE(ItemNameExists(run.items, "Rope"));
  EXPECT_TRUE(ItemNameExists(run.items, "Torch"));
  EXPECT_FALSE(ItemNameExists(run.items, "Lamp"));
  // An Add that follows a direct append must not hide the appended name, so "Torch" is looked up
  // once more afterwards.
  run.items.Add("Lamp");
  EXPECT_TRUE(ItemNameExists(run.items, "Torch"));
  EXPECT_TRUE(ItemNameExists(run.items, "Lamp"));
}

TEST(ItemsTest, WritesReadiedLocations) {
  struct Case {
    uint32_t code;
    const char* want;
  };
  const Case cases[] = {
      {0, "WEAPON"},
      {1, "SHIELD"},
      {2, "ARMOR"},
      {3, "HANDS"},
      {4, "HEAD"},
      {5, "WAIST"},
      {6, "ROBE"},
      {7, "CLOAK"},
      {8, "FEET"},
      {9, "FINGER"},
      {10, "QUIVER"},
      {11, "CANNOT"},
      {kWeaponHandLocation, "WEAPON"},  // W=34 E=16 A=12 P=27 O=26 N=25 in base 38
      {kNoLocation, "CANNOT"},
      {12, "?????A"},  // digit 12, the first letter
      {37, "?????Z"},  // the last digit
      {38, "???? ?"},  // digit 1 is a blank, digit 0 a question mark
      {12 * 1444 + 2, "???A?0"},
      {0xFFFFFFFF, "E5SG13"},  // beyond six places the digits are dropped
  };
  for (const Case& c : cases) EXPECT_EQ(ReadiedLocationText(c.code), c.want) << c.code;
}

TEST(ItemsTest, WritesDamageDiceWithTheBonusSign) {
  struct Case {
    int32_t count, sides, bonus;
    const char* want;
  };
  // Only the bonus gets a plus sign, 0 included; a minus comes with the number itself, for count
  // and sides as well. INT_MIN has no positive counterpart in 32 bits, so that case would catch
  // code that writes a minus and then the negated bonus.
  const Case cases[] = {
      {2, 4, -1, "2d4-1"},
      {1, 8, 0, "1d8+0"},
      {1, 6, 3, "1d6+3"},
      {0, 0, 0, "0d0+0"},
      {-1, -2, -3, "-1d-2-3"},
      {10, 100, INT_MIN, "10d100-2147483648"},
      {1, 1, INT_MAX, "1d1+2147483647"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DamageDiceText(c.count, c.sides, c.bonus), c.want) << c.want;
  }
}

TEST(ItemsTest, ExtendsDuplicateNames) {
  struct Case {
    const char* description;
    std::vector<std::string> names;
    std::vector<std::string> ids;
    std::vector<std::string> want;
  };
  // A match extends both names at once, and the walk goes on with the new ones. For "N", "N",
  // "N|1" the first pair becomes "N|1" and "N|2"; the first name then equals the third, which
  // gives "N|1|1" and "N|1|3". The result need not be unique: "A", "A|1", "A" ends with "A|1"
  // twice, because the second item only looks ahead.
  const Case cases[] = {
      {"the first two match, the third then matches neither",
       {"N", "N", "N"},
       {"12", "40", "77"},
       {"N|12", "N|40", "N"}},
      {"distinct names stay", {"A", "B"}, {"1", "2"}, {"A", "B"}},
      {"a match further on", {"N", "M", "N"}, {"1", "2", "3"}, {"N|1", "M", "N|3"}},
      {"four equal names pair off",
       {"N", "N", "N", "N"},
       {"1", "2", "3", "4"},
       {"N|1", "N|2", "N|3", "N|4"}},
      {"equal ids leave the names equal", {"N", "N"}, {"5", "5"}, {"N|5", "N|5"}},
      {"missing ids add a bare bar", {"N", "N"}, {"", ""}, {"N|", "N|"}},
      {"the longer name matches again further on",
       {"N", "N", "N|1"},
       {"1", "2", "3"},
       {"N|1|1", "N|2", "N|1|3"}},
      {"an item renamed by an earlier one matches as itself later",
       {"N", "N", "N|b"},
       {"a", "b", "c"},
       {"N|a", "N|b|b", "N|b|c"}},
      {"no look back at items already passed",
       {"A", "A|1", "A"},
       {"1", "2", "3"},
       {"A|1", "A|1", "A|3"}},
      {"case counts", {"n", "N"}, {"1", "2"}, {"n", "N"}},
      {"no items", {}, {}, {}},
  };
  for (const Case& c : cases) {
    // The function changes the names in place, so each case works on a copy.
    std::vector<std::string> names = c.names;
    ExtendDuplicateNames(names, c.ids);
    EXPECT_EQ(names, c.want) << c.description;
  }
}

// The pairwise walk as the engine describes it, to compare with on many inputs.
std::vector<std::string> PairwiseExtended(std::vector<std::string> names,
                                          const std::vector<std::string>& ids) {
  for (size_t i = 0; i < names.size(); ++i) {
    // Starting after i is what keeps the walk from looking back at items already passed.
    for (size_t j = i + 1; j < names.size(); ++j) {
      if (names[i] != names[j]) continue;
      // The inner loop continues with this longer name, so a later j is compared with it and not
      // with the original one. Saving names[i] before the loop would change the results.
      names[i] += "|" + ids[i];
      names[j] += "|" + ids[j];
    }
  }
  return names;
}

TEST(ItemsTest, ExtendsDuplicatesAsThePairwiseWalkDoes) {
  // The seed is fixed and the standard defines the sequence of mt19937, so the round number in a
  // failure is enough to reproduce its input.
  std::mt19937 random(20240506);
  for (int round = 0; round < 2000; ++round) {
    // Between 0 and 11 items, so empty and single-item lists are covered too.
    size_t count = random() % 12;
    std::vector<std::string> names;
    std::vector<std::string> ids;
    for (size_t i = 0; i < count; ++i) {
      // Few letters and ids, and names that already hold a bar, so that matches
      // and chains of matches are frequent.
      std::string name(1, static_cast<char>('A' + random() % 3));
      // Three letters, each bare or with one of three endings, make only twelve possible names.
      if (random() % 3 == 0) name += "|" + std::to_string(random() % 3);
      names.push_back(name);
      ids.push_back(std::to_string(random() % 3));
    }
    std::vector<std::string> extended = names;
    ExtendDuplicateNames(extended, ids);
    ASSERT_EQ(extended, PairwiseExtended(names, ids)) << "round " << round;
  }
}

TEST(ItemsTest, ExtendsManyDuplicates) {
  // Comparing every pair would take about 200 million string comparisons for this many names, so
  // the test also shows a function that has become quadratic by its running time.
  const size_t count = 20000;
  std::vector<std::string> names(count, "Arrow");
  std::vector<std::string> ids;
  for (size_t i = 0; i < count; ++i) ids.push_back(std::to_string(i));
  ExtendDuplicateNames(names, ids);
  // Item 2k meets item 2k+1 first; after that both names are unique.
  for (size_t i = 0; i < count; ++i) ASSERT_EQ(names[i], "Arrow|" + ids[i]) << i;
}

// One item per value of `key`, all other keys left out; the values of the output
// lines `outputKey`, one per item.
std::vector<std::string> ItemLines(const char* key, const std::vector<std::string>& values,
                                   const char* outputKey) {
  std::string list;
  for (const std::string& value : values) {
    if (!list.empty()) list += ", ";
    // The value is pasted between quotes without escaping, so it must hold no quote or backslash.
    list += "{\"" + std::string(key) + "\": \"" + value + "\"}";
  }
  DatabaseRun run;
  run.Parse("{\"items\": [" + list + "]}");
  JReader items = run.InList("items");
  ConvertItems(run.design, run.console, items, run.items);
  // The values come back in the order of the items, so position i of the expected list belongs to
  // value i.
  return ValuesOf(run.File("items.txt"), outputKey);
}

TEST(ItemsTest, TruncatesTheRateOfFire) {
  struct Case {
    const char* rate;
    const char* want;
  };
  // The fraction is cut toward zero, so -2.7 gives -2. Whatever does not fit into 32 bits, and
  // nan, gives -2147483648, even when the number is positive, as with 1e10. C++ leaves a direct
  // cast of such values undefined, so the range has to be settled before converting. The two cases
  // ending in .9 fit once the fraction is gone.
  const Case cases[] = {
      {"1.5", "1"},
      {"2.99", "2"},
      {"-2.7", "-2"},
      {"0.999", "0"},
      {"abc", "0"},
      {"2147483647.9", "2147483647"},
      {"1e10", "-2147483648"},
      {"-3e9", "-2147483648"},
      {"nan", "-2147483648"},
      {"inf", "-2147483648"},
      {"-2147483648.9", "-2147483648"},
  };
  std::vector<std::string> rates;
  std::vector<std::string> want;
  for (const Case& c : cases) {
    rates.push_back(c.rate);
    want.push_back(c.want);
  }
  EXPECT_EQ(ItemLines("rate", rates, "ROF per round"), want);
}

TEST(ItemsTest, ReadsCursedAsABoolean) {
  // Of these texts only "false" and "0" mean no; the empty text and "x" count as yes.
  EXPECT_EQ(ItemLines("cursed", {"true", "false", "0", "7", "", "x"}, "cursed"),
            (std::vector<std::string>{"yes", "no", "no", "yes", "yes", "yes"}));
}

TEST(ItemsTest, WritesBundles) {
  // A quantity of 0, or text without a number, is written as 1, while a negative one is kept.
  EXPECT_EQ(ItemLines("bundle_quantity", {"0", "20", "-2", "x"}, "bundle quantity"),
            (std::vector<std::string>{"1", "20", "-2", "1"}));
  // The answer is no for the two inputs whose quantity was replaced by 1, and yes for 20 and -2.
  EXPECT_EQ(ItemLines("bundle_quantity", {"0", "20", "-2", "x"}, "CanHalveJoin"),
            (std::vector<std::string>{"no", "yes", "yes", "no"}));
  EXPECT_EQ(ItemLines("name", {"Rope"}, "bundle quantity"), std::vector<std::string>{"1"});
}

TEST(ItemsTest, WritesReadySlotsAndWeaponTypes) {
  // The words are matched with their case. An unknown slot falls back to WEAPON and not to CANNOT,
  // so "None" gives the opposite of "none".
  EXPECT_EQ(ItemLines("ready_slot", {"weapon_hand", "none", "head", "None"}, "readied location"),
            (std::vector<std::string>{"WEAPON", "CANNOT", "WEAPON", "WEAPON"}));
  EXPECT_EQ(ItemLines("weapon_type", {"hand_thrown", "bow", "Hand_thrown"}, "weapon type"),
            (std::vector<std::string>{"hand held or thrown", "not weapon", "not weapon"}));
}

TEST(ItemsTest, AddsTheUsableClasses) {
  struct Case {
    std::string members;
    std::vector<std::string> want;
  };
  // Only the exact text "1" adds a class; "true" and " 1" add none. The classes come in a fixed
  // order whatever the order of the keys: the last case names the thief first and finds it last.
  const Case cases[] = {
      {R"("useable_paladin_ranger": "1")", {"ranger", "paladin"}},
      {R"("useable_paladin_ranger": "true")", {}},
      {R"("useable_thief": " 1")", {}},
      {R"("useable_thief": "1", "useable_cleric": "1", "useable_magic_user": "1",
          "useable_knight": "1", "useable_fighter": "1", "useable_paladin_ranger": "1")",
       {"cleric", "fighter", "knight", "magic user", "ranger", "paladin", "thief"}},
  };
  for (const Case& c : cases) {
    DatabaseRun run;
    run.Parse("{\"items\": [{" + c.members + "}]}");
    JReader items = run.InList("items");
    ConvertItems(run.design, run.console, items, run.items);
    EXPECT_EQ(ValuesOf(run.File("items.txt"), "baseclass"), c.want) << c.members;
    // The two-class key is looked up once for each class.
    if (c.members.find("paladin") == std::string::npos) {
      // Searching for the two reports joined together also requires that nothing is reported
      // between the two lookups.
      EXPECT_NE(run.Output().find(Report("Cannot find data named useable_paladin_ranger", 1) +
                                  Report("Cannot find data named useable_paladin_ranger", 1)),
                std::string::npos)
          << c.members;
    }
  }
}

}  // namespace
}  // namespace zanthor
