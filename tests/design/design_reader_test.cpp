// Tests of the reader of design files: what the writer writes, grammar errors, look-ups.
#include "design/design_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace zanthor {
namespace {

// The tree as one line: objects {key=value ...}, lists [..], strings "..", bare names
// as they stand, and the line of each member or element after an @.
std::string Shape(const DesignDocument& doc, uint32_t id) {
  // Node ids are indexes into the document, so the tree is walked by asking doc.node for each id;
  // the reference is held during the recursion below, which parses nothing and so leaves the nodes
  // alone.
  const DesignNode& node = doc.node(id);
  std::string out;
  if (!node.key.empty()) out += std::string(node.key) + "=";
  switch (node.kind) {
    case DesignKind::kString:
      out += "\"" + std::string(node.text) + "\"";
      break;
    case DesignKind::kBare:
      out += std::string(node.text);
      break;
    case DesignKind::kObject:
    case DesignKind::kList: {
      out += node.kind == DesignKind::kObject ? "{" : "[";
      // The children form a chain: first names the first child, next the one after it, and
      // kNoDesignNode ends it. An empty object or list has kNoDesignNode as its first, so the loop
      // is skipped and "{}" or "[]" is left.
      for (uint32_t c = node.first; c != kNoDesignNode; c = doc.node(c).next) {
        if (c != node.first) out += " ";
        // Each child adds its own line suffix before the parent adds one, so {"xy":[-1,40]} on one
        // line comes out as {xy=[-1@1 40@1]@1}@1.
        out += Shape(doc, c);
      }
      out += node.kind == DesignKind::kObject ? "}" : "]";
      break;
    }
  }
  return out + "@" + std::to_string(node.line);
}

TEST(DesignReaderTest, ReadsWhatTheWriterWrites) {
  struct Case {
    const char* description;
    std::string_view text;
    std::string_view want;
  };
  const Case cases[] = {
      {"an empty object", "{}", "{}@1"},
      {"strings and an empty list", "{\n   \"a\":\"x\",\n   \"b\":[]\n}", "{a=\"x\"@2 b=[]@3}@1"},
      {"a bit set of bare names", "{\"picType\":[SmallPicDib,BigPicDib]}",
       "{picType=[SmallPicDib@1 BigPicDib@1]@1}@1"},
      {"bare numbers, a negative one too", "{\"xy\":[-1,40]}", "{xy=[-1@1 40@1]@1}@1"},
      {"quoted strings in a list", "{\"s\":[\"a\",\"b\"]}", "{s=[\"a\"@1 \"b\"@1]@1}@1"},
      {"nested objects in a list", "{\"l\":[\n {\"n\":\"5\"},\n {}\n]}",
       "{l=[{n=\"5\"@2}@2 {}@3]@1}@1"},
      {"an escaped quote stays escaped in the raw text", R"({"t":"say \"hi\""})",
       R"({t="say \"hi\""@1}@1)"},
      {"a backslash before anything but a quote is text", R"({"p":"C:\dir\x"})",
       R"({p="C:\dir\x"@1}@1)"},
      {"a backslash before the closing quote escapes it", R"({"p":"C:\dir\"})", ""},
      {"a line feed inside a string counts as a line", "{\"t\":\"a\nb\",\n\"u\":\"c\"}",
       "{t=\"a\nb\"@1 u=\"c\"@3}@1"},
      {"blanks, tabs and CR LF between tokens", "\r\n{ \"a\" :\t\"1\" ,\r\n\"b\":\"2\" }\r\n",
       "{a=\"1\"@2 b=\"2\"@3}@2"},
      {"a key given twice is kept twice", "{\"q\":[],\"q\":[]}", "{q=[]@1 q=[]@1}@1"},
  };
  for (const Case& c : cases) {
    DesignDocument doc;
    bool parsed = doc.Parse(c.text);
    // An empty want marks a text that must be refused. In {"p":"C:\dir\"} the last backslash
    // escapes the quote, so the string never closes and the parse fails.
    if (c.want.empty()) {
      EXPECT_FALSE(parsed) << c.description;
      continue;
    }
    // ASSERT rather than EXPECT, because after a failed parse there is no whole tree for Shape to
    // walk.
    ASSERT_TRUE(parsed) << c.description << ": " << doc.error().message;
    EXPECT_EQ(Shape(doc, doc.root()), c.want) << c.description;
  }
}

