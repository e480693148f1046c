// Pieces of the preview page: the conversion's reports folded by message, and an event's text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zanthor {

// One message of the conversion's report log and how often it came.
struct ReportGroup {
  std::string message;
  size_t count = 0;
  std::vector<uint32_t> lines;  // the first export lines it came from, in the log's order
};

// How many of a message's export lines the page names.
inline constexpr size_t kReportLines = 5;

// The reports of a JReaderErrors.txt folded by message: each report is a line
// followed by "   Error occurred at line number N" (a line without one, such as an
// art map's report, is a report of no export line), lines ending in a line feed or
// a carriage return and a line feed. The most frequent message first, a tie in the
// order of first appearance. `reports` counts every report.
std::vector<ReportGroup> GroupReports(std::string_view log, size_t& reports);

// `text` fit for HTML, with the engine's codes shown as what they do: "/n" (the
// player presses return) a line break, and "/b" to "/w" (or to the end) highlighted.
void AppendEngineText(std::string& out, std::string_view text);

}  // namespace zanthor
