// The writer of the engine's JSON design files: scopes, keys, and every kind of value.
#pragma once

#include <cassert>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/name_table.h"
#include "platform/files.h"

namespace zanthor {

class ValueLayout;

// The streaming writer of the engine's JSON design files. Every scalar is written
// as a quoted string; integer arrays and bit sets are written bare. An empty key is
// a programming error, fatal with "Bad item name" (BeginObject alone takes an empty
// key, for the root object and list elements).
class JWriter {
 public:
  explicit JWriter(OutputFile& out);

  // Whether members and elements start on a new line, indented 3 blanks a level.
  // Outside a one-line scope they do; the scopes are how a caller switches it.
  bool pretty() const { return pretty_; }

  // Closes what it opened when it ends (pretty on again for a one-line scope). A
  // scope left by a fatal error closes nothing, so that a file cut short by the
  // error holds exactly what was written before it.
  class [[nodiscard]] Scope {
   public:
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope();

   private:
    friend class JWriter;
    enum class Kind : uint8_t { kObject, kList, kOneLine };
    Scope(JWriter& writer, Kind kind, bool oneLine);
    JWriter& writer_;
    Kind kind_;
    bool oneLine_;  // pretty is set again once the object or list is closed
    int exceptions_;
  };

  // The object `key`.
  Scope Object(std::string_view key) { return Open(key, false, Scope::Kind::kObject, false); }
  // An object that is the next element of the open list.
  Scope ElementObject() { return Open({}, true, Scope::Kind::kObject, false); }
  // The list `key`.
  Scope List(std::string_view key) { return Open(key, false, Scope::Kind::kList, false); }
  // The same on one line: `pretty` goes off right after the opening brace or bracket
  // and on again right after the closing one.
  Scope OneLineObject(std::string_view key) { return Open(key, false, Scope::Kind::kObject, true); }
  Scope OneLineElementObject() { return Open({}, true, Scope::Kind::kObject, true); }
  Scope OneLineList(std::string_view key) { return Open(key, false, Scope::Kind::kList, true); }
  // `pretty` off now and on again when the scope ends: what is written in it stays
  // on the line being written.
  Scope OneLine();

  void BeginObject(std::string_view key = {});  // empty: no key
  void BeginList(std::string_view key);
  // A close without its open is a programming error, caught by a debug build.
  void EndObject();
  void EndList();
  // Starts the next element of the open list: the separator and the line start.
  void BeginElement();
  void WriteKey(std::string_view key);
  void WriteQuoted(std::string_view text);
  // The text with a double quote, a backslash and a line feed escaped.
  void WriteRaw(std::string_view text);
  // `text`, quoted, as the next element of the open list.
  void WriteElement(std::string_view text) {
    BeginElement();
    WriteQuoted(text);
  }

  void WriteString(std::string_view key, std::string_view value);
  // Writes nothing at all, not even the key, when `value` is empty.
  void WriteStringIfNotEmpty(std::string_view key, std::string_view value);
  void WriteInt(std::string_view key, int32_t value);
  void WriteInt(std::string_view key, uint8_t value);
  void WriteInt(std::string_view key, uint16_t value);
  void WriteUnsigned(std::string_view key, uint32_t value);
  void WriteInt64(std::string_view key, int64_t value);
  void WriteDouble(std::string_view key, double value);  // six decimals
  void WriteBool(std::string_view key, bool value);
  void WriteDice(std::string_view key, int32_t count, int32_t sides, int32_t bonus);  // "%dd%d+%d"
  // The name of `value` in `table`; nothing at all when the table has no such entry.
  void WriteEnum(std::string_view key, uint32_t value, NameTable table);
  // The same for an enum whose values are the positions of `table`.
  template <typename Enum>
  requires std::is_enum_v<Enum>
  void WriteEnum(std::string_view key, Enum value, NameTable table) {
    WriteEnum(key, static_cast<uint32_t>(value), table);
  }
  void WriteIntArray(std::string_view key, std::span<const int32_t> values);  // bare, one line
  // A one-line list of the bare names of the set bits; leaves `pretty` set.
  void WriteFlags(std::string_view key, uint32_t bits, NameTable table);

  // The number of objects and lists open.
  size_t depth() const { return counters_.size() - 1; }

