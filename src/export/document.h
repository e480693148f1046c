// The parsed export: its nodes, lists, names and values, and the sinks of its reports.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zanthor {

class Console;
class InputFile;
class OutputFile;
struct TokenSource;

// Nodes and lists are kept in arenas and named by index; index 0 is "none".
using NodeId = uint32_t;
using ListId = uint32_t;
inline constexpr NodeId kNoNode = 0;
inline constexpr ListId kNoList = 0;

// A member of an object or an element of a list. The items of one object or list
// have consecutive ids, from their list's `first` on.
struct JNode {
  static constexpr uint32_t kHoldsList = 0xFFFFFFFF;
  uint32_t name;    // interned member name; 0 for list elements and the root
  uint32_t line;    // input line current when the node was completed
  uint32_t text;    // value text in the value arena, or the node's list (kHoldsList)
  uint32_t length;  // length of the value text, or kHoldsList for an object or list
};

// The header of a member list or an element list.
struct JList {
  NodeId first = kNoNode;
  uint32_t line = 0;          // line of the opening brace or bracket
  uint32_t count = 0;         // number of members or elements
  bool isElements = false;    // a list ("[") rather than an object ("{")
  bool repeatsNames = false;  // an object in which some name occurs twice
};

// The ids of the items of one list, in file order.
struct NodeRange {
  struct Iterator {
    NodeId id;
    NodeId operator*() const { return id; }
    Iterator& operator++() {
      ++id;
      return *this;
    }
    bool operator==(const Iterator&) const = default;
  };
  NodeId from;
  NodeId to;  // one past the last
  Iterator begin() const { return {from}; }
  Iterator end() const { return {to}; }
  bool contains(NodeId id) const { return id >= from && id < to; }
};

// The text of the values, side by side in one block.
class ValueArena {
 public:
  // A block of `capacity` bytes that grows as more come.
  void Own(size_t capacity);
  void Release();

  const char* data() const { return data_; }
  size_t size() const { return size_; }
  void append(const char* text, size_t n) {
    if (n == 0) return;
    if (n > capacity_ - size_) Grow(n);
    std::memcpy(data_ + size_, text, n);
    size_ += n;
  }
  void append(std::string_view text) { append(text.data(), text.size()); }
  // append, for a text whose first 16 bytes can be read however short it is: a short
  // one is copied 16 bytes at once where they fit.
  void appendFrom16(const char* text, size_t n) {
    if (n <= 16 && capacity_ - size_ >= 16) {
      std::memcpy(data_ + size_, text, 16);
      size_ += n;
      return;
    }
    append(text, n);
  }
  void push_back(char c) {
    if (size_ == capacity_) Grow(1);
    data_[size_++] = c;
  }
  void resize(size_t size) { size_ = size; }  // never more than it holds
  void clear() { size_ = 0; }

 private:
  void Grow(size_t more);

