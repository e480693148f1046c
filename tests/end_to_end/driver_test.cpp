// Runs the real converter binary in temporary folders.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace zanthor {
namespace {

using testing::RunZanthor;
using testing::TempFolder;

constexpr const char* kBanner = "I am Zanthor version 1.0106\n";

// An export whose sections are all present and empty; `extra` is added to the root.
std::string Export(const std::string& extra = "", bool withMonsters = true) {
  std::string text =
      "{\n\"QELTExport\": [{\"Build Date\": \"Jan  1 2026\", \"Build Time\": \"10:00:00\"}],\n";
  text += extra;
  if (withMonsters) text += "\"monsters\": [],\n";
  text += "\"spells\": [],\n\"items\": [],\n\"levels\": [],\n\"global\": {}\n}";
  return text;
}

TEST(DriverTest, CommandLineAndInputFileErrors) {
  TempFolder folder;
  folder.Write("design.json", Export());
  folder.Write("QELTArtMap.txt", "");
  TempFolder bare;  // an export without its art map
  bare.Write("design.json", Export());
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string box;
  };
  const Case cases[] = {
      {"no argument", {}, "No input file specified"},
      {"two arguments", {folder.prefix() + "design.json", "x"}, "No input file specified"},
      {"missing export", {folder.prefix() + "none.json"}, "Cannot open input file"},
      {"a folder as export", {folder.path().string()}, "Cannot open input file"},
      {"no folder in the path", {"design.json"},
       "Cannot find 'QELTArtMap.txt' in the same folder as the 'json' file"},
      {"missing art map", {bare.prefix() + "design.json"},
       "Cannot open'QELTArtMap.txt' in the same folder as the 'json' file"},
  };
  for (const auto& c : cases) {
    auto run = RunZanthor(folder.path(), c.args);
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.out, std::string(kBanner) + kBanner) << c.what;
    EXPECT_EQ(run.err, "Error: " + c.box + "\n") << c.what;
  }
  EXPECT_FALSE(bare.Exists("JReaderErrors.txt"));
}

TEST(DriverTest, BackslashSeparatesTheFolderToo) {
  TempFolder folder;
  folder.Write("design.json", Export());
  folder.Write("QELTArtMap.txt", "");
  // "sub\design.json" names a file "design.json" in the folder "sub\" on Windows; here it
  // has a folder part ("sub\"), so the art map is sought as "sub\QELTArtMap.txt".
  folder.Write("sub\\design.json", Export());
  auto run = RunZanthor(folder.path(), {"sub\\design.json"});
  EXPECT_EQ(run.err, "Error: Cannot open'QELTArtMap.txt' in the same folder as the 'json' file\n");
}

TEST(DriverTest, HelpAndVersion) {
  TempFolder folder;
  auto version = RunZanthor(folder.path(), {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, kBanner);
  for (const char* flag : {"--help", "-h"}) {
    auto help = RunZanthor(folder.path(), {flag});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: zanthor path/to/export.json\n", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");
  }
}

TEST(DriverTest, SyntaxErrorEndsTheRunWithJReaderError) {
  TempFolder folder;
  folder.Write("design.json", "\n[1]");
  folder.Write("QELTArtMap.txt", "");
  auto run = RunZanthor(folder.path(), {folder.prefix() + "design.json"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, std::string(kBanner) + "Reading QELT file....." + kBanner);
  EXPECT_EQ(run.err, "JReader: File missing open '{' (line 2)\nError: JReader error\n");
  EXPECT_EQ(folder.Read("JReaderErrors.txt"), "");
}

TEST(DriverTest, MissingArtAndSoundsAreReportedAndTheRunGoesOn) {
  TempFolder folder;
  folder.Write("design.json", Export());
  folder.Write("QELTArtMap.txt", "");
  auto run = RunZanthor(folder.path(), {folder.prefix() + "design.json"});
  EXPECT_EQ(run.status, 0);
  const std::string reports =
      "Cannot find data named art\n   Error occurred at line number 1\n\n"
      "Cannot find data named sounds\n   Error occurred at line number 1\n\n";
  EXPECT_EQ(run.out.rfind(std::string(kBanner) + "Reading QELT file....." + reports, 0), 0u)
      << run.out;
  const std::string end = std::string(kBanner) + "All Done.  Press Enter -->";
  ASSERT_GE(run.out.size(), end.size());
  EXPECT_EQ(run.out.substr(run.out.size() - end.size()), end);
  EXPECT_EQ(folder.Read("JReaderErrors.txt").rfind(
                "Cannot find data named art\r\n   Error occurred at line number 1\r\n\r\n"
                "Cannot find data named sounds\r\n   Error occurred at line number 1\r\n\r\n",
                0),
            0u);
}

TEST(DriverTest, MissingMonstersEndsWithImportInternalError) {
  TempFolder folder;
  folder.Write("design.json", Export("\"art\": [],\n\"sounds\": [],\n", false));
  folder.Write("QELTArtMap.txt", "");
  auto run = RunZanthor(folder.path(), {folder.prefix() + "design.json"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, std::string(kBanner) + "Reading QELT file....." +
                         "Cannot find data named monsters\n   Error occurred at line number 1\n\n" +
                         kBanner + kBanner);
  EXPECT_EQ(run.err, "Error: Import Internal Error\nError: JReader error\n");
  // Reports made before the fatal error are in the log.
  EXPECT_EQ(folder.Read("JReaderErrors.txt"),
            "Cannot find data named monsters\r\n   Error occurred at line number 1\r\n\r\n");
}

TEST(DriverTest, QuietStopIsReportedAndTheRunGoesOnWithWhatWasRead) {
  TempFolder folder;
  // The member name "x" has no colon: everything after it is missing.
  folder.Write("design.json",
               "{\n\"QELTExport\": [{\"Build Date\": \"d\", \"Build Time\": \"t\"}],\n"
               "\"art\": [],\n\"x\" 1,\n\"sounds\": []\n}");
  folder.Write("QELTArtMap.txt", "");
  auto run = RunZanthor(folder.path(), {folder.prefix() + "design.json"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.rfind(std::string(kBanner) + "Reading QELT file....." +
                              "Export file not fully read: a member name is not followed by a "
                              "colon\n   Error occurred at line number 4\n\n" +
                              "Cannot find data named sounds\n   Error occurred at line number 1\n\n"
                              "Cannot find data named monsters\n",
                          0),
            0u)
      << run.out;
  EXPECT_EQ(run.err, "Error: Import Internal Error\nError: JReader error\n");
}

TEST(DriverTest, SuccessfulRunEndsWithThePromptThenTheFreeingDots) {
  TempFolder folder;
  // 997 art objects: with the root, "QELTExport" and its object, "art", the
  // empty lists "sounds", "monsters", "spells", "items" and "levels" and "global", the tree
  // holds 1007 lists.
  std::string art = "\"art\": [";
  for (int i = 0; i < 997; ++i) art += "{\"name\": \"a\"},";
  art += "],\n\"sounds\": [],\n";
  folder.Write("design.json", Export(art));
  folder.Write("QELTArtMap.txt", "");
  auto run = RunZanthor(folder.path(), {folder.prefix() + "design.json"}, "");
  EXPECT_EQ(run.status, 0);
  const std::string end = std::string(kBanner) + "All Done.  Press Enter -->.";
  ASSERT_GE(run.out.size(), end.size());
  EXPECT_EQ(run.out.substr(run.out.size() - end.size()), end);
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace zanthor
