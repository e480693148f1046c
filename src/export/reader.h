// The cursor on a parsed export: steps in and out, walks lists, reads values by key.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/name_table.h"
#include "export/document.h"

namespace zanthor {

// Whether a read whose key is absent says so. Every read of a key says which it
// wants, so that what a pass reports can be seen at each of its reads.
enum class Missing : uint8_t {
  kQuiet,   // an absent key is no news: nothing is said
  kReport,  // "Cannot find data named <key>", with the line of the object's opening brace
};

// A cursor on a parsed export. It stands on a node, steps into members and list
// elements, remembers the way back, and reads member values by key. Copying one is
// cheap; moving one never moves the other.
//
// A read whose key is absent reports it or not as its Missing argument says (on
// the console and in the error log) and leaves its target as it was: the default
// is what the caller put there. A read returns whether it found its key (and,
// where a name is mapped, whether the name was known).
class JReader {
 public:
  explicit JReader(JDocument& document);  // at the root

  const JDocument& document() const { return *doc_; }
  NodeId currentNode() const { return current_; }
  // The element of the list the cursor stands in that it stepped to last, or kNoNode.
  NodeId currentElement() const { return element_; }

  // Navigation.
  void ResetToRoot();
  NodeId FindMember(std::string_view key, Missing missing);
  bool EnterObject(std::string_view key, Missing missing);
  bool EnterList(std::string_view key, Missing missing);
  bool EnterElement();
  // The same for an element that is a list: "Expected an open Bracket" when it is not.
  bool EnterElementList();
  // Steps to the next element of the list the cursor stands in. Past the last one
  // (or on a node that holds no list) it gives false with Missing::kQuiet; with
  // Missing::kReport the missing element is a structural error ("No more elements",
  // with the line of the list's opening bracket), which ends the run.
  bool NextElement(Missing missing);
  bool Leave();
  uint32_t ElementLine() const;
  // Prints and logs `message` with the line of the current node's opening brace.
  void ReportError(std::string_view message);
  // Sends the reports of this cursor, and of the copies made of it from now on, to
  // `sink` rather than to the document's console and error log.
  void ReportTo(ReportSink& sink) { sink_ = &sink; }

  // List walks. None reads a key of its own but the list's, so each body says how
  // its reads treat a missing key; a walk ends quietly after the last element.
  //
  // Calls `visit()` for each element of the list the cursor stands in, with the
  // cursor on the element (not entered).
  template <typename Visit>
  void ForEachElement(Visit&& visit) {
    while (NextElement(Missing::kQuiet)) visit();
  }
  // The same, entering each element (an object) before `visit()` and leaving it after.
  template <typename Visit>
  void ForEachObject(Visit&& visit) {
    ForEachElement([&] {
      EnterElement();
      visit();
      Leave();
    });
  }
  // Enters the list `key`, walks its elements as ForEachObject does, and leaves it.
  // False when there is no such list.
  template <typename Visit>
  bool ForEachObjectIn(std::string_view key, Missing missing, Visit&& visit) {
    if (!EnterList(key, missing)) return false;
    ForEachObject(visit);
    Leave();
    return true;
  }
  // Enters, one by one and in document order, the members named `key` of the current
  // object (each must be an object) and calls `visit()` in each; the walk stops when
  // `visit` returns false. A key that repeats is never missing, so nothing is reported.
  template <typename Visit>
  void ForEachObjectNamed(std::string_view key, Visit&& visit) {
    for (NodeId member = NextMemberNamed(key, kNoNode); member != kNoNode;
         member = NextMemberNamed(key, member)) {
      EnterMember(member);
      bool goOn = visit();
      Leave();
      if (!goOn) return;
    }
  }

