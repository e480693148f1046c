// The export reader against a plain, character-by-character reading of the same
// grammar, on many small random and mangled inputs: the tree, every line, the
// status of a quiet stop and every raised error must agree. The reader's fast
// paths (word scans, names compared in the read buffer, quick punctuation) are
// what this guards.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/fatal_error.h"
#include "export/document.h"
#include "platform/console.h"
#include "platform/files.h"
#include "support/test_support.h"

namespace zanthor {
namespace {

// How a parse ended, and where when it stopped early.
std::string StatusLine(ParseStatus status, uint32_t errorLine) {
  return "status " + std::to_string(static_cast<int>(status)) + " at " +
         std::to_string(status != ParseStatus::kOk ? errorLine : 0) + "\n";
}

// The grammar read one character at a time, as simply as it can be written.
class ReferenceParser {
 public:
  // A byte order mark at the very start is no part of the text.
  explicit ReferenceParser(std::string_view text) : text_(text) {
    if (text_.starts_with("\xEF\xBB\xBF")) text_.remove_prefix(3);
  }

  // The tree as text, or the raised error.
  std::string Run() {
    Node root;
    try {
      Token t;
      bool got = Next(t);
      // Next turns a quiet stop into false, so an input of nothing but blanks raises here and does
      // not end as a quiet kEndOfInput.
      if (!got || t.type != kOpen) Raise("File missing open '{'");
      try {
        // Depth starts at 1 and Open refuses 1000, so 999 lists may be nested and the next bracket
        // raises.
        Open(root, false, 1);
      } catch (const Quiet&) {
      }
      // After a quiet stop the tree holds only what was complete, since a child is attached after
      // its value has been read. For {"a":1,"b":[2, the dump has a and nothing of b, whose node is
      // lost with the exception.
      std::string out = StatusLine(status_, errorLine_);
      Dump(root, out, 0);
      return out + progress_;
    } catch (const Raised& e) {
      // A raise drops the tree and the progress lines; the message and the line are all that is
      // compared.
      return "raise " + e.message + " line " + std::to_string(e.line) + "\n";
    }
  }

 private:
  // A quoted text and a bare word both become kValue, so a bracket in quotes never opens or closes
  // a list.
  enum Type { kValue, kColon, kOpen, kClose, kOpenList, kCloseList, kComma };
  struct Token {
    Type type;
    std::string text;
  };
  // line is where the reading stood after the value, listLine where it stood after the opening
  // bracket.
  struct Node {
    std::string name, value;
    uint32_t line = 1;
    bool hasList = false, isList = false;
    uint32_t listLine = 0;
    std::vector<std::unique_ptr<Node>> children;
  };
  // Unwinds out of Read and any depth of Open once Stop has set the status. Run catches it and
  // still dumps the tree; for the first token Next catches it.
  struct Quiet {};
  struct Raised {
    std::string message;
    uint32_t line;
  };

  void Stop(ParseStatus status) {
    status_ = status;
    errorLine_ = line_;
  }
  [[noreturn]] void Raise(const char* message) { throw Raised{message, line_}; }

  // One character can be put back. It is one of ] } : and the comma, never a line feed, so giving
  // it out twice cannot count a line twice.
  int Get() {
    if (pushed_ >= 0) {
      int c = pushed_;
      pushed_ = -1;
      return c;
    }
    // The end of input throws even inside a token, so a last word with nothing after it is lost:
    // {"a":12 ends with an empty root list.
    if (pos_ == text_.size()) {
      Stop(ParseStatus::kEndOfInput);
      throw Quiet{};
    }
    // A CR right before a LF is part of the line end.
    if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
    unsigned char c = static_cast<unsigned char>(text_[pos_++]);
    // A lone CR does not count as a line. The count starts at 1, so the 999th line feed makes the
    // first progress line, "1000 lines".
    if (c == '\n' && ++line_ % 1000 == 0) progress_ += std::to_string(line_) + " lines\n";
    return c;
  }

