#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/document.h"
#include "json/name_tables.h"

namespace zanthor {

// A cursor on a parsed export. It stands on a node, steps into members and list
// elements, remembers the way back, and reads member values by key. A copy starts
// at the same place with `optional` clear; moving one never moves the other.
class JReader {
 public:
  explicit JReader(JDocument& document);  // at the root
  JReader(const JReader& other);
  JReader& operator=(const JReader& other);

  // When set, missing keys are not reported and stepping past the last element
  // returns false. Nothing clears it; a fresh copy starts without it.
  bool optional = false;

  JDocument& document() const { return *doc_; }
  NodeId currentNode() const { return current_; }
  NodeId currentElement() const { return element_; }

  // Navigation.
  void ResetToRoot();
  NodeId FindMember(std::string_view key);
  bool EnterObject(std::string_view key, int level = 0);
  bool EnterList(std::string_view key);
  bool EnterElement(int level = 0);
  bool NextElement();
  bool Leave(int level = 0);
  uint32_t ElementLine() const;
  // Prints and logs `message` with the line of the current node's opening brace.
  void ReportError(std::string_view message);

  // Reads by key. A missing key is reported unless `optional` is set.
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
  uint32_t ReportLine() const;

  JDocument* doc_;
  NodeId current_;
  NodeId element_ = kNoNode;
  std::vector<NodeId> stack_;
  // The member found last and the node it belongs to: the next read is usually
  // of the member after it.
  NodeId hintOwner_ = kNoNode;
  NodeId hint_ = kNoNode;
};

// Number reading of the export: C "%d" with 32-bit wrap-around; nothing when
// the text holds no number after the optional sign.
bool ParseInt32(std::string_view text, int32_t& out);
bool ParseInt64(std::string_view text, int64_t& out);
double ParseDouble(std::string_view text);

}  // namespace zanthor