  // Reads by key. The Get reads return their value, or on a miss the empty text,
  // 0, 0.0, false or "no".
  std::string GetString(std::string_view key, Missing missing);
  bool ReadString(std::string_view key, Missing missing, std::string& target);
  std::string GetYesNo(std::string_view key, Missing missing);  // "yes" for the text "1"
  // C "%d" reading (see ParseInt32). A value that holds no number counts as found
  // and leaves the target as it was; the narrow reads keep the low bits.
  int32_t GetInt(std::string_view key, Missing missing);
  bool ReadInt(std::string_view key, Missing missing, int32_t& target);
  bool ReadInt(std::string_view key, Missing missing, uint32_t& target);
  bool ReadShort(std::string_view key, Missing missing, int16_t& target);
  bool ReadShort(std::string_view key, Missing missing, uint16_t& target);
  bool ReadByte(std::string_view key, Missing missing, int8_t& target);
  bool ReadByte(std::string_view key, Missing missing, uint8_t& target);
  bool ReadInt64(std::string_view key, Missing missing, int64_t& target);
  double GetDouble(std::string_view key, Missing missing);
  // "false" and "true" as words, else a number other than 0; no number is true.
  bool GetBool(std::string_view key, Missing missing);
  // 0 for "false", "0" and the empty text, else 1.
  bool ReadBoolInt(std::string_view key, Missing missing, int32_t& target);
  // 1 for "true" and "1", else 0.
  bool ReadBoolByte(std::string_view key, Missing missing, uint8_t& target);
  // The first target.size() elements of the list `key`; fewer is a structural error.
  bool ReadIntArray(std::string_view key, Missing missing, std::span<int32_t> target);
  // The position of the value in `table` (an integer or an enum target); a name not
  // in the table leaves the target as it was and gives false.
  template <typename Target>
  bool ReadEnum(std::string_view key, Missing missing, Target& target, NameTable table) {
    std::optional<uint32_t> value = ReadName(key, missing, table);
    if (value) target = static_cast<Target>(*value);
    return value.has_value();
  }
  // The bit set of the names in the list `key`: bit i for each element that is
  // entry i of `table` (entries from 32 on and unknown names set none).
  template <typename Target>
  bool ReadFlags(std::string_view key, Missing missing, Target& target, NameTable table) {
    std::optional<uint32_t> bits = ReadBits(key, missing, table);
    if (bits) target = static_cast<Target>(*bits);
    return bits.has_value();
  }

  [[noreturn]] void ReadBlob(std::string_view key);

 private:
  void Push(NodeId node);
  // The member named `key` after `after` (from the first when kNoNode), or kNoNode.
  NodeId NextMemberNamed(std::string_view key, NodeId after) const;
  // Steps into `member`, which must be an object.
  void EnterMember(NodeId member);
  uint32_t ReportLine() const;
  // The position in `table` of the value of `key`; nothing when it is absent or
  // not in the table.
  std::optional<uint32_t> ReadName(std::string_view key, Missing missing, NameTable table);
  // The bits of the list `key`; nothing when there is no such list.
  std::optional<uint32_t> ReadBits(std::string_view key, Missing missing, NameTable table);

  const JDocument* doc_;
  ReportSink* sink_;
  NodeId current_;
  NodeId element_ = kNoNode;
  std::vector<NodeId> stack_;
  // The member found last and the node it belongs to: the next read is usually
  // of the member after it.
  NodeId hintOwner_ = kNoNode;
  NodeId hint_ = kNoNode;
};

// The fast path of reading many small objects of one shape (the cells of a map):
// finds, in one walk of an object's members, the first member of each of a fixed
// set of names, remembering by the document's name ids which names are which.
class MemberGatherer {
 public:
  // `keys` must outlive the gatherer.
  explicit MemberGatherer(std::span<const std::string_view> keys) : keys_(keys) {}

  // found[k] := the first member named keys[k] of the object `cursor` stands in,
  // or kNoNode; `found` has one place per key.
  void Gather(const JReader& cursor, std::span<NodeId> found);

 private:
  static constexpr uint8_t kUnknown = 0xff;
  static constexpr uint8_t kOther = 0xfe;
  std::span<const std::string_view> keys_;
  std::vector<uint8_t> keyOfName_;  // by name id: the key's place, kOther, or kUnknown
};

// Number reading of the export: C "%d" with 32-bit wrap-around; nothing when
// the text holds no number after the optional sign.
bool ParseInt32(std::string_view text, int32_t& out);
bool ParseInt64(std::string_view text, int64_t& out);
double ParseDouble(std::string_view text);

}  // namespace zanthor
