// Writes the engine's JSON into the file's buffer: indentation, quoting, numbers, names.
#include "design/writer.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <exception>
#include <optional>

#include "base/byte_scan.h"
#include "base/fatal_error.h"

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

JWriter::Scope::Scope(JWriter& writer, Kind kind, bool oneLine)
    : writer_(writer), kind_(kind), oneLine_(oneLine), exceptions_(std::uncaught_exceptions()) {}

JWriter::Scope::~Scope() {
  // Unwinding from a fatal error: the file keeps what was written before it.
  if (std::uncaught_exceptions() != exceptions_) return;
  if (kind_ == Kind::kObject) writer_.EndObject();
  if (kind_ == Kind::kList) writer_.EndList();
  if (oneLine_) writer_.pretty_ = true;
}

JWriter::Scope JWriter::Open(std::string_view key, bool element, Scope::Kind kind, bool oneLine) {
  if (element) BeginElement();
  if (kind == Scope::Kind::kObject) {
    BeginObject(key);
  } else {
    BeginList(key);
  }
  if (oneLine) pretty_ = false;
  return Scope(*this, kind, oneLine);
}

JWriter::Scope JWriter::OneLine() {
  pretty_ = false;
  return Scope(*this, Scope::Kind::kOneLine, true);
}

void JWriter::WriteLaidOutElement(const ValueLayout& layout) {
  BeginElement();
  out_.Write(layout.text());
}

void JWriter::WriteLaidOutElement(const ValueLayout& start, const ValueLayout& rest) {
  WriteLaidOutElement(start);
  out_.Write(rest.text());
}

ValueLayout::ValueLayout(size_t depth) : memberLine_("\n" + std::string(3 * (depth + 1), ' ')) {
  if (memberLine_.size() <= sizeof paddedLine_) {
    std::memcpy(paddedLine_, memberLine_.data(), memberLine_.size());
  }
}

void ValueLayout::Start(size_t room) {
  if (buffer_.size() < room + kSlack) buffer_.resize(room + kSlack);
  p_ = buffer_.data();
  end_ = p_ + room;
}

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

void JWriter::BeginObject(std::string_view key) {
  if (!key.empty()) WriteKey(key);
  out_.Put('{');
  counters_.push_back(0);
}

void JWriter::BeginList(std::string_view key) {
  WriteKey(key);
  out_.Put('[');
  counters_.push_back(0);
}

void JWriter::EndLevel(char close) {
  // A close without its open is a slip of the caller: a debug build stops there;
  // otherwise the character is written but the outermost counter is never dropped,
  // so the writer cannot reach an undefined state.
  assert(counters_.size() > 1 && "a close without its open");
  if (counters_.size() > 1) {
    size_t written = counters_.back();
    counters_.pop_back();
    if (pretty_ && written > 0) StartNewLine();
  }
  out_.Put(close);
}

void JWriter::EndObject() { EndLevel('}'); }

void JWriter::EndList() { EndLevel(']'); }

void JWriter::BeginElement() {
  if (counters_.back()++ > 0) out_.Put(',');
  if (pretty_) StartNewLine();
}

void JWriter::WriteKey(std::string_view key) {
  if (key.empty()) ReportFatal("Bad item name");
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

void JWriter::WriteString(std::string_view key, std::string_view value) {
  WriteKey(key);
  WriteQuoted(value);
}

void JWriter::WriteStringIfNotEmpty(std::string_view key, std::string_view value) {
  if (!value.empty()) WriteString(key, value);
}

void JWriter::WriteInt(std::string_view key, int32_t value) {
  WriteKey(key);
  char buffer[kNumberRoom];
  WriteQuotedVerbatim(FormatInteger(buffer, sizeof buffer, value));
}

void JWriter::WriteInt(std::string_view key, uint8_t value) {
  WriteInt(key, static_cast<int32_t>(value));
}

void JWriter::WriteInt(std::string_view key, uint16_t value) {
  WriteInt(key, static_cast<int32_t>(value));
}

void JWriter::WriteUnsigned(std::string_view key, uint32_t value) {
  WriteKey(key);
  char buffer[kNumberRoom];
  WriteQuotedVerbatim(FormatInteger(buffer, sizeof buffer, value));
}

void JWriter::WriteInt64(std::string_view key, int64_t value) {
  WriteKey(key);
  char buffer[kNumberRoom];
  WriteQuotedVerbatim(FormatInteger(buffer, sizeof buffer, value));
}

void JWriter::WriteDouble(std::string_view key, double value) {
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

void JWriter::WriteBool(std::string_view key, bool value) {
  WriteKey(key);
  out_.Write(value ? "\"true\"" : "\"false\"");
}

void JWriter::WriteDice(std::string_view key, int32_t count, int32_t sides, int32_t bonus) {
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

void JWriter::WriteEnum(std::string_view key, uint32_t value, NameTable table) {
  std::optional<std::string_view> name = NameOfValue(table, value);
  if (!name) return;
  WriteString(key, *name);
}

void JWriter::WriteIntArray(std::string_view key, std::span<const int32_t> values) {
  WriteKey(key);
  out_.Put('[');
  char buffer[kNumberRoom];
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out_.Put(',');
    out_.Write(FormatInteger(buffer, sizeof buffer, values[i]));
  }
  out_.Put(']');
}

void JWriter::WriteFlags(std::string_view key, uint32_t bits, NameTable table) {
  BeginList(key);
  pretty_ = false;
  size_t n = std::min<size_t>(table.size(), 32);
  for (size_t i = 0; i < n; ++i) {
    if ((bits >> i) & 1u) {
      BeginElement();
      WriteRaw(table[i]);
    }
  }
  EndList();
  pretty_ = true;
}

}  // namespace zanthor
