// The real binary's command line: its options, a table of command lines with their exit
// status, standard output and standard error; --quiet and its summary line, --no-pause,
// and --check and --preview on folders that are there and that are not.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/run.h"
#include "platform/console.h"
#include "support/run_program.h"
#include "support/test_support.h"

namespace zanthor {
namespace {

using testing::RunZanthor;
using testing::TempFolder;

const std::string kBanner = "I am Zanthor version " ZANTHOR_VERSION "\n";
const std::string kReading = "Reading QELT file.....";
const std::string kDone = kBanner + "All Done.  Press Enter -->";
// With --no-pause: no prompt, and the line ends after the freeing dots (none here).
const std::string kDoneNoPause = kBanner + "All Done.\n";
const std::string kUsageLine =
    "Usage: zanthor [-q] [--no-pause] EXPORT | --check FOLDER | --preview FOLDER\n";

std::string Global() { return testing::CompleteGlobalSettings(1); }

// An export that converts without a report: every section there, and no level.
std::string CleanExport() {
  return "{\n\"QELTExport\": [{\"Build Date\": \"d\", \"Build Time\": \"t\"}],\n"
         "\"art\": [],\n\"sounds\": [],\n\"monsters\": [],\n\"spells\": [],\n\"items\": [],\n"
         "\"levels\": [],\n\"global\": " +
         Global() + "\n}";
}

// The console of converting CleanExport(): the banner, the reading, the closing prompt.
const std::string kCleanRun = kBanner + kReading + kDone;

// What --check prints for a folder without any design file.
const std::string kNothingChecked =
    "monsters.txt:1: the file is missing or cannot be read\n"
    "spells.txt:1: the file is missing or cannot be read\n"
    "items.txt:1: the file is missing or cannot be read\n"
    "Classes.txt:1: the file is missing or cannot be read\n"
    "GlobalData.txt:1: the file is missing or cannot be read\n"
    "Checked 0 level files, GlobalData.txt and the four databases: 5 problems "
    "(5 invalid files)\n";

std::string Rejected(const std::string& reason) { return "zanthor: " + reason + "\n" + kUsageLine; }

// Each row runs in a fresh folder holding the clean export design.json, an empty art
// map, the same export as "-odd.json" (a file whose name begins with a minus sign) and
// an empty folder "empty".
struct CommandLine {
  const char* what;
  std::vector<std::string> args;
  int status;
  std::string out;
  std::string err;
  bool outIsPrefix = false;  // `out` is the start of the console (the help text)
  bool converts = false;     // the design files are written
};

std::vector<CommandLine> CommandLines() {
  const std::string checkUsage = "Usage: zanthor --check FOLDER\n";
  const std::string noExport = kBanner + kBanner;
  std::vector<CommandLine> lines = {
      {"the export alone", {"design.json"}, 0, kCleanRun, "", false, true},
      {"help", {"--help"}, 0, "Usage: zanthor path/to/export.json\n", "", true},
      {"short help", {"-h"}, 0, "Usage: zanthor path/to/export.json\n", "", true},
      {"help wins over the export",
       {"design.json", "-h"},
       0,
       "Usage: zanthor path/to/export.json\n",
       "",
       true},
      {"version", {"--version"}, 0, kBanner, ""},
      {"short version", {"-V"}, 0, kBanner, ""},

      // An argument that begins with "-", is no option and names nothing.
      {"an unknown option", {"-x"}, 2, "", Rejected("-x: unknown option")},
      {"-v is no option", {"-v"}, 2, "", Rejected("-v: unknown option")},
      {"options do not combine", {"-qV"}, 2, "", Rejected("-qV: unknown option")},
      {"an option with a value it does not take",
       {"--quiet=1", "design.json"},
       2,
       "",
       Rejected("--quiet=1: unknown option")},
      {"a longer word that begins like an option",
       {"--checks", "empty"},
       2,
       "",
       Rejected("--checks: unknown option")},
      {"a minus sign alone", {"-"}, 2, "", Rejected("-: unknown option")},
      {"an unknown option after the export",
       {"design.json", "-x"},
       2,
       "",
       Rejected("-x: unknown option")},
      {"an unknown option before help", {"-x", "--help"}, 2, "", Rejected("-x: unknown option")},
      {"a missing export whose name begins with a minus sign",
       {"-missing.json"},
       2,
       "",
       Rejected("-missing.json: unknown option")},
      {"an existing export whose name begins with a minus sign",
       {"-odd.json"},
       0,
       kCleanRun,
       "",
       false,
       true},

      // "--" ends the options.
      {"-- before the export", {"--", "design.json"}, 0, kCleanRun, "", false, true},
      {"-- before a name that begins with a minus sign",
       {"--", "-odd.json"},
       0,
       kCleanRun,
       "",
       false,
       true},
      {"-- makes a missing name an export that cannot be opened",
       {"--", "-missing.json"},
       1,
       noExport,
       "Error: Cannot open input file\n"},
      {"-- makes --help an export",
       {"--", "--help"},
       1,
       noExport,
       "Error: Cannot open input file\n"},
      {"options before --",
       {"--no-pause", "--", "design.json"},
       0,
       kBanner + kReading + kDoneNoPause,
       "",
       false,
       true},

      // One export at a time.
      {"two exports", {"design.json", "-odd.json"}, 2, "", Rejected("only one export at a time")},
      {"two exports with --quiet",
       {"-q", "design.json", "design.json"},
       2,
       "",
       Rejected("only one export at a time")},
      {"a second export after --",
       {"design.json", "--", "--check"},
       2,
       "",
       Rejected("only one export at a time")},
      {"no export", {}, 1, noExport, "Error: No input file specified\n"},
      {"options and no export",
       {"-q", "--no-pause"},
       1,
       noExport,
       "Error: No input file specified\n"},

      // --no-pause and --quiet on an export without reports.
      {"no pause",
       {"--no-pause", "design.json"},
       0,
       kBanner + kReading + kDoneNoPause,
       "",
       false,
       true},
      {"quiet",
       {"-q", "design.json"},
       0,
       kBanner + kReading + "Wrote 6 files; JReaderErrors.txt holds no reports\n" + kDone,
       "",
       false,
       true},
      {"quiet without a pause",
       {"design.json", "--quiet", "--no-pause"},
       0,
       kBanner + kReading + "Wrote 6 files; JReaderErrors.txt holds no reports\n" + kDoneNoPause,
       "",
       false,
       true},

      // --check and --preview, with the folder as the next word or after "=".
      {"check an empty folder", {"--check", "empty"}, 1, kNothingChecked, ""},
      {"check= an empty folder", {"--check=empty"}, 1, kNothingChecked, ""},
      {"check the current folder named", {"--check", "."}, 1, kNothingChecked, ""},
      {"check the folder of a file", {"--check", "design.json"}, 1, kNothingChecked, ""},
      {"check takes --quiet and --no-pause",
       {"-q", "--check", "empty", "--no-pause"},
       1,
       kNothingChecked,
       ""},
      {"check a folder that is not there",
       {"--check", "Casle"},
       2,
       "",
       "zanthor: Casle: no such folder\n"},
      {"check= a folder that is not there",
       {"--check=Casle"},
       2,
       "",
       "zanthor: Casle: no such folder\n"},
      {"check a file that is not there",
       {"--check", "empty/design.json"},
       2,
       "",
       "zanthor: empty/design.json: no such folder\n"},
      {"preview an empty folder",
       {"--preview", "empty"},
       1,
       "No level file (LevelNNN.txt) in empty/: nothing to preview\n",
       ""},
      {"preview= the current folder named",
       {"--preview=."},
       1,
       "No level file (LevelNNN.txt) in ./: nothing to preview\n",
       ""},
      {"preview the folder of a file",
       {"--preview", "design.json"},
       1,
       "No level file (LevelNNN.txt) in the current folder: nothing to preview\n",
       ""},
      {"preview a folder that is not there",
       {"--preview", "Casle"},
       2,
       "",
       "zanthor: Casle: no such folder\n"},
      {"preview= a folder that is not there",
       {"--preview=Casle"},
       2,
       "",
       "zanthor: Casle: no such folder\n"},
      {"check without its folder", {"--check"}, 1, checkUsage, ""},
      {"check with an export as well", {"design.json", "--check", "empty"}, 1, checkUsage, ""},
      {"check and preview together", {"--check", "empty", "--preview", "empty"}, 1, checkUsage, ""},
      {"the folder of check may begin with a minus sign",
       {"--check", "-x"},
       2,
       "",
       "zanthor: -x: no such folder\n"},
#ifndef _WIN32
      {"check a device", {"--check", "/dev/null"}, 2, "", "zanthor: /dev/null: not a folder\n"},
#endif
  };
  return lines;
}

TEST(CommandLineTest, EachLineEndsWithItsStatusAndItsLines) {
  for (const CommandLine& line : CommandLines()) {
    TempFolder folder;
    folder.Write("design.json", CleanExport());
    folder.Write("-odd.json", CleanExport());
    folder.Write("QELTArtMap.txt", "");
    std::filesystem::create_directory(folder.path() / "empty");
    auto run = RunZanthor(folder.path(), line.args);
    EXPECT_EQ(run.status, line.status) << line.what;
    if (line.outIsPrefix) {
      EXPECT_EQ(run.out.rfind(line.out, 0), 0u) << line.what << "\n" << run.out;
    } else {
      EXPECT_EQ(run.out, line.out) << line.what;
    }
    EXPECT_EQ(run.err, line.err) << line.what;
    EXPECT_EQ(folder.Exists("monsters.txt"), line.converts) << line.what;
    EXPECT_EQ(folder.Exists("JReaderErrors.txt"), line.converts) << line.what;
    EXPECT_FALSE(folder.Exists("DesignPreview.html")) << line.what;
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "empty")) << line.what;
  }
}

