// The design folder however a run ends, on the real binary: standard streams closed at
// the start, a console whose reader goes away, links in place of output files,
// interruptions at every stage of a run, and a disk that fills up. Every file is the
// old one or the new one whole, and no temporary file stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/run_program.h"
#include "support/test_support.h"

namespace zanthor {
namespace {

namespace fs = std::filesystem;
using testing::BackgroundProgram;
using testing::ProgramSetup;
using testing::ReadFile;
using testing::Stream;
using testing::TempFolder;

// A guard against a run that hangs; it measures nothing.
constexpr unsigned kTimeoutSeconds = 120;

const std::string kBanner = "I am Zanthor version " ZANTHOR_VERSION "\n";
const std::string kClosingPrompt = "All Done.  Press Enter -->";

constexpr int kFirstLongLevel = 20;
constexpr int kLongLevels = 6;
constexpr size_t kLongText = size_t{6} << 20;

fs::path Examples() { return fs::path(ZANTHOR_SOURCE_DIR) / "examples"; }

std::string LevelName(int id) {
  std::string digits = std::to_string(id);
  return "Level" + std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits + ".txt";
}

// The sample design with 150 monsters that lack every key (each key a report on the
// console: about 150 KB of it, flushed while the databases are written) and, ahead of
// its four levels, six levels of one 6 MB text each, whose files take many flushes: a
// run that lasts long enough to be stopped inside a file. Empty when the sample has
// changed so that the additions find no place.
const std::string& LargeExport() {
  static const std::string text = [] {
    std::string design = ReadFile(Examples() / "design.json");
    auto insertAfter = [&design](const std::string& at, const std::string& what) {
      size_t found = design.find(at);
      if (found == std::string::npos) {
        design.clear();
        return;
      }
      design.insert(found + at.size(), what);
    };
    std::string monsters = "\n";
    for (int i = 0; i < 150; ++i) monsters += "{\"name\": \"m" + std::to_string(i) + "\"},\n";
    std::string levels;
    for (int k = 0; k < kLongLevels; ++k) {
      levels += "{\"id\": \"" + std::to_string(kFirstLongLevel + k) +
                "\", \"strings\": [], \"config\": {\"map_width\": \"1\", \"map_height\": \"1\", "
                "\"is_overland\": \"0\", \"name\": \"n\", \"entry_points\": [], "
                "\"rest_events\": [], \"art_slots\": {\"treasure\": \"\", \"camp\": \"\"}, "
                "\"zones\": [], \"step_events\": []}, \"map_grid\": [],\n\"events\": [{\"id\": "
                "\"1\", \"type\": \"Text Statement\", \"text\": \"" +
                std::string(kLongText, static_cast<char>('a' + k)) + "\"}]},\n";
    }
    insertAfter("\"monsters\": [", monsters);
    insertAfter("\"levels\": [\n", levels);
    return design;
  }();
  return text;
}

// The large design with its second sample level too large, which ends the run
// after the long levels and the first sample level were written.
std::string FatalExport() {
  std::string design = LargeExport();
  const std::string width = "\"map_width\": 8,";
  size_t at = design.find(width);
  if (at == std::string::npos) return {};
  return design.replace(at, width.size(), "\"map_width\": 101,");
}

// The files a conversion of the large design writes, in the order it finishes them.
const std::vector<std::string>& FinishingOrder() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> order = {"monsters.txt", "spells.txt", "items.txt"};
    for (int k = 0; k < kLongLevels; ++k) order.push_back(LevelName(kFirstLongLevel + k));
    for (int id = 1; id <= 4; ++id) order.push_back(LevelName(id));
    order.insert(order.end(), {"GlobalData.txt", "Classes.txt", "JReaderErrors.txt"});
    return order;
  }();
  return names;
}

// GoogleTest names each case of a table by its `what`, and shows it so.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
  return param.param.what;
}
template <typename Case>
void PrintCase(const Case& c, std::ostream* out) {
  *out << c.what;
}

bool IsInput(const std::string& name) { return name == "design.json" || name == "QELTArtMap.txt"; }

// Every file of the folder but the export and the art map, by name.
std::map<std::string, std::string> OutputsIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (!IsInput(name)) files[name] = ReadFile(entry.path());
  }
  return files;
}

// Whether the folder holds a file that is neither an input nor one of `names`.
bool HoldsAnother(const fs::path& folder, const std::vector<std::string>& names,
                  std::string_view part = {}) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (IsInput(name) || std::find(names.begin(), names.end(), name) != names.end()) continue;
    if (name.find(part) != std::string::npos) return true;
  }
  return false;
}

