// The quick check of a part read apart: where a plain part ends, its lines and lists,
// and the forms it leaves to the read that checks token by token.
#include "export/part_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/test_support.h"

namespace zanthor {
namespace {

struct Scanned {
  PartScan::Step step;
  size_t used = 0;  // the bytes the part takes, when it ended
  uint32_t lines = 0;
  uint64_t lists = 0;
};

// Scans `text` handed over `piece` bytes at a time, as buffers of the export come; with
// `anyProcessor`, as on a processor without the instructions only some have.
Scanned Scan(const std::string& text, bool isList, size_t piece, bool anyProcessor) {
  PartScan scan(isList, anyProcessor);
  Scanned got{PartScan::Step::kGoOn};
  for (size_t at = 0; at < text.size();) {
    const size_t n = std::min(piece, text.size() - at);
    size_t used = 0;
    got.step = scan.Scan(std::string_view(text).substr(at, n), used);
    if (got.step == PartScan::Step::kNotPlain) return got;
    if (got.step == PartScan::Step::kEnded) {
      got.used = at + used;
      break;
    }
    at += n;
  }
  got.lines = scan.lines();
  got.lists = scan.lists();
  return got;
}

// The text with 70 blanks after each line feed and colon (in strings too, where they
// change nothing the check sees), so that the part spans several of the 64-byte blocks
// the check reads at once.
std::string Indented(const std::string& text) {
  std::string wide;
  for (char c : text) {
    wide += c;
    if (c == '\n' || c == ':') wide.append(70, ' ');
  }
  return wide;
}

TEST(PartScanTest, APlainPartEndsAtItsClosingBracketWithItsLinesAndLists) {
  struct Case {
    const char* why;
    bool isList;
    std::string part;  // from right after its opening bracket to its closing one
    uint32_t lines;
    uint64_t lists;
  };
  const Case cases[] = {
      {"one member", false, "\"a\": 1}", 0, 0},
      {"an empty object", false, "}", 0, 0},
      {"an empty list", true, "]", 0, 0},
      {"objects and lists inside", false, "\"a\": {\"b\": [1, 2, {}]}, \"c\": \"x\"}", 0, 3},
      {"a comma before the closer", false, "\"a\": 1,}", 0, 0},
      {"bare names and values", false, "id: 12, word: true}", 0, 0},
      {"escapes in a string", false, "\"t\": \"say \\\"hi\\\" \\\\ there\"}", 0, 0},
      {"an escaped line feed in a string", false, "\"t\": \"two\\\nlines\"}", 1, 0},
      {"line feeds and tabs between tokens", false, "\n\t\"a\": 1,\n\t\"b\": [\n1\n]\n}", 5, 1},
      {"a database's objects", true, "{\"n\": 1},\n{\"n\": 2}]", 1, 2},
      {"a lone CR in a bare word", false, "\"a\": 1\r}", 0, 0},
      {"brackets and punctuation inside a string", false, "\"a\": \"{[}]:,\"}", 0, 0},
      {"bytes past ASCII", false, "\"\xC3\xA9\": \"\xC3\xBC\"}", 0, 0},
      {"a word ended by a line feed", false, "\"a\": word\n}", 1, 0},
      {"62 lists inside", true, std::string(62, '[') + std::string(63, ']'), 0, 62},
  };
  const std::string after = "\n, \"after\": [1]}";
  for (const Case& c : cases) {
    for (const std::string& part : {c.part, Indented(c.part)}) {
      for (size_t piece : {size_t{1}, size_t{3}, size_t{64}, size_t{65}, size_t{1} << 20}) {
        for (bool anyProcessor : {false, true}) {
          const Scanned got = Scan(part + after, c.isList, piece, anyProcessor);
          ASSERT_EQ(got.step, PartScan::Step::kEnded) << c.why << ", pieces of " << piece;
          EXPECT_EQ(got.used, part.size()) << c.why << ", pieces of " << piece;
          EXPECT_EQ(got.lines, c.lines) << c.why << ", pieces of " << piece;
          EXPECT_EQ(got.lists, c.lists) << c.why << ", pieces of " << piece;
        }
      }
    }
  }
}

TEST(PartScanTest, FaultsAndRarerFormsAreLeftToTheReadTokenByToken) {
  struct Case {
    const char* why;
    bool isList;
    std::string part;
  };
  const Case cases[] = {
      {"a line feed in a string", false, "\"a\": \"x\ny\"}"},
      {"a backslash in a bare word", false, "a\\b: 1}"},
      {"a backslash before a bare word", false, "\\a: 1}"},
      {"a bare word running into a quote", false, "\"a\": ab\"c\"}"},
      {"a bare word running into a brace", false, "\"a\": ab{}}"},
      {"a bare word running into a bracket", false, "\"a\": ab[]}"},
      {"no colon", false, "\"a\" 1}"},
      {"no comma", false, "\"a\": 1 \"b\": 2}"},
      {"two values", false, "\"a\": 1 2}"},
      {"the closer of a list", false, "\"a\": 1]"},
      {"the closer of an object", true, "1}"},
      {"an object for a name", false, "{\"a\": 1}: 2}"},
      {"a comma for an element", true, "1,,2]"},
      {"a comma first", true, ",1]"},
      {"a closer for a value", false, "\"a\": }}"},
      {"a colon in a list", true, "1: 2]"},
      {"a colon after a value", false, "\"a\": 1: 2}"},
      {"63 lists inside", true, std::string(63, '[') + std::string(64, ']')},
  };
  for (const Case& c : cases) {
    for (const std::string& part : {c.part, Indented(c.part)}) {
      for (size_t piece : {size_t{1}, size_t{64}, size_t{1} << 20}) {
        for (bool anyProcessor : {false, true}) {
          EXPECT_EQ(Scan(part + "\n, \"after\": 1}", c.isList, piece, anyProcessor).step,
                    PartScan::Step::kNotPlain)
              << c.why << ", pieces of " << piece;
        }
      }
    }
  }
}

TEST(PartScanTest, APartCutShortGoesOnWaitingForMore) {
  for (const std::string part : {"\"a\": 1", "\"a\": [1, 2", "\"a\": \"tex", "\"a\": wor"}) {
    for (bool anyProcessor : {false, true}) {
      EXPECT_EQ(Scan(part, false, 64, anyProcessor).step, PartScan::Step::kGoOn) << part;
      EXPECT_EQ(Scan(Indented(part), false, 1, anyProcessor).step, PartScan::Step::kGoOn) << part;
    }
  }
}

#if defined(ZANTHOR_SSE2)
TEST(PartScanTest, TheWideBlocksHaveTheMasksOfTheNarrowOnes) {
  // Bytes of every kind, the special ones often, and blocks at every offset from an
  // aligned address.
  const int widest = plain::WideScanBytes();
  if (widest == 0) GTEST_SKIP() << "no 32-byte instructions on this processor";
  testing::Random random{7};
  static const char kBytes[] = "\"\\\n \t{}[]:,;a{|z\x7b\xfb\xdb\r\x00\x0a\x20\x22";
  std::string bytes(64 * 40 + 63, ' ');
  for (char& c : bytes) {
    c = random.Below(3) == 0 ? static_cast<char>(random.Next())
                             : kBytes[random.Below(sizeof kBytes - 1)];
  }
  for (int width = 32; width <= widest; width *= 2) {
    for (size_t offset = 0; offset < 64; ++offset) {
      const char* p = bytes.data() + offset;
      plain::Block wide[40];
      plain::WideBlocks(width, p, 40, wide);
      for (int i = 0; i < 40; ++i) {
        const plain::Block narrow(p + 64 * i);
        const std::string where =
            std::to_string(width) + "-byte, " + std::to_string(offset) + " " + std::to_string(i);
        EXPECT_EQ(wide[i].quotes, narrow.quotes) << where;
        EXPECT_EQ(wide[i].feeds, narrow.feeds) << where;
        EXPECT_EQ(wide[i].blanks, narrow.blanks) << where;
        EXPECT_EQ(wide[i].punctuation, narrow.punctuation) << where;
        EXPECT_EQ(wide[i].anyBackslash, narrow.anyBackslash) << where;
      }
    }
  }
}
#endif

}  // namespace
}  // namespace zanthor
