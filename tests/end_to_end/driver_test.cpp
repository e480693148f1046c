// Runs the real converter binary in temporary folders. The failures, one table of
// them, are in bad_input_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace zanthor {
namespace {

using testing::RunZanthor;
using testing::TempFolder;

// ZANTHOR_VERSION must expand to a string literal, since the compiler joins the three pieces. The
// result is a plain pointer, so it is wrapped in std::string wherever another literal is added
// with +.
constexpr const char* kBanner = "I am Zanthor version " ZANTHOR_VERSION "\n";

// An export whose sections are all present and empty; `extra` is added to the root.
std::string Export(const std::string& extra = "", bool withMonsters = true) {
  std::string text =
      "{\n\"QELTExport\": [{\"Build Date\": \"Jan  1 2026\", \"Build Time\": \"10:00:00\"}],\n";
  // `extra` is pasted between two members, so it has to bring its own trailing comma. Tests that
  // want "art" and "sounds" pass them here; without them the run reports both as missing.
  text += extra;
  if (withMonsters) text += "\"monsters\": [],\n";
  text += "\"spells\": [],\n\"items\": [],\n\"levels\": [],\n\"global\": {}\n}";
  return text;
}

TEST(DriverTest, BackslashSeparatesTheFolderToo) {
  TempFolder folder;
  folder.Write("design.json", Export());
  // This map in the top folder is a decoy: a program that overlooked the backslash would look for
  // plain "QELTArtMap.txt", find it, and the expected error would not appear.
  folder.Write("QELTArtMap.txt", "");
  // "sub\design.json" has a folder part ("sub\"), so the art map is sought as
  // "sub\QELTArtMap.txt". On Windows that is a file in the folder "sub"; elsewhere the
  // backslash is an ordinary character of the names "sub\design.json" and
  // "sub\QELTArtMap.txt".
#ifdef _WIN32
  std::filesystem::create_directory(folder.path() / "sub");
#endif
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
    // rfind(text, 0) can match at position 0 only, so it returns 0 when the output begins with the
    // text and npos otherwise. The tests below use the same prefix check.
    EXPECT_EQ(help.out.rfind("Usage: zanthor path/to/export.json\n"
                             "       zanthor --check FOLDER\n"
                             "       zanthor --preview FOLDER\n",
                             0),
              0u)
        << help.out;
    EXPECT_EQ(help.err, "");
  }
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
  // Without this stop, a shorter output would make the unsigned subtraction below wrap around, and
  // substr would throw instead of failing with a message.
  ASSERT_GE(run.out.size(), end.size());
  EXPECT_EQ(run.out.substr(run.out.size() - end.size()), end);
  // The log holds the same reports as the console, but with \r\n line ends where the console has
  // \n.
  EXPECT_EQ(
      folder.Read("JReaderErrors.txt")
          .rfind("Cannot find data named art\r\n   Error occurred at line number 1\r\n\r\n"
                 "Cannot find data named sounds\r\n   Error occurred at line number 1\r\n\r\n",
                 0),
      0u);
}

