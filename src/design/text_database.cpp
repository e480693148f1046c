// Writes the text databases' headers and settings on one line each, and reads records back.
#include "design/text_database.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "base/fatal_error.h"
#include "design/design_keys.h"
#include "platform/console.h"

namespace zanthor {

namespace {

// A line break inside a value would split the setting in two for the engine's
// reader, so each CR and LF becomes a blank.
void WriteOnOneLine(OutputFile& file, std::string_view text) {
  // `start` is the first byte not yet written, so each run between breaks goes out in one call. A
  // CR LF pair gives two blanks: "a\r\nb" becomes "a  b".
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    file.WriteWithoutLineFeeds(text.substr(start, i - start));
    file.Put(' ');
    start = i + 1;
  }
  file.WriteWithoutLineFeeds(text.substr(start));
}

}  // namespace

void WriteDatabaseText(OutputFile& file, std::string_view text) {
  if (file.IsOpen()) file.Write(text);
}

void WriteSetting(OutputFile& file, std::string_view key, std::string_view value) {
  if (!file.IsOpen()) return;
  WriteOnOneLine(file, key);
  file.WriteWithoutLineFeeds(" = ");
  WriteOnOneLine(file, value);
  file.Put('\n');
}

void WriteSettingInt(OutputFile& file, std::string_view key, int32_t value) {
  // The longest int32_t, "-2147483648", takes 11 characters, so the conversion cannot run out of
  // room. to_chars adds no terminator; the length comes from `result.ptr`.
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  WriteSetting(file, key, std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

void WriteDatabaseHeader(OutputFile& file, const DesignFolder& folder,
                         const DatabaseHeader& header) {
  if (!file.IsOpen()) return;
  // The leading lines keep their own line breaks, while the date and time below are flattened so
  // that each stays inside its comment line.
  file.Write(header.leadingLines);
  file.Write("// QELT Export Version ");
  WriteOnOneLine(file, folder.buildDate);
  file.Put(':');
  WriteOnOneLine(file, folder.buildTime);
  file.Write("\n// ");
  file.Write(header.programName);
  file.Write(" version ");
  file.Write(kProgramVersion);
  file.Put('\n');
}

DatabaseFile::DatabaseFile(const DesignFolder& folder, Console& console,
                           const DatabaseHeader& header) {
  // After a failure `file_` stays closed, and the writing functions above test IsOpen, so the pass
  // can call them unchanged.
  if (!folder.Create(file_, header.fileName, OutputFile::Mode::kText)) {
    console.Write("Cannot open file ");
    console.Write(header.fileName);
    console.Write(" for writing\n");
    return;
  }
  WriteDatabaseHeader(file_, folder, header);
}

bool ReadTextDatabase(std::string_view text, std::vector<TextRecord>& records,
                      TextDatabaseError& error) {
  bool inRecord = false;
  uint32_t line = 0;
  // Captures `line` by reference, so an error carries the number, counted from 1, of the row being
  // read at that moment.
  auto fail = [&](std::string message) {
    error.line = line;
    error.message = std::move(message);
    return false;
  };
  size_t start = 0;
  while (start < text.size()) {
    ++line;
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view row = text.substr(start, end - start);
    // Without a final line feed this goes one past the size, which still ends the loop.
    start = end + 1;
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    if (row.empty() || row.starts_with("//")) continue;
    if (row == "\\(BEGIN)") {
      if (inRecord) return fail("a record begins before the one above it ends");
      inRecord = true;
      records.push_back({{}, line});
      continue;
    }
    if (row == "\\(END)") {
      if (!inRecord) return fail("a record ends that did not begin");
      inRecord = false;
      continue;
    }
    // The first " = " splits the row, so a value may itself contain one: "a = b = c" has the key
    // "a" and the value "b = c".
    size_t equals = row.find(" = ");
    if (equals == std::string_view::npos) {
      if (!row.ends_with(" =")) return fail("a line that is not a \"key = value\" setting");
      equals = row.size() - 2;  // a setting whose value is empty, its blank trimmed away
    }
    if (!inRecord) return fail("a setting outside a record");
    // `records.back()` exists here because `inRecord` is set only along with a push. The first
    // name that is not empty wins.
    if (row.substr(0, equals) == design_keys::kNameSetting && records.back().name.empty()) {
      // For "key =", `equals` is 3 and the size 5: the value would start at 6, where substr
      // throws, so it is clamped to 5 and comes out empty.
      records.back().name = row.substr(std::min(equals + 3, row.size()));
    }
  }
  if (inRecord) {
    // The error points at the begin marker of the open record rather than at the end of the text.
    line = records.back().line;
    return fail("this record has no end marker");
  }
  return true;
}

}  // namespace zanthor
