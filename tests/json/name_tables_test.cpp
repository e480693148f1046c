/*
 * Checks the fixed name tables in both directions: NameOfValue goes from a value to its text,
 * ValueOfName from a text to its value. One list of tables with their expected lengths drives the
 * length test and a round trip over every value, while two lists of samples pin exact spellings
 * and lookups that must fail. A name's place in its table is its value, so a name put in or taken
 * out changes the value of those after it. A text counts within its own table: the same words may
 * have another value, or none, in the next one.
 */
#include "json/name_tables.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace zanthor {
namespace {

// size is a literal and not taken from the table, so a table that grows or shrinks fails the
// length test.
struct TableCase {
  const char* name;
  NameTable table;
  size_t size;
};

// A new table needs a row here and a higher count in the first test; without the row neither the
// length test nor the round trip sees it.
const TableCase kTables[] = {
    {"EventTypeNames", EventTypeNames, 44},
    {"EventTriggerNames", EventTriggerNames, 36},
    {"ChainTriggerNames", ChainTriggerNames, 3},
    {"DistanceNames", DistanceNames, 3},
    {"DirectionNames", DirectionNames, 16},
    {"FacingNames", FacingNames, 5},
    {"SurpriseNames", SurpriseNames, 3},
    {"TurnModifierNames", TurnModifierNames, 4},
    {"AffectsNames", AffectsNames, 5},
    {"EventSaveNames", EventSaveNames, 4},
    {"SpellSaveNames", SpellSaveNames, 5},
    {"AcceptTypeNames", AcceptTypeNames, 6},
    {"EncounterResultNames", EncounterResultNames, 8},
    {"ChainActionNames", ChainActionNames, 3},
    {"OutcomeActionNames", OutcomeActionNames, 4},
    {"TourStepNames", TourStepNames, 5},
    {"OperationNames", OperationNames, 4},
    {"ItemCheckNames", ItemCheckNames, 3},
    {"QuantityKindNames", QuantityKindNames, 4},
    {"TakeFromNames", TakeFromNames, 3},
    {"ItemTypeNames", ItemTypeNames, 18},
    {"TakeWhatNames", TakeWhatNames, 4},
    {"AdjustHPNames", AdjustHPNames, 3},
    {"TaleOrderNames", TaleOrderNames, 2},
    {"GenderNames", GenderNames, 2},
    {"CostFactorNames", CostFactorNames, 20},
    {"PicTypeNames", PicTypeNames, 17},
};

TEST(NameTablesTest, HaveTheirFixedLengths) {
  // Catches a row lost from the list, which the loop below could not notice.
  EXPECT_EQ(std::size(kTables), 27u);
  for (const TableCase& t : kTables) EXPECT_EQ(t.table.size(), t.size) << t.name;
}

TEST(NameTablesTest, EveryNameReadsBackAsItsValueButTheRepeatedItemType) {
  for (const TableCase& t : kTables) {
    for (uint32_t v = 0; v < t.table.size(); ++v) {
      std::optional<std::string_view> name = NameOfValue(t.table, v);
      ASSERT_TRUE(name.has_value()) << t.name << " " << v;
      // ItemType00 stands at both 0 and 2, and a name reads back as its first place, so value 2
      // returns as 0. The table is recognised by its data pointer.
      uint32_t want = (t.table.data() == ItemTypeNames.data() && v == 2) ? 0 : v;
      EXPECT_EQ(ValueOfName(t.table, *name), want) << t.name << " " << v << " " << *name;
    }
    // The first value past the end has no name: for GenderNames, with 2 names, that is value 2.
    EXPECT_EQ(NameOfValue(t.table, static_cast<uint32_t>(t.table.size())), std::nullopt)
        << t.name << " one past the end";
    // The largest uint32_t, which is also what -1 turns into, lies outside each table.
    EXPECT_EQ(NameOfValue(t.table, 0xFFFFFFFFu), std::nullopt) << t.name;
    EXPECT_EQ(ValueOfName(t.table, ""), std::nullopt) << t.name;
  }
}

TEST(NameTablesTest, HoldTheExactTexts) {
  struct Case {
    NameTable table;
    uint32_t value;
    std::string_view name;
  };
  // Odd blanks and capitals are part of the texts: "East,  West" has two blanks, and "Backup one
  // step" in OutcomeActionNames is "Backup One Step" in ChainActionNames. The item types from 3 on
  // are numbered one behind their value, as 17 is ItemType16.
  const Case kCases[] = {
      {EventTypeNames, 0, "No Event"},
      {EventTypeNames, 12, "Inn (Obsolete)"},
      {EventTypeNames, 19, "Question Yes/No"},
      {EventTypeNames, 40, "VUMO"},
      {EventTypeNames, 43, "Add To Journal"},
      {EventTriggerNames, 8, "Facing dir, only when arrive"},
      {EventTriggerNames, 29, "Party at x,y"},
      {EventTriggerNames, 35, "Party NOT have Special Key"},
      {ChainTriggerNames, 2, "If Event does not happen"},
      {DirectionNames, 0, "Any/All Side(s)"},
      {DirectionNames, 10, "East,  West"},
      {DirectionNames, 13, "North, West,  East"},
      {DirectionNames, 14, "West,  South, East"},
      {DirectionNames, 15, "In Front Of"},
      {FacingNames, 4, "Unchanged"},
      {AffectsNames, 4, "Chance on each Char"},
      {EventSaveNames, 3, "Use Player THAC0"},
      {SpellSaveNames, 0, "Paralysis/Poison/Death Magic"},
      {AcceptTypeNames, 5, "Automatic (No Question)"},
      {EncounterResultNames, 6, "Escape if Fast Party, Else Combat"},
      {OutcomeActionNames, 3, "Backup one step"},
      {ChainActionNames, 2, "Backup One Step"},
      {OperationNames, 3, "Subtracted From"},
      {ItemCheckNames, 2, "At Least 1 Item"},
      {ItemTypeNames, 0, "ItemType00"},
      {ItemTypeNames, 2, "ItemType00"},
      {ItemTypeNames, 3, "ItemType02"},
      {ItemTypeNames, 17, "ItemType16"},
      {AdjustHPNames, 1, "Add Percent of Max"},
      {CostFactorNames, 9, "Div 1.5"},
      {CostFactorNames, 19, "Mult 100"},
      {PicTypeNames, 4, "BackGndDib"},
      {PicTypeNames, 16, "TransBufferDib"},
  };
  for (const Case& c : kCases) {
    // An empty optional compares unequal to any text, so a missing name fails here without being
    // dereferenced.
    EXPECT_EQ(NameOfValue(c.table, c.value), c.name) << c.value << " " << c.name;
  }
}

TEST(NameTablesTest, ReadsNamesExactlyAndEachTableOnItsOwn) {
  struct Case {
    const char* description;
    NameTable table;
    std::string_view name;
    std::optional<uint32_t> value;
  };
  // The same words can carry different values: Impossible is 0 in AcceptTypeNames and 3 in
  // TurnModifierNames. nullopt marks the near misses, such as one blank where the table has two.
  const Case kCases[] = {
      {"cost factor", CostFactorNames, "Normal", 10},
      {"case matters", CostFactorNames, "normal", std::nullopt},
      {"repeated item type reads as the first", ItemTypeNames, "ItemType00", 0},
      {"single blank does not match two", DirectionNames, "East, West", std::nullopt},
      {"two blanks match", DirectionNames, "East,  West", 10},
      {"trailing blank does not match", DistanceNames, "Nearby ", std::nullopt},
      {"Random as a quantity", QuantityKindNames, "Random", 1},
      {"Random as a tale order", TaleOrderNames, "Random", 1},
      {"Impossible to accept", AcceptTypeNames, "Impossible", 0},
      {"Impossible to turn", TurnModifierNames, "Impossible", 3},
      {"No Action as an outcome", OutcomeActionNames, "No Action", 0},
      {"No Action as a tour step", TourStepNames, "No Action", 0},
      {"None affected", AffectsNames, "None", 0},
      {"Always as a chain trigger", ChainTriggerNames, "Always", 0},
      {"a name of another table", GenderNames, "Far Away", std::nullopt},
  };
  for (const Case& c : kCases) EXPECT_EQ(ValueOfName(c.table, c.name), c.value) << c.description;
}

}  // namespace
}  // namespace zanthor
