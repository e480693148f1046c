// Tests of the parsed export: the tree, lenient forms, quiet stops, errors, lines, progress.
#include "export/document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "platform/console.h"
#include "platform/files.h"
#include "support/test_support.h"

namespace zanthor {
namespace {

// A parsed text with the console output it produced.
struct Parsed {
  std::string out;
  Console console{&out};
  JDocument doc{console, nullptr};
  ParseStatus status = ParseStatus::kOk;
  explicit Parsed(std::string_view text) {
    status = doc.ParseText(text);
    console.Flush();
  }
  // The members or elements of a node as "name=value" texts ("name{" / "name[" for
  // objects and lists).
  std::vector<std::string> Children(NodeId id) const {
    std::vector<std::string> all;
    ListId list = doc.ListOf(id);
    if (list == kNoList) return all;
    for (NodeId n : doc.Items(list)) {
      std::string item(doc.Name(n));
      if (doc.Members(n) != kNoList) {
        item += "{";
      } else if (doc.Elements(n) != kNoList) {
        item += "[";
      } else {
        item += "=" + std::string(doc.Value(n));
      }
      all.push_back(item);
    }
    return all;
  }
  NodeId Member(NodeId id, std::string_view key) const { return doc.FindMember(id, key); }
};

using Items = std::vector<std::string>;

TEST(JDocumentTest, BuildsTheTreeInFileOrder) {
  Parsed p(R"({"a": "x", "b": [1, {"n": 5}, []], "c": {}, "a": "second"})");
  ASSERT_EQ(p.status, ParseStatus::kOk);
  EXPECT_EQ(p.Children(p.doc.root()), (Items{"a=x", "b[", "c{", "a=second"}));
  NodeId b = p.Member(p.doc.root(), "b");
  EXPECT_EQ(p.Children(b), (Items{"=1", "{", "["}));
  EXPECT_EQ(p.doc.Value(p.Member(p.doc.root(), "a")), "x");  // the first of two wins
  EXPECT_EQ(p.Member(p.doc.root(), "A"), kNoNode);           // names are case-sensitive
  EXPECT_EQ(p.Children(p.Member(p.doc.root(), "c")), Items{});
  EXPECT_NE(p.doc.Members(p.Member(p.doc.root(), "c")), kNoList);  // an empty object is one
}

TEST(JDocumentTest, AcceptsTheLenientForms) {
  using namespace std::string_literals;
  struct Case {
    std::string text;
    Items root;
  };
  const Case cases[] = {
      {"{}", {}},
      {R"({"a": 1,})", {"a=1"}},                              // comma before the brace
      {R"({"a": [1,2,]})", {"a["}},                           // comma before the bracket
      {R"({"a":5})", {"a=5"}},                                // word ended by punctuation
      {R"({"a": ab\c, "b": tr\ ue})", {"a=abc", "b=tr ue"}},  // backslash in a bare word
      {R"({"a": "q\"q", "b": "x\\y", "c": "\n"})", {"a=q\"q", "b=x\\y", "c=n"}},
      {R"({"a": }, "b": 1})", {"a=", "b=1"}},  // punctuation as a value gives an empty one
      {"{\"a\": 1}\ntrailing garbage", {"a=1"}},
      {"{\"\xff\": \"\0x\"}"s, {"\xff=\0x"s}},  // any byte, NUL included, is kept
  };
  for (const auto& c : cases) {
    Parsed p(c.text);
    EXPECT_EQ(p.status, ParseStatus::kOk) << c.text;
    EXPECT_EQ(p.Children(p.doc.root()), c.root) << c.text;
  }
}

TEST(JDocumentTest, ListElementsTakePunctuationAsEmptyValues) {
  Parsed p(R"({"a": [,], "b": [}]})");
  ASSERT_EQ(p.status, ParseStatus::kOk);
  EXPECT_EQ(p.Children(p.Member(p.doc.root(), "a")), Items{"="});
  EXPECT_EQ(p.Children(p.Member(p.doc.root(), "b")), Items{"="});
}