  std::unique_ptr<char[]> owned_;
  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// How a parse ended: read whole, or stopped quietly with the tree read so far.
enum class ParseStatus : int {
  kOk = 0,
  kEndOfInput = 1,        // the input ended while a character was wanted
  kUnexpectedToken = 2,   // a token that the grammar does not allow here
  kMissingColon = 3,      // a member name not followed by a colon
  kLineFeedInString = 4,  // a line feed inside a quoted string
};

// Where reading the export may begin: at a file offset (0 for text in memory), after
// `skip` of the bytes read from there (line ends joined, the mark removed), on line
// `line`. Only a reading from the export's start drops a byte order mark.
struct SourcePlace {
  uint64_t offset = 0;
  uint64_t skip = 0;
  uint32_t line = 1;
  bool atExportStart = true;
};

// A part of the export read apart (a level's object, or a database's list): the place
// of its opening bracket, and the bytes of its values, which its tree holds.
struct ExportPart {
  SourcePlace place;
  uint64_t valueBytes = 0;
  uint64_t length = 0;   // its bytes, brackets included (line ends joined)
  bool isList = false;   // a list (a database) rather than an object (a level)
  bool isPlain = false;  // the first read found it in the plain form (see PartScan)
  uint32_t depth = 0;    // the lists open at it in a whole read, its own included
};

// Whether the levels and the databases of the export are read into the one tree, or
// each into a tree of its own when it is converted (JDocument::ReadPart).
enum class Parts { kInTree, kApart };

// Where the reports of the reader go: the document's own sink prints on the console
// and writes the error log; a level converted beside the others keeps its reports
// until its turn comes.
class ReportSink {
 public:
  virtual ~ReportSink() = default;
  // `lineReport` is the line that follows the message: "   Error occurred at line
  // number %d" and an empty line.
  virtual void Report(std::string_view message, std::string_view lineReport) = 0;
};

class JDocument;

// What the read of a part in the plain form found in it (PartSource::ReadPlainPart), as
// the quick check of the part would have.
struct PartEnd {
  uint64_t length = 0;     // its bytes, brackets included (line ends joined)
  uint32_t line = 0;       // of its closing bracket
  uint64_t lists = 0;      // the objects and lists inside it
  uint64_t textBytes = 0;  // of its names and values
  bool asInFile = false;   // its bytes are the file's: no line end in them was joined
};

// Where the first read of the export (the quick check, see JDocument::Parse) offers
// each part as it comes to it, to be read into its tree, on any thread, in place of
// being checked.
class PartTaker {
 public:
  virtual ~PartTaker() = default;
  // The part `part` of the root's member `member` (an object of "levels", or the list of
  // a database), which stands in the document as the list `list`, about to be read:
  // whether the taker has read it into its tree itself (ReadPlainPart), and then what it
  // found in it (`end`). When it has not, the first read checks the part, and Checked
  // tells when it has.
  virtual bool ReadsPart(ListId list, std::string_view member, const ExportPart& part,
                         PartEnd& end) = 0;
  // The part `part` has been checked by the first read; ReadPart reads it, even while
  // the read goes on.
  virtual void Checked(ListId list, std::string_view member, const ExportPart& part) = 0;
  // The read the parts came from was not taken: none of them stands for a part.
  virtual void DropAll() = 0;
};

// Where the parts of an export read apart are read from again: the export's file, by
// its path, or its text, and the console and log the reports of their trees go to.
// Complete once the export's first read begins, and only read from then on, so that
// parts may be read on any thread, even while that read goes on.
class PartSource {
 public:
  PartSource(Console& console, OutputFile* errorLog) : console_(console), errorLog_(errorLog) {}

  // The tree of one part read apart: its root holds a list whose one element is the
  // part's object or list, with the lines of the export.
  std::unique_ptr<JDocument> ReadPart(const ExportPart& part) const;
  // For a part about to be read by the first read, with its place only: its tree, read
  // 64 bytes at a time, as ReadPart would read it, and what it found in it (`end`); null
  // when the part is not in the plain form. Its values are expected to take about
  // `valueBytes` bytes.
  std::unique_ptr<JDocument> ReadPlainPart(const ExportPart& part, uint64_t valueBytes,
                                           PartEnd& end) const;

 private:
  friend class JDocument;
  // An empty tree for a part whose values take about `valueBytes` bytes.
  std::unique_ptr<JDocument> NewPartTree(uint64_t valueBytes) const;
  // The source of a part: the export's text, or `file` opened on it there.
  TokenSource SourceOf(const ExportPart& part, InputFile& file) const;

  Console& console_;
  OutputFile* errorLog_;
  std::string path_;       // of the export file
  std::string_view text_;  // or the export in memory
};

// Owns the parsed export: the tree, its names and values, and the report sinks
// (console and error log) that every cursor on it shares.
class JDocument : public ReportSink {
 public:
  JDocument(Console& console, OutputFile* errorLog);
  JDocument(const JDocument&) = delete;
  JDocument& operator=(const JDocument&) = delete;
  ~JDocument();

  // Reads the whole input into the tree and returns how the parse ended. Syntax
  // errors that end the run raise a reader error. With Parts::kApart, the whole
  // export is checked, and each object of a root member "levels", and each of the
  // root's lists "monsters", "spells" and "items", stands in the tree as an empty
  // object or list whose part is read later, by ReadPart; the input (the file, by its
  // path, or the text) must then stay as it is while the document lasts. With one
  // thread (`threads`), each part is checked token by token in its place; otherwise
  // each is first checked quickly by its bytes, and an export where that check gives
  // up on a part is read again in order. An input whose size is not known (a pipe) is
  // read whole. With `taker`, the quick check offers it each part, whose tree it may
  // have built in its place.
  ParseStatus Parse(InputFile& input, Parts parts = Parts::kInTree, unsigned threads = 1,
                    PartTaker* taker = nullptr);
  ParseStatus ParseText(std::string_view text, Parts parts = Parts::kInTree, unsigned threads = 1,
                        PartTaker* taker = nullptr);

  // The part a node stands for, when it was read apart; null for a node in the tree.
  const ExportPart* PartOf(NodeId node) const;
  // The tree of one part read apart (PartSource::ReadPart). Its reports go where this
  // document's go. Only reads this document, so parts may be read side by side.
  std::unique_ptr<JDocument> ReadPart(const ExportPart& part) const {
    return partSource_.ReadPart(part);
  }
  // Where the parts read apart are read from.
  const PartSource& partSource() const { return partSource_; }

