#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zanthor {

class Console;
class InputFile;
class OutputFile;

// Nodes and lists are kept in arenas and named by index; index 0 is "none".
using NodeId = uint32_t;
using ListId = uint32_t;
inline constexpr NodeId kNoNode = 0;
inline constexpr ListId kNoList = 0;

// A member of an object or an element of a list.
struct JNode {
  uint32_t name;         // interned member name; 0 for list elements and the root
  uint32_t valueOffset;  // value text in the value arena
  uint32_t valueLength;
  NodeId next;    // next member or element of the same parent
  ListId list;    // the member list (object) or element list (list)
  uint32_t line;  // input line current when the node was completed
};

// The header of a member list or an element list.
struct JList {
  NodeId first = kNoNode;
  uint32_t line = 0;          // line of the opening brace or bracket
  uint32_t count = 0;         // number of members or elements
  bool isElements = false;    // a list ("[") rather than an object ("{")
  bool repeatsNames = false;  // an object in which some name occurs twice
};

// Parser status codes.
enum ParseStatus : int {
  kParseOk = 0,
  kParseEndOfInput = 1,
  kParseUnexpectedToken = 2,
  kParseMissingColon = 3,
  kParseLineFeedInString = 4,
};

// Owns the parsed export: the tree, its names and values, and the report sinks
// (console and error log) that every cursor on it shares.
class JDocument {
 public:
  JDocument(Console& console, OutputFile* errorLog);
  JDocument(const JDocument&) = delete;
  JDocument& operator=(const JDocument&) = delete;
  ~JDocument();

  // Reads the whole input into the tree and returns the status (0 on success).
  // Syntax errors that end the run raise a reader error.
  int Parse(InputFile& input);
  int ParseText(std::string_view text);  // the same on text in memory

  int status() const { return status_; }
  uint32_t errorLine() const { return errorLine_; }

  NodeId root() const { return kRoot; }
  const JNode& node(NodeId id) const { return nodeBlocks_[id >> kBlockBits][id & kBlockMask]; }
  const JList& list(ListId id) const { return lists_[id]; }
  std::string_view Name(NodeId id) const { return names_[node(id).name]; }
  std::string_view Value(NodeId id) const {
    const JNode& n = node(id);
    return std::string_view(values_.data() + n.valueOffset, n.valueLength);
  }
  ListId Members(NodeId id) const {
    ListId l = node(id).list;
    return l != kNoList && !lists_[l].isElements ? l : kNoList;
  }
  ListId Elements(NodeId id) const {
    ListId l = node(id).list;
    return l != kNoList && lists_[l].isElements ? l : kNoList;
  }
  // The first member of `id` named `key`, or kNoNode.
  NodeId FindMember(NodeId id, std::string_view key) const;
  // The same, searching first after `hint`, a member of `id` found before (or
  // kNoNode): members are mostly read in the order they stand in.
  NodeId FindMember(NodeId id, std::string_view key, NodeId hint) const;

  // Prints `message` and the line report on the console and in the error log.
  void ReportError(std::string_view message, uint32_t line);

  // Frees the tree, printing a dot for every 1000 lists freed (a line feed after
  // every 40th dot). Done once; the destructor frees silently.
  void Free();

  Console& console() { return console_; }

 private:
  friend class Parser;
  static constexpr NodeId kRoot = 1;
  // Nodes live in fixed blocks, so the arena never moves or copies them as it grows.
  static constexpr uint32_t kBlockBits = 16;
  static constexpr uint32_t kBlockMask = (1u << kBlockBits) - 1;

  JNode& MutableNode(NodeId id) { return nodeBlocks_[id >> kBlockBits][id & kBlockMask]; }
  NodeId NewNode();
  void Clear();

  uint32_t InternName(std::string_view name);
  uint32_t LookUpName(std::string_view name) const;
  void BuildIndex(ListId list) const;

  Console& console_;
  OutputFile* errorLog_;
  int status_ = kParseOk;
  uint32_t errorLine_ = 0;
  bool freed_ = false;
  uint32_t keptLists_ = 0;  // lists reachable from the root

  std::vector<std::unique_ptr<JNode[]>> nodeBlocks_;
  uint32_t nodeCount_ = 0;
  std::vector<JList> lists_;
  std::string values_;
  std::vector<std::string> names_;
  std::vector<uint32_t> nameSlots_;  // open-addressing hash of names_ -> id
  // Index of the members of large objects: (list, name) -> first node.
  struct MemberSlot {
    ListId list = kNoList;
    uint32_t name = 0;
    NodeId node = kNoNode;
  };
  mutable std::vector<MemberSlot> memberSlots_;
  mutable size_t memberCount_ = 0;
  mutable std::vector<bool> indexed_;
};

}  // namespace zanthor
