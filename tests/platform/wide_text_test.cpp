// Tests of the conversions between UTF-8 and Windows' wide characters.
#include "platform/wide_text.h"

#include <gtest/gtest.h>

#include <string>

namespace zanthor {
namespace {

// Names in four scripts, each with its UTF-16 written out by hand from the code
// points (the dragon, U+1F409, is past U+FFFF: a surrogate pair).
struct Name {
  const char* label;
  std::string utf8;
  std::wstring utf16;
};
const Name kNames[] = {
    {"Cyrillic", "\xD0\x9F\xD0\xBE\xD0\xB4\xD0\xB7\xD0\xB5\xD0\xBC\xD0\xB5\xD0\xBB\xD1\x8C\xD0\xB5",
     L"\x041F\x043E\x0434\x0437\x0435\x043C\x0435\x043B\x044C\x0435"},
    {"Greek", "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1", L"\x03A9\x03BC\x03AD\x03B3\x03B1"},
    {"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", L"\x65E5\x672C\x8A9E"},
    {"emoji", "Drache \xF0\x9F\x90\x89", L"Drache \xD83D\xDC09"},
};

TEST(WideTextTest, NamesInFourScriptsConvertBothWays) {
  for (const Name& name : kNames) {
    EXPECT_EQ(WideFromUtf8(name.utf8), name.utf16) << name.label;
    EXPECT_EQ(Utf8FromWide(name.utf16), name.utf8) << name.label;
    EXPECT_EQ(Utf8Path(SystemPath(name.utf8)), name.utf8) << name.label;
  }
}

TEST(WideTextTest, EmptyTextAndNullCharactersConvertWhole) {
  // Both system calls fail on a length of 0; an empty text is still empty.
  EXPECT_EQ(WideFromUtf8(""), L"");
  EXPECT_EQ(Utf8FromWide(L""), "");
  // The length is given, so a null character ends nothing.
  EXPECT_EQ(WideFromUtf8(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
  EXPECT_EQ(Utf8FromWide(std::wstring(L"a\0b", 3)), std::string("a\0b", 3));
}

TEST(WideTextTest, WhatCannotBeConvertedBecomesOneReplacementCharacter) {
  struct Case {
    const char* what;
    std::string utf8;
    std::wstring want;
  };
  const Case kCases[] = {
      {"a byte that begins nothing", "a\xFFz", L"a\xFFFDz"},
      {"a continuation byte alone", "a\x80z", L"a\xFFFDz"},
      {"a sequence cut short at the end", "a\xE6\x97", L"a\xFFFD"},
  };
  for (const Case& c : kCases) EXPECT_EQ(WideFromUtf8(c.utf8), c.want) << c.what;

  struct WideCase {
    const char* what;
    std::wstring utf16;
    std::string want;
  };
  const WideCase kWideCases[] = {
      {"a high surrogate alone", L"a\xD83Dz", "a\xEF\xBF\xBDz"},
      {"a low surrogate alone", L"a\xDC09z", "a\xEF\xBF\xBDz"},
      {"a low surrogate before a high one", L"a\xDC09\xD83Dz", "a\xEF\xBF\xBD\xEF\xBF\xBDz"},
      {"a high surrogate at the end", L"a\xD83D", "a\xEF\xBF\xBD"},
  };
  for (const WideCase& c : kWideCases) EXPECT_EQ(Utf8FromWide(c.utf16), c.want) << c.what;
}

}  // namespace
}  // namespace zanthor
