// Reading the levels and the databases apart against reading the export whole: the
// tree as a cursor sees it (names, values, lines, counts, repeated names), each part
// read into a tree of its own where it stands, the status, the raised errors, the progress lines
// and the freeing dots must be the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "base/byte_scan.h"
#include "base/fatal_error.h"
#include "export/document.h"
#include "export/parser.h"
#include "export/reader.h"
#include "platform/console.h"
#include "platform/files.h"
#include "support/test_support.h"

namespace zanthor {
namespace {

// Reads two parts in three into their trees as the first read offers them, and keeps
// the trees by the list that stands for each.
class KeepingTaker final : public PartTaker {
 public:
  // For the first read of `doc`.
  void ReadsFor(const JDocument& doc) { doc_ = &doc; }

  bool ReadsPart(ListId list, std::string_view member, const ExportPart& part,
                 PartEnd& end) override {
    EXPECT_TRUE(part.isList ? member == "monsters" || member == "spells" || member == "items"
                            : member == "levels")
        << member;
    if (++offered_ % 3 == 0) return false;
    std::unique_ptr<JDocument> tree = doc_->partSource().ReadPlainPart(part, 0, end);
    if (tree == nullptr) return false;
    trees_[list] = std::move(tree);
    return true;
  }
  void Checked(ListId list, std::string_view, const ExportPart&) override {
    EXPECT_EQ(trees_.count(list), 0u);
    ++checked_;
  }
  void DropAll() override { trees_.clear(); }
  // The tree taken for the part that `list` stands for, or null.
  const JDocument* TreeOf(ListId list) const {
    auto at = trees_.find(list);
    return at == trees_.end() ? nullptr : at->second.get();
  }
  size_t taken() const { return trees_.size(); }
  size_t checked() const { return checked_; }

 private:
  const JDocument* doc_ = nullptr;
  std::map<ListId, std::unique_ptr<JDocument>> trees_;
  size_t offered_ = 0;
  size_t checked_ = 0;
};

// The node and what it holds; a part read apart is read here (or is the tree `taker`
// took of it) and shown in its place, under the name of the member that stands for it
// (`name`, when not the node's own).
void DumpNode(const JDocument& doc, NodeId id, std::string& out, int depth,
              const std::string* name = nullptr, const KeepingTaker* taker = nullptr) {
  if (const ExportPart* part = doc.PartOf(id)) {
    const JDocument* taken = taker ? taker->TreeOf(doc.ListOf(id)) : nullptr;
    std::unique_ptr<JDocument> read = taken ? nullptr : doc.ReadPart(*part);
    const JDocument& level = taken ? *taken : *read;
    const JList& root = level.list(level.ListOf(level.root()));
    ASSERT_EQ(root.count, 1u);
    const std::string member(doc.Name(id));
    DumpNode(level, root.first, out, depth, &member);
    return;
  }
  out += std::string(static_cast<size_t>(depth), ' ') + (name ? *name : std::string(doc.Name(id))) +
         "=" + std::string(doc.Value(id)) + "@" + std::to_string(doc.Line(id));
  ListId list = doc.ListOf(id);
  if (list == kNoList) {
    out += "\n";
    return;
  }
  const JList& header = doc.list(list);
  out += std::string(header.isElements ? " [" : " {") + std::to_string(header.line) + " #" +
         std::to_string(header.count) + (header.repeatsNames ? " repeats" : "") + "\n";
  for (NodeId n : doc.Items(list)) DumpNode(doc, n, out, depth + 1, nullptr, taker);
}

// Everything a reader of the tree can see, and what the parse and the freeing print.
std::string Dump(JDocument& doc, ParseStatus status, std::string& printed, Console& console,
                 const KeepingTaker* taker = nullptr) {
  std::string out = "status " + std::to_string(static_cast<int>(status)) + " line " +
                    std::to_string(status != ParseStatus::kOk ? doc.errorLine() : 0) + "\n";
  DumpNode(doc, doc.root(), out, 0, nullptr, taker);
  doc.Free();
  console.Flush();
  return out + printed;
}

// What parse(doc, taker) reads, or raises, and all that was printed, freeing dots
// included; with `taker`, the parts it took are shown as it took them.
template <typename Parse>
std::string Read(Parse&& parse, KeepingTaker* taker = nullptr) {
  std::string printed;
  Console console(&printed);
  JDocument doc(console, nullptr);
  if (taker != nullptr) taker->ReadsFor(doc);
  try {
    ParseStatus status = parse(doc, taker);
    return Dump(doc, status, printed, console, taker);
  } catch (const FatalError& e) {
    doc.Free();
    console.Flush();
    return "raise " + e.message + " line " + std::to_string(e.line) + "\n" + printed;
  }
}

// `threads` 1: each part checked token by token in its place; more: each checked
// quickly by its bytes first, or read into its tree for `taker` when it takes it.
std::string ReadText(std::string_view text, Parts parts, unsigned threads = 1,
                     KeepingTaker* taker = nullptr) {
  return Read([&](JDocument& doc, PartTaker* t) { return doc.ParseText(text, parts, threads, t); },
              taker);
}

std::string ReadFileAt(const std::string& path, Parts parts, unsigned threads = 1,
                       KeepingTaker* taker = nullptr) {
  InputFile file;
  EXPECT_TRUE(file.Open(path));
  return Read([&](JDocument& doc, PartTaker* t) { return doc.Parse(file, parts, threads, t); },
              taker);
}

using testing::Random;

// An export as the kit writes it, one item per line and indented, with the rarer
// forms mixed in: escapes (a line feed among them), bare words, CR LF, empty and
// deep objects and lists, names that repeat, a comma before a closer.
class DesignText {
 public:
  explicit DesignText(uint64_t seed) : random_{seed} {}

