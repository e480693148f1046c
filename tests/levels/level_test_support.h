// What the level tests share: numbered lines, and one run of the level pass in a folder.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "base/fatal_error.h"
#include "export/document.h"
#include "export/reader.h"
#include "levels/level_file.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace zanthor::testing {

// Joins lines with line feeds, so that a test can tell each line's number.
inline std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text.append(line);
    text.push_back('\n');
  }
  return text;
}

// One run of the level pass on an export text, in a folder of its own.
struct LevelPassRun {
  TempFolder folder;
  std::string out;
  Console console{&out};
  DesignFolder design{folder.prefix(), "Jan  2 2024", "10:11:12"};
  ArtMap artMap;
  ItemTable items;
  LevelTable levelTable;
  JDocument doc{console, nullptr};

  // Parses `exportText` and converts its "levels" list.
  void Convert(std::string_view exportText) {
    ASSERT_EQ(doc.ParseText(exportText), ParseStatus::kOk);
    JReader levels(doc);
    levels.EnterList("levels", Missing::kReport);
    ConvertLevels(zanthor::LevelRun{design, console, artMap, items, levelTable}, levels);
  }

  // Converts and returns the message of the fatal error that must stop it.
  std::string ConvertExpectingFatal(std::string_view exportText) {
    try {
      Convert(exportText);
    } catch (const FatalError& error) {
      EXPECT_EQ(error.kind, FatalError::Kind::kReported);
      return error.message;
    }
    ADD_FAILURE() << "no fatal error";
    return {};
  }

  std::string Output() {
    console.Flush();
    return out;
  }
  std::string File(std::string_view name) const { return folder.Read(name); }
};

}  // namespace zanthor::testing
