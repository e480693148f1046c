// Tests of name tables: values inside the table only, exact names, odd spellings kept.
#include "base/name_table.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string_view>

#include "events/event_names.h"
#include "events/trigger.h"

namespace zanthor {
namespace {

// A table with a repeated name and names that differ only in their blanks, as the
// engine's tables have.
constexpr std::array<std::string_view, 5> kTable{"Zero", "East,  West", "Zero", "Last", ""};

TEST(NameTableTest, NamesAValueInsideTheTableOnly) {
  EXPECT_EQ(NameOfValue(kTable, 0), "Zero");
  EXPECT_EQ(NameOfValue(kTable, 3), "Last");
  EXPECT_EQ(NameOfValue(kTable, 5), std::nullopt);
  EXPECT_EQ(NameOfValue(kTable, 0xFFFFFFFFu), std::nullopt);
}

TEST(NameTableTest, ReadsNamesExactly) {
  struct Case {
    const char* description;
    std::string_view name;
    std::optional<uint32_t> value;
  };
  const Case kCases[] = {
      {"a repeated name reads as its first place", "Zero", 0},
      {"two blanks match", "East,  West", 1},
      {"a single blank does not match two", "East, West", std::nullopt},
      {"case matters", "last", std::nullopt},
      {"a trailing blank does not match", "Last ", std::nullopt},
      {"an empty entry matches the empty name", "", 4},
  };
  for (const Case& c : kCases) EXPECT_EQ(ValueOfName(kTable, c.name), c.value) << c.description;
}

TEST(NameTableTest, EngineTablesKeepTheirOddSpellings) {
  // These spellings look like slips but are what the engine compares against.
  EXPECT_EQ(ValueOfName(DirectionNames, "East,  West"), 10u);
  EXPECT_EQ(ValueOfName(DirectionNames, "North, West,  East"), 13u);
  EXPECT_EQ(ValueOfName(ItemTypeNames, "ItemType00"), 0u);
  EXPECT_EQ(NameOfValue(ItemTypeNames, 2), "ItemType00");
  EXPECT_EQ(ValueOfName(ItemTypeNames, "ItemType02"), 3u);
}

}  // namespace
}  // namespace zanthor