TEST(DesignReaderTest, SaysWhereAndWhyATextBreaksTheGrammar) {
  struct Case {
    const char* description;
    std::string_view text;
    uint32_t line;
    std::string_view message;
  };
  const Case cases[] = {
      {"nothing at all", "", 1, "the file is empty"},
      {"only blanks", " \n\n ", 3, "the file is empty"},
      {"a list at the top", "[]", 1, "the file does not begin with '{'"},
      {"cut inside an object", "{\n\"a\":\"1\"", 2, "the file ends inside an object"},
      {"cut inside a list", "{\"a\":[1,", 1, "the file ends inside a list"},
      {"cut inside a string", "{\n\"a\":\"12", 2, "a quoted string runs to the end of the file"},
      {"cut after a colon", "{\"a\":", 1, "the file ends before a member's value"},
      {"a member without quotes", "{\n a:\"1\"}", 2, "expected a member name in quotes"},
      {"no colon", "{\"a\" \"1\"}", 1, "expected ':' after the member name"},
      {"a bare value of a member", "{\"a\":1}", 1,
       "expected a value in quotes, an object or a list after ':'"},
      {"two members without a comma", "{\"a\":\"1\"\n\"b\":\"2\"}", 2,
       "expected ',' or '}' after a member"},
      {"a comma before the closing brace", "{\"a\":\"1\",}", 1, "expected a member name in quotes"},
      {"two elements without a comma", "{\"a\":[1 2]}", 1, "expected ',' or ']' after an element"},
      {"a colon in a list", "{\"a\":[:]}", 1, "expected an element"},
      {"a list closed by a brace", "{\"a\":[1}", 1, "expected ',' or ']' after an element"},
      {"text after the end", "{}\n}", 2, "text after the file's closing brace"},
  };
  for (const Case& c : cases) {
    DesignDocument doc;
    EXPECT_FALSE(doc.Parse(c.text)) << c.description;
    EXPECT_EQ(doc.error().line, c.line) << c.description;
    EXPECT_EQ(doc.error().message, c.message) << c.description;
  }
}

// A cell as one line: the grid's line, the event id's line and text, its place.
std::string CellShape(const DesignDocument& doc, const DesignCell& cell) {
  // The grid's line and the event id's line are printed apart, since a grid can span many lines
  // and a cell's event may stand far below the grid's opening bracket.
  std::string out = "grid@" + std::to_string(doc.node(cell.grid).line) + " event=\"" +
                    std::string(cell.eventId) + "\"@" + std::to_string(cell.eventIdLine);
  // The place is printed just when hasXy is set, so a refused "xy" shows as a missing pair and
  // cannot pass for 0,0.
  if (cell.hasXy) out += " " + std::to_string(cell.x) + "," + std::to_string(cell.y);
  return out;
}

