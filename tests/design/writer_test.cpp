// Tests of the writer of the engine's JSON: exact bytes of every kind of value.
#include "design/writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "artmap/art_map.h"
#include "base/fatal_error.h"
#include "base/name_table.h"
#include "events/event_names.h"
#include "events/trigger.h"
#include "platform/files.h"
#include "support/test_support.h"

namespace zanthor {
namespace {

using WriteCalls = std::function<void(JWriter&)>;

// Runs `calls` on a writer over a fresh raw file and returns the bytes of the file.
std::string Written(const WriteCalls& calls) {
  // When the calls end in a FatalError it passes through here to the caller and no bytes are
  // returned; a test that wants the bytes has to catch the error inside its calls.
  testing::TempFolder folder;
  OutputFile file;
  // Raw mode leaves line ends as the writer gives them, so the wanted texts in these tests use
  // bare line feeds.
  EXPECT_TRUE(file.Create(folder.prefix() + "out.txt", OutputFile::Mode::kRaw));
  {
    // The writer works on the file it is given, so the inner block ends its life before the file
    // is closed and read.
    JWriter writer(file);
    calls(writer);
  }
  file.Close();
  return folder.Read("out.txt");
}

// The calls wrapped in a root object.
std::string WrittenInRoot(const WriteCalls& calls) {
  // The closing brace is written after the calls return, so a scope object made inside them has
  // already closed its own object or list by then.
  return Written([&](JWriter& w) {
    w.BeginObject();
    calls(w);
    w.EndObject();
  });
}

// A root object holding one member, as the pretty layout places it; an empty
// member gives the empty root.
std::string RootWith(const std::string& member) {
  // One level of pretty layout is three blanks: the member "i":"0" gives a brace, a new line with
  // the indented member, and the closing brace on a line of its own.
  return member.empty() ? "{}" : "{\n   " + member + "\n}";
}

// In a list, BeginElement takes the place of a key: it puts the comma and the new line, and
// BeginObject without a key then adds the brace. Members stand at three blanks per open level, so
// n, inside the root, the list and the element, has nine. Integers are written in quotes.
TEST(JWriterTest, WritesNestedObjectsAndListsInThePrettyLayout) {
  std::string bytes = WrittenInRoot([](JWriter& w) {
    w.WriteString("a", "x");
    w.BeginList("b");
    w.BeginElement();
    w.BeginObject();
    w.WriteInt("n", 5);
    w.EndObject();
    w.EndList();
  });
  EXPECT_EQ(bytes,
            "{\n"
            "   \"a\":\"x\",\n"
            "   \"b\":[\n"
            "      {\n"
            "         \"n\":\"5\"\n"
            "      }\n"
            "   ]\n"
            "}");
}

TEST(JWriterTest, WritesNoLineFeedsOrIndentationWithPrettyOff) {
  std::string bytes = Written([](JWriter& w) {
    // The scope needs a name: an unnamed result would be destroyed at the semicolon and pretty
    // layout would be back before the first brace. Held to the end of the lambda, it also covers
    // the closing braces.
    auto line = w.OneLine();
    w.BeginObject();
    w.WriteString("a", "x");
    w.BeginList("b");
    w.BeginElement();
    w.BeginObject();
    w.WriteInt("n", 5);
    w.EndObject();
    w.BeginElement();
    w.BeginObject();
    w.EndObject();
    w.EndList();
    w.EndObject();
  });
  EXPECT_EQ(bytes, R"({"a":"x","b":[{"n":"5"},{}]})");
}

// The layout is chosen when each member is placed, not when its object is opened. The first member
// therefore follows the brace directly, and the second, written after the scope has ended, begins
// a new line after its comma.
TEST(JWriterTest, SwitchingPrettyMidObjectKeepsTheCompactMemberOnTheBraceLine) {
  std::string bytes = WrittenInRoot([](JWriter& w) {
    {
      auto line = w.OneLine();
      w.WriteString("a", "x");
    }
    w.WriteString("b", "y");
  });
  EXPECT_EQ(bytes, "{\"a\":\"x\",\n   \"b\":\"y\"\n}");
}

TEST(JWriterTest, WritesOneLineObjectsInsideAPrettyDocument) {
  // The key and opening brace go with pretty on; pretty is off from the brace on
  // and on again after the closing brace.
  auto writePoint = [](JWriter& w, int32_t x, int32_t y) {
    w.WriteInt("x", x);
    w.WriteInt("y", y);
  };
  std::string bytes = WrittenInRoot([&](JWriter& w) {
    {
      // The object is closed and pretty layout comes back when this block ends; without the block,
      // the list below would land inside "start".
      auto start = w.OneLineObject("start");
      writePoint(w, 7, 8);
    }
    {
      auto points = w.List("entryPoints");
      // The element's scope ends with each turn of the loop, before the list's scope outside it,
      // so the brackets nest properly. The values 1 and 3 give the points 1,2 and 3,4.
      for (int32_t i : {1, 3}) {
        auto point = w.OneLineElementObject();
        writePoint(w, i, i + 1);
      }
    }
    // This member on its own indented line shows that the one-line scopes have left pretty layout
    // on.
    w.WriteInt("after", 0);
  });
  EXPECT_EQ(bytes,
            "{\n"
            "   \"start\":{\"x\":\"7\",\"y\":\"8\"},\n"
            "   \"entryPoints\":[\n"
            "      {\"x\":\"1\",\"y\":\"2\"},\n"
            "      {\"x\":\"3\",\"y\":\"4\"}\n"
            "   ],\n"
            "   \"after\":\"0\"\n"
            "}");
}

// A closing brace or bracket goes on a new line just when something was written before it in the
// same object or list; otherwise it follows the opening one directly, whether closed by hand or by
// a scope.
TEST(JWriterTest, WritesEmptyObjectsAndListsOnTheirKeysLine) {
  EXPECT_EQ(Written([](JWriter& w) {
              w.BeginObject();
              w.EndObject();
            }),
            "{}");
  EXPECT_EQ(WrittenInRoot([](JWriter& w) {
              w.BeginObject("o");
              w.EndObject();
              w.BeginList("l");
              w.EndList();
              { auto scoped = w.List("scoped"); }
              w.BeginList("outer");
              { auto element = w.ElementObject(); }
              // The element's scope has ended in the block above, so this closes the list itself
              // and not the element.
              w.EndList();
            }),
            "{\n"
            "   \"o\":{},\n"
            "   \"l\":[],\n"
            "   \"scoped\":[],\n"
            "   \"outer\":[\n"
            "      {}\n"
            "   ]\n"
            "}");
}

TEST(JWriterTest, WritesQuotedElementsEscaped) {
  std::string bytes = WrittenInRoot([](JWriter& w) {
    auto list = w.List("l");
    w.WriteElement("a");
    w.WriteElement("2\"\n");
  });
  EXPECT_EQ(bytes, "{\n   \"l\":[\n      \"a\",\n      \"2\\\"\\n\"\n   ]\n}");
}

TEST(JWriterTest, OneLineScopeKeepsItsMembersOnTheLineBeingWritten) {
  std::string bytes = WrittenInRoot([](JWriter& w) {
    // This scope lasts until the lambda returns, so "general" is closed after m and before the
    // root's brace.
    auto general = w.Object("general");
    {
      // The key and brace of "general" were written with pretty on, so just n is drawn onto their
      // line; m, written after this block, is indented by six blanks again.
      auto line = w.OneLine();
      w.WriteInt("n", 1);
      EXPECT_FALSE(w.pretty());
    }
    EXPECT_TRUE(w.pretty());
    w.WriteInt("m", 2);
  });
  EXPECT_EQ(bytes, "{\n   \"general\":{\"n\":\"1\",\n      \"m\":\"2\"\n   }\n}");
}

// A scope ended by a fatal error closes nothing, so the file stops where the
// error stopped the writing.
TEST(JWriterTest, ScopesLeftByAFatalErrorCloseNothing) {
  std::string bytes = Written([](JWriter& w) {
    // The error is caught inside the calls so that Written can go on and return what reached the
    // file.
    try {
      // An empty key means an object without one, here the root.
      auto root = w.Object({});
      auto list = w.OneLineList("l");
      w.WriteElement("a");
      ReportFatal("stop");
    } catch (const FatalError&) {
    }
    // The scope of the one-line list would normally switch pretty layout on again; one left by an
    // error does not do that either, so the writer stays as the error found it.
    EXPECT_FALSE(w.pretty());
  });
  EXPECT_EQ(bytes, "{\n   \"l\":[\"a\"");
}

// The k at level d is indented by 3 * d blanks, and n, below the root and 100 nested objects, by
// 303.
TEST(JWriterTest, IndentsThreeBlanksPerLevelAtAnyDepth) {
  constexpr int kDepth = 100;
  std::string bytes = WrittenInRoot([](JWriter& w) {
    for (int i = 0; i < kDepth; ++i) w.BeginObject("k");
    w.WriteInt("n", 1);
    for (int i = 0; i < kDepth; ++i) w.EndObject();
  });
  std::string expected = "{";
  for (int d = 1; d <= kDepth; ++d) expected += "\n" + std::string(3 * d, ' ') + "\"k\":{";
  expected += "\n" + std::string(3 * (kDepth + 1), ' ') + "\"n\":\"1\"";
  // The loop runs down to 0 because there are 101 braces to close: the nested objects and the
  // root, whose brace has no blanks before it.
  for (int d = kDepth; d >= 0; --d) expected += "\n" + std::string(3 * d, ' ') + "}";
  EXPECT_EQ(bytes, expected);
}

struct MemberCase {
  const char* description;
  WriteCalls calls;
  std::string member;  // as it stands in the root object; empty: nothing written
};

// Each case gets a writer and a file of its own, so no comma or layout carries over from the case
// before.
void ExpectMembers(const std::vector<MemberCase>& cases) {
  for (const MemberCase& c : cases) {
    EXPECT_EQ(WrittenInRoot(c.calls), RootWith(c.member)) << c.description;
  }
}

// WriteStringIfNotEmpty looks at the value first: with an empty value it writes nothing, neither
// key nor comma, and an empty key is then no error. With a value, an empty key is fatal as it is
// elsewhere.
TEST(JWriterTest, WritesStringMembers) {
  ExpectMembers({
      {"plain", [](JWriter& w) { w.WriteString("s", "abc"); }, R"("s":"abc")"},
      {"empty value", [](JWriter& w) { w.WriteString("s", ""); }, R"("s":"")"},
      {"skip-if-empty, empty", [](JWriter& w) { w.WriteStringIfNotEmpty("s", ""); }, ""},
      {"skip-if-empty, text", [](JWriter& w) { w.WriteStringIfNotEmpty("s", "v"); }, R"("s":"v")"},
      {"skip-if-empty with an empty key and value is not an error",
       [](JWriter& w) { w.WriteStringIfNotEmpty("", ""); }, ""},
  });
}

// Just three characters are changed, each into a backslash and one more character; a line feed
// becomes a backslash and the letter n. Other bytes go out as they came, with no check of the
// text's encoding, so callers must not expect control characters to be escaped.
TEST(JWriterTest, EscapesQuoteBackslashAndLineFeedOnly) {
  struct Case {
    const char* description;
    std::string value;
    std::string written;  // between the value's quotes
  };
  // The NUL case builds both strings with a length, since otherwise they would end at the NUL and
  // the test would compare a single letter.
  const Case kCases[] = {
      {"double quote", "say \"hi\"", R"(say \"hi\")"},
      {"backslash", "C:\\art\\wall.png", R"(C:\\art\\wall.png)"},
      {"line feed", "one\ntwo\n", R"(one\ntwo\n)"},
      {"all three together", "\"\\\n", R"(\"\\\n)"},
      {"carriage return and tab are kept", "a\rb\tc", "a\rb\tc"},
      {"a NUL byte is kept", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"high bytes are kept", "caf\xE9 \xFF", "caf\xE9 \xFF"},
      {"a lone slash is kept", "a/b", "a/b"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(WrittenInRoot([&](JWriter& w) { w.WriteString("s", c.value); }),
              RootWith("\"s\":\"" + c.written + "\""))
        << c.description;
  }
  EXPECT_EQ(WrittenInRoot([](JWriter& w) { w.WriteInt("a\"b", 1); }), RootWith(R"("a\"b":"1")"))
      << "keys are escaped as well";
  // WriteRaw needs neither a key nor an open object, so this runs on a bare writer without the
  // root.
  EXPECT_EQ(Written([](JWriter& w) { w.WriteRaw("x\"y"); }), R"(x\"y)")
      << "WriteRaw escapes without adding quotes";
}

// Numbers go out in quotes, and the 8-bit and 16-bit forms must be widened without a sign: 255
// read as a signed byte would give -1. The id -1 is converted to uint32_t first and so becomes
// 2^32 - 1, which is 4294967295. In dice the plus sign is a fixed part of the text, hence 1d4+-2.
TEST(JWriterTest, WritesIntegerMembersQuoted) {
  ExpectMembers({
      {"negative", [](JWriter& w) { w.WriteInt("i", -5); }, R"("i":"-5")"},
      {"zero", [](JWriter& w) { w.WriteInt("i", 0); }, R"("i":"0")"},
      {"smallest int32", [](JWriter& w) { w.WriteInt("i", std::numeric_limits<int32_t>::min()); },
       R"("i":"-2147483648")"},
      {"largest int32", [](JWriter& w) { w.WriteInt("i", std::numeric_limits<int32_t>::max()); },
       R"("i":"2147483647")"},
      {"8-bit form is never negative", [](JWriter& w) { w.WriteInt("b", uint8_t{255}); },
       R"("b":"255")"},
      {"16-bit form is never negative", [](JWriter& w) { w.WriteInt("w", uint16_t{65535}); },
       R"("w":"65535")"},
      {"unsigned", [](JWriter& w) { w.WriteUnsigned("id", 4000000000u); }, R"("id":"4000000000")"},
      {"a signed -1 id is written modulo 2^32",
       [](JWriter& w) { w.WriteUnsigned("id", static_cast<uint32_t>(int32_t{-1})); },
       R"("id":"4294967295")"},
      {"64-bit", [](JWriter& w) { w.WriteInt64("l", 1234567890123); }, R"("l":"1234567890123")"},
      {"smallest int64", [](JWriter& w) { w.WriteInt64("l", std::numeric_limits<int64_t>::min()); },
       R"("l":"-9223372036854775808")"},
      {"dice", [](JWriter& w) { w.WriteDice("d", 2, 6, 1); }, R"("d":"2d6+1")"},
      {"dice with a negative bonus keeps the plus sign",
       [](JWriter& w) { w.WriteDice("d", 1, 4, -2); }, R"("d":"1d4+-2")"},
      {"dice at the int32 limits",
       [](JWriter& w) {
         // Each number here has its longest form, 11 characters, so with the d and the plus sign
         // the text reaches 35 characters; room reserved for dice must allow for that.
         w.WriteDice("d", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(),
                     std::numeric_limits<int32_t>::min());
       },
       R"("d":"-2147483648d-2147483648+-2147483648")"},
  });
}

// Six decimals are written at any size, never an exponent. The largest double has 309 digits
// before the point, so its text is 316 characters long and needs far more room than ordinary
// values suggest.
TEST(JWriterTest, WritesDoublesWithSixDecimals) {
  const double kNan = std::numeric_limits<double>::quiet_NaN();
  const double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* description;
    double value;
    const char* written;
  };
  // C libraries differ in how they print a NaN, so the wanted texts fix the spelling, sign
  // included. copysign sets the sign bit of the NaN directly.
  const Case kCases[] = {
      {"one and a half", 1.5, "1.500000"},
      {"negative", -0.25, "-0.250000"},
      {"zero", 0.0, "0.000000"},
      {"negative zero keeps its sign", -0.0, "-0.000000"},
      {"rounded to six decimals", 2.0 / 3.0, "0.666667"},
      {"tiny", 1e-9, "0.000000"},
      {"large", 1e20, "100000000000000000000.000000"},
      {"the largest double", std::numeric_limits<double>::max(),
       "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955"
       "86327668781715404589535143824642343213268894641827684675467035375169860499105765512820762"
       "45490090389328944075868508455133942304583236903222948165808559332123348274797826204144723"
       "168738177180919299881250404026184124858368.000000"},
      {"NaN", kNan, "nan"},
      {"negative NaN", std::copysign(kNan, -1.0), "-nan"},
      {"infinity", kInf, "inf"},
      {"negative infinity", -kInf, "-inf"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(WrittenInRoot([&](JWriter& w) { w.WriteDouble("r", c.value); }),
              RootWith(std::string("\"r\":\"") + c.written + "\""))
        << c.description;
  }
}

// A flag is true when it is not zero, whatever its width. An enum's value is an index into its
// name table, and an index past the end leaves out the whole member, key included.
TEST(JWriterTest, WritesBoolsAndEnums) {
  ExpectMembers({
      {"true", [](JWriter& w) { w.WriteBool("f", true); }, R"("f":"true")"},
      {"false", [](JWriter& w) { w.WriteBool("f", false); }, R"("f":"false")"},
      {"a 32-bit flag holding 256 is true",
       [](JWriter& w) {
         // The low byte of 256 is 0, so a flag cut down to 8 bits on the way would come out as
         // false.
         int32_t flag = 256;
         w.WriteBool("f", flag);
       },
       R"("f":"true")"},
      {"an 8-bit flag holding 2 is true",
       [](JWriter& w) {
         uint8_t flag = 2;
         w.WriteBool("f", flag);
       },
       R"("f":"true")"},
      {"enum in range", [](JWriter& w) { w.WriteEnum("gender", 1, GenderNames); },
       R"("gender":"Female")"},
      {"enum at the last entry", [](JWriter& w) { w.WriteEnum("distance", 2, DistanceNames); },
       R"("distance":"Far Away")"},
      {"enum with two blanks kept", [](JWriter& w) { w.WriteEnum("facing", 10, DirectionNames); },
       R"("facing":"East,  West")"},
      {"enum one past the table writes nothing",
       [](JWriter& w) { w.WriteEnum("gender", 2, GenderNames); }, ""},
      {"enum far outside the table writes nothing",
       [](JWriter& w) { w.WriteEnum("gender", 0xFFFFFFFFu, GenderNames); }, ""},
      {"8-bit enum", [](JWriter& w) { w.WriteEnum("adjustHP", uint8_t{2}, AdjustHPNames); },
       R"("adjustHP":"Set to Percent of Max")"},
  });
  // A skipped enum leaves no stray comma between its neighbours.
  EXPECT_EQ(WrittenInRoot([](JWriter& w) {
              // The range has to be checked before the comma is placed; index 7 between a and b
              // must leave exactly one comma.
              w.WriteInt("a", 1);
              w.WriteEnum("gender", 7, GenderNames);
              w.WriteInt("b", 2);
            }),
            "{\n   \"a\":\"1\",\n   \"b\":\"2\"\n}");
}

// The numbers of an array are written without quotes and on the key's line, unlike integer
// members. This is the form of a place such as "xy":[3,4].
TEST(JWriterTest, WritesIntArraysBareOnOneLine) {
  ExpectMembers({
      {"two numbers",
       [](JWriter& w) {
         const int32_t values[] = {3, 4};
         w.WriteIntArray("a", values);
       },
       "\"a\":[3,4]"},
      {"empty", [](JWriter& w) { w.WriteIntArray("a", {}); }, "\"a\":[]"},
      {"negative and extreme",
       [](JWriter& w) {
         const int32_t values[] = {-1, std::numeric_limits<int32_t>::min(), 0};
         w.WriteIntArray("a", values);
       },
       "\"a\":[-1,-2147483648,0]"},
  });
}

// Bit n picks the name at index n. The value 10 is binary 1010 and gives entries 1 and 3, Money
// and Jewelry; 5 is 101 and gives Inventory and Gems. In 0xFFFFFFF0 the four lowest bits are clear
// and the table has four names, so the list is empty. The key is written even then, and the names
// stand without quotes.
TEST(JWriterTest, WritesFlagsAsABareOneLineList) {
  ExpectMembers({
      {"bits 1 and 3", [](JWriter& w) { w.WriteFlags("takeWhat", 10, TakeWhatNames); },
       "\"takeWhat\":[Money,Jewelry]"},
      {"value 5", [](JWriter& w) { w.WriteFlags("takeWhat", 5, TakeWhatNames); },
       "\"takeWhat\":[Inventory,Gems]"},
      {"empty set", [](JWriter& w) { w.WriteFlags("takeWhat", 0, TakeWhatNames); },
       "\"takeWhat\":[]"},
      {"bits beyond the table are ignored",
       [](JWriter& w) { w.WriteFlags("takeWhat", 0xFFFFFFF0u, TakeWhatNames); }, "\"takeWhat\":[]"},
      {"8-bit form", [](JWriter& w) { w.WriteFlags("takeWhat", uint8_t{0x0F}, TakeWhatNames); },
       "\"takeWhat\":[Inventory,Money,Gems,Jewelry]"},
      {"last picture bit", [](JWriter& w) { w.WriteFlags("picType", 1u << 16, PicTypeNames); },
       "\"picType\":[TransBufferDib]"},
  });
}

TEST(JWriterTest, FlagsAreFollowedByPrettyMembers) {
  bool prettyAfter = false;
  std::string bytes = WrittenInRoot([&](JWriter& w) {
    w.WriteFlags("picType", 1u | 4u, PicTypeNames);
    w.WriteString("b", "y");
    // With the one-line scope open, the second picType follows b on the same line. 1024 is bit 10,
    // SmallPicDib.
    auto line = w.OneLine();
    w.WriteFlags("picType", 1024u, PicTypeNames);
    // The state is read while the scope is still open, because its end would switch pretty layout
    // on anyway and hide what WriteFlags did. A caller that writes flags inside a one-line scope
    // gets pretty layout for what follows.
    prettyAfter = w.pretty();
  });
  EXPECT_EQ(bytes,
            "{\n"
            "   \"picType\":[CommonDib,WallDib],\n"
            "   \"b\":\"y\","
            "\"picType\":[SmallPicDib]\n"
            "}");
  EXPECT_TRUE(prettyAfter) << "WriteFlags switches pretty on when it ends";
}

// An empty array or an empty set of flags does not excuse an empty key, since the member would
// still be written. The enum case uses an index within its table, as one outside it writes no
// member.
TEST(JWriterTest, AnEmptyKeyIsFatal) {
  struct Case {
    const char* description;
    WriteCalls calls;
  };
  const Case kCases[] = {
      {"WriteKey", [](JWriter& w) { w.WriteKey(""); }},
      {"WriteString", [](JWriter& w) { w.WriteString("", "x"); }},
      {"WriteStringIfNotEmpty", [](JWriter& w) { w.WriteStringIfNotEmpty("", "x"); }},
      {"WriteInt", [](JWriter& w) { w.WriteInt("", 1); }},
      {"WriteUnsigned", [](JWriter& w) { w.WriteUnsigned("", 1u); }},
      {"WriteDouble", [](JWriter& w) { w.WriteDouble("", 1.0); }},
      {"WriteBool", [](JWriter& w) { w.WriteBool("", true); }},
      {"WriteEnum in range", [](JWriter& w) { w.WriteEnum("", 0, GenderNames); }},
      {"WriteIntArray", [](JWriter& w) { w.WriteIntArray("", {}); }},
      {"WriteFlags", [](JWriter& w) { w.WriteFlags("", 0, TakeWhatNames); }},
      {"BeginList", [](JWriter& w) { w.BeginList(""); }},
  };
  for (const Case& c : kCases) {
    try {
      WrittenInRoot(c.calls);
      // Reached only when the calls return without an error, which is itself the failure this test
      // looks for.
      ADD_FAILURE() << c.description << ": no error";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.kind, FatalError::Kind::kReported) << c.description;
      EXPECT_EQ(error.message, "Bad item name") << c.description;
    }
  }
}

TEST(JWriterTest, KeepsWhatWasWrittenBeforeAFatalKey) {
  testing::TempFolder folder;
  OutputFile file;
  ASSERT_TRUE(file.Create(folder.prefix() + "out.txt", OutputFile::Mode::kRaw));
  JWriter w(file);
  w.BeginObject();
  w.WriteString("a", "x");
  // The wanted bytes have no comma after "x", so the key must be checked before the separator of
  // the new member is written.
  EXPECT_THROW(w.WriteInt("", 1), FatalError);
  file.Close();
  EXPECT_EQ(folder.Read("out.txt"), "{\n   \"a\":\"x\"");
}

// BeginObject accepts an empty key because the root and the elements of a list have none;
// BeginList with an empty key is fatal.
TEST(JWriterTest, AnEmptyKeyOnBeginObjectMeansNoKey) {
  EXPECT_EQ(Written([](JWriter& w) {
              w.BeginObject("");
              w.WriteInt("n", 1);
              w.EndObject();
            }),
            "{\n   \"n\":\"1\"\n}");
}

// The depth counts the objects and lists open at that moment: 0 before the root, 1 inside it, 2
// inside the list, and back down as they are closed.
TEST(JWriterTest, PlacesLaidOutElementsLikeAnyElementAndCountsTheOpenLevels) {
  std::vector<size_t> depths;
  std::string bytes = Written([&](JWriter& w) {
    depths.push_back(w.depth());
    w.BeginObject();
    depths.push_back(w.depth());
    w.BeginList("cells");
    depths.push_back(w.depth());
    // Laid out by the caller: written as it stands.
    ValueLayout layout(w.depth());
    // Start begins a new value with room for the given number of bytes. The caller must name
    // enough room for everything laid out until the next Start.
    layout.Start(64);
    layout.Append("{\"v\":");
    // Quoted adds the quotes and escapes what is inside, whereas Append and Put take their text as
    // it is.
    layout.Quoted("a\"b");
    layout.Put('}');
    // The writer adds the comma, the new line and the blanks before the element, but neither
    // escapes nor indents the text itself, so the caller must hand over a complete, valid value.
    w.WriteLaidOutElement(layout);
    // A second Start drops the earlier text, so one layout can serve element after element.
    layout.Start(64);
    layout.Append("[1,2]");
    w.WriteLaidOutElement(layout);
    w.EndList();
    depths.push_back(w.depth());
    w.EndObject();
    depths.push_back(w.depth());
  });
  EXPECT_EQ(bytes,
            "{\n"
            "   \"cells\":[\n"
            "      {\"v\":\"a\\\"b\"},\n"
            "      [1,2]\n"
            "   ]\n"
            "}");
  EXPECT_EQ(depths, (std::vector<size_t>{0, 1, 2, 1, 0}));
}

#ifndef NDEBUG
// With assert() on, each write of a ValueLayout is checked against the room given to
// Start, not against the buffer, which an earlier, larger value left bigger: a write
// that just fits goes through, one byte less room stops the program at it.
TEST(ValueLayoutDeathTest, AWritePastTheRoomGivenToStartStops) {
  struct Case {
    const char* description;
    std::function<void(ValueLayout&)> write;
    std::string_view laidOut;  // all the write takes, so exactly its room
  };
  // The room needed is that of the text really written: Int(7) must fit into one byte although the
  // longest integer takes 11. An escape counts as two, so a, quote, backslash and line feed take 7
  // bytes and the outer quotes 2 more.
  const Case kCases[] = {
      {"Append", [](ValueLayout& l) { l.Append("{\"v\":"); }, "{\"v\":"},
      {"Put", [](ValueLayout& l) { l.Put('}'); }, "}"},
      {"Int, shortest", [](ValueLayout& l) { l.Int(7); }, "7"},
      {"Int, longest", [](ValueLayout& l) { l.Int(-2147483647 - 1); }, "-2147483648"},
      {"QuotedInt", [](ValueLayout& l) { l.QuotedInt(-5); }, "\"-5\""},
      {"Quoted, every escape", [](ValueLayout& l) { l.Quoted("a\"\\\n"); }, "\"a\\\"\\\\\\n\""},
      {"MemberLine", [](ValueLayout& l) { l.MemberLine(); }, "\n      "},
      {"ClosingLine", [](ValueLayout& l) { l.ClosingLine(); }, "\n   "},
  };
  for (const Case& c : kCases) {
    // The layout stands at depth 1, so MemberLine gives a line feed and six blanks, one level
    // further in, and ClosingLine a line feed and three.
    ValueLayout layout(1);
    // This larger Start comes first so that the buffer has bytes to spare; a check against the
    // buffer's size would then let the overrun below pass.
    layout.Start(64);
    layout.Start(c.laidOut.size());
    c.write(layout);
    EXPECT_EQ(layout.text(), c.laidOut) << c.description;
    layout.Start(64);
    layout.Start(c.laidOut.size() - 1);
    // EXPECT_DEATH runs the write in a child process and looks for this message in its error
    // output, so the stop does not end the test program.
    EXPECT_DEATH(c.write(layout), "past the room given to Start") << c.description;
  }
}
#endif

// With 5000 elements exactly 4999 commas are wanted, and the whole text, about 34,000 bytes long,
// must arrive unbroken and in order.
TEST(JWriterTest, WritesManyElementsWithOneCommaBetweenEach) {
  constexpr int kCount = 5000;
  std::string bytes = Written([](JWriter& w) {
    auto line = w.OneLine();
    w.BeginObject();
    w.BeginList("l");
    for (int i = 0; i < kCount; ++i) {
      w.WriteElement(std::to_string(i));
    }
    w.EndList();
    w.EndObject();
  });
  std::string expected = "{\"l\":[";
  for (int i = 0; i < kCount; ++i) {
    // The comma goes before each element but the first, which leaves none after the last.
    if (i > 0) expected += ",";
    expected += "\"" + std::to_string(i) + "\"";
  }
  expected += "]}";
  EXPECT_EQ(bytes, expected);
}

}  // namespace
}  // namespace zanthor