  // Root members, about one in three a list "levels" of mostly objects, one in six a
  // database.
  std::string Make(size_t items) {
    std::string text = "{";
    for (size_t i = 0; i < items; ++i) {
      text += i > 0 ? "," : "";
      Line(text, 1);
      size_t pick = random_.Below(6);
      if (pick < 2) {
        text += "\"levels\": " + Levels();
      } else if (pick == 2) {
        // A database, which is read apart too when it is a list.
        static const char* const kDatabases[] = {"\"monsters\"", "\"spells\"", "\"items\""};
        text += std::string(kDatabases[random_.Below(3)]) + ": " +
                (random_.Below(4) == 0 ? Value(1) : Levels());
      } else {
        text += Name() + ": " + Value(1);
      }
    }
    Line(text, 0);
    return text + "}";
  }

 private:
  void Line(std::string& text, int depth) {
    text += random_.Below(8) == 0 ? "\r\n" : "\n";
    text.append(static_cast<size_t>(depth) * 4, ' ');
  }
  std::string Levels() {
    std::string text = "[";
    size_t count = random_.Below(5);
    for (size_t i = 0; i < count; ++i) {
      text += i > 0 ? "," : "";
      Line(text, 2);
      if (random_.Below(6) == 0) {
        text += Value(2);
        continue;
      }
      text += "{";
      for (size_t k = 0, members = random_.Below(6); k < members; ++k) {
        text += k > 0 ? "," : "";
        Line(text, 3);
        text += Name() + ": " + Value(3);
      }
      Line(text, 2);
      text += "}";
    }
    Line(text, 1);
    return text + "]";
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

TEST(LevelsApartTest, WellFormedExportsGiveTheTreeOfAWholeRead) {
  size_t taken = 0;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    DesignText design(seed);
    std::string text = design.Make(5 + seed % 40);
    if (seed % 7 == 0) text.insert(0, "\xEF\xBB\xBF");
    const std::string whole = ReadText(text, Parts::kInTree);
    ASSERT_EQ(ReadText(text, Parts::kApart), whole) << "seed " << seed << ":\n" << text;
    ASSERT_EQ(ReadText(text, Parts::kApart, 3), whole) << "seed " << seed << ":\n" << text;
    KeepingTaker taker;
    ASSERT_EQ(ReadText(text, Parts::kApart, 3, &taker), whole) << "seed " << seed << ":\n" << text;
    taken += taker.taken();
  }
#if defined(ZANTHOR_SSE2)
  EXPECT_GT(taken, 200u);  // the parts in the plain form, two in three of them
#else
  EXPECT_EQ(taken, 0u);  // no build without the 16-byte instructions reads the plain form
#endif
}

// Each object and list as its brackets, in file order, "r" after the opening brace of
// an object in which some name occurs twice.
void DumpMarks(const JDocument& doc, NodeId id, std::string& out) {
  ListId list = doc.ListOf(id);
  if (list == kNoList) return;
  const JList& header = doc.list(list);
  out += header.isElements ? "[" : "{";
  if (header.repeatsNames) out += "r";
  for (NodeId n : doc.Items(list)) DumpMarks(doc, n, out);
  out += header.isElements ? "]" : "}";
}

// The text with a line feed after every opening bracket and comma, so that every
// line ends in punctuation and a part that begins at any line can be joined; each line
// is indented by `indent` blanks a level, which moves the places where parts begin.
std::string OneItemALine(std::string_view text, size_t indent) {
  std::string lines;
  bool quoted = false;
  size_t depth = 0;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == '}' || c == ']')) --depth;
    lines += c;
    if (!quoted && (c == '{' || c == '[')) ++depth;
    if (!quoted && (c == '{' || c == '[' || c == ','))
      lines.append("\n").append(depth * indent, ' ');
  }
  return lines;
}