// A cell is an object standing directly in the grid's list that has an event id member; one
// without it is dropped. With a repeated key the first one counts even when it is of the wrong
// kind: an event id {} followed by "2" gives an empty id, and "xy" as a string followed by a list
// gives no place. A place must be a list of exactly two integers, quoted or bare.
TEST(DesignReaderTest, KeepsOfAMapGridItsCellsEventsAndPlaces) {
  struct Case {
    const char* description;
    std::string_view grid;  // the value of "map_grid"
    std::vector<std::string_view> want;
  };
  const Case cases[] = {
      {"a cell as the writer writes it",
       "[{\"xy\":[3,4],\"zone\":\"1\",\"N\":{\"wall\":\"2\"},\"comment EventID = \":\"7\"}]",
       {"grid@2 event=\"7\"@2 3,4"}},
      {"cells on their own lines, one naming no event",
       "[\n{\"xy\":[0,0]},\n{\"comment EventID = \":\"5\",\"xy\":[-1,20]},\n"
       "{\"comment EventID = \":\"6\"}]",
       {"grid@2 event=\"5\"@4 -1,20", "grid@2 event=\"6\"@5"}},
      {"the first of two event ids and of two places",
       "[{\"comment EventID = \":\"1\",\"comment EventID = \":\"2\",\"xy\":[1,1],\"xy\":[2,2]}]",
       {"grid@2 event=\"1\"@2 1,1"}},
      {"an event id that is an object, then a string",
       "[{\"comment EventID = \":{},\"comment EventID = \":\"2\"}]",
       {"grid@2 event=\"\"@2"}},
      {"an event id that is no number is kept as it stands",
       "[{\"comment EventID = \":\"x\"}]",
       {"grid@2 event=\"x\"@2"}},
      {"a place of one number",
       "[{\"xy\":[1],\"comment EventID = \":\"1\"}]",
       {"grid@2 event=\"1\"@2"}},
      {"a place of three numbers",
       "[{\"xy\":[1,2,3],\"comment EventID = \":\"1\"}]",
       {"grid@2 event=\"1\"@2"}},
      {"a place with a name in it",
       "[{\"xy\":[1,a],\"comment EventID = \":\"1\"}]",
       {"grid@2 event=\"1\"@2"}},
      {"a place with a list in it",
       "[{\"xy\":[1,[2]],\"comment EventID = \":\"1\"}]",
       {"grid@2 event=\"1\"@2"}},
      {"a place in quotes",
       "[{\"xy\":[\"1\",\"2\"],\"comment EventID = \":\"1\"}]",
       {"grid@2 event=\"1\"@2 1,2"}},
      {"a place that is a string, then a list",
       "[{\"xy\":\"1,2\",\"xy\":[1,2],\"comment EventID = \":\"1\"}]",
       {"grid@2 event=\"1\"@2"}},
      {"a place that is an empty list",
       "[{\"xy\":[],\"comment EventID = \":\"1\"}]",
       {"grid@2 event=\"1\"@2"}},
      {"elements that are not objects are no cells",
       "[1,\"2\",[{\"xy\":[1,2],\"comment EventID = \":\"1\"}],{\"comment EventID = \":\"3\"}]",
       {"grid@2 event=\"3\"@2"}},
      {"members of a cell's members are not its own",
       "[{\"N\":{\"comment EventID = \":\"3\",\"xy\":[1,2]}}]",
       {}},
      {"a grid that is an object holds no cells",
       "{\"a\":{\"xy\":[1,2],\"comment EventID = \":\"1\"}}",
       {}},
  };
  for (const Case& c : cases) {
    DesignDocument doc;
    std::string text = "{\"levelData\":{\"a\":\"1\",\n\"map_grid\":" + std::string(c.grid) +
                       ",\"b\":\"2\"},\n\"c\":\"3\"}";
    ASSERT_TRUE(doc.Parse(text, MapGridRead::kCellsOnly)) << c.description;
    // The grid stays as a member with nothing in it.
    const char* grid = c.grid.front() == '[' ? "[]" : "{}";
    EXPECT_EQ(Shape(doc, doc.root()),
              "{levelData={a=\"1\"@1 map_grid=" + std::string(grid) + "@2 b=\"2\"@" +
                  std::to_string(2 + std::count(c.grid.begin(), c.grid.end(), '\n')) +
                  "}@1 c=\"3\"@" +
                  std::to_string(3 + std::count(c.grid.begin(), c.grid.end(), '\n')) + "}@1")
        << c.description;
    std::vector<std::string> cells;
    // Cells are compared in the order of the text, so a change of order fails as well as a lost
    // cell.
    for (const DesignCell& cell : doc.cells()) cells.push_back(CellShape(doc, cell));
    EXPECT_EQ(cells, std::vector<std::string>(c.want.begin(), c.want.end())) << c.description;
  }
}

TEST(DesignReaderTest, ReadsOnlyTheMapGridOfTheLevelDataAsCells) {
  DesignDocument doc;
  // A grid elsewhere, and a level's data below the root's, are kept whole.
  ASSERT_TRUE(doc.Parse(
      "{\"map_grid\":[{\"comment EventID = \":\"1\"}],\"levelInfo\":{\"map_grid\":[{}]},"
      "\"e\":{\"levelData\":{\"map_grid\":[{}]}},\"levelData\":{\"m\":{\"map_grid\":[{}]}}}",
      MapGridRead::kCellsOnly));
  // The key itself ends in " = " and Shape adds its own "=", hence the doubled sign in the wanted
  // text.
  EXPECT_EQ(Shape(doc, doc.root()),
            "{map_grid=[{comment EventID = =\"1\"@1}@1]@1 levelInfo={map_grid=[{}@1]@1}@1 "
            "e={levelData={map_grid=[{}@1]@1}@1}@1 levelData={m={map_grid=[{}@1]@1}@1}@1}@1");
  EXPECT_TRUE(doc.cells().empty());
  // Every grid of the level's data is read as cells, each cell telling its grid.
  ASSERT_TRUE(
      doc.Parse("{\"levelData\":{\"map_grid\":\"none\",\"map_grid\":[{\"xy\":[1,2],"
                "\"comment EventID = \":\"1\"}],\n\"map_grid\":[{\"comment EventID = \":\"2\"}]}}",
                MapGridRead::kCellsOnly));
  // A map_grid that is a string is no list of cells and keeps its text, while the two lists of the
  // same name are both emptied into cells.
  EXPECT_EQ(Shape(doc, doc.root()),
            "{levelData={map_grid=\"none\"@1 map_grid=[]@1 map_grid=[]@2}@1}@1");
  // The size is asserted first because the lines below index the first two cells.
  ASSERT_EQ(doc.cells().size(), 2u);
  EXPECT_EQ(CellShape(doc, doc.cells()[0]), "grid@1 event=\"1\"@1 1,2");
  EXPECT_EQ(CellShape(doc, doc.cells()[1]), "grid@2 event=\"2\"@2");
  // Both grids have the same key, so the node id in a cell is what tells them apart.
  EXPECT_NE(doc.cells()[0].grid, doc.cells()[1].grid);
  // Read whole, the grid is in the tree and there are no cells.
  ASSERT_TRUE(doc.Parse("{\"levelData\":{\"map_grid\":[{\"comment EventID = \":\"1\"}]}}"));
  EXPECT_EQ(Shape(doc, doc.root()),
            "{levelData={map_grid=[{comment EventID = =\"1\"@1}@1]@1}@1}@1");
  // The parse before this one left two cells in the same document, so this also shows that a new
  // parse clears them.
  EXPECT_TRUE(doc.cells().empty());
}

