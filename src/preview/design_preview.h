// The design preview (--preview): DesignPreview.html, the map of a converted design.
#pragma once

#include <string>
#include <vector>

namespace zanthor {

class Console;

// The page that shows every level of a converted design.
struct PreviewResult {
  std::string page;                   // the HTML of DesignPreview.html; empty without level files
  size_t levelFiles = 0;              // level files found, drawn or not
  std::vector<std::string> failures;  // "File:line: message" for each level file not drawn
};

inline constexpr const char* kPreviewFileName = "DesignPreview.html";

// Reads the design files in `folder` (a prefix that ends in its separator, or empty
// for the current folder) and builds the page: its contents, the reports of
// JReaderErrors.txt folded by message, then one section per level file in name
// order, each level drawn as one SVG with its events' table and the problems the
// design check finds in its file, placed on their event and cell. Reads only;
// nothing is written.
PreviewResult PreviewDesignFolder(const std::string& folder);

// `zanthor --preview PATH`: PATH is the design's folder, or a file in it (the
// export). Writes DesignPreview.html into the folder and nothing else. Returns the
// exit status: 0 when the page was written with every level drawn, 1 otherwise, and
// 2 when PATH names neither a folder nor a file.
int RunDesignPreview(const std::string& path, Console& console);

}  // namespace zanthor