TEST(CommandLineTest, HelpNamesEveryOptionAndExitStatus) {
  TempFolder folder;
  auto help = RunZanthor(folder.path(), {"--help"});
  ASSERT_EQ(help.status, 0);
  for (const char* text :
       {"\n  -q, --quiet ", "\n  --no-pause ", "\n  -- ", "\n  --check FOLDER ",
        "\n  --preview FOLDER\n", "--check=FOLDER and --preview=FOLDER", "\n  -h, --help ",
        "\n  -V, --version ", "Exit status: 0 ", " 2 for a command line ", "(130 for\nCtrl-C)"}) {
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
  }
  // Every line fits a console of 80 columns.
  for (size_t at = 0, end; at < help.out.size(); at = end + 1) {
    end = help.out.find('\n', at);
    ASSERT_NE(end, std::string::npos);
    EXPECT_LE(end - at, 80u) << help.out.substr(at, end - at);
  }
}

// A design with reports of every path: the art map's (read before the log is made),
// the reader's, and those of levels, which may be converted ahead of their turn on
// threads of their own. Level 1 stands on line 9 of the export, level 2 on line 10.
std::string ReportingLevel(int id, bool named) {
  return "{\"id\": " + std::to_string(id) +
         ", \"strings\": [], \"config\": {\"map_width\": 1, \"map_height\": 1, "
         "\"is_overland\": 0, " +
         (named ? "\"name\": \"L\", " : "") +
         "\"entry_points\": [], \"rest_events\": [], \"art_slots\": {\"treasure\": \"\", "
         "\"camp\": \"\", \"Wall_1\": \"Stone\"}, \"zones\": [], \"step_events\": []}, "
         "\"map_grid\": [], \"events\": []}";
}

