// Tests of the export's cursor: numbers as C reads them, missing keys, walks, typed reads.
#include "export/reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "artmap/art_map.h"
#include "base/fatal_error.h"
#include "base/name_table.h"
#include "events/event_names.h"
#include "platform/console.h"
#include "platform/files.h"
#include "support/test_support.h"

namespace zanthor {
namespace {

// A document parsed from text, with its console output.
struct Fixture {
  // The order of the members matters: the console writes into `out` and the document takes the
  // console, so each must be built after, and destroyed before, the one it uses.
  std::string out;
  Console console{&out};
  JDocument doc{console, nullptr};
  explicit Fixture(std::string_view text) { EXPECT_EQ(doc.ParseText(text), ParseStatus::kOk); }
  // Flushes first, so that text still held by the console is counted. The result is everything
  // printed since the fixture was built, not just since the last call, so a test that calls it
  // twice must expect the earlier messages again.
  std::string Output() {
    console.Flush();
    return out;
  }
};

// The value a read gives for one text, found under key "v".
std::string Doc(std::string_view value) { return "{\"v\": \"" + std::string(value) + "\"}"; }

// Blanks are skipped, one sign at most is taken, and digits are read up to the first other byte:
// "1.9" gives 1, and "0x10" gives 0 because the read stops at the x. Too large a number wraps
// rather than being clamped: 4294967297 is 2^32 + 1 and gives 1.
TEST(JReaderTest, ReadsNumbersAsCDoes) {
  struct Case {
    const char* text;
    int32_t want;  // ReadInt from a start of 77; 77 means "left unchanged"
  };
  // The lowest int32_t is written as -2147483647 - 1 because 2147483648 does not fit an int, so
  // negating it would not give an int constant.
  const Case cases[] = {
      {"12", 12},
      {"-12", -12},
      {" \t+12abc", 12},
      {"\\\n\r\v\f7", 7},
      {"", 77},
      {"abc", 77},
      {"-", 77},
      {"+-1", 77},
      {"4294967297", 1},
      {"2147483648", -2147483647 - 1},
      {"-2147483648", -2147483647 - 1},
      {"99999999999999999999", 1661992959},
      {"1.9", 1},
      {"0x10", 0},
  };
  for (const auto& c : cases) {
    Fixture f(Doc(c.text));
    JReader r(f.doc);
    int32_t value = 77;
    // True means that the key was found, not that its text held a number: "abc" also returns true
    // and leaves the 77 in place.
    EXPECT_TRUE(r.ReadInt("v", Missing::kReport, value)) << c.text;
    EXPECT_EQ(value, c.want) << c.text;
    // GetInt has no earlier value to keep, so a text without a number gives 0. The 77 can serve as
    // the mark for this because no text in the table spells 77.
    EXPECT_EQ(r.GetInt("v", Missing::kReport), c.want == 77 ? 0 : c.want) << c.text;
  }
}

// Each narrow target gets the number modulo its own width, with no error for what is cut off:
// 70000 - 65536 is 4464 in 16 bits, and 300 - 256 is 44 in 8 bits.
TEST(JReaderTest, NarrowReadsKeepTheLowBits) {
  Fixture f(R"({"big": "70000", "byte": "300", "neg": "-1", "wide": "-9223372036854775808",
                "huge": "18446744073709551617", "none": "x"})");
  JReader r(f.doc);
  uint16_t u16 = 0;
  int16_t s16 = 0;
  uint8_t u8 = 0;
  int8_t s8 = 0;
  int64_t s64 = 5;
  EXPECT_TRUE(r.ReadShort("big", Missing::kReport, u16));
  EXPECT_EQ(u16, 4464);
  EXPECT_TRUE(r.ReadShort("neg", Missing::kReport, s16));
  EXPECT_EQ(s16, -1);
  EXPECT_TRUE(r.ReadByte("byte", Missing::kReport, u8));
  EXPECT_EQ(u8, 44);
  EXPECT_TRUE(r.ReadByte("neg", Missing::kReport, s8));
  EXPECT_EQ(s8, -1);
  EXPECT_TRUE(r.ReadInt64("wide", Missing::kReport, s64));
  EXPECT_EQ(s64, INT64_MIN);
  // The text is 2^64 + 1, so 1 remains in 64 bits. The next read depends on this value: it finds
  // no number and must leave the 1 in place.
  EXPECT_TRUE(r.ReadInt64("huge", Missing::kReport, s64));
  EXPECT_EQ(s64, 1);
  EXPECT_TRUE(r.ReadInt64("none", Missing::kReport, s64));
  EXPECT_EQ(s64, 1);  // unchanged
}

// The four reads of a truth value follow different rules, so one cannot stand in for another. The
// text "2" is 1 for ReadBoolInt, 0 for ReadBoolByte, true for GetBool and "no" for GetYesNo.
// ReadBoolByte gives 1 just for "true" and "1", and GetYesNo says "yes" for "1" but not for "yes"
// itself.
TEST(JReaderTest, ReadsTextAsBooleansAndDoubles) {
  struct Case {
    const char* text;
    int32_t boolInt;
    uint8_t boolByte;
    bool getBool;
    const char* yesNo;
    double number;
  };
  const Case cases[] = {
      {"true", 1, 1, true, "no", 0.0},     {"false", 0, 0, false, "no", 0.0},
      {"0", 0, 0, false, "no", 0.0},       {"1", 1, 1, true, "yes", 1.0},
      {"", 0, 0, true, "no", 0.0},         {"2", 1, 0, true, "no", 2.0},
      {"no", 1, 0, true, "no", 0.0},       {"yes", 1, 0, true, "no", 0.0},
      {"7", 1, 0, true, "no", 7.0},        {" 0", 1, 0, false, "no", 0.0},
      {"True", 1, 0, true, "no", 0.0},     {"1.5e1x", 1, 0, true, "no", 15.0},
      {"-0.25", 1, 0, false, "no", -0.25},
  };
  for (const auto& c : cases) {
    Fixture f(Doc(c.text));
    JReader r(f.doc);
    // Starts at 9, a value neither read should give, so that a read which found the key but stored
    // nothing would fail the comparison below.
    int32_t boolInt = 9;
    uint8_t boolByte = 9;
    EXPECT_TRUE(r.ReadBoolInt("v", Missing::kReport, boolInt));
    EXPECT_EQ(boolInt, c.boolInt) << c.text;
    EXPECT_TRUE(r.ReadBoolByte("v", Missing::kReport, boolByte));
    EXPECT_EQ(boolByte, c.boolByte) << c.text;
    EXPECT_EQ(r.GetBool("v", Missing::kReport), c.getBool) << c.text;
    EXPECT_EQ(r.GetYesNo("v", Missing::kReport), c.yesNo) << c.text;
    // Exact comparison works here because each expected number, such as 15.0 or -0.25, has an
    // exact binary form. The number is read from the front of the text, so the x after "1.5e1x"
    // does no harm.
    EXPECT_EQ(r.GetDouble("v", Missing::kReport), c.number) << c.text;
  }
}

// A miss leaves every target as it was, whatever the read; a Get read gives its
// empty value.
TEST(JReaderTest, MissingKeysLeaveTheTargetsAsTheyWere) {
  Fixture f("{\"other\": \"1\"}");
  JReader r(f.doc);
  std::string text = "kept";
  int32_t i32 = 5, boolInt = 5, e = 5;
  uint32_t u32 = 5, flags = 5;
  int16_t s16 = 5;
  uint8_t boolByte = 5, u8 = 5, byteFlags = 5;
  int64_t s64 = 5;
  int32_t array[2] = {5, 5};
  EXPECT_EQ(r.GetString("v", Missing::kQuiet), "");
  EXPECT_FALSE(r.ReadString("v", Missing::kQuiet, text));
  EXPECT_EQ(text, "kept");
  // The empty value of this read is the word "no", not an empty text.
  EXPECT_EQ(r.GetYesNo("v", Missing::kQuiet), "no");
  EXPECT_EQ(r.GetInt("v", Missing::kQuiet), 0);
  EXPECT_FALSE(r.ReadInt("v", Missing::kQuiet, i32));
  EXPECT_EQ(i32, 5);
  EXPECT_FALSE(r.ReadInt("v", Missing::kQuiet, u32));
  EXPECT_EQ(u32, 5u);
  EXPECT_FALSE(r.ReadShort("v", Missing::kQuiet, s16));
  EXPECT_EQ(s16, 5);
  EXPECT_FALSE(r.ReadByte("v", Missing::kQuiet, u8));
  EXPECT_EQ(u8, 5);
  EXPECT_FALSE(r.ReadInt64("v", Missing::kQuiet, s64));
  EXPECT_EQ(s64, 5);
  EXPECT_EQ(r.GetDouble("v", Missing::kQuiet), 0.0);
  // A missing key gives false, whereas a key that is present with an empty text gives true in the
  // table of the test above.
  EXPECT_FALSE(r.GetBool("v", Missing::kQuiet));
  EXPECT_FALSE(r.ReadBoolInt("v", Missing::kQuiet, boolInt));
  EXPECT_EQ(boolInt, 5);
  EXPECT_FALSE(r.ReadBoolByte("v", Missing::kQuiet, boolByte));
  EXPECT_EQ(boolByte, 5);
  EXPECT_FALSE(r.ReadIntArray("v", Missing::kQuiet, array));
  EXPECT_EQ(array[0], 5);
  EXPECT_FALSE(r.ReadEnum("v", Missing::kQuiet, e, DistanceNames));
  EXPECT_EQ(e, 5);
  EXPECT_FALSE(r.ReadFlags("v", Missing::kQuiet, flags, TakeWhatNames));
  EXPECT_EQ(flags, 5u);
  EXPECT_FALSE(r.ReadFlags("v", Missing::kQuiet, byteFlags, TakeWhatNames));
  EXPECT_EQ(byteFlags, 5);
  EXPECT_EQ(r.FindMember("v", Missing::kQuiet), kNoNode);
  EXPECT_FALSE(r.EnterObject("v", Missing::kQuiet));
  EXPECT_FALSE(r.EnterList("v", Missing::kQuiet));
  // Neither the failed lookups nor the failed enters may move the cursor; otherwise a caller that
  // tries an optional object would have to restore its place after a miss.
  EXPECT_EQ(r.currentNode(), f.doc.root());
  EXPECT_EQ(f.Output(), "");
}

// Each kind of read says a missing key when it is asked to, once per read.
TEST(JReaderTest, EveryReadReportsAMissingKeyWhenItSaysSo) {
  Fixture f("{\"other\": \"1\"}");
  // Each entry hides the target its read needs, so that reads with different signatures can run
  // through one loop. The target types vary on purpose, to cover the signed, unsigned and narrow
  // forms as well.
  const std::function<void(JReader&, Missing)> reads[] = {
      [](JReader& r, Missing m) { r.GetString("v", m); },
      [](JReader& r, Missing m) {
        std::string text;
        r.ReadString("v", m, text);
      },
      [](JReader& r, Missing m) { r.GetYesNo("v", m); },
      [](JReader& r, Missing m) { r.GetInt("v", m); },
      [](JReader& r, Missing m) {
        int32_t v = 0;
        r.ReadInt("v", m, v);
      },
      [](JReader& r, Missing m) {
        uint32_t v = 0;
        r.ReadInt("v", m, v);
      },
      [](JReader& r, Missing m) {
        uint16_t v = 0;
        r.ReadShort("v", m, v);
      },
      [](JReader& r, Missing m) {
        int8_t v = 0;
        r.ReadByte("v", m, v);
      },
      [](JReader& r, Missing m) {
        int64_t v = 0;
        r.ReadInt64("v", m, v);
      },
      [](JReader& r, Missing m) { r.GetDouble("v", m); },
      [](JReader& r, Missing m) { r.GetBool("v", m); },
      [](JReader& r, Missing m) {
        int32_t v = 0;
        r.ReadBoolInt("v", m, v);
      },
      [](JReader& r, Missing m) {
        uint8_t v = 0;
        r.ReadBoolByte("v", m, v);
      },
      [](JReader& r, Missing m) {
        // Left without a value: a miss does not touch the array, and nothing reads it afterwards.
        int32_t v[1];
        r.ReadIntArray("v", m, v);
      },
      [](JReader& r, Missing m) {
        uint32_t v = 0;
        r.ReadEnum("v", m, v, DistanceNames);
      },
      [](JReader& r, Missing m) {
        uint32_t v = 0;
        r.ReadFlags("v", m, v, TakeWhatNames);
      },
      [](JReader& r, Missing m) { r.FindMember("v", m); },
      [](JReader& r, Missing m) { r.EnterObject("v", m); },
      [](JReader& r, Missing m) { r.EnterList("v", m); },
      [](JReader& r, Missing m) { r.ForEachObjectIn("v", m, [] { ADD_FAILURE(); }); },
  };
  // Grows by one message per kind of read, because the fixture's output is never emptied between
  // the rounds.
  std::string want;
  for (const auto& read : reads) {
    JReader r(f.doc);
    // The quiet reads on both sides of the reporting one show that the choice holds for a single
    // call: a quiet miss neither prints nor changes whether a later or earlier miss is reported.
    read(r, Missing::kQuiet);
    read(r, Missing::kReport);
    read(r, Missing::kQuiet);
    want += "Cannot find data named v\n   Error occurred at line number 1\n\n";
    EXPECT_EQ(f.Output(), want);
  }
}

TEST(JReaderTest, ReportsMissingKeysWithTheLineOfTheObjectsBrace) {
  testing::TempFolder folder;
  std::string out;
  Console console(&out);
  OutputFile log;
  // Text mode is what turns each line feed of the messages into CR LF in the log, while the
  // console's text keeps plain line feeds. The two expected texts below differ just in that.
  ASSERT_TRUE(log.Create(folder.prefix() + "log.txt", OutputFile::Mode::kText));
  JDocument doc(console, &log);
  ASSERT_EQ(doc.ParseText("{\n\"a\": 1,\n\"obj\":\n {\n\"x\": 2\n}\n}"), ParseStatus::kOk);
  JReader r(doc);
  r.GetInt("Name", Missing::kReport);
  r.EnterObject("obj", Missing::kReport);
  r.GetString("y", Missing::kReport);
  r.GetString("z", Missing::kQuiet);
  JReader copy(r);
  copy.GetString("w", Missing::kReport);  // a copy stands where its original stood
  // The log is closed before it is read back, so that its whole content is in the file by then. No
  // read that could report may follow, since the document still has a pointer to this log.
  log.Close();
  console.Flush();
  const char* want =
      "Cannot find data named Name\n   Error occurred at line number 1\n\n"
      "Cannot find data named y\n   Error occurred at line number 4\n\n"
      "Cannot find data named w\n   Error occurred at line number 4\n\n";
  EXPECT_EQ(out, want);
  EXPECT_EQ(folder.Read("log.txt"),
            "Cannot find data named Name\r\n   Error occurred at line number 1\r\n\r\n"
            "Cannot find data named y\r\n   Error occurred at line number 4\r\n\r\n"
            "Cannot find data named w\r\n   Error occurred at line number 4\r\n\r\n");
}

TEST(JReaderTest, WalksAListOfObjects) {
  Fixture f("{\"list\": [\n{\"n\": 1},\n{\"n\": 2},\n{\"n\": 3}\n]}");
  JReader r(f.doc);
  ASSERT_TRUE(r.EnterList("list", Missing::kReport));
  std::vector<int32_t> seen;
  std::vector<uint32_t> lines;
  // ForEachElement only steps from element to element; the body enters and leaves each object
  // itself. ForEachObjectIn, by contrast, lets its body read from the object directly.
  r.ForEachElement([&] {
    // Taken before the element is entered, while the cursor still stands in the list with this
    // element as its current one.
    lines.push_back(r.ElementLine());
    r.EnterElement();
    seen.push_back(r.GetInt("n", Missing::kReport));
    // Pairs with EnterElement. Without it the next step would start from inside the object instead
    // of from the list.
    r.Leave();
  });
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(lines, (std::vector<uint32_t>{2, 3, 4}));
  EXPECT_EQ(f.Output(), "");
}

// A walk reports a missing list as it is told, ends quietly after the last
// element, and leaves the cursor back where it stood; the body's reads say for
// themselves whether a missing key is reported.
TEST(JReaderTest, WalksAListByKeyAndTheBodySaysWhatIsReported) {
  Fixture f("{\"list\": [{\"n\": \"4\"},\n{}],\n\"k\": \"v\"}");
  JReader r(f.doc);
  std::vector<int32_t> seen;
  EXPECT_TRUE(r.ForEachObjectIn("list", Missing::kReport,
                                [&] { seen.push_back(r.GetInt("n", Missing::kQuiet)); }));
  // The second object is empty, so its quiet GetInt adds a 0: an object without the key is still
  // visited.
  EXPECT_EQ(seen, (std::vector<int32_t>{4, 0}));
  EXPECT_EQ(r.GetString("k", Missing::kReport), "v");  // back on the root
  EXPECT_EQ(f.Output(), "");
  EXPECT_TRUE(
      r.ForEachObjectIn("list", Missing::kReport, [&] { r.GetInt("n", Missing::kReport); }));
  EXPECT_EQ(f.Output(), "Cannot find data named n\n   Error occurred at line number 2\n\n");
  EXPECT_FALSE(r.ForEachObjectIn("none", Missing::kQuiet, [&] { ADD_FAILURE(); }));
  EXPECT_FALSE(r.ForEachObjectIn("none", Missing::kReport, [&] { ADD_FAILURE(); }));
  EXPECT_EQ(f.Output(),
            "Cannot find data named n\n   Error occurred at line number 2\n\n"
            "Cannot find data named none\n   Error occurred at line number 1\n\n");
}

TEST(JReaderTest, WalksTheMembersOfOneNameInTheirOrder) {
  // Three members named "p" with a "q" between them, so a walk that went by position, or stopped
  // at the first other name, would give the wrong values.
  Fixture f(
      "{\"p\": {\"c\": \"1\"}, \"q\": {\"c\": \"9\"},\n"
      "\"p\": {\"c\": \"2\"},\n"
      "\"p\": {\"c\": \"3\"}}");
  JReader r(f.doc);
  std::vector<int32_t> seen;
  r.ForEachObjectNamed("p", [&] {
    seen.push_back(r.GetInt("c", Missing::kReport));
    // The body's result says whether to go on. After the second "p" the size is 2, so it returns
    // false and the third object is not visited.
    return seen.size() < 2;
  });
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(r.GetString("q", Missing::kReport),
            "");  // back on the root: "q" is an object, its value empty
  // ADD_FAILURE gives no value, so the comma supplies the bool the walk needs. The walk has no
  // choice of reporting, and a name that does not occur prints nothing.
  r.ForEachObjectNamed("none", [&] { return ADD_FAILURE(), true; });
  EXPECT_EQ(f.Output(), "");
}

TEST(JReaderTest, CopiesMoveIndependently) {
  Fixture f("{\"list\": [{\"n\": 1}, {\"n\": 2}]}");
  JReader a(f.doc);
  a.EnterList("list", Missing::kReport);
  // Entering a list leaves the cursor before its first element, so one step is needed to reach it.
  a.NextElement(Missing::kReport);
  // The copy starts on the first element and steps to the second. It moves and enters before `a`
  // does, so a place shared between the two would show up as a 2 in the last check.
  JReader b(a);
  b.NextElement(Missing::kReport);
  b.EnterElement();
  EXPECT_EQ(b.GetInt("n", Missing::kReport), 2);
  a.EnterElement();
  EXPECT_EQ(a.GetInt("n", Missing::kReport), 1);
}

TEST(JReaderTest, ElementLineWithoutAnObject) {
  Fixture f("{\"list\": [\n5\n,\n{}]}");
  JReader r(f.doc);
  EXPECT_EQ(r.ElementLine(), 0u);  // no current element
  r.EnterList("list", Missing::kReport);
  r.NextElement(Missing::kReport);
  EXPECT_EQ(r.ElementLine(), 3u);  // the element's own line
}

// Runs `action` and returns the fatal error it raised.
template <typename Action>
FatalError FatalOf(Action action) {
  try {
    action();
  } catch (const FatalError& e) {
    return e;
  }
  // Reached only if the action raised nothing. The failure does not stop the test, so an error
  // with an empty message is returned, which matches none of the messages the callers expect.
  ADD_FAILURE() << "no fatal error";
  return FatalError{FatalError::Kind::kReported, "", 0};
}

// The kQuiet choice covers missing keys alone. A key that is found but holds the wrong kind of
// value raises an error even on a quiet read.
TEST(JReaderTest, StructuralMistakesEndTheRun) {
  Fixture f("{\"obj\": {\"a\": 1},\n\"list\": [1, 2],\n\"word\": \"w\"}");
  using Kind = FatalError::Kind;
  struct Case {
    const char* what;
    // Takes the reader by reference, so an action can make several moves before the one that must
    // raise.
    std::function<void(JReader&)> action;
    Kind kind;
    const char* message;
    uint32_t line;
  };
  const Case cases[] = {
      {"list as object", [](JReader& r) { r.EnterObject("list", Missing::kQuiet); },
       Kind::kReaderError, "Expected an open Brace", 2},
      {"word as list", [](JReader& r) { r.EnterList("word", Missing::kQuiet); }, Kind::kReaderError,
       "Expected an open Bracket", 3},
      {"object as list", [](JReader& r) { r.EnterList("obj", Missing::kQuiet); },
       Kind::kReaderError, "Expected an open Bracket", 1},
      {"past the end",
       [](JReader& r) {
         r.EnterList("list", Missing::kQuiet);
         r.NextElement(Missing::kReport);
         r.NextElement(Missing::kReport);
         // The list has two elements, so the first two steps succeed and this third one raises. On
         // a step, kReport means an error rather than a printed message.
         r.NextElement(Missing::kReport);
       },
       Kind::kReaderError, "No more elements", 2},
      {"a number as object",
       [](JReader& r) {
         r.EnterList("list", Missing::kQuiet);
         r.NextElement(Missing::kReport);
         r.EnterElement();
       },
       Kind::kReaderError, "Expected an open Brace", 2},
      {"no element to enter", [](JReader& r) { r.EnterElement(); }, Kind::kReported,
       "Import Internal Error", 0},
      {"leave at the root", [](JReader& r) { r.Leave(); }, Kind::kReported, "Import Internal Error",
       0},
      {"too few elements",
       [](JReader& r) {
         int32_t three[3];
         r.ReadIntArray("list", Missing::kQuiet, three);
       },
       Kind::kReaderError, "Too few emements in array", 2},
      {"array of a word",
       [](JReader& r) {
         int32_t one[1];
         r.ReadIntArray("word", Missing::kQuiet, one);
       },
       Kind::kReaderError, "Too few emements in array", 0},
      {"blob", [](JReader& r) { r.ReadBlob("word"); }, Kind::kReported, "Not Implemetned 3abd", 0},
      {"step on a node without a list", [](JReader& r) { r.NextElement(Missing::kReport); },
       Kind::kReaderError, "No more elements", 0},
  };
  for (const auto& c : cases) {
    // A new reader for each case, because an action that raised may have left its cursor inside a
    // list.
    JReader r(f.doc);
    FatalError e = FatalOf([&] { c.action(r); });
    EXPECT_EQ(e.kind, c.kind) << c.what;
    EXPECT_EQ(e.message, c.message) << c.what;
    EXPECT_EQ(e.line, c.line) << c.what;
  }
}

// The quiet counterpart of the steps that raise "No more elements" above: the same situations
// return false, which lets a loop use the step as its condition.
TEST(JReaderTest, AQuietStepFindsNothingPastTheEndOrOnANodeWithoutAList) {
  Fixture f("{\"list\": [{}], \"obj\": {}}");
  JReader r(f.doc);
  r.EnterList("list", Missing::kReport);
  EXPECT_TRUE(r.NextElement(Missing::kQuiet));
  EXPECT_FALSE(r.NextElement(Missing::kQuiet));
  r.Leave();  // the list is now the current element, the root the current node
  EXPECT_FALSE(r.NextElement(Missing::kQuiet));
  // A failed enter changes nothing, so the step after it fails for the same reason as the one
  // before it.
  EXPECT_FALSE(r.EnterList("missing", Missing::kQuiet));
  EXPECT_FALSE(r.NextElement(Missing::kQuiet));
  EXPECT_EQ(f.Output(), "");
}

// These numbers follow looser rules than ReadInt's. A byte counts as its code less that of '0', so
// "a" gives 97 - 48 = 49 where ReadInt finds no number, and an empty text stores 0 instead of
// leaving the target alone.
TEST(JReaderTest, ReadsIntArraysDigitByDigit) {
  struct Case {
    const char* list;
    std::vector<int32_t> want;
  };
  const Case cases[] = {
      {"[-3, 14]", {-3, 14}},
      {"[-3, 14, 99]", {-3, 14}},      // elements after the wanted ones are ignored
      {"[\"1,5\", \"--2\"]", {1, 2}},  // a comma ends the number, each '-' flips the sign
      {"[\"a\", \"\"]", {49, 0}},      // every other byte counts as a digit
      {"[4294967297, \"-\"]", {1, 0}},
  };
  for (const auto& c : cases) {
    Fixture f(std::string("{\"v\": ") + c.list + "}");
    JReader r(f.doc);
    // Both start at 7, which no case expects, so the zeros in the table prove that the read stored
    // them.
    int32_t got[2] = {7, 7};
    EXPECT_TRUE(r.ReadIntArray("v", Missing::kReport, got)) << c.list;
    EXPECT_EQ(std::vector<int32_t>(got, got + 2), c.want) << c.list;
  }
}

// An unknown name leaves an enum's target as it was, as a miss does; a flag list
// gives exactly the bits of its names.
TEST(JReaderTest, ReadsEnumsAndFlagsByName) {
  Fixture f(R"({"near": "Nearby", "lower": "nearby", "item": "ItemType00",
                "take": ["Money", "Jewelry", "Cash"], "none": []})");
  JReader r(f.doc);
  int32_t e = 9;
  EXPECT_TRUE(r.ReadEnum("near", Missing::kReport, e, DistanceNames));
  EXPECT_EQ(e, 1);
  // Set again because the read before stored 1; otherwise an untouched target could not be told
  // from a written one.
  e = 9;
  // The match depends on case. Unlike the number reads, which return true for any key they find,
  // this returns false for a name it does not know, and even with kReport it prints nothing.
  EXPECT_FALSE(r.ReadEnum("lower", Missing::kReport, e, DistanceNames));
  EXPECT_EQ(e, 9);
  uint32_t money = 9;
  EXPECT_TRUE(r.ReadEnum("item", Missing::kReport, money, ItemTypeNames));
  EXPECT_EQ(money, 0u);
  // A scoped enum of one byte, to show that ReadEnum stores into such a type as well as into plain
  // integers. The position of kNearby must agree with the 1 that "Nearby" gave above.
  enum class Distance : uint8_t { kUpClose, kNearby, kFarAway };
  Distance distance = Distance::kFarAway;
  EXPECT_TRUE(r.ReadEnum("near", Missing::kReport, distance, DistanceNames));
  EXPECT_EQ(distance, Distance::kNearby);
  // The starting bit must be gone afterwards: the flags replace the old value and are not added to
  // it. The expected 10 is 8 + 2, so bits 1 and 3 are set.
  uint8_t take = 0x80;
  EXPECT_TRUE(r.ReadFlags("take", Missing::kReport, take, TakeWhatNames));
  EXPECT_EQ(take, 10);
  uint32_t none = 3;
  EXPECT_TRUE(r.ReadFlags("none", Missing::kReport, none, PicTypeNames));
  EXPECT_EQ(none, 0u);
  // The flag reads work through a list, yet they must leave the cursor on the node it started
  // from.
  EXPECT_EQ(r.currentNode(), f.doc.root());
  EXPECT_EQ(f.Output(), "");
}

}  // namespace
}  // namespace zanthor

