// Folds the conversion's report log by message, and shows an event's text codes as what they do.
#include "preview/page_parts.h"

#include <algorithm>
#include <unordered_map>

#include "design/design_reader.h"
#include "preview/level_picture.h"

namespace zanthor {

// Folds a report log into counted messages, and rewrites event text as HTML. The log pass keeps
// `last` on the group of the latest message, so that the line number after it lands in that group.
// The map holds indices and not pointers, because a growing vector moves its groups. The text pass
// sends the stretches between codes through AppendEscaped and writes the tags itself.
std::vector<ReportGroup> GroupReports(std::string_view log, size_t& reports) {
  constexpr std::string_view kLineReport = "   Error occurred at line number ";
  std::vector<ReportGroup> groups;
  std::unordered_map<std::string, size_t> byMessage;
  reports = 0;
  ReportGroup* last = nullptr;  // the group of the report just read, until its line comes
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find('\n', start);
    if (end == std::string_view::npos) end = log.size();
    std::string_view line = log.substr(start, end - start);
    start = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with(kLineReport)) {
      int64_t number = 0;
      if (last && last->lines.size() < kReportLines &&
          DesignTextToInt(line.substr(kLineReport.size()), number) && number >= 0 &&
          number <= UINT32_MAX) {
        last->lines.push_back(static_cast<uint32_t>(number));
      }
      // A message takes one line number: a second such line in a row finds no group and is
      // dropped.
      last = nullptr;
      continue;
    }
    if (line.empty()) continue;
    ++reports;
    auto [at, added] = byMessage.emplace(std::string(line), groups.size());
    if (added) groups.push_back({std::string(line), 0, {}});
    last = &groups[at->second];
    ++last->count;
  }
  // Stable, so that equal counts keep the order of first appearance.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const ReportGroup& a, const ReportGroup& b) { return a.count > b.count; });
  return groups;
}

void AppendEngineText(std::string& out, std::string_view text) {
  bool highlighted = false;
  size_t from = 0;
  for (size_t at = 0; at + 1 < text.size(); ++at) {
    if (text[at] != '/') continue;
    const char code = text[at + 1];
    // A slash before anything else stays text: "//n" gives a slash and then a break.
    if (code != 'n' && code != 'b' && code != 'w') continue;
    AppendEscaped(out, text.substr(from, at - from));
    if (code == 'n') {
      out += "<br>";
    } else if (code == 'b' && !highlighted) {
      out += "<mark>";
      highlighted = true;
    } else if (code == 'w' && highlighted) {
      out += "</mark>";
      highlighted = false;
    }
    from = at + 2;
    ++at;
  }
  AppendEscaped(out, text.substr(from));
  if (highlighted) out += "</mark>";
}

}  // namespace zanthor