TEST(JDocumentTest, StopsQuietlyAndKeepsWhatWasRead) {
  struct Case {
    const char* text;
    ParseStatus status;
    uint32_t errorLine;
    Items root;
  };
  const Case cases[] = {
      {"{\"a\": 1, \"b\" 2}", ParseStatus::kMissingColon, 1, {"a=1"}},
      {"{\"a\": 1,\n\"b\": \"x\ny\"}", ParseStatus::kLineFeedInString, 3, {"a=1"}},
      {"{\"a\": 1,", ParseStatus::kEndOfInput, 1, {"a=1"}},
      {"{\"a\": 1, \"b\": [1, 2", ParseStatus::kEndOfInput, 1, {"a=1"}},
      {"{\"a\": 1, \"b\": {\"c\": \"d", ParseStatus::kEndOfInput, 1, {"a=1"}},
      {"{\"a\": 1, :}", ParseStatus::kUnexpectedToken, 1, {"a=1"}},
      {"{\"a\": {\"b\": 1, ]}}", ParseStatus::kUnexpectedToken, 1, {}},
      // A CR LF in a quoted string ends it as a LF does.
      {"{\"a\": 1,\r\n\"b\": \"x\r\ny\"}", ParseStatus::kLineFeedInString, 3, {"a=1"}},
      // A lone CR is no white space: it starts a name, which has no colon here.
      {"{\"a\": 1,\r \"b\": 2}", ParseStatus::kMissingColon, 1, {"a=1"}},
  };
  for (const auto& c : cases) {
    Parsed p(c.text);
    EXPECT_EQ(p.status, c.status) << c.text;
    EXPECT_EQ(p.doc.errorLine(), c.errorLine) << c.text;
    EXPECT_EQ(p.Children(p.doc.root()), c.root) << c.text;
  }
}

TEST(JDocumentTest, ReadsTheLineEndsAndByteOrderMarkOfOtherEditors) {
  struct Case {
    const char* text;
    Items root;
  };
  const Case cases[] = {
      // CR LF between tokens, after a bare word and after a backslash.
      {"{\r\n\"a\": 1,\r\n\"b\": word\r\n}", {"a=1", "b=word"}},
      {"{\"a\":\r\n[x\r\n,\r\n]\r\n}", {"a["}},
      {"{\"a\": \"x\\\r\ny\", \"b\": x\\\r\ny}", {"a=x\ny", "b=x\ny"}},
      // A CR that no LF follows is an ordinary character, also right before a CR LF.
      {"{\"a\": x\ry, \"b\": \"\r\", \"c\": z\r\r\n}", {"a=x\ry", "b=\r", "c=z\r"}},
      {"{\"a\": 1,\r\"b\": 2}", {"a=1", "\r\"b\"=2"}},
      // A byte order mark is skipped at the very start only.
      {"\xEF\xBB\xBF{\r\n\"a\": 1\r\n}", {"a=1"}},
      {"{\"a\": \xEF\xBB\xBF}", {"a=\xEF\xBB\xBF"}},
  };
  for (const auto& c : cases) {
    Parsed p(c.text);
    EXPECT_EQ(p.status, ParseStatus::kOk) << c.text;
    EXPECT_EQ(p.Children(p.doc.root()), c.root) << c.text;
  }
  // The pair counts as one line end: the list opens on line 2, its element ends on
  // line 3, the member on line 5.
  Parsed lines("{\"a\":\r\n[x\r\n,\r\n]\r\n}");
  NodeId a = lines.Member(lines.doc.root(), "a");
  EXPECT_EQ(lines.doc.list(lines.doc.Elements(a)).line, 2u);
  EXPECT_EQ(lines.doc.Line(lines.doc.list(lines.doc.Elements(a)).first), 3u);
  EXPECT_EQ(lines.doc.Line(a), 4u);
  EXPECT_EQ(lines.Children(a), Items{"=x"});
}

TEST(JDocumentTest, RaisesSyntaxErrorsWithTheirLine) {
  struct Case {
    std::string text;
    const char* message;
    uint32_t line;
  };
  const Case cases[] = {
      {"", "File missing open '{'", 1},
      {"\n\n[1]", "File missing open '{'", 3},
      {"{\"a\": 1 \"b\": 2}", "List not properly terminated", 1},
      {"{\"a\": 1\n\n\"b\": 2}", "List not properly terminated", 3},
      {"{\"a\": [1 2]}", "Array not properly terminated", 1},
      {"{\"a\": , \"b\": 1}", "List not properly terminated", 1},
      {"{\"a\": {\"b\": 1]}", "List not properly terminated", 1},
      {"{\"a\": " + std::string(999, '[') + std::string(999, ']') + "}", "Nesting too deep", 1},
  };
  for (const auto& c : cases) {
    std::string out;
    Console console(&out);
    JDocument doc(console, nullptr);
    try {
      doc.ParseText(c.text);
      ADD_FAILURE() << "no error for " << c.text.substr(0, 40);
    } catch (const FatalError& e) {
      EXPECT_EQ(e.kind, FatalError::Kind::kReaderError) << c.text.substr(0, 40);
      EXPECT_EQ(e.message, c.message) << c.text.substr(0, 40);
      EXPECT_EQ(e.line, c.line) << c.text.substr(0, 40);
    }
  }
}