void WriteReportingDesign(const TempFolder& folder) {
  folder.Write("design.json",
               "{\n\"QELTExport\": [{\"Build Date\": \"d\", \"Build Time\": \"t\"}],\n"
               "\"monsters\": [],\n\"spells\": [],\n\"items\": [],\n\"levels\": [\n\n\n" +
                   ReportingLevel(1, true) + ",\n" + ReportingLevel(2, false) +
                   "\n],\n\"global\": " + Global() + "\n}");
  // The first row maps slot 1 of the wall set; the second line lacks its closing quote.
  folder.Write("QELTArtMap.txt", "\"Stone - slot 1\" \"w.png\" \"d.png\" \"o.png\"\n\"broken\n");
}

std::string Report(const std::string& message, int line) {
  return message + "\n   Error occurred at line number " + std::to_string(line) + "\n\n";
}

// Slots 2 to 5 of the wall set "Stone" have no row, in each level.
const std::string kUnmappedSlots =
    "Cannot determine Art Mapping for Stone - slot 2\n"
    "Cannot determine Art Mapping for Stone - slot 3\n"
    "Cannot determine Art Mapping for Stone - slot 4\n"
    "Cannot determine Art Mapping for Stone - slot 5\n";
const std::string kArtMapReport = "syntax error in string:\n\"broken\n\n";
const std::string kReaderReports =
    Report("Cannot find data named art", 1) + Report("Cannot find data named sounds", 1);
