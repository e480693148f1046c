// Reads QELTArtMap.txt into the art map, reporting bad lines, and looks rows up by name.
#include "artmap/art_map.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/files.h"

namespace zanthor {

namespace {

// The art map was read with a 999-byte line buffer: a piece holds at most 998
// bytes, its line feed included, and a longer line goes on as a piece of its own.
constexpr size_t kPieceSize = 998;

void ReportBadLine(Console& console, std::string_view heading, std::string_view line) {
  console.Report({heading, line, "\n"});
}

}  // namespace

ArtMap::ArtMap(std::vector<ArtRow> rows) {
  for (ArtRow& row : rows) Add(std::move(row));
}

void ArtMap::Add(ArtRow row) {
  if (!row.empty()) firstRow_.try_emplace(row.front(), rows_.size());  // the first row wins
  rows_.push_back(std::move(row));
}

const ArtRow* ArtMap::Find(std::string_view name) const {
  auto found = firstRow_.find(name);
  return found == firstRow_.end() ? nullptr : &rows_[found->second];
}

ptrdiff_t NextQuotedString(std::string_view line, size_t position, std::string& out,
                           Console& console, bool& pausedOnce) {
  size_t at = position;
  while (at < line.size() && line[at] == ' ') ++at;
  if (at >= line.size() || line[at] == '\n') return -1;
  if (line[at] != '"') {
    ReportBadLine(console, "Error reading string:\n", line);
    return -1;
  }
  size_t close = line.find('"', at + 1);
  if (close == std::string_view::npos) {
    ReportBadLine(console, "syntax error in string:\n", line);
    if (!pausedOnce) {
      pausedOnce = true;
      // The pause is for reading the report: none for one that is not printed, nor
      // in a run that waits for nothing.
      if (!console.quiet() && console.waits()) {
        console.Write("Press Enter -->");
        console.WaitForEnter();
      }
    }
    return -1;
  }
  out.assign(line.substr(at + 1, close - at - 1));
  return static_cast<ptrdiff_t>(close + 1);
}

void ParseArtMap(std::string_view text, ArtMap& artMap, Console& console) {
  artMap = ArtMap{};
  bool pausedOnce = false;
  std::string piece;
  std::string value;
  // A Windows editor may begin the file with a UTF-8 byte order mark.
  size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (at < text.size()) {
    // Gather one piece, turning a CR right before a LF into the line end.
    piece.clear();
    while (at < text.size() && piece.size() < kPieceSize) {
      char c = text[at];
      if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
        ++at;
        continue;
      }
      piece.push_back(c);
      ++at;
      if (c == '\n') break;
    }
    ArtRow row;
    size_t position = 0;
    for (;;) {
      ptrdiff_t next = NextQuotedString(piece, position, value, console, pausedOnce);
      if (next < 0) break;
      row.push_back(value);
      position = static_cast<size_t>(next);
    }
    if (!row.empty()) artMap.Add(std::move(row));
  }
}

void LoadArtMap(InputFile& file, ArtMap& artMap, Console& console) {
  std::string text = file.ReadAll();
  ParseArtMap(text, artMap, console);
}

}  // namespace zanthor