namespace zanthor {
namespace {

TEST(JReaderTest, ReadsInAnyOrderAndAlwaysSeesTheFirstOfTwoMembers) {
  // Names 1 and 65 share a bit of the parser's repeated-name check; "a" occurs twice.
  std::string text = "{";
  for (int i = 0; i < 70; ++i) text += "\"n" + std::to_string(i) + "\": 0, ";
  text += "\"obj\": {\"a\": \"1\", \"b\": \"2\", \"a\": \"3\", \"c\": \"4\"},";
  text += "\"small\": {\"x\": \"1\", \"y\": \"2\", \"z\": \"3\"}}";
  Fixture f(text);
  JReader r(f.doc);
  r.EnterObject("obj", Missing::kReport);
  // Reading "b" first puts the second "a" next in line. A search that simply went on from the last
  // member found would then give "3" for "a" instead of "1".
  EXPECT_EQ(r.GetString("b", Missing::kReport), "2");
  EXPECT_EQ(r.GetString("a", Missing::kReport), "1");
  EXPECT_EQ(r.GetString("c", Missing::kReport), "4");
  EXPECT_EQ(r.GetString("a", Missing::kReport), "1");
  r.Leave();
  r.EnterObject("small", Missing::kReport);
  // Runs backwards, jumps and comes back, so that no order of reads can depend on the order of the
  // members.
  for (const char* key : {"z", "y", "x", "z", "x", "y"}) {
    // Works out the expected digit from the key: 'x' gives '1', and 'z' is two further on and
    // gives '3'.
    EXPECT_EQ(r.GetString(key, Missing::kReport),
              std::string(1, static_cast<char>('1' + (key[0] - 'x'))))
        << key;
  }
  EXPECT_EQ(r.FindMember("w", Missing::kQuiet), kNoNode);
  // A name of the file, but not of this object.
  EXPECT_EQ(r.FindMember("n1", Missing::kQuiet), kNoNode);
  // The two misses before this must not disturb later reads of members that do exist.
  EXPECT_EQ(r.GetString("y", Missing::kReport), "2");
}

}  // namespace
}  // namespace zanthor

