// Levels, databases and the last files converted ahead of their turn, on the real
// binary: a file that cannot be written ahead (a folder, a read-only file, a pipe, a
// device), two levels of one name, an error inside a later level and a full disk leave
// exactly what a run on one thread leaves, and no temporary file.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/run_program.h"
#include "support/test_support.h"

namespace zanthor {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::ThreadsSetting;

// A guard against a run that hangs; it measures nothing.
constexpr unsigned kTimeoutSeconds = 120;

const std::string kBannerLine = "I am Zanthor version " ZANTHOR_VERSION "\n";

// The export's lines before the first level's: the stamp with "art" and "sounds", the
// three databases (each with one entry that lacks most keys, so each reports on the
// console and in the log) and the opening of "levels".
constexpr int kLinesBeforeLevels = 5;

// A level of one cell whose one event is a text: `text`, or `events` in place of the
// whole list.
std::string Level(int id, const std::string& text, const std::string& width = "1",
                  const std::string& events = {}) {
  return "{\"id\": \"" + std::to_string(id) +
         "\", \"strings\": [], \"config\": {\"map_width\": \"" + width +
         "\", \"map_height\": \"1\", \"is_overland\": \"0\", \"name\": \"n\", "
         "\"entry_points\": [], \"rest_events\": [], \"art_slots\": {\"treasure\": \"\", "
         "\"camp\": \"\"}, \"zones\": [], \"step_events\": []}, \"map_grid\": [], \"events\": " +
         (events.empty()
              ? "[{\"id\": \"1\", \"type\": \"Text Statement\", \"text\": \"" + text + "\"}]"
              : events) +
         "}";
}

// The export of `levels`, one a line from line kLinesBeforeLevels + 1 on.
std::string Design(const std::vector<std::string>& levels) {
  std::string text =
      "{\"QELTExport\": [{\"Build Date\": \"d\", \"Build Time\": \"t\"}], \"art\": [], "
      "\"sounds\": [],\n"
      "\"monsters\": [{\"name\": \"m\"}],\n"
      "\"spells\": [{\"name\": \"s\"}],\n"
      "\"items\": [{\"name\": \"i\"}],\n"
      "\"levels\": [\n";
  for (size_t i = 0; i < levels.size(); ++i) {
    text += levels[i] + (i + 1 < levels.size() ? ",\n" : "\n");
  }
  return text + "],\n\"global\": " + testing::CompleteGlobalSettings(1) + "}\n";
}

// Levels 1 to `count`, each with a text of its own.
std::vector<std::string> PlainLevels(int count) {
  std::vector<std::string> levels;
  for (int id = 1; id <= count; ++id) levels.push_back(Level(id, "text of " + std::to_string(id)));
  return levels;
}

std::string LevelName(int id) { return "Level00" + std::to_string(id) + ".txt"; }

// What a run printed and left in its folder: each regular file by name, and of
// anything else (a folder, a pipe, a link) its kind.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
  std::map<std::string, std::string> files;
  std::string piped;  // what a pipe in the folder took

  bool operator==(const Outcome&) const = default;
  bool HasTemporaryFile() const {
    for (const auto& [name, bytes] : files) {
      if (name.find(".zanthor-") != std::string::npos) return true;
    }
    return false;
  }
};

std::map<std::string, std::string> Left(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name == "design.json" || name == "QELTArtMap.txt") continue;
    if (entry.is_symlink()) {
      files[name] = "link to " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      files[name] = "folder";
    } else if (!entry.is_regular_file()) {
      files[name] = "neither file nor folder";
    } else {
      files[name] = testing::ReadFile(entry.path());
    }
  }
  return files;
}

// What stands in the folder in place of an output file before the run.
enum class Obstacle { kNone, kFolder, kReadOnlyFile, kPipe, kNullDevice, kFullDevice };

