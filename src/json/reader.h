// The cursor on a parsed export: steps in and out, walks lists, reads values by key.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/document.h"
#include "json/name_table.h"

namespace zanthor {

// A cursor on a parsed export. It stands on a node, steps into members and list
// elements, remembers the way back, and reads member values by key. A copy starts
// at the same place in the reported mode; moving one never moves the other.
//
// Missing keys. A read whose key is absent applies its default and, in the
// reported mode, says "Cannot find data named <key>" with the line of the
// object's opening brace (console and error log); in the silent mode it says
// nothing. The mode belongs to the cursor and stays as it was last set, and the
// exact reports are part of the output, so a reader of a pass must see at each
// read which mode holds: set it where it changes with Reported() or Silent().
// The calls that leave a cursor silent, whatever it was before:
//   - the list walks below (the mode is set before each step to the next element,
//     so the body's reads are silent too, and so is the cursor after the walk);
//   - ReadFlags;
//   - ReadPictureName (artmap/), ReadTrigger, ReadDestination (events/), which
//     say so where they are declared.
// Stepping past the last element without the silent mode is a structural error.
class JReader {
 public:
  explicit JReader(JDocument& document);  // at the root
  JReader(const JReader& other);
  JReader& operator=(const JReader& other);

  // Sets the mode for the reads that follow; each returns the cursor, so that the
  // mode can be said where the reads start:  JReader& d = in.details.Reported();
  JReader& Reported() {
    silent_ = false;
    return *this;
  }
  JReader& Silent() {
    silent_ = true;
    return *this;
  }
  bool silent() const { return silent_; }

  JDocument& document() const { return *doc_; }
  NodeId currentNode() const { return current_; }

  // Navigation.
  void ResetToRoot();
  NodeId FindMember(std::string_view key);
  bool EnterObject(std::string_view key);
  bool EnterList(std::string_view key);
  bool EnterElement();
  bool NextElement();
  bool Leave();
  uint32_t ElementLine() const;
  // Prints and logs `message` with the line of the current node's opening brace.
  void ReportError(std::string_view message);
  // Sends the reports of this cursor, and of the copies made of it from now on, to
  // `sink` rather than to the document's console and error log.
  void ReportTo(ReportSink& sink) { sink_ = &sink; }

  // List walks. Each sets the silent mode before every step to the next element,
  // so the walk ends quietly after the last one; the cursor stays silent.
  //
  // Calls `visit()` for each element of the list the cursor stands in, with the
  // cursor on the element (not entered).
  template <typename Visit>
  void ForEachElement(Visit&& visit) {
    for (;;) {
      silent_ = true;
      if (!NextElement()) return;
      visit();
    }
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
  // Enters the list `key` (in the current mode, so a missing list is reported unless
  // silent), walks its elements as ForEachObject does, and leaves it. False when
  // there is no such list.
  template <typename Visit>
  bool ForEachObjectIn(std::string_view key, Visit&& visit) {
    if (!EnterList(key)) return false;
    ForEachObject(visit);
    Leave();
    return true;
  }
  // Enters, one by one and in document order, the members named `key` of the current
  // object (each must be an object) and calls `visit()` in each; the walk stops when
  // `visit` returns false. The mode is left as it is: a key that repeats is never
  // missing.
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

  // Reads by key, reporting a missing key in the reported mode.
  std::string GetString(std::string_view key);
  bool ReadString(std::string_view key, std::string& target);
  std::string GetYesNo(std::string_view key);
  int32_t GetInt(std::string_view key);
  bool ReadInt(std::string_view key, int32_t& target);
  bool ReadInt(std::string_view key, uint32_t& target);
  bool ReadShort(std::string_view key, int16_t& target);
  bool ReadShort(std::string_view key, uint16_t& target);
  bool ReadByte(std::string_view key, int8_t& target);
  bool ReadByte(std::string_view key, uint8_t& target);
  bool ReadInt64(std::string_view key, int64_t& target);
  double GetDouble(std::string_view key);
  bool GetBool(std::string_view key);
  bool ReadBoolInt(std::string_view key, int32_t& target);
  bool ReadBoolByte(std::string_view key, uint8_t& target);
  bool ReadIntArray(std::string_view key, std::span<int32_t> target);
  bool ReadEnum(std::string_view key, int32_t& target, NameTable table);
  bool ReadEnum(std::string_view key, uint32_t& target, NameTable table);
  bool ReadEnum(std::string_view key, uint8_t& target, NameTable table);
  bool ReadFlags(std::string_view key, uint32_t& target, NameTable table);
  bool ReadFlags(std::string_view key, uint8_t& target, NameTable table);
  [[noreturn]] void ReadBlob(std::string_view key);

 private:
  void Push(NodeId node);
  // The member named `key` after `after` (from the first when kNoNode), or kNoNode.
  NodeId NextMemberNamed(std::string_view key, NodeId after) const;
  // Steps into `member`, which must be an object.
  void EnterMember(NodeId member);
  uint32_t ReportLine() const;

  JDocument* doc_;
  ReportSink* sink_;
  bool silent_ = false;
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
