// Tests of spells.txt: the fixture database, the engine's words, the level formulas.
#include "databases/spells.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "databases/database_run.h"

namespace zanthor {
namespace {

using testing::DatabaseRun;
using testing::LineEnds;
using testing::Report;
using testing::ValuesOf;

TEST(SpellsTest, WritesTheFixtureDatabase) {
  DatabaseRun run;
  run.ParseFixture("spells.json");
  JReader spells = run.InList("spells");
  ConvertSpells(run.design, run.console, spells);
  spells.Leave();
  EXPECT_TRUE(MatchesFixture(run.folder.path() / "spells.txt", "spells.txt", LineEnds::kCrLf));
  // "spell_level" is looked up twice: as text for the name, as a number for the level.
  EXPECT_EQ(run.Output(), Report("Cannot find data named spell_level", 43) +
                              Report("Cannot find data named spell_level", 43) +
                              Report("Cannot find data named target_friendly", 43) +
                              Report("Cannot find data named non_combat_targeting", 43));
}

// spells.txt of one spell: a complete record with the given keys changed (an empty
// text in `changes` drops the key).
std::string SpellFile(const std::map<std::string, std::string>& changes) {
  // The special ability starts with an empty text and still counts as present. A new key that the
  // converter looks up belongs here as well, or the record is no longer complete.
  std::map<std::string, std::string> keys = {
      {"id", "1"},
      {"name", "Light"},
      {"spell_book", "magic-user"},
      {"spell_level", "1"},
      {"save_result", "save_negates"},
      {"target_area_square_size", "1"},
      {"target_min_count", "1"},
      {"target_friendly", "0"},
      {"save_vs", "save_vs_spell"},
      {"special_ability", ""},
      {"target_type", "self"},
      {"cast_time_in_segments", "1"},
      {"duration_base_rounds", "1"},
      {"duration_rounds_added_per_level", "1"},
      {"cast_priority", "1"},
      {"non_combat_targeting", "party"},
      {"range_base_squares", "1"},
      {"range_squares_added_per_level", "1"},
  };
  for (const auto& [key, value] : changes) {
    // Because empty means drop, a caller cannot ask for a key that is present with an empty text.
    if (value.empty()) {
      keys.erase(key);
    } else {
      // The assignment replaces a default or adds a key that the list above does not have.
      keys[key] = value;
    }
  }
  std::string members;
  // The map hands out its keys in alphabetical order, so the JSON members do not follow the order
  // in which they are listed above.
  for (const auto& [key, value] : keys) {
    if (!members.empty()) members += ", ";
    members += "\"" + key + "\": \"" + value + "\"";
  }
  DatabaseRun run;
  run.Parse("{\"spells\": [{" + members + "}]}");
  JReader spells = run.InList("spells");
  ConvertSpells(run.design, run.console, spells);
  return run.File("spells.txt");
}

TEST(SpellsTest, MapsTheExportWordsToTheEngines) {
  struct Case {
    const char* inputKey;
    const char* input;  // empty: the key is absent
    const char* outputKey;
    std::vector<std::string> want;  // the values of every line of the output key
  };
  // Words are matched exactly, and the fallback differs from key to key. An unknown save result
  // becomes "none", an unknown book or target type leaves an empty value, and an unknown save_vs
  // writes no line at all, hence {} and not {""}. The school copies the book's text unchanged,
  // even where the caster is mapped, as with druid to cleric. Only "1" makes a friend a target,
  // and only "none" forbids the camp; a missing key there means yes.
  const Case cases[] = {
      {"save_result", "no_save_possible", "save result", {"none"}},
      {"save_result", "save_negates", "save result", {"negates"}},
      {"save_result", "save_for_half_dmg", "save result", {"half damage"}},
      {"save_result", "special_save", "save result", {"use THAC0"}},
      {"save_result", "Save_Negates", "save result", {"none"}},
      {"save_result", "", "save result", {"none"}},
      {"spell_book", "cleric", "cast by", {"cleric"}},
      {"spell_book", "magic-user", "cast by", {"magicUser"}},
      {"spell_book", "druid", "cast by", {"cleric"}},
      {"spell_book", "device", "cast by", {"magicUser"}},
      {"spell_book", "magic_user", "cast by", {""}},
      {"spell_book", "druid", "school", {"druid"}},
      {"spell_book", "magic_user", "school", {"magic_user"}},
      {"save_vs", "save_vs_poison", "save versus", {"Par/Pois/DM"}},
      {"save_vs", "save_vs_spell", "save versus", {"spell"}},
      {"save_vs", "save_vs_breath", "save versus", {}},
      {"save_vs", "", "save versus", {}},
      {"target_type", "self", "targeting type", {"self"}},
      {"target_type", "select_by_target_count", "targeting type", {"selectByCount"}},
      {"target_type", "select_area_line_end", "targeting type", {"arealinepickend"}},
      {"target_type", "select_area_cone", "targeting type", {"areacone"}},
      {"target_type", "select_area_square", "targeting type", {"areasquare"}},
      {"target_type", "select_area_circle", "targeting type", {"areacircle"}},
      {"target_type", "select_area_line", "targeting type", {""}},
      {"target_friendly", "1", "can target friend", {"yes"}},
      {"target_friendly", "yes", "can target friend", {"no"}},
      {"target_friendly", "true", "can target friend", {"no"}},
      {"target_friendly", "", "can target friend", {"no"}},
      {"non_combat_targeting", "none", "in camp", {"no"}},
      {"non_combat_targeting", "None", "in camp", {"yes"}},
      {"non_combat_targeting", "", "in camp", {"yes"}},
  };
  for (const Case& c : cases) {
    // One key changes per case while the others keep their defaults, so a differing line points to
    // that key.
    std::string file = SpellFile({{c.inputKey, c.input}});
    EXPECT_EQ(ValuesOf(file, c.outputKey), c.want) << c.inputKey << " = \"" << c.input << "\"";
  }
}

TEST(SpellsTest, JoinsNameBookAndLevel) {
  // The written name is made of three keys joined by bars, so changing the book or the level of a
  // spell also changes its name. Book and level appear again on lines of their own.
  std::string file = SpellFile({{"name", "Bless"}, {"spell_book", "cleric"}, {"spell_level", "1"}});
  EXPECT_EQ(ValuesOf(file, "name"), std::vector<std::string>{"Bless|cleric|1"});
  EXPECT_EQ(ValuesOf(file, "school"), std::vector<std::string>{"cleric"});
  EXPECT_EQ(ValuesOf(file, "level"), std::vector<std::string>{"1"});
}

TEST(SpellsTest, WritesTheLevelFormulas) {
  // Base and growth are written as base+growth*level, each read as a number first. "x" counts as 0
  // and gives "-4+0*level": the term stays even when it adds nothing, and a negative base keeps
  // its sign.
  std::string file = SpellFile({{"duration_base_rounds", "10"},
                                {"duration_rounds_added_per_level", "1"},
                                {"range_base_squares", "-4"},
                                {"range_squares_added_per_level", "x"}});
  EXPECT_EQ(ValuesOf(file, "target duration"), std::vector<std::string>{"10+1*level"});
  EXPECT_EQ(ValuesOf(file, "target range"), std::vector<std::string>{"-4+0*level"});
}

TEST(SpellsTest, WritesTwoKeyLinesIdFirst) {
  // The id is 42 because the default 1 could be mistaken for another value of the record. Both
  // lines bear the same key, so only their order tells the id from the 0 that follows it.
  EXPECT_EQ(ValuesOf(SpellFile({{"id", "42"}}), "Key"), (std::vector<std::string>{"42", "0"}));
}

}  // namespace
}  // namespace zanthor
