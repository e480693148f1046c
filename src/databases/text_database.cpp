/*
 * Writes the text databases as lines of "key = value" under a common header. Constructing a
 * DatabaseFile creates the file and writes the header; the setting writers then add lines to it.
 * Each writer checks that the file is open, so a failed creation is reported once on the console
 * and later writes do nothing.
 */
#include "databases/text_database.h"

#include <charconv>
#include <string>

#include "json/fatal_error.h"
#include "platform/console.h"

namespace zanthor {

namespace {

// A line break inside a value would split the setting in two for the engine's
// reader, so each CR and LF becomes a blank.
void WriteOnOneLine(OutputFile& file, std::string_view text) {
  // Each run between breaks is written in one piece. "a\r\nb" becomes "a", two blanks and "b",
  // since CR and LF are replaced separately.
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    file.Write(text.substr(start, i - start));
    file.Put(' ');
    start = i + 1;
  }
  file.Write(text.substr(start));
}

}  // namespace

void WriteDatabaseText(OutputFile& file, std::string_view text) {
  if (file.IsOpen()) file.Write(text);
}

void WriteSetting(OutputFile& file, std::string_view key, std::string_view value) {
  if (!file.IsOpen()) return;
  WriteOnOneLine(file, key);
  file.Write(" = ");
  WriteOnOneLine(file, value);
  file.Put('\n');
}

// Formats without a terminating zero, so the view's length comes from result.ptr; 16 bytes hold
// any int32_t.
void WriteSettingInt(OutputFile& file, std::string_view key, int32_t value) {
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  WriteSetting(file, key, std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

void WriteDatabaseHeader(OutputFile& file, const DesignFolder& folder,
                         const DatabaseHeader& header) {
  if (!file.IsOpen()) return;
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
  if (!folder.Create(file_, header.fileName, OutputFile::Mode::kText)) {
    console.Write("Cannot open file ");
    console.Write(header.fileName);
    console.Write(" for writing\n");
    return;
  }
  WriteDatabaseHeader(file_, folder, header);
}

}  // namespace zanthor