// Converts `design` in a fresh folder, with `obstacle` in place of the file `name`,
// on the threads `threads` says (null: as many as pay); with `fileSizeLimit`, a write
// that would take a file past it fails as on a full disk.
// The outcome of the last of `runs` conversions of `design` in one folder, each over the
// files of the one before.
Outcome Convert(const std::string& design, const char* threads, Obstacle obstacle = Obstacle::kNone,
                const std::string& name = {}, uint64_t fileSizeLimit = 0, int runs = 1) {
  TempFolder folder;
  folder.Write("design.json", design);
  folder.Write("QELTArtMap.txt", "");
  const fs::path at = folder.path() / name;
  std::string piped;
  std::thread reader;
  switch (obstacle) {
    case Obstacle::kNone:
      break;
    case Obstacle::kFolder:
      fs::create_directory(at);
      break;
    case Obstacle::kReadOnlyFile:
      folder.Write(name, "old\n");
      fs::permissions(at, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      break;
    case Obstacle::kPipe:
#ifndef _WIN32
      EXPECT_EQ(mkfifo(at.c_str(), 0666), 0);
      // The run blocks on opening the pipe until it has a reader, which reads to its end.
      reader = std::thread([&piped, at] {
        int fd = open(at.c_str(), O_RDONLY);
        if (fd < 0) return;
        char buffer[1 << 14];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0) piped.append(buffer, n);
        close(fd);
      });
#endif
      break;
    case Obstacle::kNullDevice:
      fs::create_symlink("/dev/null", at);
      break;
    case Obstacle::kFullDevice:
      fs::create_symlink("/dev/full", at);
      break;
  }
  testing::ProgramSetup setup;
  setup.args = {"design.json"};
  setup.folder = folder.path();
  setup.fileSizeLimit = fileSizeLimit;
  Outcome outcome;
  for (int run = 0; run < runs; ++run) {
    ThreadsSetting setting(threads);
    testing::BackgroundProgram program(testing::ZanthorBinary(), setup);
    outcome.status = program.Wait(kTimeoutSeconds);
    outcome.out = program.Output();
    outcome.err = program.Error();
  }
#ifndef _WIN32
  if (reader.joinable()) {
    // A run that never opened the pipe: a writer that comes and goes lets the reader end.
    int fd = open(at.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
    reader.join();
  }
#endif
  outcome.piped = piped;
  outcome.files = Left(folder.path());
  return outcome;
}

// The run on as many threads as pay and the run on one thread leave the same.
void ExpectAsOnOneThread(const Outcome& threads, const Outcome& one) {
  EXPECT_EQ(threads.status, one.status);
  EXPECT_EQ(threads.out, one.out);
  EXPECT_EQ(threads.err, one.err);
  EXPECT_EQ(threads.piped, one.piped);
  EXPECT_EQ(threads.files.size(), one.files.size());
  for (const auto& [name, bytes] : one.files) {
    auto it = threads.files.find(name);
    if (it == threads.files.end()) {
      ADD_FAILURE() << name << " is missing on threads";
    } else {
      EXPECT_TRUE(it->second == bytes) << name << " differs on threads";
    }
  }
  EXPECT_FALSE(threads.HasTemporaryFile());
  EXPECT_FALSE(one.HasTemporaryFile());
}

struct ObstacleCase {
  const char* what;
  Obstacle obstacle;
  const char* name;
};

const ObstacleCase kObstacles[] = {
    {"LevelFileIsAFolder", Obstacle::kFolder, "Level003.txt"},
    {"LevelFileIsReadOnly", Obstacle::kReadOnlyFile, "Level003.txt"},
    {"LevelFileIsAPipe", Obstacle::kPipe, "Level003.txt"},
    {"LevelFileIsALinkToTheNullDevice", Obstacle::kNullDevice, "Level003.txt"},
    {"LevelFileIsALinkToAFullDevice", Obstacle::kFullDevice, "Level003.txt"},
    {"SpellsFileIsAFolder", Obstacle::kFolder, "spells.txt"},
    {"ItemsFileIsAPipe", Obstacle::kPipe, "items.txt"},
    {"ItemsFileIsALinkToAFullDevice", Obstacle::kFullDevice, "items.txt"},
};

void PrintTo(const ObstacleCase& c, std::ostream* out) { *out << c.what; }

class AheadObstacleTest : public ::testing::TestWithParam<ObstacleCase> {};

TEST_P(AheadObstacleTest, TheFileIsWrittenInItsTurnAsOnOneThread) {
#ifdef _WIN32
  GTEST_SKIP() << "pipes and devices in a folder are POSIX's";
#else
  const ObstacleCase& c = GetParam();
  const std::string design = Design(PlainLevels(6));
  const Outcome threads = Convert(design, nullptr, c.obstacle, c.name);
  const Outcome one = Convert(design, "1", c.obstacle, c.name);
  ExpectAsOnOneThread(threads, one);

  const bool isLevel = std::string(c.name).starts_with("Level");
  switch (c.obstacle) {
    case Obstacle::kFolder:
      EXPECT_EQ(threads.status, 1);
      EXPECT_EQ(threads.files.at(c.name), "folder");
      if (isLevel) {
        // Fatal: the levels before it are written, none after it.
        EXPECT_EQ(threads.err,
                  "Error: Cannot open output file 'Level003.txt'\nError: JReader error\n");
        EXPECT_TRUE(threads.files.contains("Level002.txt"));
        EXPECT_FALSE(threads.files.contains("Level004.txt"));
      } else {
        // The database's section is read, nothing written, and the run goes on.
        EXPECT_NE(threads.out.find("Cannot open file spells.txt for writing\n"), std::string::npos);
        EXPECT_EQ(threads.err, "");
        EXPECT_TRUE(threads.files.contains("Level006.txt"));
      }
      break;
    case Obstacle::kReadOnlyFile:
      // Replaced only by a user whom permissions do not stop.
      if (::geteuid() != 0) {
        EXPECT_EQ(threads.status, 1);
        EXPECT_EQ(threads.files.at(c.name), "old\n");
        EXPECT_FALSE(threads.files.contains("Level004.txt"));
      }
      break;
    case Obstacle::kPipe:
      EXPECT_EQ(threads.status, 0);
      EXPECT_EQ(threads.files.at(c.name), "neither file nor folder");
      if (isLevel) {
        EXPECT_TRUE(threads.piped.starts_with("{\n   \"QELTExport Version\":\"d:t\",\n"));
        EXPECT_NE(threads.piped.find("\"text of 3\""), std::string::npos);
      } else {
        EXPECT_TRUE(threads.piped.starts_with("// Item database file\r\n")) << threads.piped;
      }
      break;
    case Obstacle::kNullDevice:
      EXPECT_EQ(threads.status, 0);
      EXPECT_EQ(threads.files.at(c.name), "link to /dev/null");
      break;
    case Obstacle::kFullDevice:
      EXPECT_EQ(threads.status, 1);
      EXPECT_EQ(threads.files.at(c.name), "link to /dev/full");
      EXPECT_NE(threads.out.find("Cannot write file " + std::string(c.name) + "\n"),
                std::string::npos);
      EXPECT_TRUE(threads.files.contains("Level006.txt"));
      break;
    case Obstacle::kNone:
      break;
  }
#endif
}

INSTANTIATE_TEST_SUITE_P(, AheadObstacleTest, ::testing::ValuesIn(kObstacles),
                         [](const auto& param) { return std::string(param.param.what); });

// The global data and the classes are first written as files ahead are, on the calling
// thread: one that cannot be written so is written again in its turn, as on one thread.
TEST(AheadTest, TheLastFilesThatCannotBeWrittenAheadAreWrittenInTheirTurnAsOnOneThread) {
#ifdef _WIN32
  GTEST_SKIP() << "pipes and devices in a folder are POSIX's";
#else
  struct Case {
    ObstacleCase obstacle;
    const char* left;  // what stands in the file's place after the run
    int status;
  };
  const Case cases[] = {
      {{"GlobalDataFileIsAFolder", Obstacle::kFolder, "GlobalData.txt"}, "folder", 1},
      {{"GlobalDataFileIsALinkToAFullDevice", Obstacle::kFullDevice, "GlobalData.txt"},
       "link to /dev/full",
       1},
      {{"ClassesFileIsAPipe", Obstacle::kPipe, "Classes.txt"}, "neither file nor folder", 0},
      {{"ClassesFileIsALinkToTheNullDevice", Obstacle::kNullDevice, "Classes.txt"},
       "link to /dev/null",
       0},
  };
  const std::string design = Design(PlainLevels(3));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.obstacle.what);
    const Outcome threads = Convert(design, nullptr, c.obstacle.obstacle, c.obstacle.name);
    ExpectAsOnOneThread(threads, Convert(design, "1", c.obstacle.obstacle, c.obstacle.name));
    EXPECT_EQ(threads.status, c.status);
    EXPECT_EQ(threads.files.at(c.obstacle.name), c.left);
    EXPECT_TRUE(threads.files.contains("Level003.txt"));
  }
  // A read-only file, replaced only by a user whom permissions do not stop.
  const Outcome readOnly = Convert(design, nullptr, Obstacle::kReadOnlyFile, "GlobalData.txt");
  ExpectAsOnOneThread(readOnly, Convert(design, "1", Obstacle::kReadOnlyFile, "GlobalData.txt"));
  if (::geteuid() != 0) {
    EXPECT_EQ(readOnly.files.at("GlobalData.txt"), "old\n");
  }
  // What the classes' pipe took is their file.
  const Outcome piped = Convert(design, nullptr, Obstacle::kPipe, "Classes.txt");
  EXPECT_TRUE(piped.piped.starts_with("// Class database file\r\n")) << piped.piped;
  // Where nothing is in the way, the files are those of one thread too.
  ExpectAsOnOneThread(Convert(design, nullptr), Convert(design, "1"));