  bool Next(Token& t) {
    try {
      t = Read();
      return true;
    } catch (const Quiet&) {
      return false;
    }
  }

  // CR is not among the blanks skipped here, so a lone one begins a word. The line feed that ends
  // a word is consumed with it, which leaves line_ on the next line when the token is returned.
  Token Read() {
    int c = Get();
    while (c == ' ' || c == '\t' || c == '\n') c = Get();
    Token t{kValue, ""};
    switch (c) {
      case '[':
        return {kOpenList, ""};
      case ']':
        return {kCloseList, ""};
      case '{':
        return {kOpen, ""};
      case '}':
        return {kClose, ""};
      case ':':
        return {kColon, ""};
      case ',':
        return {kComma, ""};
      case '"':
        for (;;) {
          c = Get();
          if (c == '\n') {
            Stop(ParseStatus::kLineFeedInString);
            throw Quiet{};
          }
          if (c == '\\') {
            // Whatever follows a backslash is taken as it is: \n gives the letter n, and a real
            // line feed joins the text without the stop above.
            t.text += static_cast<char>(Get());
          } else if (c == '"') {
            return t;
          } else {
            t.text += static_cast<char>(c);
          }
        }
      default:
        for (;;) {
          // An escaped character joins the word before the tests below, so ab\c reads as abc and
          // an escaped comma does not end the word.
          if (c == '\\') c = Get();
          t.text += static_cast<char>(c);
          c = Get();
          // Opening brackets and quotes do not end a word: 12{ is one value. The punctuation that
          // does is put back for the next Read, while a blank is swallowed.
          if (c == ']' || c == '}' || c == ':' || c == ',') {
            pushed_ = c;
            return t;
          }
          if (c == ' ' || c == '\t' || c == '\n') return t;
        }
    }
  }

  // Fills node with the list whose opening bracket was the last token read; a token read in
  // between would spoil listLine.
  void Open(Node& node, bool isList, int depth) {
    if (depth >= 1000) Raise("Nesting too deep");
    node.hasList = true;
    node.isList = isList;
    node.listLine = line_;
    Token t = Read();
    for (;;) {
      // Tested before each item, so both {} and a comma before the closing bracket, as in
      // {"a":1,}, end the list.
      if (t.type == (isList ? kCloseList : kClose)) return;
      auto child = std::make_unique<Node>();
      if (!isList) {
        if (t.type != kValue) {
          Stop(ParseStatus::kUnexpectedToken);
          throw Quiet{};
        }
        child->name = t.text;
        if (Read().type != kColon) {
          Stop(ParseStatus::kMissingColon);
          throw Quiet{};
        }
        t = Read();
      }
      // Any token but a value or an opening bracket falls through as an empty value. In [,,1] the
      // first comma is an element and the second a separator, which gives two elements, an empty
      // one and 1.
      if (t.type == kValue) child->value = t.text;
      if (t.type == kOpen || t.type == kOpenList) Open(*child, t.type == kOpenList, depth + 1);
      // For a nested list this is the line of its closing bracket, for a bare word ended by a line
      // feed the line after it.
      child->line = line_;
      node.children.push_back(std::move(child));
      t = Read();
      if (t.type == kComma) {
        t = Read();
        continue;
      }
      if (t.type == (isList ? kCloseList : kClose)) return;
      Stop(ParseStatus::kUnexpectedToken);
      Raise(isList ? "Array not properly terminated" : "List not properly terminated");
    }
  }

  // The parent prints a node's name and value, so a node without a list adds nothing. Items stand
  // one blank further in than their list's header, and their own lists two.
  static void Dump(const Node& node, std::string& out, int depth) {
    if (!node.hasList) return;
    out +=
        std::string(depth, ' ') + (node.isList ? "[" : "{") + std::to_string(node.listLine) + "\n";
    for (const auto& child : node.children) {
      out += std::string(depth + 1, ' ') + child->name + "=" + child->value + "@" +
             std::to_string(child->line) + "\n";
      Dump(*child, out, depth + 2);
    }
  }

