// Tests of monsters.txt: the fixture database, attacks, equipment, and sizes of icons.
#include "databases/monsters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "databases/database_run.h"

namespace zanthor {
namespace {

using testing::DatabaseRun;
using testing::LineEnds;
using testing::Report;
using testing::ValuesOf;

// monsters.txt of a single monster given by the members of its object.
std::string MonsterFile(const std::string& members) {
  DatabaseRun run;
  // Empty members are allowed and give a monster without any key.
  run.Parse("{\"monsters\": [{" + members + "}]}");
  JReader monsters = run.InList("monsters");
  ConvertMonsters(run.design, run.console, monsters);
  monsters.Leave();
  return run.File("monsters.txt");
}

TEST(MonstersTest, WritesTheFixtureDatabase) {
  DatabaseRun run;
  run.ParseFixture("monsters.json");
  JReader monsters = run.InList("monsters");
  ConvertMonsters(run.design, run.console, monsters);
  monsters.Leave();
  EXPECT_TRUE(MatchesFixture(run.folder.path() / "monsters.txt", "monsters.txt", LineEnds::kCrLf));
  // Only the copied keys are reported; attacks and equipment are looked up silently.
  EXPECT_EQ(run.Output(), Report("Cannot find data named class", 47) +
                              Report("Cannot find data named id", 47) +
                              Report("Cannot find data named undead_type", 47));
}

// The eight keys of an attack, in the order of the record: damage bonus, dice
// sides, attacks per two rounds, number of dice, then the four unarmed values.
std::string Attack(int n, const std::vector<const char*>& values) {
  // The position in `values` picks the key, so the order here and in the callers must agree, and a
  // list longer than eight would read past the end of this array.
  static const char* kNames[] = {"damage_bonus",
                                 "damage_dice_sides",
                                 "nbr_attacks_per_2_rounds",
                                 "num_damage_dice",
                                 "unarmed_damage_bonus",
                                 "unarmed_damage_dice_sides",
                                 "unarmed_nbr_attacks_per_2_rounds",
                                 "unarmed_num_damage_dice"};
  std::string members;
  for (size_t i = 0; i < values.size(); ++i) {
    // A null pointer leaves the key out, whereas an empty text writes the key with an empty value.
    // The tests need both, since a missing key drops the attack and an unreadable number counts as
    // 0.
    if (values[i] == nullptr) continue;
    // Testing the text and not the index keeps a comma from coming first when the first key is
    // left out.
    if (!members.empty()) members += ", ";
    members += "\"attack_" + std::to_string(n) + "_" + kNames[i] + "\": \"" + values[i] + "\"";
  }
  return members;
}

TEST(MonstersTest, WritesAnAttackOnlyWhenComplete) {
  struct Case {
    const char* description;
    std::string members;
    std::vector<std::string> want;
  };
  // The output puts sides first, then dice, then bonus: input bonus 1, sides 6, dice 2 becomes
  // "6,2,1,attacks". All eight keys must be present, although the unarmed values do not show in
  // the line. An attack whose dice and bonus are both 0 is dropped, but a bonus alone is enough: 0
  // dice with bonus 3 gives "5,0,3,attacks".
  const Case cases[] = {
      {"two dice of six, bonus 1",
       Attack(1, {"1", "6", "2", "2", "0", "0", "0", "0"}),
       {"6,2,1,attacks"}},
      {"no dice and no bonus", Attack(1, {"0", "6", "2", "0", "3", "4", "2", "1"}), {}},
      {"a bonus without dice",
       Attack(2, {"3", "5", "1", "0", "0", "0", "0", "0"}),
       {"5,0,3,attacks"}},
      {"negative bonus",
       Attack(4, {"-2", "10", "1", "1", "0", "0", "0", "0"}),
       {"10,1,-2,attacks"}},
      {"missing the last unarmed key", Attack(1, {"1", "6", "2", "2", "0", "0", "0", nullptr}), {}},
      {"missing only the damage bonus",
       Attack(1, {nullptr, "6", "2", "2", "0", "0", "0", "0"}),
       {}},
      {"attacks nine and one, in number order",
       Attack(9, {"0", "4", "1", "1", "0", "0", "0", "0"}) + ", " +
           Attack(1, {"0", "3", "1", "2", "0", "0", "0", "0"}),
       {"3,2,0,attacks", "4,1,0,attacks"}},
      {"attack ten does not exist", Attack(10, {"0", "4", "1", "1", "0", "0", "0", "0"}), {}},
      {"text without a number counts as 0", Attack(1, {"x", "6", "2", "none", "", "", "", ""}), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValuesOf(MonsterFile(c.members), "attack"), c.want) << c.description;
  }
}

TEST(MonstersTest, WritesEquipmentThatHasACount) {
  struct Case {
    const char* description;
    std::string members;
    std::vector<std::string> want;
  };
  // Both keys of a slot must be present, but their contents are not judged: an empty name with the
  // count "many" still gives ",0", and a count of -1 is kept.
  const Case cases[] = {
      {"slots 03 and 00, in slot order",
       R"("equip_item_03": "Arrows", "equip_item_03_count": "20",
          "equip_item_00": "Long Sword", "equip_item_00_count": "1")",
       {"Long Sword,1", "Arrows,20"}},
      {"a name without a count", R"("equip_item_02": "Shield")", {}},
      {"a count without a name", R"("equip_item_02_count": "2")", {}},
      {"slot 08 is the last",
       R"("equip_item_08": "Rope", "equip_item_08_count": "-1",
          "equip_item_09": "Torch", "equip_item_09_count": "1")",
       {"Rope,-1"}},
      {"an empty name and a count without a number",
       R"("equip_item_01": "", "equip_item_01_count": "many")",
       {",0"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValuesOf(MonsterFile(c.members), "item"), c.want) << c.description;
  }
}

// Every attack number and every slot is looked up under its own key: attack n has
// n dice of n + 1 sides and bonus 10 n, slot s holds item "I<s>" with count 100 + s.
TEST(MonstersTest, LooksUpEveryAttackAndSlotUnderItsOwnKey) {
  std::string members;
  // The numbers run downward so that the rising order expected below can only come from the
  // converter and not from the order of the input.
  for (int n = 9; n >= 1; --n) {
    const std::string dice = std::to_string(n);
    const std::string sides = std::to_string(n + 1);
    const std::string bonus = std::to_string(10 * n);
    // Attack takes bare pointers, so the three strings must live until it returns. For n = 9 the
    // values are bonus 90, sides 10 and dice 9, written as "10,9,90,attacks".
    members += Attack(n, {bonus.c_str(), sides.c_str(), "1", dice.c_str(), "0", "0", "0", "0"});
    // Each piece ends in a comma, here and in the slot loop. The unpadded keys added last close
    // the list; without them a comma would stand before the closing brace.
    members += ", ";
  }
  for (int s = 8; s >= 0; --s) {
    // The 0 is part of the literal, so this builds two-digit slot numbers only while s stays below
    // 10.
    members += "\"equip_item_0" + std::to_string(s) + "\": \"I" + std::to_string(s) + "\", ";
    members +=
        "\"equip_item_0" + std::to_string(s) + "_count\": \"" + std::to_string(100 + s) + "\", ";
  }
  // Slot numbers have two digits; these keys belong to no slot.
  members += R"("equip_item_4": "Unpadded", "equip_item_4_count": "1")";
  const std::string file = MonsterFile(members);
  EXPECT_EQ(ValuesOf(file, "attack"),
            (std::vector<std::string>{"2,1,10,attacks", "3,2,20,attacks", "4,3,30,attacks",
                                      "5,4,40,attacks", "6,5,50,attacks", "7,6,60,attacks",
                                      "8,7,70,attacks", "9,8,80,attacks", "10,9,90,attacks"}));
  EXPECT_EQ(ValuesOf(file, "item"),
            (std::vector<std::string>{"I0,100", "I1,101", "I2,102", "I3,103", "I4,104", "I5,105",
                                      "I6,106", "I7,107", "I8,108"}));
}

TEST(MonstersTest, MapsTheIconShapeToASize) {
  struct Case {
    const char* icon;
    const char* want;
  };
  // The shapes are matched in small letters only. The engine's own word "medium" is not a shape,
  // so it gives an empty size like any other unknown text here.
  const Case cases[] = {
      {"small", "small"}, {"tall", "medium"}, {"wide", "medium"}, {"big", "large"},
      {"huge", "large"},  {"Small", ""},      {"medium", ""},     {"", ""}};
  for (const Case& c : cases) {
    // One expected element, even when it is empty: an unknown shape must still write its size
    // line. An empty list would mean that the line is absent.
    std::vector<std::string> want = {c.want};
    EXPECT_EQ(ValuesOf(MonsterFile(std::string("\"size_icon\": \"") + c.icon + "\""), "size"), want)
        << c.icon;
  }
}

}  // namespace
}  // namespace zanthor
