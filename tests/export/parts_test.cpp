// Reading the export in parts side by side against reading it whole: the tree
// (names, values, lines, counts, repeated names), the status, the progress lines
// and the freeing dots must be the same, whether the parts join or the export is
// read again from its start.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "export/document.h"
#include "export/parser.h"
#include "platform/console.h"
#include "platform/files.h"
#include "support/test_support.h"

namespace zanthor {
namespace {

void DumpNode(const JDocument& doc, NodeId id, std::string& out, int depth) {
  out += std::string(static_cast<size_t>(depth), ' ') + std::string(doc.Name(id)) + "=" +
         std::string(doc.Value(id)) + "@" + std::to_string(doc.Line(id));
  ListId list = doc.ListOf(id);
  if (list == kNoList) {
    out += "\n";
    return;
  }
  const JList& header = doc.list(list);
  out += std::string(header.isElements ? " [" : " {") + std::to_string(header.line) + " #" +
         std::to_string(header.count) + (header.repeatsNames ? " repeats" : "") + "\n";
  for (NodeId n : doc.Items(list)) DumpNode(doc, n, out, depth + 1);
}

// Everything a reader of the tree can see, and what the parse and the freeing print.
std::string Dump(JDocument& doc, ParseStatus status, std::string& printed, Console& console) {
  std::string out = "status " + std::to_string(static_cast<int>(status)) + " line " +
                    std::to_string(status != ParseStatus::kOk ? doc.errorLine() : 0) + "\n";
  DumpNode(doc, doc.root(), out, 0);
  doc.Free();
  console.Flush();
  return out + printed;
}

std::string ReadText(std::string_view text, const ParseSplit& split) {
  std::string printed;
  Console console(&printed);
  JDocument doc(console, nullptr);
  try {
    ParseStatus status = doc.ParseText(text, split);
    return Dump(doc, status, printed, console);
  } catch (const FatalError& e) {
    doc.Free();
    console.Flush();
    return "raise " + e.message + " line " + std::to_string(e.line) + "\n" + printed;
  }
}

// The parts' join alone: whether it happened, and the tree it gave.
std::string JoinParts(std::string_view text, unsigned parts, bool& joined) {
  std::string printed;
  Console console(&printed);
  JDocument doc(console, nullptr);
  joined = Parser::ParseInParts(doc, nullptr, text, parts, 1);
  if (!joined) return printed;
  return Dump(doc, ParseStatus::kOk, printed, console);
}

struct Random {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }
};

// An export as the kit writes it, one item per line and indented, with the rarer
// forms mixed in: escapes (a line feed among them), bare words, CR LF, empty and
// deep objects and lists, names that repeat, a comma before a closer.
class DesignText {
 public:
  explicit DesignText(uint64_t seed) : random_{seed} {}

  std::string Make(size_t items) {
    std::string text = "{";
    for (size_t i = 0; i < items; ++i) {
      text += i > 0 ? "," : "";
      Line(text, 1);
      text += Name() + ": " + Value(1);
    }
    Line(text, 0);
    return text + "}";
  }

 private:
  void Line(std::string& text, int depth) {
    text += random_.Below(8) == 0 ? "\r\n" : "\n";
    text.append(static_cast<size_t>(depth) * 4, ' ');
  }
  std::string Name() {
    static const char* const kNames[] = {
        "\"id\"", "\"name\"", "\"x\"", "\"picture\"", "\"a longer member name\"", "\"e\\\"q\""};
    return kNames[random_.Below(std::size(kNames))];
  }
  std::string Value(int depth) {
    static const char* const kScalars[] = {"12",
                                           "-3",
                                           "true",
                                           "\"text\"",
                                           "\"\"",
                                           "\"a \\\"quoted\\\" word\"",
                                           "\"back\\\\slash\"",
                                           "\"two\\\nlines\"",
                                           "word",
                                           "\"a long text of many more bytes than the others\""};
    size_t kind = random_.Below(12);
    if (depth > 6 || kind < 7) return kScalars[random_.Below(std::size(kScalars))];
    bool isList = kind >= 10;
    std::string text = isList ? "[" : "{";
    size_t count = random_.Below(kind == 7 ? 1 : 6);
    for (size_t i = 0; i < count; ++i) {
      text += i > 0 ? "," : "";
      Line(text, depth + 1);
      text += isList ? Value(depth + 1) : Name() + ": " + Value(depth + 1);
    }
    if (count > 0 && random_.Below(10) == 0) text += ",";
    if (count > 0) Line(text, depth);
    return text + (isList ? "]" : "}");
  }
  Random random_;
};

TEST(PartsTest, WellFormedExportsJoinAndGiveTheTreeOfAWholeRead) {
  int joinedCount = 0;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    DesignText design(seed);
    std::string text = design.Make(5 + seed % 40);
    if (seed % 7 == 0) text.insert(0, "\xEF\xBB\xBF");
    std::string whole = ReadText(text, {1});
    for (unsigned parts : {2u, 3u, 5u, 8u}) {
      bool joined = false;
      std::string got = JoinParts(text, parts, joined);
      if (joined) {
        ++joinedCount;
        ASSERT_EQ(got, whole) << "seed " << seed << ", " << parts << " parts:\n" << text;
      }
      ASSERT_EQ(ReadText(text, {parts, 1}), whole) << "seed " << seed << ", " << parts;
    }
  }
  // A part may begin in a place that needs the whole read (a member cut between its
  // name and its value), but most must join.
  EXPECT_GT(joinedCount, 1200);
}

