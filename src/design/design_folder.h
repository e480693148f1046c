// The design folder of a run: where its files go, and the export's stamp they repeat.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"

namespace zanthor {

// The program's version, which the header of every design file names.
inline constexpr std::string_view kProgramVersion = ZANTHOR_VERSION;

// Where the design files of a run go, and the stamp of the export they come from,
// which the files' headers repeat.
struct DesignFolder {
  std::string path;       // the export's folder with its separator, or empty
  std::string buildDate;  // the export's "Build Date" and "Build Time"
  std::string buildTime;
  // The run's record of files not written whole; none in a test that needs none.
  OutputFailures* failures = nullptr;
  // Set for a pass converted ahead of its turn: its files are created ahead, as these
  // files, and take their names in its turn. A file that cannot be created so is no
  // failure of the run: the pass is converted again in its turn.
  AheadFiles* ahead = nullptr;
  // Where the old files that files written ahead replace are held (OldFiles), if
  // anywhere; a file written in its turn waits until every one has been let go of.
  OldFiles* oldFiles = nullptr;

  std::string PathOf(std::string_view fileName) const { return PathInFolder(path, fileName); }

  // Creates the file `fileName` in the folder, which replaces the old file of that
  // name once it is closed (OutputFile). A file that cannot be created, and one whose
  // writes fail later, count among the run's failures.
  bool Create(OutputFile& file, std::string_view fileName, OutputFile::Mode mode) const {
    if (ahead != nullptr) return file.CreateAhead(PathOf(fileName), mode, *ahead, fileName);
    if (oldFiles != nullptr) oldFiles->Wait();
    if (file.Create(PathOf(fileName), mode, failures, fileName)) return true;
    if (failures) failures->CannotCreate();
    return false;
  }
};

}  // namespace zanthor