// {"n0": 0, ..., "n<count - 1>": 0, then `tail` (which closes the object); `letter`
// instead of n.
std::string ManyNames(int count, std::string_view tail, char letter = 'n') {
  std::string text = "{";
  for (int i = 0; i < count; ++i) text += "\"" + (letter + std::to_string(i)) + "\": 0, ";
  return text.append(tail);
}

// The text with 64 members "f0" to "f63" first in every object: each object that had a
// member then has more distinct names than the parser's mask has bits.
std::string WithFillers(std::string_view text) {
  std::string filled;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') quoted = !quoted;
    filled += c;
    if (quoted || c != '{') continue;
    for (int k = 0; k < 64; ++k) filled += (k > 0 ? ", \"f" : "\"f") + std::to_string(k) + "\": 0";
    if (i + 1 < text.size() && text[i + 1] != '}') filled += ", ";
  }
  return filled;
}

TEST(LevelsApartTest, ObjectsThatRepeatANameAreMarkedInTheTreeAndInALevelsOwn) {
  struct Case {
    const char* why;
    std::string text;
    const char* marks;
  };
  const Case cases[] = {
      {"distinct names", R"({"a": 1, "b": 2, "c": {"d": 3}})", "{{}}"},
      {"a name twice in the root", R"({"a": 1, "b": 2, "a": 3})", "{r}"},
      {"a name three times in a row", R"({"a": 1, "a": 2, "a": 3})", "{r}"},
      {"a name twice in an inner object only", R"({"a": {"x": 1, "y": 2, "x": 3}, "b": 4})",
       "{{r}}"},
      {"the same names in sibling objects and around them",
       R"({"a": {"x": 1, "y": 2}, "b": {"x": 3, "y": 4}, "x": 5, "y": 6})", "{{}{}}"},
      {"an object named as its own member", R"({"x": {"x": 1}, "y": 2})", "{{}}"},
      {"a member holding an object, its name again after it", R"({"x": {"y": 1}, "x": 2})",
       "{r{}}"},
      {"a name again in a member holding an object", R"({"x": 1, "x": {"y": 2}})", "{r{}}"},
      {"a name again after an inner object that used it",
       R"({"x": 1, "o": {"x": 2, "y": 3}, "x": 4})", "{r{}}"},
      {"a name once between inner objects that use it",
       R"({"o": {"x": 1}, "x": 2, "p": {"x": 3}, "y": 4})", "{{}{}}"},
      {"a name once after an inner object that repeated it",
       R"({"x": 1, "o": {"x": 2, "x": 3}, "y": 4})", "{{r}}"},
      {"a name again after deeper objects that used it",
       R"({"x": 1, "a": {"b": {"x": 2, "x": 3}, "x": 4}, "x": 5})", "{r{{r}}}"},
      {"objects as elements of a list",
       R"({"l": [{"n": 1}, {"n": 2, "n": 3}, {"m": 4, "n": 5}], "n": 6})", "{[{}{r}{}]}"},
      {"elements alike and objects alike",
       R"({"l": [1, 1, [2, 2], {"n": 3}], "m": [{"k": 1}, {"k": 2}]})", "{[[]{}][{}{}]}"},
      {"a name once around a list whose object uses it", R"({"n": 1, "l": [{"n": 2}], "m": 3})",
       "{[{}]}"},
      {"a name again after a list whose object used it", R"({"n": 1, "l": [{"n": 2}], "n": 3})",
       "{r[{}]}"},
      {"the empty name twice", R"({"": 1, "a": 2, "": 3})", "{r}"},
      {"the empty name once in each object", R"({"": 1, "o": {"": 2, "a": [3]}})", "{{[]}}"},
      {"the empty name holding lists", R"({"": [1, 2], "a": {"": [3, 4]}})", "{[]{[]}}"},
      {"objects and lists in an inner object", R"({"a": {"b": {"c": 1}, "d": [1, {"e": 2}]}})",
       "{{{}[{}]}}"},
      {"empty objects and lists", R"({"a": {}, "b": [], "c": {}})", "{{}[]{}}"},
      {"70 names, the first again last", ManyNames(70, R"("n0": 1})"), "{r}"},
      {"70 names, none twice", ManyNames(70, R"("z": 1})"), "{}"},
      // Read whole, the 65th name is the first whose id is an earlier one's plus 64.
      {"70 names, the 65th again last", ManyNames(70, R"("n64": 1})"), "{r}"},
      {"70 names in an inner object, the first again last",
       "{\"o\": " + ManyNames(70, R"("n0": 1}, "n0": 2})"), "{{r}}"},
      // The inner object begins in a later part, which holds many of its members.
      {"150 names in an inner object after 100 others, the first again last",
       ManyNames(100, "\"o\": " + ManyNames(150, R"("n0": 1}})"), 'r'), "{{r}}"},
  };
  std::string printed;
  Console console(&printed);
  for (const Case& c : cases) {
    // Objects small and large (with fillers), their lines indented to move the parts.
    for (size_t variant = 0; variant < 6; ++variant) {
      size_t indent = variant % 3 * 3;
      std::string text = OneItemALine(variant < 3 ? c.text : WithFillers(c.text), indent);
      JDocument whole(console, nullptr);
      ASSERT_EQ(whole.ParseText(text), ParseStatus::kOk) << c.why;
      std::string marks;
      DumpMarks(whole, whole.root(), marks);
      EXPECT_EQ(marks, c.marks) << c.why;
      // The same object as a level read apart, after another level.
      std::string asLevel = "{\"levels\": [{}, " + text + "]}";
      JDocument doc(console, nullptr);
      ASSERT_EQ(doc.ParseText(asLevel, Parts::kApart), ParseStatus::kOk) << c.why;
      JReader cursor(doc);
      ASSERT_TRUE(cursor.EnterList("levels", Missing::kQuiet));
      ASSERT_TRUE(cursor.NextElement(Missing::kQuiet));
      ASSERT_TRUE(cursor.NextElement(Missing::kQuiet));
      const ExportPart* part = doc.PartOf(cursor.currentElement());
      ASSERT_NE(part, nullptr) << c.why;
      std::unique_ptr<JDocument> level = doc.ReadPart(*part);
      marks.clear();
      DumpMarks(*level, level->list(level->ListOf(level->root())).first, marks);
      EXPECT_EQ(marks, c.marks) << c.why << ", variant " << variant;
    }
  }
}

