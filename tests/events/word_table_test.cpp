#include "events/word_table.h"

#include <gtest/gtest.h>

#include <string>

#include "events/event_fixture.h"
#include "export/reader.h"

namespace zanthor {
namespace {

using testing::EventFixture;
using testing::Report;

enum class Shade : uint8_t { kNone, kLight, kDark };

// Two words for one shade, and a word that is the start of another.
constexpr WordCase<Shade> kShades[] = {
    {"light", Shade::kLight},
    {"pale", Shade::kLight},
    {"dark", Shade::kDark},
    {"dark blue", Shade::kNone},
};

TEST(WordTableTest, LooksWordsUpExactlyAndTheFirstRowWins) {
  struct Case {
    const char* word;
    std::optional<Shade> want;
  };
  const Case cases[] = {
      {"light", Shade::kLight},    {"pale", Shade::kLight}, {"dark", Shade::kDark},
      {"dark blue", Shade::kNone}, {"Dark", std::nullopt},  {"dark ", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(CodeOfWord(kShades, c.word), c.want) << c.word;
  EXPECT_EQ(WordOfCode(kShades, Shade::kLight), "light");
  EXPECT_EQ(WordOfCode(kShades, Shade::kNone), "dark blue");
  EXPECT_EQ(WordOfCode(kShades, Shade{7}), std::nullopt);
}

TEST(WordTableTest, FindsTheFirstRowThatBeginsATextInTheRowsOrder) {
  EXPECT_EQ(RowOfPrefix(kShades, "dark blue 3"), &kShades[2]);  // "dark" comes first
  EXPECT_EQ(RowOfPrefix(kShades, "pale"), &kShades[1]);
  EXPECT_EQ(RowOfPrefix(kShades, "pal"), nullptr);
  EXPECT_EQ(RowOfPrefix(kShades, ""), nullptr);
}

// A word that no row has, like a missing key, leaves the target as it was; only
// the missing key is reported, and only when the read says so.
TEST(WordTableTest, ReadWordSetsTheTargetOnlyForAKnownWord) {
  EventFixture f("{\"a\": \"pale\",\n\"b\": \"grey\"}");
  JReader cursor(f.doc);
  Shade shade = Shade::kDark;
  EXPECT_TRUE(ReadWord(cursor, "a", Missing::kReport, kShades, shade));
  EXPECT_EQ(shade, Shade::kLight);
  EXPECT_FALSE(ReadWord(cursor, "b", Missing::kReport, kShades, shade));
  EXPECT_EQ(shade, Shade::kLight);
  EXPECT_FALSE(ReadWord(cursor, "c", Missing::kQuiet, kShades, shade));
  EXPECT_EQ(f.Printed(), "");
  EXPECT_FALSE(ReadWord(cursor, "c", Missing::kReport, kShades, shade));
  EXPECT_EQ(shade, Shade::kLight);
  EXPECT_EQ(f.Printed(), Report("Cannot find data named c", 1));
}

}  // namespace
}  // namespace zanthor
