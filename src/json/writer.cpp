#include "json/writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "driver/fatal_error.h"
#include "json/byte_scan.h"

namespace zanthor {

namespace {

constexpr std::string_view kBlanks =
    "                                                                                ";

// A line feed and the indentation of the usual depths, written at once.
constexpr std::string_view kLineStart =
    "\n                                                                                ";

// Room for any 64-bit integer in decimal.
constexpr size_t kNumberRoom = 24;

// "%f" of the largest double has 309 digits before the point.
constexpr size_t kDoubleRoom = 400;

template <typename Integer>
std::string_view FormatInteger(char* buffer, size_t room, Integer value) {
  auto result = std::to_chars(buffer, buffer + room, value);
  return {buffer, static_cast<size_t>(result.ptr - buffer)};
}

}  // namespace

JWriter::JWriter(OutputFile& out) : out_(out) { counters_.push_back(0); }

void JWriter::StartNewLine() {
  size_t blanks = 3 * (counters_.size() - 1);
  if (blanks < kLineStart.size()) {
    out_.Write(kLineStart.substr(0, blanks + 1));
    return;
  }
  out_.Put('\n');
  while (blanks > 0) {
    size_t n = std::min(blanks, kBlanks.size());
    out_.Write(kBlanks.substr(0, n));
    blanks -= n;
  }
}

void JWriter::BeginObject(const char* key) {
  if (key != nullptr && key[0] != '\0') WriteKey(key);
  out_.Put('{');
  counters_.push_back(0);
}

void JWriter::BeginList(const char* key) {
  WriteKey(key);
  out_.Put('[');
  counters_.push_back(0);
}

void JWriter::EndLevel(char close) {
  // An unmatched close still writes its character but never drops the outermost
  // counter, so a caller's slip cannot take the writer into an undefined state.
  if (counters_.size() > 1) {
    size_t written = counters_.back();
    counters_.pop_back();
    if (pretty && written > 0) StartNewLine();
  }
  out_.Put(close);
}

void JWriter::EndObject() { EndLevel('}'); }

void JWriter::EndList() { EndLevel(']'); }

void JWriter::BeginElement() {
  if (counters_.back()++ > 0) out_.Put(',');
  if (pretty) StartNewLine();
}

void JWriter::WriteKey(const char* key) {
  if (key == nullptr) return;
  if (key[0] == '\0') ReportFatal("Bad item name");
  BeginElement();
  WriteQuoted(key);
  out_.Put(':');
}

void JWriter::WriteQuoted(std::string_view text) {
  out_.Put('"');
  WriteRaw(text);
  out_.Put('"');
}

void JWriter::WriteRaw(std::string_view text) {
  // A bare backslash would be misread as an escape by any JSON reader, and the
  // engine's reader stops at a bare line feed inside a string.
  const char* end = text.data() + text.size();
  for (const char* s = text.data();;) {
    const char* special = FindAnyOf3(s, end, '"', '\\', '\n');
    out_.Write(std::string_view(s, static_cast<size_t>(special - s)));
    if (special == end) return;
    out_.Put('\\');
    out_.Put(*special == '\n' ? 'n' : *special);
    s = special + 1;
  }
}

void JWriter::WriteQuotedVerbatim(std::string_view text) {
  out_.Put('"');
  out_.Write(text);
  out_.Put('"');
}

void JWriter::WriteString(const char* key, std::string_view value) {
  WriteKey(key);
  WriteQuoted(value);
}

void JWriter::WriteStringIfNotEmpty(const char* key, std::string_view value) {
  if (!value.empty()) WriteString(key, value);
}

void JWriter::WriteInt(const char* key, int32_t value) {
  WriteKey(key);
  char buffer[kNumberRoom];
  WriteQuotedVerbatim(FormatInteger(buffer, sizeof buffer, value));
}

void JWriter::WriteInt(const char* key, uint8_t value) {
  WriteInt(key, static_cast<int32_t>(value));
}

void JWriter::WriteInt(const char* key, uint16_t value) {
  WriteInt(key, static_cast<int32_t>(value));
}

void JWriter::WriteUnsigned(const char* key, uint32_t value) {
  WriteKey(key);
  char buffer[kNumberRoom];
  WriteQuotedVerbatim(FormatInteger(buffer, sizeof buffer, value));
}

void JWriter::WriteInt64(const char* key, int64_t value) {
  WriteKey(key);
  char buffer[kNumberRoom];
  WriteQuotedVerbatim(FormatInteger(buffer, sizeof buffer, value));
}

void JWriter::WriteDouble(const char* key, double value) {
  WriteKey(key);
  // Spelled out because C libraries differ in how they print a NaN (some add
  // "(ind)" or drop its sign).
  if (std::isnan(value)) {
    WriteQuotedVerbatim(std::signbit(value) ? "-nan" : "nan");
    return;
  }
  if (std::isinf(value)) {
    WriteQuotedVerbatim(value < 0 ? "-inf" : "inf");
    return;
  }
  // to_chars with a precision formats as "%f" does in the C locale, whatever
  // locale the process runs in.
  char buffer[kDoubleRoom];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  WriteQuotedVerbatim({buffer, static_cast<size_t>(result.ptr - buffer)});
}

void JWriter::WriteBool(const char* key, bool value) {
  WriteKey(key);
  out_.Write(value ? "\"true\"" : "\"false\"");
}

void JWriter::WriteDice(const char* key, int32_t count, int32_t sides, int32_t bonus) {
  WriteKey(key);
  char buffer[kNumberRoom];
  out_.Put('"');
  out_.Write(FormatInteger(buffer, sizeof buffer, count));
  out_.Put('d');
  out_.Write(FormatInteger(buffer, sizeof buffer, sides));
  out_.Put('+');
  out_.Write(FormatInteger(buffer, sizeof buffer, bonus));
  out_.Put('"');
}

void JWriter::WriteEnum(const char* key, uint32_t value, NameTable table) {
  std::optional<std::string_view> name = NameOfValue(table, value);
  if (!name) return;
  WriteString(key, *name);
}

void JWriter::WriteIntArray(const char* key, std::span<const int32_t> values) {
  WriteKey(key);
  out_.Put('[');
  char buffer[kNumberRoom];
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out_.Put(',');
    out_.Write(FormatInteger(buffer, sizeof buffer, values[i]));
  }
  out_.Put(']');
}

void JWriter::WriteFlags(const char* key, uint32_t bits, NameTable table) {
  BeginList(key);
  pretty = false;
  size_t n = std::min<size_t>(table.size(), 32);
  for (size_t i = 0; i < n; ++i) {
    if ((bits >> i) & 1u) {
      BeginElement();
      WriteRaw(table[i]);
    }
  }
  EndList();
  pretty = true;
}

void JWriter::WriteHex(const char* key, std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  BeginList(key);
  size_t at = 0;
  while (at < bytes.size()) {
    size_t remaining = bytes.size() - at;
    // Chunks are 40 bytes; a tail of 41 to 79 bytes is split in halves rather than
    // leaving a short last chunk.
    size_t chunk = remaining >= 80 ? 40 : remaining > 40 ? remaining / 2 : remaining;
    char digits[80];
    for (size_t i = 0; i < chunk; ++i) {
      uint8_t byte = bytes[at + i];
      digits[2 * i] = kDigits[byte >> 4];
      digits[2 * i + 1] = kDigits[byte & 0xF];
    }
    BeginElement();
    WriteQuotedVerbatim({digits, 2 * chunk});
    at += chunk;
  }
  EndList();
}

}  // namespace zanthor