TEST(DriverTest, SuccessfulRunEndsWithThePromptThenTheFreeingDots) {
  TempFolder folder;
  // 997 art objects: with the root, "QELTExport" and its object, "art", the
  // empty lists "sounds", "monsters", "spells", "items" and "levels" and "global", the tree
  // holds 1007 lists.
  std::string art = "\"art\": [";
  // Each object is followed by a comma, the last one included, so the list ends in ",]". The
  // reader has to accept that for the run to end with status 0.
  for (int i = 0; i < 997; ++i) art += "{\"name\": \"a\"},";
  art += "],\n\"sounds\": [],\n";
  folder.Write("design.json", Export(art));
  folder.Write("QELTArtMap.txt", "");
  auto run = RunZanthor(folder.path(), {folder.prefix() + "design.json"}, "");
  EXPECT_EQ(run.status, 0);
  // The 1007 lists give one dot after the prompt, and the 2002 lists of
  // FatalPathFreesTheTreeBeforeTheLastBox give two. The count has to stay between one thousand and
  // the next for this ending to hold.
  const std::string end = std::string(kBanner) + "All Done.  Press Enter -->.";
  ASSERT_GE(run.out.size(), end.size());
  EXPECT_EQ(run.out.substr(run.out.size() - end.size()), end);
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace zanthor

namespace zanthor {
namespace {

using testing::RunZanthor;
using testing::TempFolder;

// An unnamed namespace reopened in the same translation unit is the same namespace, so this
// constant needs a name other than kBanner although the text is equal.
constexpr const char* kBannerLine = "I am Zanthor version " ZANTHOR_VERSION "\n";

TEST(DriverTest, MissingBuildDateLeavesTheHeadersDateEmpty) {
  TempFolder folder;
  folder.Write("design.json",
               "{\n\"QELTExport\": [\n{\"Build Time\": \"10:00:00\"}],\n\"art\": [],\n"
               "\"sounds\": [],\n\"monsters\": [],\n\"spells\": [],\n\"items\": [],\n"
               "\"levels\": [],\n\"global\": {}\n}");
  folder.Write("QELTArtMap.txt", "");
  auto run = RunZanthor(folder.path(), {folder.prefix() + "design.json"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind(std::string(kBannerLine) + "Reading QELT file....." +
                              "Cannot find data named Build Date\n"
                              "   Error occurred at line number 3\n\n",
                          0),
            0u)
      << run.out;
  // The first "Build Date" starts at 67 plus the length of the version: 21 + 1 for the banner, 22
  // for the reading text and 23 for "Cannot find data named ". Searching from 90 skips it while
  // the version is shorter than 23 characters; a second report would start well after 90.
  EXPECT_EQ(run.out.find("Build Date", 90), std::string::npos);  // reported once
  // With the date empty, the colon that stands between date and time is still written, hence
  // ":10:00:00". The line ends differ too: \r\n here, a bare \n in GlobalData.txt below.
  EXPECT_NE(folder.Read("monsters.txt").find("\r\n// QELT Export Version :10:00:00\r\n"),
            std::string::npos);
  EXPECT_EQ(folder.Read("GlobalData.txt").rfind("{\n   \"QELTExport Version\":\":10:00:00\",", 0),
            0u);
}

TEST(DriverTest, MissingLevelsOrGlobalEndAfterTheGlobalData) {
  for (const char* missing : {"levels", "global"}) {
    TempFolder folder;
    std::string text =
        "{\n\"QELTExport\": [{\"Build Date\": \"d\", \"Build Time\": \"t\"}],\n\"art\": [],\n"
        "\"sounds\": [],\n\"monsters\": [],\n\"spells\": [],\n\"items\": []";
    // The comma goes in front of each added section, so leaving out either one still gives
    // well-formed text and the failure comes from the missing section alone.
    if (std::string(missing) != "levels") text += ",\n\"levels\": []";
    if (std::string(missing) != "global") text += ",\n\"global\": {}";
    folder.Write("design.json", text + "\n}");
    folder.Write("QELTArtMap.txt", "");
    auto run = RunZanthor(folder.path(), {folder.prefix() + "design.json"});
    EXPECT_EQ(run.status, 1) << missing;
    EXPECT_EQ(run.err, "Error: Import Internal Error\nError: JReader error\n") << missing;
    // The two files together fix the point where the run gives up: GlobalData.txt has been
    // written, Classes.txt has not.
    EXPECT_TRUE(folder.Exists("GlobalData.txt")) << missing;
    EXPECT_FALSE(folder.Exists("Classes.txt")) << missing;
    EXPECT_NE(run.out.find(std::string("Cannot find data named ") + missing + "\n"),
              std::string::npos)
        << missing;
  }
}

TEST(DriverTest, FatalPathFreesTheTreeBeforeTheLastBox) {
  TempFolder folder;
  // The root, "QELTExport" and its object, "art" and 1998 objects: 2002 lists.
  std::string text =
      "{\"QELTExport\": [{\"Build Date\": \"d\", \"Build Time\": \"t\"}],\n\"art\": [";
  for (int i = 0; i < 1998; ++i) text += "{},";
  folder.Write("design.json", text + "],\n\"monsters\": 1 2}");
  folder.Write("QELTArtMap.txt", "");
  auto run = RunZanthor(folder.path(), {folder.prefix() + "design.json"});
  EXPECT_EQ(run.status, 1);
  // Here the two dots come before the second banner, whereas a successful run prints them after
  // the closing prompt. Full equality also shows that this path prints no prompt.
  EXPECT_EQ(run.out, std::string(kBannerLine) + "Reading QELT file....." + ".." + kBannerLine);
  EXPECT_EQ(run.err, "JReader: List not properly terminated (line 3)\nError: JReader error\n");
}

// The sample with its third level (lines 2991 to 4283) cut short, or broken, after two
// whole levels: the run ends as a read of the export in order ends, the same on one
// thread and on three.
TEST(DriverTest, ALevelCutOrBrokenAfterWholeLevelsEndsAsAReadInOrderEnds) {
  const std::string sample =
      testing::ReadFile(std::filesystem::path(ZANTHOR_SOURCE_DIR) / "examples" / "design.json");
  auto lineStart = [&sample](int line) {
    size_t at = 0;
    for (int l = 1; l < line; ++l) at = sample.find('\n', at) + 1;
    return at;
  };
  const std::string idLine = "         \"id\": 3,\n";
  // Guards the edits below: if the sample gains or loses lines, the test stops here instead of
  // breaking some other place and comparing against wrong line numbers.
  ASSERT_EQ(sample.compare(lineStart(2992), idLine.size(), idLine), 0) << "the sample changed";
  std::string broken = sample;
  // The replacement stays on one line, so later line numbers do not move and the error is expected
  // at 2992.
  broken.replace(lineStart(2992), idLine.size(), "         \"id\": 3 4,\n");
  const std::string cut = sample.substr(0, lineStart(3501));
  const std::string opening = std::string(kBannerLine) + "Reading QELT file.....";

  // Pointers rather than copies, so that the address alone tells below which of the two texts is
  // being run.
  const std::string* const texts[] = {&broken, &cut};
  for (const std::string* text : texts) {
    // Holds the results of the one-thread run and starts empty for each text, so the broken and
    // the cut export are never compared with each other.
    std::map<std::string, std::string> first;
    for (const char* threads : {"1", "3"}) {
      TempFolder folder;
      folder.Write("design.json", *text);
      std::filesystem::copy(
          std::filesystem::path(ZANTHOR_SOURCE_DIR) / "examples" / "QELTArtMap.txt",
          folder.path() / "QELTArtMap.txt");
      // Declared outside the block so that the result outlives the thread setting, which has to be
      // in place only while the program runs.
      testing::RunResult run;
      {
        testing::ThreadsSetting setting(threads);
        run = RunZanthor(folder.path(), {folder.prefix() + "design.json"});
      }
      EXPECT_EQ(run.status, 1) << threads;
      // No level file: the syntax error stops the reading before any conversion, and
      // the cut drops the list "levels" that it ends inside.
      for (int id = 1; id <= 4; ++id) {
        EXPECT_FALSE(folder.Exists("Level00" + std::to_string(id) + ".txt")) << threads;
      }
      if (text == &broken) {
        EXPECT_EQ(run.out, opening + "1000 lines\n2000 lines\n" + kBannerLine) << threads;
        EXPECT_EQ(run.err,
                  "JReader: List not properly terminated (line 2992)\nError: JReader error\n")
            << threads;
        EXPECT_FALSE(folder.Exists("monsters.txt")) << threads;
      } else {
        EXPECT_EQ(run.out.rfind(opening + "1000 lines\n2000 lines\n3000 lines\n"
                                          "Export file not fully read: the file ends too early\n"
                                          "   Error occurred at line number 3501\n\n",
                                0),
                  0u)
            << threads << ":\n"
            << run.out;
        // The cut export then fares like one that lacks "levels": the sections before it are
        // converted, items.txt among them, and the run fails with the same two error lines.
        EXPECT_NE(run.out.find("Cannot find data named levels\n"), std::string::npos) << threads;
        EXPECT_EQ(run.err, "Error: Import Internal Error\nError: JReader error\n") << threads;
        EXPECT_TRUE(folder.Exists("items.txt")) << threads;
      }
      // Everything the run leaves, as on one thread.
      std::map<std::string, std::string> left{{"out", run.out}, {"err", run.err}};
      for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        left[entry.path().filename().string()] = testing::ReadFile(entry.path());
      }
      // `left` has at least the entries "out" and "err", so an empty `first` can only mean the
      // first round, the one with one thread.
      if (first.empty()) {
        first = left;
      } else {
        EXPECT_EQ(left, first);
      }
    }
  }
}

TEST(DriverTest, TheFolderEndsAtTheLastSeparatorOfEitherKind) {
  // Outside Windows a backslash is an ordinary character of a name, so "b\design.json"
  // is one file: cutting after the backslash must look for "b\QELTArtMap.txt". On
  // Windows both prefixes name the folder "b" in "a".
  struct Case {
    const char* folder;  // made inside the temporary folder
    const char* prefix;  // the export's folder as given on the command line
  };
  // Each case catches cutting at one kind of separator only. For "a/b\" the last slash would lead
  // to "a/QELTArtMap.txt", and for "a\b/" the last backslash would lead to "a\QELTArtMap.txt";
  // neither file is made.
  const Case cases[] = {{"a", "a/b\\"}, {"a\\b", "a\\b/"}};
  for (const auto& c : cases) {
    TempFolder top;
#ifdef _WIN32
    // Windows takes both characters as separators, so one nested folder serves both cases and the
    // `folder` member is used only in the other branch.
    std::filesystem::create_directories(top.path() / "a" / "b");
#else
    std::filesystem::create_directories(top.path() / c.folder);
#endif
    std::string exportPath = std::string(c.prefix) + "design.json";
    top.Write(exportPath,
              "{\"QELTExport\": [{\"Build Date\": \"d\", \"Build Time\": \"t\"}], \"art\": [],"
              "\"sounds\": [], \"monsters\": [], \"spells\": [], \"items\": [], \"levels\": [],"
              "\"global\": {}}");
    top.Write(std::string(c.prefix) + "QELTArtMap.txt", "");
    auto run = RunZanthor(top.path(), {exportPath});
    EXPECT_EQ(run.status, 0) << c.prefix << run.err;
    // The converted files must land beside the export, under the very prefix that was given.
    EXPECT_TRUE(top.Exists(std::string(c.prefix) + "monsters.txt")) << c.prefix;
  }
}

TEST(DriverTest, CheckReadsTheFolderAndWritesNothing) {
  TempFolder folder;
  folder.Write("GlobalData.txt", "{\n   \"startLevel\":\"1\",\n   \"startXY\":[0,0]\n}");
  folder.Write("Level001.txt", "{\n   \"level\":\"1\",\n   \"levelInfo\":[\n}");
  auto listing = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      // Name and size together show a file that was added, removed or resized. The sort below is
      // needed because directory_iterator gives no fixed order.
      names.push_back(entry.path().filename().string() + " " + std::to_string(entry.file_size()));
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> before = listing();
  auto run = RunZanthor(folder.path(), {"--check", folder.path().string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");
  // The total adds up as four missing databases and one broken level, making 5 invalid files, plus
  // the start position: 6 problems.
  EXPECT_EQ(run.out,
            "monsters.txt:1: the file is missing or cannot be read\n"
            "spells.txt:1: the file is missing or cannot be read\n"
            "items.txt:1: the file is missing or cannot be read\n"
            "Classes.txt:1: the file is missing or cannot be read\n"
            "Level001.txt:4: not valid in the engine's grammar: expected an element\n"
            "GlobalData.txt:2: the start level 1 was not converted\n"
            "Checked 1 level file, GlobalData.txt and the four databases: 6 problems "
            "(1 start position, 5 invalid files)\n");
  EXPECT_EQ(listing(), before);
}

TEST(DriverTest, CheckAndPreviewNeedOneFolder) {
  TempFolder folder;
  for (std::string flag : {"--check", "--preview"}) {
    // The vector type is spelled out because a range-for cannot deduce a type from nested braces.
    // The two rows are a flag with no folder and a flag with one word too many.
    for (std::vector<std::string> args :
         {std::vector<std::string>{flag}, std::vector<std::string>{flag, "a", "b"}}) {
      auto run = RunZanthor(folder.path(), args);
      EXPECT_EQ(run.status, 1);
      // Wrong use of these flags prints to standard output with status 1, unlike a folder that
      // does not exist, which gives status 2 and a message on standard error.
      EXPECT_EQ(run.out, "Usage: zanthor " + flag + " FOLDER\n");
      EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << flag;
    }
  }
}

TEST(DriverTest, CheckOfAFolderThatIsNotThere) {
  TempFolder folder;
  auto run = RunZanthor(folder.path(), {"--check", folder.prefix() + "nowhere/"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  // The message repeats the argument as typed, trailing slash included.
  EXPECT_EQ(run.err, "zanthor: " + folder.prefix() + "nowhere/: no such folder\n");
  EXPECT_FALSE(folder.Exists("nowhere"));
}

}  // namespace
}  // namespace zanthor