#endif
}

TEST(AheadTest, AFolderConvertedBeforeIsConvertedAgainAsOnOneThread) {
  // The old files, held until their space is let go of, are replaced as on one thread.
  std::vector<std::string> levels = PlainLevels(9);
  levels[4] = Level(5, "x", "101");  // a map too large ends the run
  for (const std::string& design : {Design(PlainLevels(9)), Design(levels)}) {
    const Outcome one = Convert(design, "1", Obstacle::kNone, {}, 0, 2);
    const Outcome threads = Convert(design, nullptr, Obstacle::kNone, {}, 0, 2);
    ExpectAsOnOneThread(threads, one);
    EXPECT_FALSE(threads.HasTemporaryFile());
  }
}

// The second and third levels have one id, 2, so one file name: converted ahead at
// once, the second's file is the one that stays, as on one thread.
TEST(AheadTest, TwoLevelsOfOneNameLeaveTheSecondsFile) {
  std::vector<std::string> levels = PlainLevels(5);
  levels[2] = Level(2, "the second level 2");
  const std::string design = Design(levels);
  const Outcome threads = Convert(design, nullptr);
  const Outcome one = Convert(design, "1");
  ExpectAsOnOneThread(threads, one);
  EXPECT_EQ(threads.status, 0);
  std::vector<std::string> converted;
  for (size_t at = 0; (at = threads.out.find("Converting level ", at)) != std::string::npos;) {
    const size_t end = threads.out.find('\n', at);
    converted.push_back(threads.out.substr(at, end - at));
    at = end;
  }
  EXPECT_EQ(converted, (std::vector<std::string>{"Converting level 1", "Converting level 2",
                                                 "Converting level 2", "Converting level 4",
                                                 "Converting level 5"}));
  const std::string& file = threads.files.at("Level002.txt");
  EXPECT_NE(file.find("\"the second level 2\""), std::string::npos);
  EXPECT_EQ(file.find("\"text of 2\""), std::string::npos);
  EXPECT_FALSE(threads.files.contains("Level003.txt"));
}