  // The fast path of large lists of small objects (the cells of a map): the caller
  // lays an element out in a ValueLayout made for the list's depth, and hands it
  // over whole, as the writer itself would have written it with `pretty` set; or in
  // two layouts, the element's start and its rest.
  void WriteLaidOutElement(const ValueLayout& layout);
  void WriteLaidOutElement(const ValueLayout& start, const ValueLayout& rest);

 private:
  Scope Open(std::string_view key, bool element, Scope::Kind kind, bool oneLine);
  // A line feed and 3 blanks for each open level.
  void StartNewLine();
  // Quotes text that needs no escape: numbers.
  void WriteQuotedVerbatim(std::string_view text);
  void EndLevel(char close);

  OutputFile& out_;
  bool pretty_ = true;
  // One counter per open level, the outermost (depth 0, outside the root) first: how
  // many members or elements have been written at that level.
  std::vector<size_t> counters_;
};

// Lays out one value (an object of scalars, lists of numbers and one-line
// members) in a buffer, byte for byte as JWriter writes it, for a writer at a known
// depth. Reused from one element to the next, it allocates only when an element is
// larger than every one before.
class ValueLayout {
 public:
  // `depth` is the depth of the list that will hold the values.
  explicit ValueLayout(size_t depth);

  // Starts a new value; `room` bounds the bytes it will take (see Room()). A debug
  // build stops at a write that would go past it.
  void Start(size_t room);
  // The bytes a text takes at most once quoted and escaped.
  static size_t Room(std::string_view text) { return 2 * text.size() + 2; }
  static constexpr size_t kIntRoom = 11;  // "-2147483648"

  void Append(std::string_view text) {
    CheckRoom(text.size());
    std::memcpy(p_, text.data(), text.size());
    p_ += text.size();
  }
  void Put(char c) {
    CheckRoom(1);
    *p_++ = c;
  }
  void Int(int32_t value) {
    // to_chars writes nothing past `end_`; it says so when the number does not fit.
    auto result = std::to_chars(p_, end_, value);
    CheckFits(result.ec == std::errc());
    p_ = result.ptr;
  }
  void QuotedInt(int32_t value) {
    Put('"');
    Int(value);
    Put('"');
  }
  // Quoted as the writer quotes: a double quote, a backslash and a line feed escaped.
  void Quoted(std::string_view text) {
    Put('"');
    for (char c : text) {
      if (c == '"' || c == '\\' || c == '\n') {
        Put('\\');
        c = c == '\n' ? 'n' : c;
      }
      Put(c);
    }
    Put('"');
  }
  // `"key":`, the name of a member; a key is the program's own and needs no escape.
  void MemberName(std::string_view key) {
    Put('"');
    Append(key);
    Append("\":");
  }
  // A line feed and the indentation of a member of the value.
  void MemberLine() { Line(memberLine_.size()); }
  // A line feed and the indentation of the value's own closing brace.
  void ClosingLine() { Line(memberLine_.size() - 3); }
  size_t lineRoom() const { return memberLine_.size(); }

  std::string_view text() const {
    return {buffer_.data(), static_cast<size_t>(p_ - buffer_.data())};
  }

 private:
  // The room given to Start is a sum worked out by the caller: a debug build checks
  // every write against it, a release build trusts it.
  static void CheckFits([[maybe_unused]] bool fits) {
    assert(fits && "a ValueLayout write past the room given to Start");
  }
  void CheckRoom(size_t bytes) const { CheckFits(bytes <= static_cast<size_t>(end_ - p_)); }
  // The first `bytes` of the member line. One that fits the padded copy is copied whole
  // at once into the room and the slack after it, and only its bytes are kept.
  void Line(size_t bytes) {
    CheckRoom(bytes);
    if (memberLine_.size() <= sizeof paddedLine_) {
      std::memcpy(p_, paddedLine_, sizeof paddedLine_);
    } else {
      std::memcpy(p_, memberLine_.data(), bytes);
    }
    p_ += bytes;
  }
  // Past the room given to Start, for the padded copy of the member line.
  static constexpr size_t kSlack = 64;

  std::string memberLine_;
  char paddedLine_[kSlack] = {};  // the member line, when it fits
  std::vector<char> buffer_;
  char* p_ = nullptr;
  char* end_ = nullptr;  // the end of the room given to Start
};

}  // namespace zanthor
