// The real binary on hostile and everyday input, as one table: every fatal message
// the program can print, every quiet stop of the parser, output files that cannot
// be created or written, exports of other editors, and inputs large enough to show
// time that grows faster than the input. Each row states the exit status, the
// standard error lines, the console (whole, or its end) and what stays on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cassert>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_support.h"

namespace zanthor {
namespace {

using testing::ReadFile;
using testing::RunZanthor;
using testing::SameBytes;
using testing::TempFolder;

namespace fs = std::filesystem;

// Large inputs are this many times smaller under the sanitizers, which run the
// converter several times slower.
#if defined(ZANTHOR_SANITIZED_TESTS)
constexpr size_t kScale = 4;
#else
constexpr size_t kScale = 1;
#endif
constexpr size_t kMegabyte = size_t{1} << 20;

// A time-out far above what any row takes when the time grows with the input: only
// a run that grows much faster (or hangs) reaches it. It measures nothing.
constexpr unsigned kTimeoutSeconds = 120;

const std::string kBanner = "I am Zanthor version " ZANTHOR_VERSION "\n";
const std::string kReading = "Reading QELT file.....";
const std::string kLevel1 = "Converting level 1\n";
const std::string kLevel2 = "Converting level 2\n";
const std::string kDone = kBanner + "All Done.  Press Enter -->";

std::string Monster() {
  return R"({"class": "c", "name": "Orc", "id": "m1", "icon_index": "1",)"
         R"( "ability_intelligence_base": "5", "armor_class_base": "6", "movement_base": "9",)"
         R"( "thaco_base": "19", "magic_resist_base_percent": "0", "size_icon": "small",)"
         R"( "morale_base": "50", "experience_current": "10", "undead_type": "none"})";
}

std::string Global() { return testing::CompleteGlobalSettings(2); }

// Two levels, each complete enough to convert without a report; level 2 stands on
// line 10 of the export.
std::string Level(int id, const char* size, const char* name, const char* points,
                  const char* grid) {
  return "{\"id\": " + std::to_string(id) + ", \"strings\": [], \"config\": {" + size +
         ", \"is_overland\": 0, \"name\": \"" + name + "\", \"entry_points\": " + points +
         ", \"rest_events\": [], \"art_slots\": {\"treasure\": \"\", \"camp\": \"\"}, "
         "\"zones\": [], \"step_events\": []}, \"map_grid\": " +
         grid + ", \"events\": []}";
}

// The export every row starts from, one root member a line. Each replacement
// (a text that occurs once, and what stands there instead) makes the row's export.
std::string Export(const std::vector<std::pair<std::string, std::string>>& replacements = {}) {
  std::string text = "{\n";
  text += "\"QELTExport\": [{\"Build Date\": \"d\", \"Build Time\": \"t\"}],\n";
  text += "\"art\": [],\n\"sounds\": [],\n";
  text += "\"monsters\": [" + Monster() + "],\n";
  text += "\"spells\": [],\n\"items\": [],\n\"levels\": [\n";
  text += Level(1, "\"map_width\": 1, \"map_height\": 1", "One", "[]", "[]") + ",\n";
  text += Level(2, "\"map_width\": 2, \"map_height\": 1", "Two",
                R"([{"id": 1, "facing": "north", "x": 1, "y": 0}])", R"([{"x": 1, "y": 0}])") +
          "\n],\n";
  text += "\"global\": " + Global() + "\n}";
  for (const auto& [from, to] : replacements) {
    size_t at = text.find(from);
    assert(at != std::string::npos && text.find(from, at + 1) == std::string::npos);
    text.replace(at, from.size(), to);
  }
  return text;
}

// The lists of the clean export: the root, "QELTExport" and its object, "art",
// "sounds", "monsters" and its monster, "spells", "items", "levels", ten of each level
// (its object, "strings", "config", "entry_points", "rest_events", "art_slots",
// "zones", "step_events", "map_grid", "events"), level 2's entry point and cell, and
// "global".
constexpr size_t kCleanLists = 1 + 2 + 1 + 1 + 2 + 1 + 1 + 1 + 10 + 12 + 1;

// Level 2's events, map size, entry points and cells, as they stand in Export().
const std::string kEvents2 = R"({"x": 1, "y": 0}], "events": [])";
std::string Events2(const std::string& events) {
  return R"({"x": 1, "y": 0}], "events": )" + events;
}
const std::string kSize2 = "\"map_width\": 2";
const std::string kPoints2 = R"([{"id": 1, "facing": "north", "x": 1, "y": 0}])";
const std::string kGrid2 = R"("map_grid": [{"x": 1, "y": 0}])";
const std::string kZones2 =
    kPoints2 + R"(, "rest_events": [], "art_slots": {"treasure": "", "camp": ""}, "zones": [])";
const std::string kSteps2 = kZones2 + R"(, "step_events": [])";

void Write(const TempFolder& folder, const std::string& exportText) {
  folder.Write("design.json", exportText);
  folder.Write("QELTArtMap.txt", "");
}

// Writes the export and an empty art map.
std::function<void(const TempFolder&)> Exporting(std::string text) {
  return [text = std::move(text)](const TempFolder& folder) { Write(folder, text); };
}

// The clean export, with a file of the folder made beforehand by `make`.
std::function<void(const TempFolder&)> WithFile(std::function<void(const fs::path&)> make) {
  return [make = std::move(make)](const TempFolder& folder) {
    Write(folder, Export());
    make(folder.path());
  };
}

std::string Dots(size_t count) {
  std::string dots;
  for (size_t i = 1; i <= count; ++i) dots += i % 40 == 0 ? ".\n" : ".";
  return dots;
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Lists nested `depth` deep, one opener or closer a line, indented 3 blanks a level
// as an editor lays them out, starting at nesting level `from`.
std::string PrettyNesting(size_t from, size_t depth) {
  std::string text;
  for (size_t d = 0; d < depth; ++d) text += std::string(3 * (from + d), ' ') + "[\n";
  for (size_t d = depth; d-- > 0;) text += std::string(3 * (from + d), ' ') + "]\n";
  return text;
}

// A file cut short by a fatal error: the clean run's file up to and including
// `through`, then `rest`, and nothing after.
struct Cut {
  std::string file;
  std::string through;
  std::string rest;
};

struct Row {
  const char* what = "";
  std::function<void(const TempFolder&)> prepare = {};
  std::vector<std::string> args = {"design.json"};
  int status = 1;
  std::string err = {};
  std::string out = {};  // the whole console, or its end with `outTail`
  bool outTail = false;
  // Files written whole before the row's failure: the same bytes as the clean run's.
  std::vector<std::string> complete = {};
  std::vector<Cut> cuts = {};
  std::vector<std::string> absent = {};
  std::optional<std::string> log = {};  // "JReaderErrors.txt", when the row says what it holds
  // Checks of its own, for rows whose files differ from the clean run's by design.
  std::function<void(const TempFolder&, const TempFolder& clean)> check = {};
  bool needsPermissions = false;  // an unwritable folder, which root writes anyway
};

std::string JReaderError(const std::string& message, int line) {
  return "JReader: " + message + " (line " + std::to_string(line) + ")\nError: JReader error\n";
}
std::string Fatal(const std::string& message) {
  return "Error: " + message + "\nError: JReader error\n";
}
std::string Report(const std::string& message, int line) {
  return message + "\n   Error occurred at line number " + std::to_string(line) + "\n\n";
}
std::string NotFullyRead(const std::string& reason, int line) {
  return Report("Export file not fully read: " + reason, line);
}

const std::vector<std::string> kDatabases = {"monsters.txt", "spells.txt", "items.txt"};
const std::vector<std::string> kAllFiles = {"monsters.txt", "spells.txt",       "items.txt",
                                            "Level001.txt", "Level002.txt",     "GlobalData.txt",
                                            "Classes.txt",  "JReaderErrors.txt"};
std::vector<std::string> Plus(std::vector<std::string> files,
                              const std::vector<std::string>& more) {
  files.insert(files.end(), more.begin(), more.end());
  return files;
}
std::vector<std::string> AllBut(const std::string& name) {
  std::vector<std::string> files;
  for (const auto& file : kAllFiles) {
    if (file != name) files.push_back(file);
  }
  return files;
}

// Level 2's file up to the point where each of its faults stops it.
const std::string kLevel2Start = "\"levelInfo\":{";
const std::string kEntryPointsOpen = "\"entryPoints\":[";
const std::string kEventsOpen = "\"events\":[";
const std::string kLevelDataHead = "\"prevZone\":\"???\"";
const std::string kElementStart = "\n         {";  // an element of a list at depth 3

std::vector<Row> Rows() {
  const std::string prompt = kDone;
  const std::string cleanOut = kBanner + kReading + kLevel1 + kLevel2 + kDone;
  const std::string allLevels = kLevel1 + kLevel2;
  const std::vector<std::string> throughLevel1 = Plus(kDatabases, {"Level001.txt"});
  const std::vector<std::string> throughLevels = Plus(throughLevel1, {"Level002.txt"});
  const std::string untilPasses = kBanner + kReading;

  std::vector<Row> rows = {
      {.what = "a clean run",
       .prepare = Exporting(Export()),
       .status = 0,
       .out = cleanOut,
       .complete = kAllFiles,
       .log = ""},

      // The driver, before the export is read: no file is written.
      {.what = "no argument",
       .prepare = Exporting(Export()),
       .args = {},
       .err = "Error: No input file specified\n",
       .out = kBanner + kBanner,
       .absent = kAllFiles},
      // One export at a time: a command line that is not understood (exit status 2).
      {.what = "two arguments",
       .prepare = Exporting(Export()),
       .args = {"design.json", "design.json"},
       .status = 2,
       .err = "zanthor: only one export at a time\n"
              "Usage: zanthor [-q] [--no-pause] EXPORT | --check FOLDER | --preview FOLDER\n",
       .out = "",
       .absent = kAllFiles},
      {.what = "a missing export",
       .prepare = Exporting(Export()),
       .args = {"none.json"},
       .err = "Error: Cannot open input file\n",
       .out = kBanner + kBanner,
       .absent = kAllFiles},
      {.what = "a folder as the export",
       .prepare = WithFile([](const fs::path& at) { fs::create_directory(at / "sub"); }),
       .args = {"sub"},
       .err = "Error: Cannot open input file\n",
       .out = kBanner + kBanner,
       .absent = kAllFiles},
      {.what = "no art map",
       .prepare = [](const TempFolder& folder) { folder.Write("design.json", Export()); },
       .err = "Error: Cannot open'QELTArtMap.txt' in the same folder as the 'json' file\n",
       .out = kBanner + kBanner,
       .absent = kAllFiles},
      {.what = "a bad line in the art map",
       .prepare =
           [](const TempFolder& folder) {
             folder.Write("design.json", Export());
             folder.Write("QELTArtMap.txt", "\"Stone\" \"x.png\n\"cave\" \"cave.png\"\n");
           },
       .status = 0,
       .out = kBanner + "syntax error in string:\n\"Stone\" \"x.png\n\nPress Enter -->" + kReading +
              allLevels + kDone,
       .complete = kAllFiles},

      // Syntax errors of the export: the log is made, and stays empty.
      {.what = "no open brace",
       .prepare = Exporting("\n[1]"),
       .err = JReaderError("File missing open '{'", 2),
       .out = untilPasses + kBanner,
       .absent = Plus(kDatabases, {"Level001.txt"}),
       .log = ""},
      {.what = "two members without a comma",
       .prepare = Exporting(Export({{"\"art\": [],", "\"art\": []"}})),
       .err = JReaderError("List not properly terminated", 4),
       .out = untilPasses + kBanner,
       .absent = kDatabases,
       .log = ""},
      {.what = "two elements without a comma",
       .prepare = Exporting(Export({{"\"art\": []", "\"art\": [1\n 2]"}})),
       .err = JReaderError("Array not properly terminated", 4),
       .out = untilPasses + kBanner,
       .absent = kDatabases},
      {.what = "nesting 1000 deep",
       .prepare = Exporting(Export({{"\"art\": []", "\"art\": " + std::string(999, '[')}})),
       .err = JReaderError("Nesting too deep", 3),
       .out = untilPasses + kBanner,
       .absent = kDatabases},
      // Cursor errors of the reader.
      {.what = "a list that is an object",
       .prepare = Exporting(Export({{"\"art\": []", "\"art\": {}"}})),
       .err = JReaderError("Expected an open Bracket", 3),
       .out = untilPasses + kBanner,
       .absent = kDatabases},
      {.what = "no first element in QELTExport",
       .prepare = Exporting(Export({{"[{\"Build Date\": \"d\", \"Build Time\": \"t\"}]", "[]"}})),
       .err = JReaderError("No more elements", 2),
       .out = untilPasses + kBanner,
       .absent = kDatabases},
      {.what = "an entry point that is not an object",
       .prepare = Exporting(Export({{kPoints2, "[1]"}})),
       .err = JReaderError("Expected an open Brace", 10),
       .out = allLevels + kBanner,
       .outTail = true,
       .complete = throughLevel1,
       .cuts = {{"Level002.txt", kEntryPointsOpen, kElementStart}},
       .absent = {"GlobalData.txt"}},
      // An element that is not an object, wherever the passes walk elements: what was
      // written for it before it was entered stays.
      {.what = "a monster that is not an object",
       .prepare = Exporting(Export({{"[" + Monster() + "]", "[1]"}})),
       .err = JReaderError("Expected an open Brace", 5),
       .out = untilPasses + kBanner,
       .cuts = {{"monsters.txt", "\\(BEGIN)\r\n", ""}},
       .absent = {"spells.txt"}},
      {.what = "an item that is not an object",
       .prepare = Exporting(Export({{"\"items\": []", "\"items\": [1]"}})),
       .err = JReaderError("Expected an open Brace", 7),
       .out = untilPasses + kBanner,
       .complete = kDatabases,  // no item was read, so none is written
       .absent = {"Level001.txt"}},
      {.what = "a cell that is not an object",
       .prepare = Exporting(Export({{kGrid2, "\"map_grid\": [1]"}})),
       .err = JReaderError("Expected an open Brace", 10),
       .out = allLevels + kBanner,
       .outTail = true,
       .complete = throughLevel1,
       .cuts = {{"Level002.txt", kLevelDataHead, ""}},
       .absent = {"GlobalData.txt"}},
      {.what = "a zone that is not an object",
       .prepare = Exporting(Export({{kZones2, kZones2.substr(0, kZones2.size() - 2) + "[1]"}})),
       .err = JReaderError("Expected an open Brace", 10),
       .out = allLevels + kBanner,
       .outTail = true,
       .complete = throughLevel1,
       .cuts = {{"Level002.txt", "\"zones\":[", kElementStart}},
       .absent = {"GlobalData.txt"}},
      {.what = "a step event that is not an object",
       .prepare = Exporting(Export({{kSteps2, kSteps2.substr(0, kSteps2.size() - 2) + "[1]"}})),
       .err = JReaderError("Expected an open Brace", 10),
       .out = allLevels + kBanner,
       .outTail = true,
       .complete = throughLevel1,
       .cuts = {{"Level002.txt", "\"stepEvents\":[", "\n         "}},
       .absent = {"GlobalData.txt"}},
      // "Too few emements in array" ends the run when a pass reads an integer array
      // from the export; no pass does yet. "Export file too large" needs 4 GiB of
      // values, "JReader: Out of memory" an export larger than the machine's memory,
      // and "Bad item name" a key that the program does not spell itself.

      // Fatal errors raised by the passes: their box, then "JReader error".
      {.what = "no monsters",
       .prepare = Exporting(Export({{"\"monsters\": [" + Monster() + "],", "\"monstres\": [],"}})),
       .err = Fatal("Import Internal Error"),
       .out = untilPasses + Report("Cannot find data named monsters", 1) + kBanner + kBanner,
       .absent = {"spells.txt"},
       .log = WithCrLf(Report("Cannot find data named monsters", 1))},
      {.what = "a cell outside the map",
       .prepare = Exporting(Export({{kGrid2, R"("map_grid": [{"x": 100, "y": 0}])"}})),
       .err = Fatal("Cell outside map boundaries"),
       .out = allLevels + kBanner + kBanner,
       .outTail = true,
       .complete = throughLevel1,
       .cuts = {{"Level002.txt", kLevelDataHead, ""}},
       .absent = {"GlobalData.txt"}},
      {.what = "a map too large",
       .prepare = Exporting(Export({{kSize2, "\"map_width\": 101"}})),
       .err = Fatal("Map too large"),
       .out = allLevels + kBanner + kBanner,
       .outTail = true,
       .complete = throughLevel1,
       .cuts = {{"Level002.txt", kLevel2Start,
                 "\n      \"width\":\"101\",\n      \"height\":\"1\""}},
       .absent = {"GlobalData.txt"}},
      {.what = "a level file that cannot be created",
       .prepare = WithFile([](const fs::path& at) { fs::create_directory(at / "Level002.txt"); }),
       .err = Fatal("Cannot open output file 'Level002.txt'"),
       .out = kLevel1 + kBanner + kBanner,
       .outTail = true,
       .complete = throughLevel1,
       .absent = {"GlobalData.txt"}},
      {.what = "a global data file that cannot be created",
       .prepare = WithFile([](const fs::path& at) { fs::create_directory(at / "GlobalData.txt"); }),
       .err = Fatal("Cannot open output file 'GlobalData.txt'"),
       .out = allLevels + kBanner + kBanner,
       .outTail = true,
       .complete = throughLevels,
       .absent = {"Classes.txt"}},
      {.what = "a Null event",
       .prepare = Exporting(
           Export({{kEvents2, Events2(R"([{"type": "Null", "id": 1, "details": {}}])")}})),
       .err = Fatal("Not Implemetned cd941"),
       .out = allLevels + kBanner + kBanner,
       .outTail = true,
       .complete = throughLevel1,
       .cuts = {{"Level002.txt", kEventsOpen, kElementStart}},
       .absent = {"GlobalData.txt"}},
      {.what = "a Tour event",
       .prepare = Exporting(
           Export({{kEvents2, Events2(R"([{"type": "Tour", "id": 1, "details": {}}])")}})),
       .err = Fatal("Not Implemetned 551"),
       .out = allLevels + kBanner + kBanner,
       .outTail = true,
       .complete = throughLevel1,
       .cuts = {{"Level002.txt", kEventsOpen, kElementStart}},
       .absent = {"GlobalData.txt"}},
      {.what = "an event with a binary script",
       .prepare = Exporting(Export(
           {{kEvents2, Events2(R"([{"type": "Vault", "id": 1, "trigger": "always",)"
                               R"( "vumoBinary": "1", "vumoData": "ab", "details": {}}])")}})),
       .err = Fatal("Not Implemetned 3abd"),
       .out = allLevels + kBanner + kBanner,
       .outTail = true,
       .complete = throughLevel1,
       .cuts = {{"Level002.txt", kEventsOpen, kElementStart}},
       .absent = {"GlobalData.txt"}},

      // Quiet stops: reported, then the run goes on with what was read, which here
      // lacks "monsters", as a cut-short export mostly does.
      {.what = "an export that ends too early",
       .prepare = Exporting(Export().substr(0, Export().find("\"monsters\": [") + 13)),
       .err = Fatal("Import Internal Error"),
       .out = untilPasses + NotFullyRead("the file ends too early", 5) +
              Report("Cannot find data named monsters", 1) + kBanner + kBanner,
       .log = WithCrLf(NotFullyRead("the file ends too early", 5) +
                       Report("Cannot find data named monsters", 1))},
      {.what = "punctuation in place of a member",
       .prepare = Exporting(Export({{"\"monsters\": [" + Monster() + "],", ":"}})),
       .err = Fatal("Import Internal Error"),
       .out = untilPasses + NotFullyRead("unexpected punctuation", 5) +
              Report("Cannot find data named monsters", 1) + kBanner + kBanner,
       .log = WithCrLf(NotFullyRead("unexpected punctuation", 5) +
                       Report("Cannot find data named monsters", 1))},
      {.what = "a member name without a colon",
       .prepare = Exporting(Export({{"\"monsters\": [", "\"monsters\" ["}})),
       .err = Fatal("Import Internal Error"),
       .out = untilPasses + NotFullyRead("a member name is not followed by a colon", 5) +
              Report("Cannot find data named monsters", 1) + kBanner + kBanner,
       .log = WithCrLf(NotFullyRead("a member name is not followed by a colon", 5) +
                       Report("Cannot find data named monsters", 1))},
      {.what = "a quoted string across a line end",
       .prepare = Exporting(Export({{"\"monsters\": [", "\"monsters\": \"a\nb\", \"x\": ["}})),
       .err = Fatal("Import Internal Error"),
       .out = untilPasses + NotFullyRead("a quoted string runs into a line end", 6) +
              Report("Cannot find data named monsters", 1) + kBanner + kBanner,
       .log = WithCrLf(NotFullyRead("a quoted string runs into a line end", 6) +
                       Report("Cannot find data named monsters", 1))},

      // Output files that cannot be made or written: the run goes on to its end.
      {.what = "an error log that cannot be created",
       .prepare =
           WithFile([](const fs::path& at) { fs::create_directory(at / "JReaderErrors.txt"); }),
       .out = kBanner + "Cannot open file JReaderErrors.txt for writing\n" + kReading + allLevels +
              kDone,
       .complete = AllBut("JReaderErrors.txt")},
      {.what = "an error log on a full disk",
       .prepare =
           [](const TempFolder& folder) {
             Write(folder, Export({{"\"art\": []", "\"tra\": []"}}));
             fs::create_symlink("/dev/full", folder.path() / "JReaderErrors.txt");
           },
       .out = kBanner + kReading + Report("Cannot find data named art", 1) + allLevels +
              "Cannot write file JReaderErrors.txt\n" + kDone,
       .complete = AllBut("JReaderErrors.txt")},
      {.what = "a database that cannot be created",
       .prepare = WithFile([](const fs::path& at) { fs::create_directory(at / "monsters.txt"); }),
       .out =
           kBanner + kReading + "Cannot open file monsters.txt for writing\n" + allLevels + kDone,
       .complete = AllBut("monsters.txt")},
      {.what = "a database on a full disk",
       .prepare = WithFile(
           [](const fs::path& at) { fs::create_symlink("/dev/full", at / "monsters.txt"); }),
       .out = kBanner + kReading + "Cannot write file monsters.txt\n" + allLevels + kDone,
       .complete = AllBut("monsters.txt")},
      {.what = "a level file on a full disk",
       .prepare = WithFile(
           [](const fs::path& at) { fs::create_symlink("/dev/full", at / "Level001.txt"); }),
       .out = kBanner + kReading + kLevel1 + "Cannot write file Level001.txt\n" + kLevel2 + kDone,
       .complete = AllBut("Level001.txt")},
      {.what = "a read-only folder",
       .prepare = WithFile([](const fs::path& at) {
         fs::permissions(at,
                         fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                         fs::perm_options::remove);
       }),
       .err = Fatal("Cannot open output file 'Level001.txt'"),
       .out = kBanner + "Cannot open file JReaderErrors.txt for writing\n" + kReading +
              "Cannot open file monsters.txt for writing\n"
              "Cannot open file spells.txt for writing\n"
              "Cannot open file items.txt for writing\n" +
              kBanner + kBanner,
       .absent = kAllFiles,
       .needsPermissions = true},

      // Exports of other editors convert as the clean one does.
      {.what = "CR LF line ends",
       .prepare = Exporting(WithCrLf(Export())),
       .status = 0,
       .out = cleanOut,
       .complete = kAllFiles},
      {.what = "a byte order mark",
       .prepare = Exporting("\xEF\xBB\xBF" + Export()),
       .status = 0,
       .out = cleanOut,
       .complete = kAllFiles},
      {.what = "a byte order mark and CR LF line ends",
       .prepare = Exporting("\xEF\xBB\xBF" + WithCrLf(Export())),
       .status = 0,
       .out = cleanOut,
       .complete = kAllFiles},
      // A lone CR is an ordinary character: the first one where an element is due
      // starts a word that runs into the next colon.
      {.what = "CR line ends",
       .prepare =
           [](const TempFolder& folder) {
             std::string text = Export();
             for (char& c : text) c = c == '\n' ? '\r' : c;
             Write(folder, text);
           },
       .err = JReaderError("Array not properly terminated", 1),
       .out = untilPasses + kBanner,
       .absent = kDatabases},

      // Large exports.
      {.what = "200 MB of nesting",
       .prepare =
           [](const TempFolder& folder) {
             // Lists nested 996 deep (levels 3 to 998), laid out with indentation.
             std::string chain = PrettyNesting(2, 996);
             std::string nest = ",\n\"nest\": [\n";
             const size_t chains = 200 * kMegabyte / kScale / chain.size();
             for (size_t i = 0; i < chains; ++i) nest += (i ? "," : "") + chain;
             Write(folder, Export({{"\n}", "\n" + nest + "]\n}"}}));
           },
       .status = 0,
       // The design's lists, the list "nest" and 996 for each chain.
       .out = kDone + Dots((kCleanLists + 1 +
                            (200 * kMegabyte / kScale / PrettyNesting(2, 996).size()) * 996) /
                           1000),
       .outTail = true,
       .complete = kAllFiles},
      {.what = "200 MB of openers",
       .prepare =
           [](const TempFolder& folder) {
             Write(folder, Export({{"\"art\": []",
                                    "\"art\": " + std::string(200 * kMegabyte / kScale, '[')}}));
           },
       .err = JReaderError("Nesting too deep", 3),
       .out = untilPasses + kBanner,
       .absent = kDatabases},
      {.what = "one huge string",
       .prepare =
           [](const TempFolder& folder) {
             Write(folder, Export({{"\"design_name\": \"D\"",
                                    "\"design_name\": \"" +
                                        std::string(100 * kMegabyte / kScale, 'D') + "\""}}));
           },
       .status = 0,
       .out = cleanOut,
       .complete = AllBut("GlobalData.txt"),
       .check =
           [](const TempFolder& folder, const TempFolder& clean) {
             std::string want = clean.Read("GlobalData.txt");
             const std::string name = "\"designName\":\"D\"";
             want.replace(want.find(name), name.size(),
                          "\"designName\":\"" + std::string(100 * kMegabyte / kScale, 'D') + "\"");
             EXPECT_TRUE(SameBytes(folder.path() / "GlobalData.txt", want));
           }},
      {.what = "a million empty events",
       .prepare =
           [](const TempFolder& folder) {
             std::string events = "[";
             for (size_t i = 0; i < 1000000 / kScale; ++i) events += "{},";
             Write(folder, Export({{kEvents2, Events2(events + "]")}}));
           },
       .status = 0,
       // Each event lacks "details" and has the empty type.
       .out = Report("Unknown event type ''", 10) + kDone +
              Dots((kCleanLists + 1000000 / kScale) / 1000),
       .outTail = true,
       .complete = {"monsters.txt", "spells.txt", "items.txt", "Level001.txt", "GlobalData.txt",
                    "Classes.txt"},
       .check =
           [](const TempFolder& folder, const TempFolder& clean) {
             std::string want = clean.Read("Level002.txt");
             std::string events = kEventsOpen;
             for (size_t i = 0; i < 1000000 / kScale; ++i) {
               events += (i ? "," : "") + std::string("\n         {}");
             }
             events += "\n      ]";
             want.replace(want.find(kEventsOpen + "]"), kEventsOpen.size() + 1, events);
             EXPECT_TRUE(SameBytes(folder.path() / "Level002.txt", want));
             std::string log;
             const std::string reports = WithCrLf(Report("Cannot find data named details", 10) +
                                                  Report("Unknown event type ''", 10));
             for (size_t i = 0; i < 1000000 / kScale; ++i) log += reports;
             EXPECT_TRUE(SameBytes(folder.path() / "JReaderErrors.txt", log));
           }},
  };
  return rows;
}

// GoogleTest names each row by its description: every word begun with a capital,
// everything but letters and digits dropped ("a Null event" is ANullEvent).
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  std::string name;
  bool wordStart = true;
  for (const char c : std::string_view(info.param.what)) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) == 0) {
      wordStart = true;
      continue;
    }
    name.push_back(wordStart ? static_cast<char>(std::toupper(byte)) : c);
    wordStart = false;
  }
  return name;
}