TEST(LevelsApartTest, DamagedExportsEndAsAWholeReadEnds) {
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
    const std::string whole = ReadText(text, Parts::kInTree);
    ASSERT_EQ(ReadText(text, Parts::kApart), whole) << text;
    ASSERT_EQ(ReadText(text, Parts::kApart, 3), whole) << text;
    KeepingTaker taker;
    ASSERT_EQ(ReadText(text, Parts::kApart, 3, &taker), whole) << text;
  }
}

TEST(LevelsApartTest, ErrorsInsideALevelOrADatabaseAreThoseOfAWholeRead) {
  std::string deep(995, '[');
  const std::string cases[] = {
      "{\n\"levels\": [\n{\"a\": 1},\n{\"b\": 2\n",            // cut inside the second
      "{\n\"levels\": [\n{\"a\": 1},\n{\"b\": 2]\n]}",         // a bracket closes it
      "{\n\"levels\": [\n{\"a\": 1},\n{\"b\" 2}\n]}",          // no colon
      "{\n\"levels\": [\n{\"a\": 1},\n{\"b\": \"x\ny\"}\n]}",  // a line feed in a string
      "{\n\"levels\": [\n{\"a\": 1},\n{[1]}\n]}",              // no name
      "{\n\"levels\": [\n{\"a\": 1},\n{\"b\": 2 3}\n]}",       // no comma
      "{\n\"levels\": [{\"d\": " + deep + "\n0",               // too deep
      "{\"x\": {\"a\": 1}, \"levels\": [{\"b\": [1, {\"c\": 2}]}], \"y\": 3\n",  // cut after
      "{\n\"items\": [\n{\"a\": 1},\n{\"b\" 2}\n]}",      // no colon in a database
      "{\n\"spells\": [\n{\"a\": 1},\n{\"b\": 2 3}\n]}",  // no comma in a database
      "{\n\"monsters\": [\n{\"a\": 1},\n{\"b\": 2\n",     // cut inside a database
      "{\n\"items\": [" + deep + "\n0",                   // too deep in a database
  };
  for (const std::string& text : cases) {
    const std::string whole = ReadText(text, Parts::kInTree);
    EXPECT_EQ(ReadText(text, Parts::kApart), whole) << text;
    EXPECT_EQ(ReadText(text, Parts::kApart, 3), whole) << text;
    KeepingTaker taker;
    EXPECT_EQ(ReadText(text, Parts::kApart, 3, &taker), whole) << text;
  }
}