const std::string kLevel2Name = Report("Cannot find data named name", 10);

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

TEST(CommandLineTest, QuietPrintsNoReportAndTheLogHoldsThemAll) {
  TempFolder plain;
  WriteReportingDesign(plain);
  auto run = RunZanthor(plain.path(), {"design.json"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, kBanner + kArtMapReport + "Press Enter -->" + kReading + kReaderReports +
                         "Converting level 1\n" + kUnmappedSlots + "Converting level 2\n" +
                         kLevel2Name + kUnmappedSlots + kDone);
  // The art map's reports are printed only.
  EXPECT_EQ(plain.Read("JReaderErrors.txt"), WithCrLf(kReaderReports + kLevel2Name));

  // Quiet: the same files, no report and no pause for the art map; the log holds every
  // report in the order the console would have shown them. 12 reports: the art map's
  // line, "art", "sounds", four slots in each level and level 2's name; 8 kinds, since
  // the slots of level 2 say what those of level 1 say. The files: four databases,
  // GlobalData.txt, two levels and the log.
  TempFolder quiet;
  WriteReportingDesign(quiet);
  auto quietRun = RunZanthor(quiet.path(), {"--quiet", "design.json"});
  EXPECT_EQ(quietRun.status, 0);
  EXPECT_EQ(quietRun.err, "");
  EXPECT_EQ(quietRun.out, kBanner + kReading + "Converting level 1\nConverting level 2\n" +
                              "Wrote 8 files; JReaderErrors.txt holds 12 reports of 8 kinds\n" +
                              kDone);
  EXPECT_EQ(
      quiet.Read("JReaderErrors.txt"),
      WithCrLf(kArtMapReport + kReaderReports + kUnmappedSlots + kLevel2Name + kUnmappedSlots));
  for (const char* name : {"monsters.txt", "spells.txt", "items.txt", "Classes.txt", "Level001.txt",
                           "Level002.txt", "GlobalData.txt"}) {
    EXPECT_EQ(quiet.Read(name), plain.Read(name)) << name;
  }
}

// The same run in this process, on one thread and with both levels converted ahead of
// their turn: the console and the log are the same.
TEST(CommandLineTest, QuietRunsOnThreadsLogAsOnOne) {
  std::string consoles[2];
  std::string logs[2];
  const unsigned threads[2] = {1, 3};
  for (int i = 0; i < 2; ++i) {
    TempFolder folder;
    WriteReportingDesign(folder);
    {
      Console console(&consoles[i], "\n");
      EXPECT_EQ(RunConverter({"-q", folder.prefix() + "design.json"}, console, threads[i]), 0);
    }
    logs[i] = folder.Read("JReaderErrors.txt");
  }
  EXPECT_EQ(consoles[1], consoles[0]);
  EXPECT_EQ(logs[1], logs[0]);
  EXPECT_NE(consoles[0].find("Wrote 8 files; JReaderErrors.txt holds 12 reports of 8 kinds\n"),
            std::string::npos)
      << consoles[0];
}

TEST(CommandLineTest, QuietWithoutALogPrintsTheReportsAfterAll) {
  TempFolder folder;
  WriteReportingDesign(folder);
  // A folder in place of the log: it cannot be created.
  std::filesystem::create_directory(folder.path() / "JReaderErrors.txt");
  auto run = RunZanthor(folder.path(), {"-q", "design.json"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");
  // The art map's report waited for the log, and comes after the line that says there
  // is none. 7 of the 8 files were made.
  EXPECT_EQ(run.out, kBanner + "Cannot open file JReaderErrors.txt for writing\n" + kArtMapReport +
                         kReading + kReaderReports + "Converting level 1\n" + kUnmappedSlots +
                         "Converting level 2\n" + kLevel2Name + kUnmappedSlots +
                         "Wrote 7 of 8 files; 12 reports of 8 kinds, not all of them in "
                         "JReaderErrors.txt\n" +
                         kDone);
}

// Both waits for Enter skipped: standard input is a pipe that this test holds open and
// never writes, so any read of it would wait until the guard's time-out kills the run.
TEST(CommandLineTest, NoPauseReadsNothing) {
#ifdef _WIN32
  GTEST_SKIP() << "the input that never ends is a named pipe of POSIX";
#else
  TempFolder folder;
  WriteReportingDesign(folder);
  const std::filesystem::path input = folder.path() / "input";
  ASSERT_EQ(::mkfifo(input.c_str(), 0600), 0);
  const int writer = ::open(input.c_str(), O_RDWR);
  ASSERT_GE(writer, 0);
  const int status =
      testing::RunProgram(ZANTHOR_BINARY, {"--no-pause", "design.json"}, folder.path(), input,
                          folder.path() / "out", folder.path() / "err", 60);
  ::close(writer);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(folder.Read("err"), "");
  EXPECT_EQ(folder.Read("out"), kBanner + kArtMapReport + kReading + kReaderReports +
                                    "Converting level 1\n" + kUnmappedSlots +
                                    "Converting level 2\n" + kLevel2Name + kUnmappedSlots +
                                    kDoneNoPause);
#endif
}

// Closed standard input: --no-pause ends as with input, and so does --quiet.
TEST(CommandLineTest, NoPauseWithoutStandardInput) {
#ifdef _WIN32
  GTEST_SKIP() << "a closed standard input is made by the POSIX shell";
#else
  TempFolder folder;
  WriteReportingDesign(folder);
  const std::string command = "cd '" + folder.path().string() +
                              "' && '" ZANTHOR_BINARY "' -q --no-pause design.json <&- >out 2>err";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw)) << raw;
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  EXPECT_EQ(folder.Read("err"), "");
  EXPECT_EQ(folder.Read("out"),
            kBanner + kReading + "Converting level 1\nConverting level 2\n" +
                "Wrote 8 files; JReaderErrors.txt holds 12 reports of 8 kinds\n" + kDoneNoPause);
#endif
}

TEST(CommandLineTest, SummaryCountsInGroupsOfThreeDigits) {
  // 1,000 levels of one report each, "Cannot find data named name" at the level's own
  // line: 1,000 reports of one kind. The files: 1,000 levels and the six others.
  TempFolder folder;
  std::string levels;
  for (int id = 1; id <= 1000; ++id) {
    if (id > 1) levels += ",\n";
    levels += "{\"id\": " + std::to_string(id) +
              ", \"strings\": [], \"config\": {\"map_width\": 1, \"map_height\": 1, "
              "\"is_overland\": 0, \"entry_points\": [], \"rest_events\": [], \"art_slots\": "
              "{\"treasure\": \"\", \"camp\": \"\"}, \"zones\": [], \"step_events\": []}, "
              "\"map_grid\": [], \"events\": []}";
  }
  folder.Write("design.json",
               "{\n\"QELTExport\": [{\"Build Date\": \"d\", \"Build Time\": \"t\"}],\n"
               "\"art\": [],\n\"sounds\": [],\n\"monsters\": [],\n\"spells\": [],\n"
               "\"items\": [],\n\"levels\": [\n" +
                   levels + "\n],\n\"global\": " + Global() + "\n}");
  folder.Write("QELTArtMap.txt", "");
  auto run = RunZanthor(folder.path(), {"-q", "--no-pause", "design.json"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("\nWrote 1,006 files; JReaderErrors.txt holds 1,000 reports of 1 kind\n"),
            std::string::npos)
      << run.out.substr(run.out.size() > 300 ? run.out.size() - 300 : 0);
}

}  // namespace
}  // namespace zanthor