// Two sets of files compared by name and bytes, the names of those that differ
// given (whole files of megabytes would say nothing more).
::testing::AssertionResult SameFiles(const std::map<std::string, std::string>& actual,
                                     const std::map<std::string, std::string>& expected) {
  std::string differences;
  for (const auto& [name, bytes] : expected) {
    auto it = actual.find(name);
    if (it == actual.end()) {
      differences += " " + name + " (missing)";
    } else if (it->second != bytes) {
      differences += " " + name + " (" + std::to_string(it->second.size()) + " bytes, not " +
                     std::to_string(bytes.size()) + ")";
    }
  }
  for (const auto& [name, bytes] : actual) {
    if (!expected.contains(name)) differences += " " + name + " (not expected)";
  }
  if (differences.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "files that differ:" << differences;
}

void WriteDesign(const TempFolder& folder, const std::string& design, bool badArtMap = false) {
  folder.Write("design.json", design);
  std::string artMap = ReadFile(Examples() / "QELTArtMap.txt");
  // A line the art map's reader stops at, which waits for Enter before the export is read.
  if (badArtMap) artMap = "\"Stone\" \"x.png\n" + artMap;
  folder.Write("QELTArtMap.txt", artMap);
}

std::string Old(const std::string& name) { return "old " + name + "\n"; }

// Each file of the large design's conversion, as an earlier run would have left it.
void WriteOldFiles(const TempFolder& folder) {
  for (const auto& name : FinishingOrder()) folder.Write(name, Old(name));
}

// What a run printed and wrote.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
  std::map<std::string, std::string> files;
};

Outcome Convert(const std::string& design, const ProgramSetup& streams = {}) {
  TempFolder folder;
  WriteDesign(folder, design);
  ProgramSetup setup = streams;
  setup.args = {"design.json"};
  setup.folder = folder.path();
  BackgroundProgram program(testing::ZanthorBinary(), setup);
  Outcome outcome;
  outcome.status = program.Wait(kTimeoutSeconds);
  outcome.out = program.Output();
  outcome.err = program.Error();
  outcome.files = OutputsIn(folder.path());
  return outcome;
}

// The large design converted with every stream as usual, once for the test program.
const Outcome& Reference() {
  static const Outcome outcome = Convert(LargeExport());
  return outcome;
}
const Outcome& FatalReference() {
  static const Outcome outcome = Convert(FatalExport());
  return outcome;
}

TEST(WholeFilesTest, TheLargeDesignConverts) {
  ASSERT_FALSE(LargeExport().empty());
  const Outcome& reference = Reference();
  EXPECT_EQ(reference.status, 0) << reference.err;
  std::vector<std::string> names;
  for (const auto& [name, bytes] : reference.files) names.push_back(name);
  std::vector<std::string> order = FinishingOrder();
  std::sort(order.begin(), order.end());
  EXPECT_EQ(names, order);
  EXPECT_GT(reference.out.size(), size_t{128} << 10) << "the console fills a pipe twice over";
  EXPECT_EQ(FatalReference().status, 1);
  EXPECT_EQ(FatalReference().err, "Error: Map too large\nError: JReader error\n");
}

// Standard input, output or error closed when the program starts: each is opened on
// the null device, so no design file takes its place and the console's text with it.
struct ClosedCase {
  const char* what;
  Stream input = Stream::kUsual;
  Stream output = Stream::kUsual;
  Stream error = Stream::kUsual;
};

void PrintTo(const ClosedCase& c, std::ostream* out) { PrintCase(c, out); }

