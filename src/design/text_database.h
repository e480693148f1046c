// The engine's text databases: header, settings and record markers, and a reader of records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "design/design_folder.h"
#include "platform/files.h"

namespace zanthor {

class Console;

// The comment lines that open one of the engine's text databases.
struct DatabaseHeader {
  std::string_view fileName;
  std::string_view leadingLines;  // the title and the "must be the first line" note
  std::string_view programName;   // "Zanthr" or "Zanthor", as each file has always spelled it
};

// "// QELT Export Version <date>:<time>\n" and "// <program> version <version>\n",
// after the header's leading lines.
void WriteDatabaseHeader(OutputFile& file, const DesignFolder& folder,
                         const DatabaseHeader& header);

// "<key> = <value>\n". Nothing is written to a file that is not open.
void WriteSetting(OutputFile& file, std::string_view key, std::string_view value);
void WriteSettingInt(OutputFile& file, std::string_view key, int32_t value);
// Text written as it stands (markers, comments, separators), unless the file is not open.
void WriteDatabaseText(OutputFile& file, std::string_view text);

// The record framing of "monsters.txt", "spells.txt" and "items.txt".
inline constexpr std::string_view kRecordBegin = "\n\\(BEGIN)\n";
inline constexpr std::string_view kRecordEnd = "\\(END)\n";

// The text database a pass writes: created in the design folder with its header
// when the pass starts, and closed when it ends, also when a fatal error ends it.
// A file that cannot be created is reported on the console, and the pass then
// writes nothing.
class DatabaseFile {
 public:
  DatabaseFile(const DesignFolder& folder, Console& console, const DatabaseHeader& header);

  OutputFile& file() { return file_; }

 private:
  OutputFile file_;
};

// One record of a text database read back: its "name" setting and where it stands.
struct TextRecord {
  std::string_view name;  // empty when the record has none
  uint32_t line = 0;      // the line of its begin marker
};

// Where a text breaks the line format.
struct TextDatabaseError {
  uint32_t line = 0;
  std::string message;
};

// Reads the records of a text database (CR LF or LF line ends). False, with
// `error` set, at the first line that is neither a comment, an empty line, a
// marker in its place nor a "key = value" setting inside a record, or when the
// last record is not closed. The names point into `text`.
bool ReadTextDatabase(std::string_view text, std::vector<TextRecord>& records,
                      TextDatabaseError& error);

}  // namespace zanthor