TEST(PartsTest, DamagedExportsEndAsAWholeReadEnds) {
  static const char kMangles[] = "{}[]:,\"\\\n \t\ra1";
  Random random{99};
  for (uint64_t seed = 1; seed <= 1500; ++seed) {
    std::string text = DesignText(seed).Make(3 + seed % 20);
    for (size_t edits = 1 + random.Below(3); edits > 0; --edits) {
      size_t at = random.Below(text.size() + 1);
      switch (random.Below(4)) {
        case 0:
        case 1:
          text.insert(at, 1, kMangles[random.Below(sizeof kMangles - 1)]);
          break;
        case 2:
          if (at < text.size()) text.erase(at, 1);
          break;
        default:
          text.resize(at);
      }
    }
    unsigned parts = 2 + static_cast<unsigned>(random.Below(6));
    ASSERT_EQ(ReadText(text, {parts, 1}), ReadText(text, {1})) << parts << " parts:\n" << text;
  }
}

TEST(PartsTest, PartsThatCannotJoinLeaveTheWholeReadToDoIt) {
  struct Case {
    const char* why;
    std::string text;
    bool joins;
  };
  std::string deep(995, '[');
  const Case cases[] = {
      {"plain lines", "{\n\"a\": 1,\n\"b\": [\n2,\n3\n],\n\"c\": {\n\"d\": x\n}\n}", true},
      {"a name and its value on two lines", "{\n\"a\":\n1,\n\"b\":\n2,\n\"c\":\n3\n}", false},
      {"a line feed inside a string", "{\n\"a\": \"x\ny\",\n\"b\": 2,\n\"c\": 3\n}", false},
      {"the root closed early, more after it", "{\n\"a\": 1\n}\n\"b\": 2,\n\"c\": 3\n}", false},
      {"the export cut inside the root", "{\n\"a\": 1,\n\"b\": 2,\n\"c\": 3,\n", false},
      {"too deep across parts", "{\"a\":\n" + deep + "\n" + deep + "\n0", false},
      {"a bracket closing an object", "{\n\"a\": {\n\"b\": 1\n],\n\"c\": 3\n}", false},
  };
  for (const Case& c : cases) {
    bool joined = false;
    std::string got = JoinParts(c.text, 4, joined);
    EXPECT_EQ(joined, c.joins) << c.why;
    if (joined) {
      EXPECT_EQ(got, ReadText(c.text, {1})) << c.why;
    }
    EXPECT_EQ(ReadText(c.text, {4, 1}), ReadText(c.text, {1})) << c.why;
  }
}

TEST(PartsTest, ReadingAFileInPartsGivesTheTreeOfAWholeRead) {
  // Long enough for progress lines and for parts that cross the reader's chunks.
  testing::TempFolder folder;
  for (uint64_t seed : {3u, 4u}) {
    std::string text = DesignText(seed).Make(20000);
    folder.Write("e.json", text);
    std::string results[2];
    for (unsigned parts : {1u, 6u}) {
      InputFile file;
      ASSERT_TRUE(file.Open(folder.prefix() + "e.json"));
      std::string printed;
      Console console(&printed);
      JDocument doc(console, nullptr);
      ParseStatus status = doc.Parse(file, {parts, 1});
      results[parts == 1 ? 0 : 1] = Dump(doc, status, printed, console);
    }
    EXPECT_NE(results[0].find("000 lines\n"), std::string::npos);
    EXPECT_EQ(results[1], results[0]) << "seed " << seed;
  }
}

}  // namespace
}  // namespace zanthor