class ClosedStreamTest : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedStreamTest, TheFilesAreThoseOfARunWithItsStreams) {
  ASSERT_FALSE(LargeExport().empty());
  const ClosedCase& c = GetParam();
  ProgramSetup streams;
  streams.input = c.input;
  streams.output = c.output;
  streams.error = c.error;
  for (const bool fatal : {false, true}) {
    SCOPED_TRACE(fatal ? "a run that ends in a fatal error" : "a clean run");
    const Outcome& reference = fatal ? FatalReference() : Reference();
    const Outcome run = Convert(fatal ? FatalExport() : LargeExport(), streams);
    EXPECT_EQ(run.status, reference.status);
    EXPECT_TRUE(SameFiles(run.files, reference.files));
    if (c.output == Stream::kUsual) {
      EXPECT_EQ(run.out, reference.out);
    }
    if (c.error == Stream::kUsual) {
      EXPECT_EQ(run.err, reference.err);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(, ClosedStreamTest,
                         ::testing::Values(ClosedCase{"Input", Stream::kClosed},
                                           ClosedCase{"Output", Stream::kUsual, Stream::kClosed},
                                           ClosedCase{"Error", Stream::kUsual, Stream::kUsual,
                                                      Stream::kClosed}),
                         CaseName<ClosedCase>);

// A reader of the console that stops after the first line (`zanthor design.json |
// head -1`): the console's text is lost from there on, and only that.
TEST(WholeFilesTest, AConsoleWhoseReaderStopsLosesOnlyItsText) {
  ASSERT_FALSE(LargeExport().empty());
  TempFolder folder;
  WriteDesign(folder, LargeExport());
  ProgramSetup setup;
  setup.args = {"design.json"};
  setup.folder = folder.path();
  setup.output = Stream::kPipe;
  BackgroundProgram program(testing::ZanthorBinary(), setup);
  ASSERT_TRUE(program.started());
  EXPECT_EQ(program.ReadOutputLine(), kBanner);
  program.CloseOutputPipe();
  EXPECT_EQ(program.Wait(kTimeoutSeconds), Reference().status);
  EXPECT_EQ(program.Error(), Reference().err);
  EXPECT_TRUE(SameFiles(OutputsIn(folder.path()), Reference().files));
}

// A link in place of an output file, to a file outside the folder or to nothing: the
// new file takes the link's place, and nothing outside the folder changes.
struct LinkCase {
  const char* what;
  const char* name;  // the file in place of which the link stands
  bool dangling;
};

void PrintTo(const LinkCase& c, std::ostream* out) { PrintCase(c, out); }

class LinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkTest, TheLinkIsReplacedAndNothingOutsideChanges) {
  const LinkCase& c = GetParam();
  const bool preview = std::string_view(c.name) == "DesignPreview.html";
  auto run = [&](const TempFolder& folder) {
    for (const char* file : {"design.json", "QELTArtMap.txt"}) {
      folder.Write(file, ReadFile(Examples() / file));
    }
    testing::RunResult result = testing::RunZanthor(folder.path(), {"design.json"});
    if (preview) result = testing::RunZanthor(folder.path(), {"--preview", "."});
    return result;
  };
  TempFolder reference;
  const testing::RunResult referenceRun = run(reference);
  ASSERT_TRUE(reference.Exists(c.name));

  TempFolder outside;
  const fs::path target = outside.path() / (c.dangling ? "missing.txt" : "kept.txt");
  if (!c.dangling) outside.Write("kept.txt", "a file of another folder\n");
  TempFolder folder;
  if (preview) run(folder);  // the design files the preview reads
  std::error_code error;
  fs::remove(folder.path() / c.name, error);
  fs::create_symlink(target, folder.path() / c.name, error);
  if (error) GTEST_SKIP() << "no symbolic link can be made here: " << error.message();

  const testing::RunResult result = run(folder);
  EXPECT_EQ(result.status, referenceRun.status);
  EXPECT_EQ(result.out, referenceRun.out);
  EXPECT_FALSE(fs::is_symlink(folder.path() / c.name));
  EXPECT_TRUE(testing::SameBytes(folder.path() / c.name, reference.Read(c.name)));
  if (c.dangling) {
    EXPECT_FALSE(fs::exists(target));
  } else {
    EXPECT_EQ(outside.Read("kept.txt"), "a file of another folder\n");
  }
  std::vector<std::string> outsideFiles;
  for (const auto& entry : fs::directory_iterator(outside.path())) {
    outsideFiles.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(outsideFiles,
            c.dangling ? std::vector<std::string>{} : std::vector<std::string>{"kept.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    , LinkTest,
    ::testing::Values(LinkCase{"LevelFileToAFileOutside", "Level001.txt", false},
                      LinkCase{"LevelFileDangling", "Level001.txt", true},
                      LinkCase{"LogToAFileOutside", "JReaderErrors.txt", false},
                      LinkCase{"LogDangling", "JReaderErrors.txt", true},
                      LinkCase{"PreviewPageToAFileOutside", "DesignPreview.html", false},
                      LinkCase{"PreviewPageDangling", "DesignPreview.html", true}),
    CaseName<LinkCase>);

// Interruptions at the stages of a run over the files of an earlier one.
enum class Stage {
  kArtMapPrompt,     // waiting for Enter after a bad line of the art map: no file begun
  kReading,          // once the first temporary file (the log's) is there
  kAfterALevel,      // once the first level file has taken its name
  kInsideALevel,     // once the third long level's temporary file is there
  kLevelsAhead,      // once the temporary files of two levels are there at once: one at
                     // least is written ahead of its turn
  kAtClosingPrompt,  // every file written
};

struct InterruptCase {
  const char* what;
  Stage stage;
  int signal;
};

// How many files of the finishing order the line of an interruption says are new,
// or -1 when it is not such a line.
int NewFilesOfLine(const std::string& line) {
  const std::vector<std::string>& order = FinishingOrder();
  auto indexOf = [&order](const std::string& name) {
    auto it = std::find(order.begin(), order.end(), name);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
  };
  const std::string start = "zanthor: interrupted";
  if (line == start + "; every file is as it was\n") return 0;
  for (const auto& name : order) {
    if (line == start + " while writing " + name + "; every file is as it was\n") return 0;
    if (line == start + " while writing " + name +
                    "; the files written before it are new, the others are as they were\n") {
      return indexOf(name);
    }
    if (line == start + " after writing " + name +
                    "; it and the files written before it are new, the others are as they "
                    "were\n") {
      return indexOf(name) + 1;
    }
  }
  return -1;
}

void PrintTo(const InterruptCase& c, std::ostream* out) { PrintCase(c, out); }

class InterruptionTest : public ::testing::TestWithParam<InterruptCase> {};

TEST_P(InterruptionTest, EveryFileIsTheOldOneOrTheNewOneWhole) {
  ASSERT_FALSE(LargeExport().empty());
  const InterruptCase& c = GetParam();
  const Outcome& reference = Reference();
  ASSERT_EQ(reference.status, 0);
  TempFolder folder;
  WriteDesign(folder, LargeExport(), c.stage == Stage::kArtMapPrompt);
  WriteOldFiles(folder);
  ProgramSetup setup;
  setup.args = {"design.json"};
  setup.folder = folder.path();
  BackgroundProgram program(testing::ZanthorBinary(), setup);
  ASSERT_TRUE(program.started());

  const std::vector<std::string>& order = FinishingOrder();
  const std::string firstLevel = LevelName(kFirstLongLevel);
  std::function<bool()> reached;
  switch (c.stage) {
    case Stage::kArtMapPrompt:
      reached = [&] { return program.Output().find("Press Enter -->") != std::string::npos; };
      break;
    case Stage::kReading:
      reached = [&] { return HoldsAnother(folder.path(), order); };
      break;
    case Stage::kAfterALevel:
      reached = [&] {
        std::error_code error;
        return fs::file_size(folder.path() / firstLevel, error) != Old(firstLevel).size();
      };
      break;
    case Stage::kInsideALevel:
      reached = [&] { return HoldsAnother(folder.path(), order, LevelName(kFirstLongLevel + 2)); };
      break;
    case Stage::kLevelsAhead:
      reached = [&] {
        int temporary = 0;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder.path(), error)) {
          const std::string name = entry.path().filename().string();
          if (name.starts_with(".Level") && name.ends_with(".tmp")) ++temporary;
        }
        return temporary >= 2;
      };
      break;
    case Stage::kAtClosingPrompt:
      reached = [] { return false; };
      break;
  }
  // A stage passed unseen ends the watch at the closing prompt at the latest, where the
  // run waits for its input.
  while (program.Running() && !reached() &&
         program.Output().find(kClosingPrompt) == std::string::npos) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (!program.Interrupt(c.signal)) {
    GTEST_SKIP() << "no interruption can be sent to the program here (under Wine: no console)";
  }
  const int status = program.Wait(kTimeoutSeconds);
#ifdef _WIN32
  EXPECT_EQ(status, 130);
#else
  EXPECT_EQ(status, 128 + c.signal);
#endif
  const std::string line = program.Error();
  const int newFiles = NewFilesOfLine(line);
  ASSERT_GE(newFiles, 0) << line;
  if (c.stage == Stage::kArtMapPrompt) {
    EXPECT_EQ(line, "zanthor: interrupted; every file is as it was\n");
  }
  if (c.stage == Stage::kAtClosingPrompt) {
    EXPECT_EQ(line,
              "zanthor: interrupted after writing JReaderErrors.txt; it and the files written "
              "before it are new, the others are as they were\n");
  }
  // The files the line names as new are the new ones whole, the others the old ones,
  // and there is no other file.
  std::map<std::string, std::string> expected;
  for (size_t i = 0; i < order.size(); ++i) {
    expected[order[i]] =
        static_cast<int>(i) < newFiles ? reference.files.at(order[i]) : Old(order[i]);
  }
  EXPECT_TRUE(SameFiles(OutputsIn(folder.path()), expected)) << line;
}

#ifdef _WIN32
const InterruptCase kInterruptions[] = {
    {"CtrlCInsideALevelFile", Stage::kInsideALevel, SIGINT},
    {"CtrlCAtTheClosingPrompt", Stage::kAtClosingPrompt, SIGINT},
};
#else
const InterruptCase kInterruptions[] = {
    {"SigintAtTheArtMapPrompt", Stage::kArtMapPrompt, SIGINT},
    {"SigtermAtTheArtMapPrompt", Stage::kArtMapPrompt, SIGTERM},
    {"SigintWhileTheExportIsRead", Stage::kReading, SIGINT},
    {"SigtermWhileTheExportIsRead", Stage::kReading, SIGTERM},
    {"SigintAfterALevelFile", Stage::kAfterALevel, SIGINT},
    {"SigtermAfterALevelFile", Stage::kAfterALevel, SIGTERM},
    {"SigintInsideALevelFile", Stage::kInsideALevel, SIGINT},
    {"SigtermInsideALevelFile", Stage::kInsideALevel, SIGTERM},
    {"SighupInsideALevelFile", Stage::kInsideALevel, SIGHUP},
    {"SigintWhileLevelsAreAhead", Stage::kLevelsAhead, SIGINT},
    {"SigtermWhileLevelsAreAhead", Stage::kLevelsAhead, SIGTERM},
    {"SigintAtTheClosingPrompt", Stage::kAtClosingPrompt, SIGINT},
    {"SigtermAtTheClosingPrompt", Stage::kAtClosingPrompt, SIGTERM},
};
#endif

INSTANTIATE_TEST_SUITE_P(, InterruptionTest, ::testing::ValuesIn(kInterruptions),
                         CaseName<InterruptCase>);

// A disk that fills up during a run over an earlier conversion: the bound on a file's
// size fails every write that would take a file past 1 MiB, as a full disk does. Each
// file that does not fit is reported and leaves the earlier file of its name; the
// others are the new ones.
TEST(WholeFilesTest, AFullDiskLeavesTheEarlierFileOfEachFileNotWrittenWhole) {
#ifdef _WIN32
  GTEST_SKIP() << "a full disk is made by a bound on the size of a file, which Windows has not";
#else
  ASSERT_FALSE(LargeExport().empty());
  const Outcome& reference = Reference();
  ASSERT_EQ(reference.status, 0);
  TempFolder folder;
  for (const char* file : {"design.json", "QELTArtMap.txt"}) {
    folder.Write(file, ReadFile(Examples() / file));
  }
  ASSERT_EQ(testing::RunZanthor(folder.path(), {"design.json"}).status, 0);
  const std::map<std::string, std::string> earlier = OutputsIn(folder.path());
  WriteDesign(folder, LargeExport());
  constexpr uint64_t kLimit = uint64_t{1} << 20;
  ProgramSetup setup;
  setup.args = {"design.json"};
  setup.folder = folder.path();
  setup.fileSizeLimit = kLimit;
  BackgroundProgram program(testing::ZanthorBinary(), setup);
  EXPECT_EQ(program.Wait(kTimeoutSeconds), 1);
  const std::string console = program.Output();
  std::map<std::string, std::string> expected = earlier;
  size_t tooLarge = 0;
  for (const auto& [name, bytes] : reference.files) {
    const std::string line = "Cannot write file " + name + "\n";
    const size_t at = console.find(line);
    if (bytes.size() > kLimit) {
      ++tooLarge;
      EXPECT_NE(at, std::string::npos) << name;
      EXPECT_EQ(console.find(line, at + 1), std::string::npos) << name << " reported twice";
    } else {
      EXPECT_EQ(at, std::string::npos) << name;
      expected[name] = bytes;
    }
  }
  EXPECT_EQ(tooLarge, size_t{kLongLevels});
  EXPECT_TRUE(SameFiles(OutputsIn(folder.path()), expected));
  EXPECT_EQ(program.Error(), "");
#endif
}

}  // namespace
}  // namespace zanthor