TEST(JDocumentTest, BoundsTheNestingDepth) {
  // The root object is depth 1, so 998 brackets inside it reach depth 999.
  std::string deepest = "{\"a\": " + std::string(998, '[') + std::string(998, ']') + "}";
  Parsed ok(deepest);
  EXPECT_EQ(ok.status, ParseStatus::kOk);
  std::string tooDeep = "{\"a\": " + std::string(999, '[');  // never closed
  std::string out;
  Console console(&out);
  JDocument doc(console, nullptr);
  EXPECT_THROW(doc.ParseText(tooDeep), FatalError);
}

TEST(JDocumentTest, RecordsLinesOfNodesAndLists) {
  Parsed p("{\n\"x\":\n{\n\"n\": \"1\",\n\"m\": 7\n}\n}");
  ASSERT_EQ(p.status, ParseStatus::kOk);
  NodeId x = p.Member(p.doc.root(), "x");
  EXPECT_EQ(p.doc.list(p.doc.Members(x)).line, 3u);  // the opening brace
  EXPECT_EQ(p.doc.Line(x), 6u);                      // the closing brace
  EXPECT_EQ(p.doc.Line(p.Member(x, "n")), 4u);       // the closing quote
  // A bare word ends with the line feed after it, which is then already counted.
  EXPECT_EQ(p.doc.Line(p.Member(x, "m")), 6u);
  EXPECT_EQ(p.doc.list(p.doc.Members(p.doc.root())).line, 1u);
  EXPECT_EQ(p.doc.Line(p.doc.root()), 1u);
}

TEST(JDocumentTest, PrintsProgressEveryThousandLines) {
  Parsed p("{\"a\": 1" + std::string(2500, '\n') + "}");
  EXPECT_EQ(p.status, ParseStatus::kOk);
  EXPECT_EQ(p.out, "1000 lines\n2000 lines\n");
}

TEST(JDocumentTest, FreeingPrintsADotPerThousandLists) {
  struct Case {
    int objects;  // empty objects in one list member of the root
    std::string dots;
  };
  // The root's member list and the list member itself count too.
  const Case cases[] = {{997, ""}, {998, "."}, {39998, std::string(40, '.') + "\n"}};
  for (const auto& c : cases) {
    std::string text = "{\"a\": [";
    for (int i = 0; i < c.objects; ++i) text += "{},";
    text += "]}";
    Parsed p(text);
    p.out.clear();
    p.doc.Free();
    p.doc.Free();  // only once
    p.console.Flush();
    EXPECT_EQ(p.out, c.dots) << c.objects;
  }
}

TEST(JDocumentTest, FreeingSkipsTheListsOfADroppedMember) {
  std::string text = "{\"a\": [";
  for (int i = 0; i < 998; ++i) text += "{},";
  text += "], \"b\": [";
  for (int i = 0; i < 2000; ++i) text += "{},";  // dropped: the input ends inside
  Parsed p(text);
  EXPECT_EQ(p.status, ParseStatus::kEndOfInput);
  p.out.clear();
  p.doc.Free();
  p.console.Flush();
  EXPECT_EQ(p.out, ".");
}

TEST(JDocumentTest, FindsMembersOfLargeObjects) {
  std::string text = "{";
  for (int i = 0; i < 50; ++i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
  text += "\"k7\": 700, \"\": 9}";
  Parsed p(text);
  ASSERT_EQ(p.status, ParseStatus::kOk);
  for (int i = 0; i < 50; ++i) {
    NodeId n = p.Member(p.doc.root(), "k" + std::to_string(i));
    ASSERT_NE(n, kNoNode) << i;
    EXPECT_EQ(p.doc.Value(n), std::to_string(i));
  }
  EXPECT_EQ(p.Member(p.doc.root(), "k50"), kNoNode);
  EXPECT_EQ(p.Member(p.doc.root(), "K1"), kNoNode);
  EXPECT_EQ(p.doc.Value(p.Member(p.doc.root(), "")), "9");
}

}  // namespace
}  // namespace zanthor