  // A view, so the string passed in must outlive the parser.
  std::string_view text_;
  size_t pos_ = 0;
  int pushed_ = -1;
  uint32_t line_ = 1;
  ParseStatus status_ = ParseStatus::kOk;
  uint32_t errorLine_ = 0;
  std::string progress_;
};

// The same text from the reader under test.
std::string ReaderDump(const JDocument& doc, ParseStatus status, const std::string& progress) {
  std::string out = StatusLine(status, doc.errorLine());
  struct Walk {
    const JDocument& doc;
    void operator()(NodeId id, std::string& text, int depth) const {
      if (const ExportPart* part = doc.PartOf(id)) {
        // A level read apart: its own tree's one element stands where it stood.
        std::unique_ptr<JDocument> level = doc.ReadPart(*part);
        // level owns the tree and has to live until this walk returns. The item's name, value and
        // line were already printed from the outer document.
        Walk{*level}(level->list(level->ListOf(level->root())).first, text, depth);
        return;
      }
      ListId list = doc.ListOf(id);
      if (list == kNoList) return;
      text += std::string(depth, ' ') + (doc.list(list).isElements ? "[" : "{") +
              std::to_string(doc.list(list).line) + "\n";
      for (NodeId n : doc.Items(list)) {
        text += std::string(depth + 1, ' ') + std::string(doc.Name(n)) + "=" +
                std::string(doc.Value(n)) + "@" + std::to_string(doc.Line(n)) + "\n";
        (*this)(n, text, depth + 2);
      }
    }
  };
  Walk{doc}(doc.root(), out, 0);
  return out + progress;
}

// `levels` and `threads` as JDocument::ParseText takes them.
std::string ParseWithReader(std::string_view text, Parts parts = Parts::kInTree,
                            unsigned threads = 1) {
  std::string progress;
  Console console(&progress);
  JDocument doc(console, nullptr);
  try {
    ParseStatus status = doc.ParseText(text, parts, threads);
    // What the console still holds must reach progress before it is compared.
    console.Flush();
    return ReaderDump(doc, status, progress);
  } catch (const FatalError& e) {
    return "raise " + e.message + " line " + std::to_string(e.line) + "\n";
  }
}

using testing::Random;

std::string RandomValue(Random& random, int depth) {
  // Not all of these are single values: "12," brings a stray comma, and w, tab, x makes two tokens
  // where one is expected.
  static const char* const kScalars[] = {
      "1", "-2", "\"s\"", "\"a\\\"b\"", "\"x\\\\y\"", "true", "ab\\c", "\"\\n\"", "\"\"", "12,",
      "\"k\\\n\"", "\"a longer text of more than sixteen bytes\"", "\"   \"", "w\tx",
      // Line ends of other editors: after a backslash, after a word, a lone CR.
      "\"k\\\r\n\"", "w\\\r\nx", "w\r\n", "x\ry", "\"a\r\"", "\"a\r\r\nb\""};
  static const char* const kNames[] = {"\"a\"", "\"b\"", "c", "\"\"", "\"a longer member name\""};
  static const char* const kColons[] = {":", ": ", " :\n", ":\n         ", ":\r\n"};
  static const char* const kObjectEnds[] = {"}", ",}", "\n}", "\n      }", "\r\n}"};
  static const char* const kListEnds[] = {"]", ",]", "\n]", "\r\n]"};
  static const char* const kCommas[] = {",", ", ", ",\n   ", ",\r\n", "\r\n,"};
  size_t kind = random.Below(10);
  // Kinds 0 to 3 give a scalar, 4 to 6 an object and 7 to 9 a list. Past depth 4 it is a scalar
  // every time, which ends the recursion.
  if (depth > 4 || kind < 4) return random.Pick(kScalars);
  std::string text;
  size_t count = random.Below(5);
  if (kind < 7) {
    text = "{";
    for (size_t i = 0; i < count; ++i) {
      if (i > 0) text += random.Pick(kCommas);
      text +=
          std::string(random.Pick(kNames)) + random.Pick(kColons) + RandomValue(random, depth + 1);
    }
    return text + random.Pick(kObjectEnds);
  }
  text = "[";
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) text += random.Pick(kCommas);
    text += RandomValue(random, depth + 1);
  }
  return text + random.Pick(kListEnds);
}