TEST(LevelsApartTest, LevelsReadFromAFileGiveTheTreeOfAWholeRead) {
  // Long enough for progress lines and for levels that cross the reader's chunks, with
  // CR LF line ends here and there, and a byte order mark.
  testing::TempFolder folder;
  for (uint64_t seed : {3u, 4u}) {
    std::string text = DesignText(seed).Make(20000);
    if (seed == 4) text.insert(0, "\xEF\xBB\xBF");
    folder.Write("e.json", text);
    std::string whole = ReadFileAt(folder.prefix() + "e.json", Parts::kInTree);
    EXPECT_NE(whole.find("000 lines\n"), std::string::npos);
    EXPECT_EQ(ReadFileAt(folder.prefix() + "e.json", Parts::kApart), whole) << "seed " << seed;
    EXPECT_EQ(ReadFileAt(folder.prefix() + "e.json", Parts::kApart, 4), whole) << "seed " << seed;
    KeepingTaker taker;
    EXPECT_EQ(ReadFileAt(folder.prefix() + "e.json", Parts::kApart, 4, &taker), whole)
        << "seed " << seed;
  }
}

#if defined(ZANTHOR_SSE2)
// Levels in the plain form only (no escapes): members of every length, names too, bare words,
// lists and objects inside, a comma before a closer, CR LF here and there, and a few
// strings longer than the reader's chunk of 64 KB.
std::string PlainLevels(uint64_t seed, size_t levels) {
  Random random{seed};
  std::string text = "{\"levels\": [";
  auto line = [&](int depth) {
    text += random.Below(10) == 0 ? "\r\n" : "\n";
    text.append(static_cast<size_t>(depth) * (1 + random.Below(4)), ' ');
  };
  auto value = [&](auto& self, int depth) -> void {
    const size_t kind = random.Below(depth > 4 ? 6 : 9);
    if (kind < 2) {
      text += std::to_string(random.Next() % 100000);
    } else if (kind == 2) {
      text += random.Below(2) == 0 ? "true" : "word\r";
    } else if (kind < 6) {
      size_t length = random.Below(40);
      if (random.Below(400) == 0) length = 40000 + random.Below(100000);
      text += '"';
      for (size_t i = 0; i < length; ++i) text += "ab {}[]:,\t"[random.Below(10)];
      text += '"';
    } else {
      const bool isList = kind == 8;
      text += isList ? "[" : "{";
      for (size_t i = 0, n = random.Below(5); i < n; ++i) {
        text += i > 0 ? "," : "";
        line(depth + 1);
        if (!isList)
          text +=
              random.Below(8) == 0 ? "bare: " : "\"n" + std::to_string(random.Below(9)) + "\": ";
        self(self, depth + 1);
      }
      if (text.back() != (isList ? '[' : '{') && random.Below(6) == 0) text += ",";
      line(depth);
      text += isList ? "]" : "}";
    }
  };
  for (size_t level = 0; level < levels; ++level) {
    text += level > 0 ? "," : "";
    line(1);
    text += "{";
    for (size_t i = 0, n = random.Below(3000); i < n; ++i) {
      text += i > 0 ? "," : "";
      line(2);
      // Names up to 40 bytes long, some of one length but for their last byte.
      const std::string stem(random.Below(4) == 0 ? 13 + random.Below(27) : 0, 'n');
      text += "\"m" + stem + std::to_string(random.Below(30)) + "\": ";
      value(value, 2);
    }
    line(1);
    text += "}";
  }
  return text + "\n]}";
}