// An error that ends the run inside a later level: the levels before it whole, its
// own file as far as it was written, nothing of the levels after it.
TEST(AheadTest, AnErrorInsideALaterLevelLeavesWhatOneThreadLeaves) {
  const std::string whole = "]\n   }\n}";
  struct Case {
    const char* what;
    std::string level5;
    std::string err;
    int banners;  // one before each box
    std::string endOfLevel5;
  };
  const int line5 = kLinesBeforeLevels + 5;
  const Case cases[] = {
      {"a map too large", Level(5, "x", "101"), "Error: Map too large\nError: JReader error\n", 2,
       "\"width\":\"101\",\n      \"height\":\"1\""},
      // The one event is no object: a reader error, with the line of the element.
      {"an event that is no object", Level(5, "x", "1", "[7]"),
       "JReader: Expected an open Brace (line " + std::to_string(line5) +
           ")\nError: JReader error\n",
       1, "}\n      ]"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> levels = PlainLevels(7);
    levels[4] = c.level5;
    const std::string design = Design(levels);
    const Outcome threads = Convert(design, nullptr);
    const Outcome one = Convert(design, "1");
    ExpectAsOnOneThread(threads, one);
    EXPECT_EQ(threads.status, 1) << c.what;
    EXPECT_EQ(threads.err, c.err) << c.what;
    std::string end = "Converting level 5\n";
    for (int i = 0; i < c.banners; ++i) end += kBannerLine;
    EXPECT_TRUE(threads.out.ends_with(end)) << c.what;
    for (int id = 1; id <= 4; ++id) {
      EXPECT_TRUE(threads.files.at(LevelName(id)).ends_with(whole)) << c.what << id;
    }
    const std::string& cut = threads.files.at(LevelName(5));
    EXPECT_TRUE(cut.ends_with(c.endOfLevel5)) << c.what << ":\n" << cut.substr(cut.size() - 80);
    EXPECT_FALSE(threads.files.contains(LevelName(6))) << c.what;
    EXPECT_FALSE(threads.files.contains(LevelName(7))) << c.what;
  }
}

// The databases and the levels are converted while the export is first read, with the
// stamp its first bytes show, once the items have begun. Exports where that cannot be,
// or not for every part, or where the stamp read in order is another: all that stays
// and prints is what one thread leaves, and no temporary file.
TEST(AheadTest, PartsConvertedWhileTheExportIsReadLeaveWhatOneThreadLeaves) {
  const std::string stamp = "\"QELTExport\": [{\"Build Date\": \"d\", \"Build Time\": \"t\"}]";
  const std::string art = "\"art\": [], \"sounds\": []";
  const std::string monsters = "\"monsters\": [{\"name\": \"m\"}]";
  const std::string spells = "\"spells\": [{\"name\": \"s\"}]";
  const std::string items = "\"items\": [{\"name\": \"i\", \"identified_name\": \"i\"}]";
  auto levels = [](const std::vector<std::string>& list) {
    std::string text = "\"levels\": [\n";
    for (size_t i = 0; i < list.size(); ++i) text += list[i] + (i + 1 < list.size() ? ",\n" : "\n");
    return text + "]";
  };
  // Levels whose shops sell the item "i", which is looked up in the items' table.
  std::vector<std::string> shops = PlainLevels(8);
  for (int id = 1; id <= 8; ++id) {
    shops[static_cast<size_t>(id - 1)] = Level(
        id, "", "1",
        "[{\"id\": \"1\", \"type\": \"Shop\", \"trigger\": \"always\", \"details\": "
        "{\"items\": [{\"name\": \"i\", \"id\": \"3\"}, {\"name\": \"k\", \"id\": \"4\"}]}}]");
  }
  const std::string plain = levels(shops);
  const std::string global = "\"global\": " + testing::CompleteGlobalSettings(1);
  // More art than the first bytes that show the stamp.
  std::string manyArt = "\"art\": [";
  for (int i = 0; i < 3000; ++i)
    manyArt += (i > 0 ? ", " : "") + std::string("{\"name\": \"art of many letters\"}");
  manyArt += "], \"sounds\": []";
  std::vector<std::string> escaped = PlainLevels(8);
  escaped[2] = Level(3, "a \\\"quoted\\\" text");
  escaped[6] = Level(7, "back\\\\slash");
  std::vector<std::string> broken = PlainLevels(8);
  broken[5].replace(broken[5].find("\"strings\":"), 10, "\"strings\"");
  struct Case {
    const char* what;
    std::vector<std::string> members;
  };
  const Case cases[] = {
      {"the kit's order", {stamp, art, monsters, spells, items, plain, global}},
      {"the items after the levels", {stamp, art, monsters, spells, plain, items, global}},
      {"no items", {stamp, art, monsters, spells, plain, global}},
      {"the databases after the levels", {stamp, art, plain, monsters, spells, items, global}},
      {"a second list of items after the levels",
       {stamp, art, monsters, spells, items, plain, "\"items\": [{\"name\": \"j\"}]", global}},
      {"the stamp after the first bytes", {manyArt, stamp, monsters, spells, items, plain, global}},
      {"no stamp", {art, monsters, spells, items, plain, global}},
      {"a second stamp after the levels",
       {stamp, art, monsters, spells, items, plain,
        "\"QELTExport\": [{\"Build Date\": \"e\", \"Build Time\": \"u\"}]", global}},
      {"a stamp that is a number",
       {"\"QELTExport\": [{\"Build Date\": 5, \"Build Time\": \"t\"}]", art, monsters, spells,
        items, plain, global}},
      {"levels with escapes", {stamp, art, monsters, spells, items, levels(escaped), global}},
      {"a level with no colon after a name",
       {stamp, art, monsters, spells, items, levels(broken), global}},
  };
  for (const Case& c : cases) {
    std::string design = "{";
    for (size_t i = 0; i < c.members.size(); ++i) design += (i > 0 ? ",\n" : "") + c.members[i];
    design += "}\n";
    const Outcome threads = Convert(design, nullptr, Obstacle::kNone, {}, 0, 2);
    const Outcome one = Convert(design, "1", Obstacle::kNone, {}, 0, 2);
    SCOPED_TRACE(c.what);
    ExpectAsOnOneThread(threads, one);
    EXPECT_FALSE(threads.HasTemporaryFile());
    if (&c != &cases[0]) continue;
    // Converted ahead with the items' table: "i" is an item's name and stays as it is,
    // "k" is none and takes its id.
    EXPECT_EQ(threads.status, 0);
    for (int id = 1; id <= 8; ++id) {
      const std::string& level = threads.files.at(LevelName(id));
      EXPECT_NE(level.find("\"itemID\":\"i\",\n"), std::string::npos) << id;
      EXPECT_NE(level.find("\"itemID\":\"k|4\",\n"), std::string::npos) << id;
    }
  }
}

// A disk that fills up: every write that would take a file past 1 MiB fails. The levels
// of 1.5 MB texts fail ahead of their turn on four threads, are converted again in
// their turn and fail there as on one thread: the same files, the same lines.
TEST(AheadTest, AFullDiskFailsTheSameFilesAtTheSamePlaceAsOneThread) {
#ifdef _WIN32
  GTEST_SKIP() << "a full disk is made by a bound on the size of a file, which Windows has not";
#else
  std::vector<std::string> levels;
  for (int id = 1; id <= 6; ++id) {
    const size_t length = id % 2 == 0 ? (size_t{3} << 19) : (size_t{1} << 19);
    levels.push_back(Level(id, std::string(length, static_cast<char>('a' + id))));
  }
  const std::string design = Design(levels);
  constexpr uint64_t kLimit = uint64_t{1} << 20;
  const Outcome four = Convert(design, "4", Obstacle::kNone, {}, kLimit);
  const Outcome one = Convert(design, "1", Obstacle::kNone, {}, kLimit);
  const Outcome bounded = Convert(design, nullptr, Obstacle::kNone, {}, kLimit);
  ExpectAsOnOneThread(four, one);
  ExpectAsOnOneThread(bounded, one);
  EXPECT_EQ(four.status, 1);
  for (int id = 1; id <= 6; ++id) {
    const std::string line = "Cannot write file " + LevelName(id) + "\n";
    const size_t at = four.out.find(line);
    if (id % 2 == 0) {
      EXPECT_NE(at, std::string::npos) << id;
      EXPECT_EQ(four.out.find(line, at + 1), std::string::npos) << id;
      // Reported after its own "Converting level" line, before the next level's.
      EXPECT_LT(four.out.find("Converting level " + std::to_string(id) + "\n"), at) << id;
      if (id < 6) {
        EXPECT_GT(four.out.find("Converting level " + std::to_string(id + 1)), at) << id;
      }
      EXPECT_FALSE(four.files.contains(LevelName(id))) << id;
    } else {
      EXPECT_EQ(at, std::string::npos) << id;
      EXPECT_TRUE(four.files.contains(LevelName(id))) << id;
    }
  }
#endif
}

}  // namespace
}  // namespace zanthor
