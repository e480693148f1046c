// Tests of the art map: quoted strings, syntax errors, long lines, look-ups and loading.
#include "artmap/art_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "support/test_support.h"

namespace zanthor {
namespace {

using Rows = std::vector<ArtRow>;

// The map and the console text of one ParseArtMap call, kept together so that a case can compare
// the rows that were kept with the messages that were printed.
struct Parsed {
  ArtMap map;
  std::string out;
};

// Parses `text` with a console that reads its answers from `input`. The three line ends of the
// default are enough for the single Enter prompt that a case here expects. The console holds a
// pointer to `parsed.out`, so it lives in an inner block and is gone before `parsed` is returned.
Parsed Parse(std::string_view text, std::string_view input = "\n\n\n") {
  Parsed parsed;
  {
    Console console(&parsed.out, input);
    ParseArtMap(text, parsed.map, console);
  }  // the console flushes into `out` when it goes
  return parsed;
}

// Tells two errors apart. Something other than a quote where a string should begin gives "Error
// reading string" and no prompt; an opening quote without its closing one gives "syntax error in
// string" and the prompt. Either way the strings already read from that line stay as its row, and
// a line that yielded no string adds no row.
TEST(ArtMapTest, SplitsLinesIntoQuotedStrings) {
  struct Case {
    const char* description;
    std::string text;
    Rows rows;
    std::string out;
  };
  const Case cases[] = {
      {"blanks between strings", "\"a\"  \"b c\"\n", {{"a", "b c"}}, ""},
      {"no blank between strings", "\"a\"\"b\"\n", {{"a", "b"}}, ""},
      {"leading blanks and an empty string", "   \"\" \"x\"\n", {{"", "x"}}, ""},
      {"a slot name with its blanks kept",
       "\"Stone - slot 1\" \"w.png\" \"d.png\" \"o.png\"",
       {{"Stone - slot 1", "w.png", "d.png", "o.png"}},
       ""},
      {"a comma ends the row after the first string",
       "\"a\",\"b\"\n",
       {{"a"}},
       "Error reading string:\n\"a\",\"b\"\n\n"},
      {"a blank line and a line of blanks add nothing", "\n    \n\"k\"\n", {{"k"}}, ""},
      {"a tab is not skipped", "\t\"a\"\n\"b\"\n", {{"b"}}, "Error reading string:\n\t\"a\"\n\n"},
      {"CR LF line ends; the message shows LF alone",
       "\"a\" \"b\"\r\nx\r\n",
       {{"a", "b"}},
       "Error reading string:\nx\n\n"},
      {"a lone CR is an ordinary character", "\"a\r\" \"b\"\n", {{"a\r", "b"}}, ""},
      {"a last line without a line end", "\"a\"\n\"b\" \"c\"", {{"a"}, {"b", "c"}}, ""},
      {"a missing closing quote keeps the strings before it",
       "\"a\" \"b\n\"c\"\n",
       {{"a"}, {"c"}},
       "syntax error in string:\n\"a\" \"b\n\nPress Enter -->"},
      {"a NUL byte is kept", std::string("\"a\0b\"\n", 6), {{std::string("a\0b", 3)}}, ""},
  };
  for (const Case& c : cases) {
    Parsed parsed = Parse(c.text);
    EXPECT_EQ(parsed.map.rows(), c.rows) << c.description;
    EXPECT_EQ(parsed.out, c.out) << c.description;
  }
}

// The first and third lines lack their closing quote. Both are reported, but the prompt follows
// the first report alone, and the good line between them still becomes a row.
TEST(ArtMapTest, PausesForEnterOnlyAtTheFirstSyntaxError) {
  Parsed parsed = Parse("\"one\n\"k\" \"v\"\n\"two\n");
  EXPECT_EQ(parsed.map.rows(), (Rows{{"k", "v"}}));
  EXPECT_EQ(parsed.out,
            "syntax error in string:\n\"one\n\nPress Enter -->"
            "syntax error in string:\n\"two\n\n");
}

TEST(ArtMapTest, ReadsLongLinesInPiecesOf998Bytes) {
  // With its two quotes this makes exactly 998 bytes, one full piece. The line feed after it is
  // then read as an empty line, which adds no row.
  const std::string a996(996, 'a');
  // One byte too many: the opening quote and 997 letters fill the piece, and the closing quote is
  // left for the next one, where it looks like an opening quote. The first message therefore shows
  // no line feed of the text itself, while the second does.
  const std::string b997(997, 'b');
  struct Case {
    const char* description;
    std::string text;
    Rows rows;
    std::string out;
  };
  const Case cases[] = {
      {"a string filling the piece; its line feed is a piece alone",
       "\"" + a996 + "\"\n\"k\"\n",
       {{a996}, {"k"}},
       ""},
      {"the rest of a long line is a line of its own",
       "\"" + a996 + "\"\"r\"\n",
       {{a996}, {"r"}},
       ""},
      {"a string cut by the piece end is an unterminated string twice",
       "\"" + b997 + "\"\n",
       {},
       "syntax error in string:\n\"" + b997 + "\nPress Enter -->syntax error in string:\n\"\n\n"},
      {"a CR before the LF does not count in the piece",
       "\"" + a996 + "\"\r\n\"k\"\r\n",
       {{a996}, {"k"}},
       ""},
  };
  for (const Case& c : cases) {
    Parsed parsed = Parse(c.text);
    EXPECT_EQ(parsed.map.rows(), c.rows) << c.description;
    EXPECT_EQ(parsed.out, c.out) << c.description;
  }
}

// The mark is dropped once, at offset zero. Anywhere else its bytes are ordinary: before a quote
// they cause a reading error, inside a string they belong to the string.
TEST(ArtMapTest, SkipsAByteOrderMarkAtTheVeryStartOnly) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string a996(996, 'a');
  struct Case {
    const char* description;
    std::string text;
    Rows rows;
    std::string out;
  };
  const Case cases[] = {
      {"a mark before the first row, CR LF line ends",
       bom + "\"Stone - slot 1\" \"w.png\"\r\n\"k\"\r\n",
       {{"Stone - slot 1", "w.png"}, {"k"}},
       ""},
      {"a mark alone", bom, {}, ""},
      {"a mark before an empty line", bom + "\n\"k\"\n", {{"k"}}, ""},
      // Only the first three bytes of the file are the mark.
      {"a second mark is text",
       bom + bom + "\"k\"\n",
       {},
       "Error reading string:\n" + bom + "\"k\"\n\n"},
      {"a mark on a later line is text",
       "\"a\"\n" + bom + "\"b\"\n",
       {{"a"}},
       "Error reading string:\n" + bom + "\"b\"\n\n"},
      {"the first two bytes of a mark are text",
       "\xEF\xBB\"k\"\n",
       {},
       "Error reading string:\n\xEF\xBB\"k\"\n\n"},
      {"a mark inside the first string is kept", "\"" + bom + "k\"\n", {{bom + "k"}}, ""},
      // The skipped mark takes no room in the first piece of 998 bytes.
      {"the first piece is counted after the mark",
       bom + "\"" + a996 + "\"\n\"k\"\n",
       {{a996}, {"k"}},
       ""},
  };
  for (const Case& c : cases) {
    Parsed parsed = Parse(c.text);
    EXPECT_EQ(parsed.map.rows(), c.rows) << c.description;
    EXPECT_EQ(parsed.out, c.out) << c.description;
  }
}

// Were the mark not skipped, the first line would be a reading error and its row would be lost, so
// the look-up of "Stone - slot 1" would fail.
TEST(ArtMapTest, LoadSkipsTheByteOrderMarkOfAFileSavedOnWindows) {
  testing::TempFolder folder;
  folder.Write("QELTArtMap.txt",
               "\xEF\xBB\xBF\"Stone - slot 1\" \"w.png\"\r\n\"pic\" \"p.png\"\r\n");
  std::string out;
  Console console(&out);
  ArtMap artMap;
  InputFile file;
  ASSERT_TRUE(file.Open(folder.prefix() + "QELTArtMap.txt"));
  LoadArtMap(file, artMap, console);
  EXPECT_EQ(artMap.rows(), (Rows{{"Stone - slot 1", "w.png"}, {"pic", "p.png"}}));
  ASSERT_NE(FindArtRow(artMap, "Stone - slot 1"), nullptr);
  // The console is still alive here, unlike in Parse, so its text must be flushed before `out` is
  // compared.
  console.Flush();
  EXPECT_EQ(out, "");
}

// Case and blanks count in a key, and of two rows with the key "k" the earlier one wins.
TEST(ArtMapTest, FindsTheFirstRowOfAKeyExactly) {
  Parsed parsed = Parse("\"k\" \"first\"\n\"k\" \"second\"\n\"K\" \"upper\"\n\"k \" \"blank\"\n");
  struct Case {
    const char* name;
    const char* want;  // string 2 of the row found; null: no row
  };
  const Case cases[] = {
      {"k", "first"}, {"K", "upper"}, {"k ", "blank"}, {" k", nullptr}, {"", nullptr},
  };
  for (const Case& c : cases) {
    const ArtRow* row = FindArtRow(parsed.map, c.name);
    if (c.want == nullptr) {
      EXPECT_EQ(row, nullptr) << c.name;
    } else {
      // ASSERT and not EXPECT, because the next line dereferences the row.
      ASSERT_NE(row, nullptr) << c.name;
      EXPECT_EQ((*row)[1], c.want) << c.name;
    }
  }
}

// Look-ups alternate with changes of the rows, so anything remembered from an earlier look-up must
// not go stale. The second row for "a" must not displace the first, and assigning a new map must
// forget the old keys.
TEST(ArtMapTest, LookupsFollowRowsAddedAfterAnEarlierLookup) {
  ArtMap map;
  map.Add({"a", "1"});
  ASSERT_NE(FindArtRow(map, "a"), nullptr);
  map.Add({"b", "2"});
  map.Add({"a", "3"});
  ASSERT_NE(FindArtRow(map, "b"), nullptr);
  EXPECT_EQ((*FindArtRow(map, "a"))[1], "1");
  map = ArtMap(std::vector<ArtRow>{{"c", "4"}});
  EXPECT_EQ(FindArtRow(map, "a"), nullptr);
  ASSERT_NE(FindArtRow(map, "c"), nullptr);
  EXPECT_EQ((*FindArtRow(map, "c"))[1], "4");
}

// Loading does not append: the row added beforehand is gone afterwards. The empty line between the
// two rows of the file adds nothing.
TEST(ArtMapTest, LoadReplacesTheConversionsMapFromTheFile) {
  testing::TempFolder folder;
  folder.Write("QELTArtMap.txt", "\"Stone - slot 1\" \"w.png\"\r\n\r\n\"pic\" \"p.png\"\r\n");
  std::string out;
  Console console(&out);
  ArtMap artMap;
  artMap.Add({"old", "row"});
  InputFile file;
  ASSERT_TRUE(file.Open(folder.prefix() + "QELTArtMap.txt"));
  LoadArtMap(file, artMap, console);
  EXPECT_EQ(artMap.rows(), (Rows{{"Stone - slot 1", "w.png"}, {"pic", "p.png"}}));
  EXPECT_EQ(FindArtRow(artMap, "old"), nullptr);
  console.Flush();
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace zanthor