// Cells that are not put into the tree still go through the full grammar, with the same messages
// as elsewhere.
TEST(DesignReaderTest, ChecksTheGrammarOfAMapGridItKeepsOnlyCellsOf) {
  DesignDocument doc;
  EXPECT_FALSE(
      doc.Parse("{\"levelData\":{\"map_grid\":[{\"xy\":[1 2]}]}}", MapGridRead::kCellsOnly));
  EXPECT_EQ(doc.error().line, 1u);
  EXPECT_EQ(doc.error().message, "expected ',' or ']' after an element");
  EXPECT_FALSE(doc.Parse("{\"levelData\":{\"map_grid\":[\n{\"t\":\"a\nb\"},\n{\"t\":x}]}}",
                         MapGridRead::kCellsOnly));
  EXPECT_EQ(doc.error().line, 4u);
  EXPECT_EQ(doc.error().message, "expected a value in quotes, an object or a list after ':'");
}

TEST(DesignReaderTest, ParsesFileAfterFileInOneDocument) {
  DesignDocument doc;
  ASSERT_TRUE(doc.Parse("{\"a\":{\"b\":\"1\"}}"));
  ASSERT_TRUE(doc.Parse("{\"c\":\"2\"}"));
  // Nothing of the first tree may remain: a leftover member a, or a root still pointing at the old
  // nodes, would change this shape.
  EXPECT_EQ(Shape(doc, doc.root()), "{c=\"2\"@1}@1");
}

TEST(DesignReaderTest, FindsMembersAndTheirText) {
  DesignDocument doc;
  ASSERT_TRUE(doc.Parse("{\"a\":\"1\",\"l\":[x],\"a\":\"2\"}"));
  EXPECT_EQ(doc.TextOf(doc.root(), "a"), "1");  // the first of two
  EXPECT_EQ(doc.TextOf(doc.root(), "l"), "");   // a list has no text
  EXPECT_EQ(doc.Find(doc.root(), "z"), kNoDesignNode);
  // A look-up below a missing node gives a missing node again, so the result of one Find can be
  // handed to the next without a check in between.
  EXPECT_EQ(doc.Find(kNoDesignNode, "a"), kNoDesignNode);
}

// A backslash is dropped just when a quote follows it; before other characters it is ordinary
// text, as in a folder path.
TEST(DesignReaderTest, UnescapesQuotesOnly) {
  EXPECT_EQ(UnescapeDesignText(R"(say \"hi\")"), "say \"hi\"");
  EXPECT_EQ(UnescapeDesignText(R"(C:\dir\file)"), R"(C:\dir\file)");
  // The backslash is the last character, so there is nothing after it to test; it stays.
  EXPECT_EQ(UnescapeDesignText(R"(a\)"), R"(a\)");
}

// The whole text must be the number: an empty text, a leading blank or plus sign and trailing
// letters are refused, and so is 99999999999999999999, which is beyond the range of int64_t,
// instead of being cut to the limit.
TEST(DesignReaderTest, ReadsIntegersExactly) {
  struct Case {
    std::string_view text;
    bool ok;
    int64_t want;
  };
  const Case cases[] = {
      {"0", true, 0},   {"-17", true, -17}, {"12", true, 12}, {"", false, 0},
      {"1x", false, 0}, {" 1", false, 0},   {"+1", false, 0}, {"99999999999999999999", false, 0}};
  for (const Case& c : cases) {
    int64_t value = 0;
    EXPECT_EQ(DesignTextToInt(c.text, value), c.ok) << c.text;
    // The value is compared after a success only; what a refused text leaves in it is not part of
    // this test.
    if (c.ok) {
      EXPECT_EQ(value, c.want) << c.text;
    }
  }
}

}  // namespace
}  // namespace zanthor