// How GoogleTest shows a row in its messages.
void PrintTo(const Row& row, std::ostream* out) { *out << '"' << row.what << '"'; }

class BadInputTest : public ::testing::TestWithParam<Row> {};

TEST_P(BadInputTest, EndsAsItShouldAndKeepsWhatWasWritten) {
#ifdef _WIN32
  GTEST_SKIP() << "the table makes its failures with POSIX files (links to /dev/full, "
                  "folder permissions) and its exports of hundreds of megabytes would take "
                  "minutes under Wine; the converter's code is the same as on Linux, where "
                  "the table runs";
#else
  const Row& row = GetParam();
  if (row.needsPermissions && ::geteuid() == 0) {
    GTEST_SKIP() << "run as root, whom folder permissions do not stop";
  }
  TempFolder clean;
  Write(clean, Export());
  const auto cleanRun = RunZanthor(clean.path(), {"design.json"});
  ASSERT_EQ(cleanRun.status, 0) << cleanRun.out << cleanRun.err;
  TempFolder folder;
  row.prepare(folder);
  const auto run = RunZanthor(folder.path(), row.args, "", kTimeoutSeconds);
  // A read-only folder is made writable again, so it can be removed.
  fs::permissions(folder.path(), fs::perms::owner_all, fs::perm_options::add);
  EXPECT_EQ(run.status, row.status);
  EXPECT_EQ(run.err, row.err);
  if (row.outTail) {
    EXPECT_TRUE(run.out.size() >= row.out.size() &&
                run.out.compare(run.out.size() - row.out.size(), row.out.size(), row.out) == 0)
        << "the console ends with\n"
        << run.out.substr(
               run.out.size() > row.out.size() + 200 ? run.out.size() - row.out.size() - 200 : 0);
  } else {
    EXPECT_EQ(run.out, row.out);
  }
  for (const auto& name : row.complete) {
    EXPECT_TRUE(SameBytes(folder.path() / name, clean.Read(name))) << name;
  }
  for (const Cut& cut : row.cuts) {
    std::string whole = clean.Read(cut.file);
    size_t end = whole.find(cut.through);
    ASSERT_NE(end, std::string::npos) << cut.through;
    EXPECT_TRUE(
        SameBytes(folder.path() / cut.file, whole.substr(0, end + cut.through.size()) + cut.rest));
  }
  for (const auto& name : row.absent) EXPECT_FALSE(folder.Exists(name)) << name;
  if (row.log) {
    EXPECT_EQ(folder.Read("JReaderErrors.txt"), *row.log);
  }
  if (row.check) row.check(folder, clean);
#endif
}

INSTANTIATE_TEST_SUITE_P(, BadInputTest, ::testing::ValuesIn(Rows()), RowName);

}  // namespace
}  // namespace zanthor
