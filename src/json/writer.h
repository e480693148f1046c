#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/name_tables.h"
#include "platform/files.h"

namespace zanthor {

// The streaming writer of the engine's JSON design files. Every scalar is written
// as a quoted string; integer arrays and bit sets are written bare. Keys are C
// strings: a null key writes no key at all (a list element), an empty key is fatal.
class JWriter {
 public:
  explicit JWriter(OutputFile& out);

  // When set, members and elements start on a new line, indented 3 blanks a level.
  bool pretty = true;

  void BeginObject(const char* key = nullptr);  // null or empty: no key
  void BeginList(const char* key);
  void EndObject();
  void EndList();
  void BeginElement();
  void WriteKey(const char* key);
  void WriteQuoted(std::string_view text);
  // The text with a double quote, a backslash and a line feed escaped.
  void WriteRaw(std::string_view text);

  void WriteString(const char* key, std::string_view value);
  // Writes nothing at all, not even the key, when `value` is empty.
  void WriteStringIfNotEmpty(const char* key, std::string_view value);
  void WriteInt(const char* key, int32_t value);
  void WriteInt(const char* key, uint8_t value);
  void WriteInt(const char* key, uint16_t value);
  void WriteUnsigned(const char* key, uint32_t value);
  void WriteInt64(const char* key, int64_t value);
  void WriteDouble(const char* key, double value);  // six decimals
  void WriteBool(const char* key, bool value);
  void WriteDice(const char* key, int32_t count, int32_t sides, int32_t bonus);  // "%dd%d+%d"
  // The name of `value` in `table`; nothing at all when the table has no such entry.
  void WriteEnum(const char* key, uint32_t value, NameTable table);
  void WriteIntArray(const char* key, std::span<const int32_t> values);  // bare, on one line
  // A one-line list of the bare names of the set bits; leaves `pretty` set.
  void WriteFlags(const char* key, uint32_t bits, NameTable table);
  // A list of quoted chunks of lower-case hexadecimal, at most 80 digits each.
  void WriteHex(const char* key, std::span<const uint8_t> bytes);

  // The number of objects and lists open.
  size_t depth() const { return counters_.size() - 1; }
  // Writes `json`, a whole value that the caller has laid out and escaped for the
  // current depth, as the next element of the open list.
  void WriteVerbatimElement(std::string_view json) {
    BeginElement();
    out_.Write(json);
  }

 private:
  // A line feed and 3 blanks for each open level.
  void StartNewLine();
  // Quotes text that needs no escape: numbers, hexadecimal digits.
  void WriteQuotedVerbatim(std::string_view text);
  void EndLevel(char close);

  OutputFile& out_;
  // One counter per open level, the outermost (depth 0, outside the root) first: how
  // many members or elements have been written at that level.
  std::vector<size_t> counters_;
};

}  // namespace zanthor
