#include "databases/text_database.h"

#include <charconv>
#include <string>

#include "driver/conversion.h"
#include "driver/fatal_error.h"

namespace zanthor {

namespace {

// A line break inside a value would split the setting in two for the engine's
// reader, so each CR and LF becomes a blank.
void WriteOnOneLine(OutputFile& file, std::string_view text) {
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

void WriteSettingInt(OutputFile& file, std::string_view key, int32_t value) {
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  WriteSetting(file, key, std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

void WriteDatabaseHeader(OutputFile& file, const Conversion& conversion,
                         const DatabaseHeader& header) {
  if (!file.IsOpen()) return;
  file.Write(header.leadingLines);
  file.Write("// QELT Export Version ");
  WriteOnOneLine(file, conversion.buildDate);
  file.Put(':');
  WriteOnOneLine(file, conversion.buildTime);
  file.Write("\n// ");
  file.Write(header.programName);
  file.Write(" version ");
  file.Write(kProgramVersion);
  file.Put('\n');
}

DatabasePass::DatabasePass(Conversion& conversion, const DatabaseHeader& header,
                           std::string_view busyMessage)
    : file_(conversion.databaseFile) {
  if (file_.IsOpen()) ReportFatal(std::string(busyMessage));
  if (!file_.Create(conversion.PathOf(header.fileName), OutputFile::Mode::kText)) {
    conversion.console.Write("Cannot open file ");
    conversion.console.Write(header.fileName);
    conversion.console.Write(" for writing\n");
    return;
  }
  WriteDatabaseHeader(file_, conversion, header);
}

DatabasePass::~DatabasePass() { file_.Close(); }

}  // namespace zanthor