#endif

// How PartTree reads a part.
enum class PartRead { kTokenByToken, kPlain, kPlainOnAnyProcessor };

// The tree of the part `part` of the export at `path`; empty when the plain read gives
// up.
std::string PartTree(const std::string& path, const ExportPart& part, PartRead read) {
  std::string printed;
  Console console(&printed);
  JDocument tree(console, nullptr);
  InputFile file;
  EXPECT_TRUE(file.Open(path) && file.Seek(static_cast<size_t>(part.place.offset)));
  TokenSource source;
  source.file = &file;
  source.from = part.place;
  Parser parser(tree, source, Parser::Reading::kOnePart);
  const bool ended = read == PartRead::kTokenByToken
                         ? parser.Run() == ParseStatus::kOk
                         : parser.RunPlain(part.isList, read == PartRead::kPlainOnAnyProcessor);
  if (!ended) return "";
  std::string out;
  DumpNode(tree, tree.root(), out, 0);
  return out;
}

#if defined(ZANTHOR_SSE2)
// Read 64 bytes at a time where the processor has the instructions for it.
TEST(LevelsApartTest, PlainLevelsReadFromAFileGiveTheTreeOfAReadTokenByToken) {
  testing::TempFolder folder;
  const std::string path = folder.prefix() + "e.json";
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    const std::string text = PlainLevels(seed, 12);
    folder.Write("e.json", text);
    std::string printed;
    Console console(&printed);
    JDocument doc(console, nullptr);
    InputFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_EQ(doc.Parse(file, Parts::kApart, 4), ParseStatus::kOk);
    JReader cursor(doc);
    ASSERT_TRUE(cursor.EnterList("levels", Missing::kQuiet));
    size_t levels = 0;
    while (cursor.NextElement(Missing::kQuiet)) {
      const ExportPart* part = doc.PartOf(cursor.currentElement());
      ASSERT_NE(part, nullptr);
      ASSERT_TRUE(part->isPlain);
      const std::string tree = PartTree(path, *part, PartRead::kTokenByToken);
      ASSERT_NE(tree, "");
      EXPECT_EQ(PartTree(path, *part, PartRead::kPlain), tree)
          << "seed " << seed << ", level " << levels;
      EXPECT_EQ(PartTree(path, *part, PartRead::kPlainOnAnyProcessor), tree)
          << "seed " << seed << ", level " << levels;
      ++levels;
    }
    EXPECT_EQ(levels, 12u);
    doc.Free();
    console.Flush();
    // Read into their trees as the first read goes, two levels in three: with CR LF
    // here and there, and with line feeds alone, where the read goes on after a tree
    // without reading its bytes again.
    for (bool lineFeedsAlone : {false, true}) {
      std::string lines = text;
      if (lineFeedsAlone) {
        for (size_t at; (at = lines.find("\r\n")) != std::string::npos;) lines.erase(at, 1);
        folder.Write("e.json", lines);
      }
      KeepingTaker taker;
      EXPECT_EQ(ReadFileAt(path, Parts::kApart, 4, &taker), ReadFileAt(path, Parts::kInTree))
          << "seed " << seed << (lineFeedsAlone ? ", line feeds alone" : "");
      EXPECT_EQ(taker.taken(), 8u) << "seed " << seed;
    }
  }
}
#endif