TEST(ReferenceParseTest, ReaderAgreesWithThePlainReadingOfTheGrammar) {
  static const char kMangles[] = "{}[]:,\"\\\n \t\ra1-";
  Random random{20261222};
  for (int round = 0; round < 20000; ++round) {
    // The root's member is now and then "levels", whose objects may be read apart, or
    // "items", which may be read apart when it is a list.
    static const char* const kMembers[] = {"{\"r\":", "{\"levels\":", "{\"items\":"};
    const char* member = random.Pick(kMembers);
    std::string text =
        random.Below(5) == 0 ? RandomValue(random, 0) : member + RandomValue(random, 0) + "}";
    if (random.Below(10) == 0) text.insert(0, "\xEF\xBB\xBF");
    for (size_t edits = random.Below(4); edits > 0; --edits) {
      // The place may be the size itself: inserting there appends, erasing is skipped and resizing
      // changes nothing.
      size_t at = random.Below(text.size() + 1);
      switch (random.Below(3)) {
        case 0:
          // sizeof counts the closing NUL, which is kept out of the choice.
          text.insert(at, 1, kMangles[random.Below(sizeof kMangles - 1)]);
          break;
        case 1:
          if (at < text.size()) text.erase(at, 1);
          break;
        default:
          text.resize(at);
      }
    }
    // One reference serves three readings: in one tree, with parts apart, and apart on two
    // threads.
    const std::string reference = ReferenceParser(text).Run();
    ASSERT_EQ(ParseWithReader(text), reference) << "input: " << text;
    ASSERT_EQ(ParseWithReader(text, Parts::kApart), reference) << "input: " << text;
    ASSERT_EQ(ParseWithReader(text, Parts::kApart, 2), reference) << "input: " << text;
  }
}

TEST(ReferenceParseTest, ReadingFromAFileAgreesToo) {
  // Long inputs, so that tokens fall on the boundaries of the reader's chunks.
  testing::TempFolder folder;
  Random random{7};
  for (int round = 0; round < 12; ++round) {
    // Every other round a list of levels, each of many values.
    const bool levels = round % 2 == 1;
    std::string text = levels ? "{\"levels\": [" : "{\"r\": [";
    while (text.size() < 300000) {
      text += levels
                  ? "{\"v\": [" + RandomValue(random, 2) + ",\n" + RandomValue(random, 2) + "]},\n"
                  : RandomValue(random, 1) + ",\n";
    }
    // Each value above ends in a comma; the 0 is the element after the last one.
    text += "0]}";
    folder.Write("e.json", text);
    const std::string reference = ReferenceParser(text).Run();
    for (auto [reading, threads] : {std::pair{Parts::kInTree, 1u}, std::pair{Parts::kApart, 1u},
                                    std::pair{Parts::kApart, 4u}}) {
      // Opened anew for each way of reading, so that each starts at the first byte.
      InputFile file;
      ASSERT_TRUE(file.Open(folder.prefix() + "e.json"));
      std::string progress;
      Console console(&progress);
      JDocument doc(console, nullptr);
      std::string got;
      try {
        ParseStatus status = doc.Parse(file, reading, threads);
        console.Flush();
        got = ReaderDump(doc, status, progress);
      } catch (const FatalError& e) {
        got = "raise " + e.message + " line " + std::to_string(e.line) + "\n";
      }
      ASSERT_EQ(got, reference) << "round " << round << ", " << threads << " threads";
    }
  }
}

}  // namespace
}  // namespace zanthor
