// The design check (--check): the problems of a design folder's references, and their report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zanthor {

class Console;

// What a problem found by the design check is about; the summary counts each kind.
enum class ProblemKind : uint8_t {
  kEventId,      // an event id that the level does not hold, or holds twice
  kMonster,      // a monster name that monsters.txt lacks
  kItem,         // an item name that items.txt lacks
  kSpell,        // a spell name that spells.txt lacks
  kDestination,  // a level, entry point or cell that a transfer cannot reach
  kStart,        // the start level or position of GlobalData.txt
  kMissingFile,  // an image or sound that is not in the folder
  kInvalidFile,  // a file that cannot be read or breaks its format
  kLevelId,      // two level files of the same level, or a file named for another
  kCount
};

struct Problem {
  std::string file;  // the bare file name
  uint32_t line = 0;
  ProblemKind kind = ProblemKind::kInvalidFile;
  std::string message;
};

struct CheckResult {
  std::vector<Problem> problems;  // in file order, then by line
  size_t levelFiles = 0;
};

// Reads the design files in `folder` (a prefix that ends in its separator, or empty
// for the current folder) and lists every reference that does not resolve. Reads
// only; nothing is written.
CheckResult CheckDesignFolder(const std::string& folder);

// "File:line: message" for each problem, then the summary line.
void PrintCheckResult(const CheckResult& result, Console& console);

// The folder that a path given on the command line stands for: a folder as it is,
// with a separator added; a file (the export) its folder, empty for the current one.
std::string DesignFolderOf(const std::string& path);

// The same for a path that must name something: a path that names neither a folder
// nor a file gives false, after one line on standard error, "zanthor: <path>: no
// such folder" (or the system's reason when the path cannot be looked at).
bool FindDesignFolder(const std::string& path, std::string& folder);

// The names of level files: "Level", at least three digits or a minus sign and at least
// two, then ".txt". Every name the level pass writes ("Level%03d.txt" of the level's
// id: "Level007.txt", "Level-01.txt", "Level1000.txt") is one.
bool IsLevelFileName(std::string_view name);

// Whether a string of a level file names an event of its level, as the check takes
// it: the member `name` of an object named `holder` (an element of a list is named by
// its list), or, with `inObject` false, an element of the list `holder` (and `name`
// is that name too). The preview links what it names to the event's row.
bool NamesAnEvent(bool inObject, std::string_view name, std::string_view holder);

// `zanthor --check PATH`: PATH is the design's folder, or a file in it (the export).
// Returns the exit status: 0 when nothing was found, 1 otherwise, and 2 when PATH
// names neither a folder nor a file.
int RunDesignCheck(const std::string& path, Console& console);

}  // namespace zanthor