TEST(LevelsApartTest, APlainLevelChangedSinceTheFirstReadIsReadTokenByToken) {
  // The file changes after the first read: the plain read gives up where the bytes are
  // no longer plain, or where an escape comes, and the level is read token by token.
  struct Case {
    const char* why;
    const char* from;
    const char* to;
  };
  const Case cases[] = {
      {"a comma for a colon", "\"b\": 2", "\"b\", 2"},
      {"a closer that closes the level early", "[3, 4]", "[3}, 4"},
      {"a line feed in a string", "\"t\": \"xy\"", "\"t\": \"x\ny\""},
      {"a string right after a string", "\"t\": \"xy\"", "\"t\": \"x\" \"y\""},
      {"a string left open", "\"t\": \"xy\"}", "\"t\": \"xy}"},
      {"an escape in a string", "\"t\": \"xy\"", "\"t\": \"\\\"y\""},
  };
  testing::TempFolder folder;
  const std::string path = folder.prefix() + "e.json";
  const std::string level = "{\"a\": 1, \"b\": 2, \"l\": [3, 4], \"t\": \"xy\"}";
  for (const Case& c : cases) {
    folder.Write("e.json", "{\"levels\": [\n" + level + ",\n" + level + "\n]}");
    std::string printed;
    Console console(&printed);
    JDocument doc(console, nullptr);
    InputFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_EQ(doc.Parse(file, Parts::kApart, 4), ParseStatus::kOk) << c.why;
    JReader cursor(doc);
    ASSERT_TRUE(cursor.EnterList("levels", Missing::kQuiet));
    ASSERT_TRUE(cursor.NextElement(Missing::kQuiet));
    const ExportPart* part = doc.PartOf(cursor.currentElement());
    ASSERT_TRUE(part != nullptr && part->isPlain);
    std::string changed = level;
    changed.replace(changed.find(c.from), std::string_view(c.from).size(), c.to);
    folder.Write("e.json", "{\"levels\": [\n" + changed + ",\n" + level + "\n]}");
    EXPECT_EQ(PartTree(path, *part, PartRead::kPlain), "") << c.why;
    EXPECT_EQ(PartTree(path, *part, PartRead::kPlainOnAnyProcessor), "") << c.why;
    std::string read;
    try {
      std::unique_ptr<JDocument> tree = doc.ReadPart(*part);
      DumpNode(*tree, tree->root(), read, 0);
    } catch (const FatalError& e) {
      read = "raise " + e.message;
    }
    if (std::string_view(c.why) == "an escape in a string") {
      EXPECT_NE(read.find("t=\"y@2"), std::string::npos) << read;
    } else {
      EXPECT_NE(read, "") << c.why;
    }
    doc.Free();
    console.Flush();
  }
}

#if !defined(_WIN32)
TEST(LevelsApartTest, AnExportFromAPipeIsReadWhole) {
  // A pipe cannot be read twice: its levels stay in the tree.
  testing::TempFolder folder;
  const std::string text = DesignText(5).Make(300);
  const std::string path = folder.prefix() + "pipe.json";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  std::thread writer([&] {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
  });
  const std::string got = ReadFileAt(path, Parts::kApart, 3);
  writer.join();
  EXPECT_EQ(got, ReadText(text, Parts::kInTree));
}
#endif

}  // namespace
}  // namespace zanthor
