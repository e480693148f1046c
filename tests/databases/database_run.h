// What the database tests share: a conversion in a fresh folder, fixtures, expected reports.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "databases/global_data.h"
#include "databases/items.h"
#include "design/design_folder.h"
#include "export/document.h"
#include "export/reader.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace zanthor::testing {

inline constexpr std::string_view kBuildDate = "May  6 2024";
inline constexpr std::string_view kBuildTime = "07:08:09";

inline std::filesystem::path FixturePath(std::string_view name) {
  return std::filesystem::path(ZANTHOR_SOURCE_DIR) / "tests" / "databases" / "fixtures" / name;
}

// A conversion in a fresh folder on an export parsed from text, with the console
// captured. Reports go to the console only (no error log).
struct DatabaseRun {
  TempFolder folder;
  std::string out;
  Console console{&out};
  DesignFolder design{folder.prefix(), std::string(kBuildDate), std::string(kBuildTime)};
  ItemTable items;
  LevelTable levels;
  JDocument document{console, nullptr};

  void Parse(std::string_view text) { EXPECT_EQ(document.ParseText(text), ParseStatus::kOk); }
  void ParseFixture(std::string_view name) { Parse(ReadFile(FixturePath(name))); }

  // A cursor inside the root's list or object `key`, as the driver hands it over.
  JReader InList(std::string_view key) {
    JReader cursor(document);
    cursor.EnterList(key, Missing::kReport);
    return cursor;
  }
  JReader InObject(std::string_view key) {
    JReader cursor(document);
    cursor.EnterObject(key, Missing::kReport);
    return cursor;
  }

  std::string Output() {
    console.Flush();
    return out;
  }
  std::string File(std::string_view name) const { return folder.Read(name); }
};

// The fixtures keep bare line feeds, so that no line-end conversion of the
// repository can change them; a text database has CR LF on every line.
inline std::string WithCrLf(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') bytes.push_back('\r');
    bytes.push_back(c);
  }
  return bytes;
}

enum class LineEnds { kLf, kCrLf };

// Compares every byte of a produced file with its expected fixture (SameBytes
// leaves the expected bytes beside the produced file on a mismatch). The fixtures
// say @ZANTHOR_VERSION@ where the file holds the project's version.
inline ::testing::AssertionResult MatchesFixture(const std::filesystem::path& produced,
                                                 std::string_view fixture, LineEnds ends) {
  std::string expected = ReadFile(FixturePath(fixture));
  constexpr std::string_view kVersionMark = "@ZANTHOR_VERSION@";
  constexpr std::string_view kVersion = ZANTHOR_VERSION;
  for (size_t at = expected.find(kVersionMark); at != std::string::npos;
       at = expected.find(kVersionMark, at + kVersion.size())) {
    expected.replace(at, kVersionMark.size(), kVersion);
  }
  if (ends == LineEnds::kCrLf) expected = WithCrLf(expected);
  return SameBytes(produced, expected);
}

// "<message>\n   Error occurred at line number <line>\n\n", as the reader reports.
inline std::string Report(std::string_view message, int line) {
  return std::string(message) + "\n   Error occurred at line number " + std::to_string(line) +
         "\n\n";
}

// The lines of a text database (CR LF ends) that start with "<key> = ", values only.
inline std::vector<std::string> ValuesOf(std::string_view file, std::string_view key) {
  std::vector<std::string> values;
  std::string prefix = std::string(key) + " = ";
  size_t at = 0;
  while (at < file.size()) {
    size_t end = file.find("\r\n", at);
    if (end == std::string_view::npos) end = file.size();
    std::string_view line = file.substr(at, end - at);
    if (line.substr(0, prefix.size()) == prefix) values.emplace_back(line.substr(prefix.size()));
    at = end + 2;
  }
  return values;
}

}  // namespace zanthor::testing