namespace zanthor {
namespace {

TEST(JReaderTest, EdgesOfTheTypedReads) {
  Fixture f(R"({"none": "x", "low": "-2147483649", "adjust": "Set to Percent of Max",
                "pics": ["BigPicDib", "Unknown", "BigPicDib", "CommonDib"], "word": "w",
                "obj": {}, "inf": "inf", "nan": "nan", "hex": "0x1p3"})");
  JReader r(f.doc);
  int16_t s16 = 5;
  uint8_t u8 = 5;
  // No number: the key counts as found.
  EXPECT_TRUE(r.ReadShort("none", Missing::kReport, s16));
  EXPECT_EQ(s16, 5);
  EXPECT_TRUE(r.ReadByte("none", Missing::kReport, u8));
  EXPECT_EQ(u8, 5);
  EXPECT_EQ(r.GetInt("low", Missing::kReport), 2147483647);  // wraps like the unsigned sum it is
  // The name contains spaces and is matched as a whole. The target is a single byte that held 5
  // until now.
  EXPECT_TRUE(r.ReadEnum("adjust", Missing::kReport, u8, AdjustHPNames));
  EXPECT_EQ(u8, 2);
  EXPECT_EQ(r.GetDouble("inf", Missing::kReport), HUGE_VAL);
  // A NaN is not equal even to itself, so it cannot be checked by comparison as the other doubles
  // are.
  EXPECT_TRUE(std::isnan(r.GetDouble("nan", Missing::kReport)));
  // The double read accepts hexadecimal, 1 times 2^3 being 8, whereas the integer read stops at
  // the x.
  EXPECT_EQ(r.GetDouble("hex", Missing::kReport), 8.0);
  // C++ has no arrays of length zero, so one element is declared and a span of none of it is
  // passed. With nothing wanted, even a word is accepted where a list is expected.
  int32_t none[1];
  // Nothing wanted.
  EXPECT_TRUE(r.ReadIntArray("word", Missing::kReport, std::span<int32_t>(none, 0)));
  FatalError e = FatalOf([&] {
    int32_t one[1] = {7};
    r.ReadIntArray("obj", Missing::kReport, one);
  });
  EXPECT_EQ(e.message, "Too few emements in array");
  EXPECT_EQ(e.line, 0u);  // an object has no element list
  uint32_t pics = 0;
  EXPECT_TRUE(r.ReadFlags("pics", Missing::kReport, pics, PicTypeNames));
  // A repeated name sets its bit once, and "Unknown" is passed over without an error, so two bits
  // remain from four names.
  EXPECT_EQ(pics, (1u << 8) | 1u);
  // A word in place of a flag list raises the bracket error, not the "too few" one that
  // ReadIntArray gives for the same word.
  e = FatalOf([&] { r.ReadFlags("word", Missing::kQuiet, pics, PicTypeNames); });
  EXPECT_EQ(e.message, "Expected an open Bracket");
}

TEST(JReaderTest, ReportsInAListWithTheLineOfItsBracket) {
  Fixture f("{\"a\": 1,\n\"list\":\n[\n{}\n]}");
  JReader r(f.doc);
  r.EnterList("list", Missing::kReport);
  r.GetInt("x", Missing::kReport);
  EXPECT_EQ(f.Output(), "Cannot find data named x\n   Error occurred at line number 3\n\n");
}

TEST(JReaderTest, ResetToRootKeepsTheWayBack) {
  Fixture f("{\"obj\": {\"in\": {\"v\": \"1\"}}, \"v\": \"root\"}");
  JReader r(f.doc);
  r.EnterObject("obj", Missing::kReport);
  r.EnterObject("in", Missing::kReport);
  // Moves the cursor to the root but keeps the levels entered so far, so the Leave below has
  // somewhere to return to instead of raising as it does on a new reader.
  r.ResetToRoot();
  EXPECT_EQ(r.GetString("v", Missing::kReport), "root");
  r.Leave();  // back to "obj", the level entered before
  // Only "obj" has a member "in", so finding it proves where the cursor is.
  EXPECT_NE(r.FindMember("in", Missing::kReport), kNoNode);
}

}  // namespace
}  // namespace zanthor