  ParseStatus status() const { return status_; }
  uint32_t errorLine() const { return errorLine_; }

  NodeId root() const { return kRoot; }
  const JList& list(ListId id) const { return lists_[id]; }
  uint32_t Line(NodeId id) const { return node(id).line; }
  std::string_view Name(NodeId id) const { return names_[node(id).name]; }
  uint32_t NameId(NodeId id) const { return node(id).name; }  // the same name, the same id
  // The value's text; empty for an object or list.
  std::string_view Value(NodeId id) const {
    const JNode& n = node(id);
    if (n.length == JNode::kHoldsList) return {};
    return std::string_view(values_.data() + n.text, n.length);
  }
  // The object's or list's items, or kNoList for a plain value.
  ListId ListOf(NodeId id) const {
    const JNode& n = node(id);
    return n.length == JNode::kHoldsList ? n.text : kNoList;
  }
  ListId Members(NodeId id) const {
    ListId l = ListOf(id);
    return l != kNoList && !lists_[l].isElements ? l : kNoList;
  }
  ListId Elements(NodeId id) const {
    ListId l = ListOf(id);
    return l != kNoList && lists_[l].isElements ? l : kNoList;
  }
  NodeRange Items(ListId id) const {
    const JList& l = lists_[id];
    return NodeRange{l.first, l.first + l.count};
  }
  // The first member of `id` named `key`, or kNoNode.
  NodeId FindMember(NodeId id, std::string_view key) const;
  // The same, searching first after `hint`, a member of `id` found before (or
  // kNoNode): members are mostly read in the order they stand in.
  NodeId FindMember(NodeId id, std::string_view key, NodeId hint) const;

  // Prints `message` and the line report on the console and in the error log.
  void ReportError(std::string_view message, uint32_t line) { ReportTo(*this, message, line); }
  void Report(std::string_view message, std::string_view lineReport) override;
  // Hands `message` and the report of `line` to `sink`.
  static void ReportTo(ReportSink& sink, std::string_view message, uint32_t line);

  // Frees the tree, printing a dot for every 1000 lists freed (a line feed after
  // every 40th dot). Done once; the destructor frees silently.
  void Free();

  Console& console() { return console_; }
  OutputFile* errorLog() const { return errorLog_; }

 private:
  friend class Parser;
  friend class PartSource;
  static constexpr NodeId kRoot = 1;
  // Nodes live in fixed blocks, so the arena never moves or copies them as it grows.
  static constexpr uint32_t kBlockBits = 16;
  static constexpr uint32_t kBlockMask = (1u << kBlockBits) - 1;

  const JNode& node(NodeId id) const { return nodeBlocks_[id >> kBlockBits][id & kBlockMask]; }
  JNode& MutableNode(NodeId id) { return nodeBlocks_[id >> kBlockBits][id & kBlockMask]; }
  // Stores the `count` items of one list with consecutive ids; returns the first.
  NodeId AddNodes(const JNode* nodes, size_t count);
  void Clear();

  ParseStatus Read(const TokenSource& source, InputFile* file, Parts parts, unsigned threads,
                   PartTaker* taker);
  bool ReadScanned(const TokenSource& source, InputFile* file, PartTaker* taker);
  uint32_t InternName(std::string_view name);
  uint32_t LookUpName(std::string_view name) const;
  // Indexes the members of every large object, once the tree is read: from then on
  // a look-up only reads, so cursors on several threads may read the tree at once.
  void IndexLargeObjects();
  void BuildIndex(ListId list);

  Console& console_;
  OutputFile* errorLog_;
  ParseStatus status_ = ParseStatus::kOk;
  uint32_t errorLine_ = 0;
  bool freed_ = false;
  uint64_t keptLists_ = 0;  // lists reachable from the root, those of parts read apart too

  // Where the parts read apart are: by the list that stands for each, in order.
  std::vector<std::pair<ListId, ExportPart>> parts_;
  PartSource partSource_;

  std::vector<std::unique_ptr<JNode[]>> nodeBlocks_;
  uint32_t nodeCount_ = 0;
  std::vector<JList> lists_;
  ValueArena values_;
  std::vector<std::string> names_;
  std::vector<uint32_t> nameSlots_;  // open-addressing hash of names_ -> id
  // Index of the members of large objects: (list, name) -> first node.
  struct MemberSlot {
    ListId list = kNoList;
    uint32_t name = 0;
    NodeId node = kNoNode;
  };
  std::vector<MemberSlot> memberSlots_;
  size_t memberCount_ = 0;
  std::vector<bool> indexed_;  // by list: its members are in memberSlots_
};

}  // namespace zanthor
