// Tests of Classes.txt: the fixture database and the starting equipment of each level.
#include "databases/classes.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "databases/database_run.h"

namespace zanthor {
namespace {

using testing::DatabaseRun;
using testing::LineEnds;
using testing::Report;
using testing::ValuesOf;

// Covers the whole conversion at once: a full export goes in, and both the resulting file and the
// console text are checked.
TEST(ClassesTest, WritesTheFixtureDatabase) {
  DatabaseRun run;
  run.ParseFixture("global.json");
  JReader global = run.InObject("global");
  ConvertClasses(run.design, run.console, global);
  global.Leave();
  // The fixture is stored with bare line feeds and a version mark, so both are converted to CR LF
  // and the current version before the bytes are compared.
  EXPECT_TRUE(MatchesFixture(run.folder.path() / "Classes.txt", "Classes.txt", LineEnds::kCrLf));
  // Reports land in the captured console text, so an empty string means the conversion reported
  // nothing.
  EXPECT_EQ(run.Output(), "");
}

// A missing level costs only the equipment lines; the six templates are still written with their
// names and base classes.
TEST(ClassesTest, WritesNoEquipmentWithoutALevel) {
  DatabaseRun run;
  run.Parse("{\n\"global\": {\n}}");
  JReader global = run.InObject("global");
  ConvertClasses(run.design, run.console, global);
  // The whole output is compared, so the missing level must be reported exactly once, not once per
  // template.
  EXPECT_EQ(run.Output(), Report("Cannot find data named start_equipment_level", 2));
  std::string file = run.File("Classes.txt");
  EXPECT_EQ(ValuesOf(file, "Starting Equipment"), std::vector<std::string>{});
  EXPECT_EQ(ValuesOf(file, "name"), (std::vector<std::string>{"Fighter", "Cleric", "Ranger",
                                                              "Magic-User", "Paladin", "Thief"}));
  // ValuesOf matches from the start of a line, so "HitDiceBaseclass = " lines are not picked up
  // here. The base class is not just the name in lower case: Magic-User gives magicUser.
  EXPECT_EQ(
      ValuesOf(file, "Baseclass"),
      (std::vector<std::string>{"fighter", "cleric", "ranger", "magicUser", "paladin", "thief"}));
}

// Calls the lookup directly, without a file. Items are compared as ordered lists, so a changed
// order fails as well as a changed item.
TEST(ClassesTest, PicksTheStartingEquipmentOfTheLevel) {
  using Items = std::vector<std::string_view>;
  // Expected for Fighter under "Prosperous" but for Ranger under "prosperous".
  const Items warriorProsperous = {"20 Arrows", "Composite Long Bow", "Plate Mail",
                                   "Two-Handed Sword"};
  const Items warriorPlus2 = {"Helm +2",   "Composite Long Bow +2", "40 Arrows +2",
                              "Shield +2", "Plate Mail +2",         "Long Sword +2"};
  // The items are views of string literals, which live as long as the program, so copying the
  // lists is harmless.
  struct Case {
    const char* className;
    const char* level;
    Items want;
  };
  // Level names must match to the letter, including case and spaces, and the accepted spelling can
  // depend on the class. "  Average" with two leading spaces gives a Cleric four items, while
  // "Average" gives none; "prosperous +1" works for a Fighter, "prosperous+1" does not. An
  // unmatched level yields an empty list.
  const Case cases[] = {
      {"Fighter", "poor", {"Ring Mail", "Spear"}},
      {"Thief", "poor", {"Ring Mail", "Spear"}},
      {"Cleric", "poor", {"Helm", "Club"}},
      {"Magic-User", "poor", {"Club"}},
      {"Ranger", "Modest", {"Shield", "Scale Mail", "Broad Sword"}},
      {"Cleric", "Modest", {"Shield", "Ring Mail", "Mace"}},
      {"Magic-User", "Modest", {"Leather Armor", "Short Sword"}},
      {"Paladin", "  Average", {"Arrows", "Long Bow", "Shield", "Banded Mail", "Long Sword"}},
      {"Cleric", "  Average", {"Hammer", "Shield", "Chain Mail", "Mace"}},
      {"Magic-User", "  Average", {"Sling,", "Leather Armor", "Broad Sword"}},
      {"Fighter", "Average", {}},
      {"Cleric", "Average", {}},
      {"Fighter", "Prosperous", warriorProsperous},
      {"Fighter", "prosperous", {}},
      {"Ranger", "prosperous", warriorProsperous},
      {"Ranger", "Prosperous", {}},
      {"Cleric", "prosperous", {"Shield", "Plate Mail", "Staff Sling", "Flail"}},
      {"Magic-User", "Prosperous", {}},
      {"Magic-User",
       "prosperous",
       {"Elfin Chain", "20 Arrows", "Composite Short Bow", "Long Sword"}},
      {"Fighter",
       "prosperous +1",
       {"Helm +1", "Shield +1", "10 Arrows +1", "Composite Long Bow +1", "Plate Mail +1",
        "Long Sword +1"}},
      {"Cleric", "prosperous +1", {"Staff Sling +1", "Shield +1", "Banded Mail +1", "Mace +1"}},
      {"Magic-User",
       "prosperous +1",
       {"10 Arrows +1", "Composite Short Bow +1", "Elfin Chain +1", "Long Sword +1"}},
      {"Thief", "prosperous +2", warriorPlus2},
      {"Cleric", "prosperous +2", warriorPlus2},
      {"Magic-User", "prosperous +2", {"Elfin Chain +2", "Sling +2", "Long Sword +2"}},
      {"Paladin",
       "prosperous +3",
       {"Helm +3", "Shield +3", "Composite Long Bow +3", "10 Arrows +3", "Plate Mail +3",
        "Long Sword +3"}},
      {"Magic-User", "prosperous +3", {"Elfin Chain +3", "Sling +3", "Long Sword +3"}},
      {"Cleric",
       "prosperous +4",
       {"Composite Long Bow +4", "10 Arrows +4", "Helm +4", "Shield +4", "Plate Mail +4",
        "Long Sword +4"}},
      {"Magic-User",
       "prosperous +4",
       {"Cloak of Prot. +4", "Bracers of AC 2", "Sling +4", "Long Sword +4"}},
      {"Fighter", "Prosperous +1", {}},
      {"Fighter", "prosperous+1", {}},
      {"Fighter", "", {}},
  };
  for (const Case& c : cases) {
    // The quotes around the level make leading spaces and an empty level visible in a failure
    // message.
    EXPECT_EQ(StartingEquipment(c.className, c.level), c.want)
        << c.className << " at \"" << c.level << "\"";
  }
}

// The file shows the lookup: each template's items between its bonus dice and its
// base class.
TEST(ClassesTest, WritesEachTemplatesItemsInOrder) {
  DatabaseRun run;
  run.Parse(R"({"global": {"start_equipment_level": "poor"}})");
  JReader global = run.InObject("global");
  ConvertClasses(run.design, run.console, global);
  std::string file = run.File("Classes.txt");
  // The text runs on into the start of the Cleric template, so nothing extra can slip in between
  // the two.
  const std::string fighter =
      "\\(BEGIN)\r\nname = Fighter\r\n"
      "HitDiceLevelBonus = fighter,Constitution,0,0,0,-2,-1,-1,-1,0,0,0,0,0,0,0,0,1,2,3,4\r\n"
      "HitDiceBaseclass = *Average*\r\nStrengthBonusDice = 1D100\r\n"
      "Starting Equipment = Ring Mail\r\nStarting Equipment = Spear\r\n"
      "Baseclass = fighter\r\n\\(END)\r\n\\(BEGIN)\r\nname = Cleric\r\n";
  // Joining the version line to the Fighter block requires Fighter to be the first template,
  // directly after that line.
  EXPECT_NE(file.find("// Zanthor version " ZANTHOR_VERSION "\r\n" + fighter), std::string::npos);
  // One flat list over the templates in file order: two items each, except the Magic-User's single
  // Club in seventh place, which makes eleven.
  EXPECT_EQ(ValuesOf(file, "Starting Equipment"),
            (std::vector<std::string>{"Ring Mail", "Spear", "Helm", "Club", "Ring Mail", "Spear",
                                      "Club", "Ring Mail", "Spear", "Ring Mail", "Spear"}));
}

}  // namespace
}  // namespace zanthor