namespace zanthor {
namespace {

// Everything of a tree as text: names, values, lines and list lines, depth first.
std::string Dump(const JDocument& doc, NodeId id) {
  std::string all = std::string(doc.Name(id)) + "=" + std::string(doc.Value(id)) + "@" +
                    std::to_string(doc.Line(id));
  ListId list = doc.ListOf(id);
  if (list == kNoList) return all;
  all += (doc.list(list).isElements ? "[" : "{") + std::to_string(doc.list(list).line) + " ";
  for (NodeId n : doc.Items(list)) {
    all += Dump(doc, n) + " ";
  }
  return all + "}";
}

TEST(JDocumentTest, ReadingAFileGivesTheTreeOfItsText) {
  // Tokens of every kind placed across 1 MiB, a boundary of the reader's chunks; the
  // second tail puts CR LF pairs and lone CRs there.
  const std::string tails[] = {
      "\", \"q\": \"x\\\"y\\\\z\", \"w\": wo\\rd , \"n\":   12  ,\n\"l\": [1 ,2],\n \"e\": \"\"}",
      "\",\r\n\"q\": \"x\\\"y\\\\z\",\r\n\"w\": wo\\rd\r\n,\r\n\"n\": 12\r\r\n,\r\n\"l\": [1 "
      ",2]\r\n}"};
  testing::TempFolder folder;
  for (size_t step = 0; step < 96; ++step) {
    const size_t shift = step / 2;
    const std::string& tail = tails[step % 2];
    std::string text = "{\"p\": \"" + std::string((1u << 20) - 24 + shift, 'x') + tail;
    folder.Write("e.json", text);
    InputFile file;
    ASSERT_TRUE(file.Open(folder.prefix() + "e.json"));
    std::string out;
    Console console(&out);
    JDocument fromFile(console, nullptr);
    JDocument fromText(console, nullptr);
    ASSERT_EQ(fromFile.Parse(file), ParseStatus::kOk) << shift;
    ASSERT_EQ(fromText.ParseText(text), ParseStatus::kOk) << shift;
    ASSERT_EQ(Dump(fromFile, fromFile.root()), Dump(fromText, fromText.root())) << shift;
    EXPECT_EQ(fromFile.Value(fromFile.FindMember(fromFile.root(), "q")), "x\"y\\z");
    EXPECT_EQ(fromFile.Value(fromFile.FindMember(fromFile.root(), "w")), "word");
    EXPECT_EQ(fromFile.Value(fromFile.FindMember(fromFile.root(), "n")),
              step % 2 == 0 ? "12" : "12\r");
  }
  // A CR as the file's last byte is a lone one; a byte order mark opens a file too.
  struct Small {
    const char* text;
    ParseStatus status;
    const char* a;
  };
  const Small smalls[] = {{"{\"a\": x\r", ParseStatus::kEndOfInput, nullptr},
                          {"{\"a\": x\r,}\r", ParseStatus::kOk, "x\r"},
                          {"\xEF\xBB\xBF{\"a\": x}", ParseStatus::kOk, "x"}};
  for (const auto& c : smalls) {
    folder.Write("e.json", c.text);
    InputFile file;
    ASSERT_TRUE(file.Open(folder.prefix() + "e.json"));
    std::string out;
    Console console(&out);
    JDocument doc(console, nullptr);
    EXPECT_EQ(doc.Parse(file), c.status) << c.text;
    NodeId a = doc.FindMember(doc.root(), "a");
    if (c.a) {
      EXPECT_EQ(doc.Value(a), c.a) << c.text;
    } else {
      EXPECT_EQ(a, kNoNode) << c.text;
    }
  }
}

TEST(JDocumentTest, NestingTooDeepIsRaisedOnItsLine) {
  for (const char* open : {"[", "{\"b\":"}) {
    std::string text = "{\"a\":\n";
    for (int depth = 2; depth <= 1000; ++depth) text += std::string(open) + "\n";
    std::string out;
    Console console(&out);
    JDocument doc(console, nullptr);
    try {
      doc.ParseText(text);
      ADD_FAILURE() << open;
    } catch (const FatalError& e) {
      EXPECT_EQ(e.message, "Nesting too deep") << open;
      EXPECT_EQ(e.line, 1000u) << open;  // the opener of depth 1000 stands on line 1000
    }
  }
}

}  // namespace
}  // namespace zanthor
