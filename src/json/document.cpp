#include "json/document.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "json/byte_scan.h"
#include "json/fatal_error.h"
#include "platform/console.h"
#include "platform/files.h"

namespace zanthor {

namespace {

// Token types of the export grammar.
enum Token : int {
  kEndOfTokens = -1,  // the status is no longer 0
  kValue = 0,
  kColon = 1,
  kOpenBrace = 2,
  kCloseBrace = 3,
  kOpenBracket = 4,
  kCloseBracket = 5,
  kComma = 6,
};

// An object or list opened at this depth is refused; the root object is depth 1.
constexpr size_t kMaxDepth = 1000;
constexpr size_t kChunkSize = 1 << 16;
// Objects with more members than this get a hash index on their first look-up.
constexpr uint32_t kIndexedMemberCount = 32;

uint64_t HashBytes(std::string_view text) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ text.size();
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    h = (h ^ Load8(text.data() + i)) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  uint64_t tail = 0;
  for (size_t k = 0; i < text.size(); ++i, k += 8) {
    tail |= static_cast<uint64_t>(static_cast<unsigned char>(text[i])) << k;
  }
  h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 29);
}

// Exports saved by other editors: a byte order mark may open the file, and a
// CR right before a LF belongs to the line end, so the parser is handed the pair
// as the LF alone. A lone CR stays an ordinary character.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Joins each CR LF of `data` into a LF, in place; returns the new size.
size_t JoinLineEnds(char* data, size_t size) {
  char* end = data + size;
  char* cr = static_cast<char*>(std::memchr(data, '\r', size));
  if (cr == nullptr) return size;
  char* out = cr;
  for (const char* in = cr; in < end;) {
    // From a CR on: drop it when a LF follows, then copy up to the next CR.
    if (in + 1 < end && in[1] == '\n') ++in;
    const char* next =
        static_cast<const char*>(std::memchr(in + 1, '\r', static_cast<size_t>(end - in - 1)));
    if (next == nullptr) next = end;
    size_t n = static_cast<size_t>(next - in);
    std::memmove(out, in, n);
    out += n;
    in = next;
  }
  return static_cast<size_t>(out - data);
}

uint64_t HashMember(ListId list, uint32_t name) {
  uint64_t h = (static_cast<uint64_t>(list) << 32 | name) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 31);
}

}  // namespace

// Reads the export in large chunks and builds the tree without recursion.
class Parser {
 public:
  Parser(JDocument& doc, InputFile* file, std::string_view text)
      : doc_(doc), file_(file), values_(doc.values_) {
    if (file_) {
      chunk_.reset(new char[kChunkSize]);
      return;
    }
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    if (text.find("\r\n") != std::string_view::npos) {
      joined_.assign(text);
      joined_.resize(JoinLineEnds(joined_.data(), joined_.size()));
      text = joined_;
    }
    p_ = text.data();
    end_ = text.data() + text.size();
  }

  int Run();

 private:
  // An object or list being read. Its items wait in `pending_` from `start` on,
  // right after the node that holds it, until its closing character stores them
  // side by side.
  struct Frame {
    ListId list;
    size_t start;
    bool isElements;
    uint32_t lastName = 0;   // name of the member read before, for PredictName
    uint64_t namesSeen = 0;  // one bit per name modulo 64, to notice repeated names
  };

  // The next chunk of the file, its line ends joined. A CR at the end of a chunk is
  // held back until the next byte shows whether it ends a line.
  bool Refill() {
    if (!file_) return false;
    char* data = chunk_.get();
    size_t size = 0;
    for (;;) {
      if (heldCr_) data[size++] = '\r';
      heldCr_ = false;
      size_t n = file_->Read(data + size, kChunkSize - size);
      if (n == 0) break;  // a CR held back at the end of the file is a lone one
      size += n;
      if (firstChunk_) {
        firstChunk_ = false;
        if (std::string_view(data, size).starts_with(kByteOrderMark)) {
          size -= kByteOrderMark.size();
          std::memmove(data, data + kByteOrderMark.size(), size);
        }
      }
      size = JoinLineEnds(data, size);
      if (size > 0 && data[size - 1] == '\r') {
        heldCr_ = true;
        --size;
      }
      if (size > 0) break;
    }
    if (size == 0) return false;
    p_ = data;
    end_ = data + size;
    return true;
  }

  void NewLine() {
    ++line_;
    if (line_ % 1000 == 0) {
      char text[24];
      auto r = std::to_chars(text, text + sizeof text, line_);
      doc_.console_.Write(std::string_view(text, static_cast<size_t>(r.ptr - text)));
      doc_.console_.Write(" lines\n");
      doc_.console_.Flush();  // progress is only worth something when it shows at once
    }
  }

  void SetStatus(int status) {
    status_ = status;
    errorLine_ = line_;
  }

  // Delivers the next character (0-255), or -1 when the input has ended.
  int Get() {
    if (pushed_ >= 0) {
      int c = pushed_;
      pushed_ = -1;
      return c;
    }
    if (p_ == end_ && !Refill()) {
      SetStatus(kParseEndOfInput);
      return -1;
    }
    unsigned char c = static_cast<unsigned char>(*p_++);
    if (c == '\n') NewLine();
    return c;
  }

  // The next token; a value's text is appended to `text`. With `view`, a quoted
  // value that lies whole in the read buffer is not copied: `view` shows it there
  // (until the next token is read); otherwise `view` shows `text`.
  int NextToken(std::string& text, std::string_view* view = nullptr);
  int QuotedString(std::string& text);
  const char* FindStringEnd(const char* s) const;
  // A punctuation token, mostly the character right at the read position.
  int NextPunctuation(char expected, std::string& text) {
    if (pushed_ == expected) {
      pushed_ = -1;
      return PunctuationToken(expected);
    }
    if (pushed_ < 0 && p_ < end_ && *p_ == expected) {
      ++p_;
      return PunctuationToken(expected);
    }
    return NextToken(text);
  }
  static int PunctuationToken(char c) { return c == ':' ? kColon : kComma; }
  int BareWord(int c, std::string& text);

  [[noreturn]] void Raise(const char* message) {
    SetStatus(kParseUnexpectedToken);
    KeepReachableLists();
    RaiseReaderError(message, line_);
  }

  void OpenList(JNode& owner, bool isElements);
  void Append(Frame& frame);
  void CloseList();
  void SetValue(JNode& node, size_t start);
  void KeepReachableLists();
  uint32_t PredictName(uint32_t previous, std::string_view name);

  JDocument& doc_;
  InputFile* file_;
  std::string& values_;
  std::unique_ptr<char[]> chunk_;
  bool firstChunk_ = true;
  bool heldCr_ = false;
  std::string joined_;  // text in memory with its line ends joined, when it has CR LF
  const char* p_ = nullptr;
  const char* end_ = nullptr;
  int pushed_ = -1;
  uint32_t line_ = 1;
  int status_ = kParseOk;
  uint32_t errorLine_ = 0;
  std::vector<Frame> frames_;
  std::vector<JNode> pending_;  // items of the lists still open, outermost first
  std::string name_;
  ListId rootMemberMark_ = 0;        // lists that existed when the pending root member began
  std::vector<uint32_t> nameAfter_;  // the name that last followed each name in an object
};

// Objects of one kind list their members in the same order, so the name that
// followed the previous member's name last time is almost always the next one.
uint32_t Parser::PredictName(uint32_t previous, std::string_view name) {
  if (previous < nameAfter_.size()) {
    uint32_t guess = nameAfter_[previous];
    if (guess != 0 && doc_.names_[guess] == name) return guess;
  } else {
    nameAfter_.resize(previous + 64, 0);
  }
  uint32_t id = doc_.InternName(name);
  nameAfter_[previous] = id;
  return id;
}

int Parser::NextToken(std::string& text, std::string_view* view) {
  int c;
  if (pushed_ >= 0) {
    c = pushed_;
    pushed_ = -1;
  } else {
    // White space, most of it the blanks of indentation after a line feed.
    const char* p = p_;
    for (;;) {
      p = SkipBlanks(p, end_);
      if (p == end_) {
        p_ = p;
        if (!Refill()) {
          SetStatus(kParseEndOfInput);
          return kEndOfTokens;
        }
        p = p_;
        continue;
      }
      char ch = *p;
      if (ch == '\t') {
        ++p;
      } else if (ch == '\n') {
        ++p;
        NewLine();
      } else {
        break;
      }
    }
    c = static_cast<unsigned char>(*p);
    p_ = p + 1;
  }
  switch (c) {
    case '"':
      if (view) {
        const char* start = p_;
        const char* close = FindStringEnd(start);
        if (close < end_ && *close == '"') {
          *view = std::string_view(start, static_cast<size_t>(close - start));
          p_ = close + 1;
          return kValue;
        }
        int token = QuotedString(text);
        *view = text;
        return token;
      }
      return QuotedString(text);
    case '[':
      return kOpenBracket;
    case ']':
      return kCloseBracket;
    case '{':
      return kOpenBrace;
    case '}':
      return kCloseBrace;
    case ':':
      return kColon;
    case ',':
      return kComma;
    default: {
      int token = BareWord(c, text);
      if (view) *view = text;
      return token;
    }
  }
}

// The first double quote, backslash or line feed from `s` on, or the end of
// the read buffer.
const char* Parser::FindStringEnd(const char* s) const {
  return FindAnyOf3(s, end_, '"', '\\', '\n');
}

// A backslash makes the next character literal; escapes are not translated.
int Parser::QuotedString(std::string& text) {
  for (;;) {
    const char* s = FindStringEnd(p_);
    text.append(p_, static_cast<size_t>(s - p_));
    p_ = s;
    if (p_ == end_) {
      if (!Refill()) {
        SetStatus(kParseEndOfInput);
        return kEndOfTokens;
      }
      continue;
    }
    char c = *p_++;
    if (c == '"') return kValue;
    if (c == '\n') {
      NewLine();
      SetStatus(kParseLineFeedInString);
      return kEndOfTokens;
    }
    int escaped = Get();
    if (escaped < 0) return kEndOfTokens;
    text.push_back(static_cast<char>(escaped));
  }
}

int Parser::BareWord(int c, std::string& text) {
  for (;;) {
    if (c == '\\') {
      c = Get();
      if (c < 0) return kEndOfTokens;
    }
    text.push_back(static_cast<char>(c));
    c = Get();
    if (c < 0) return kEndOfTokens;
    if (c == ']' || c == '}' || c == ':' || c == ',') {
      pushed_ = c;
      return kValue;
    }
    if (c == ' ' || c == '\t' || c == '\n') return kValue;
  }
}

void Parser::OpenList(JNode& owner, bool isElements) {
  if (frames_.size() + 1 >= kMaxDepth) Raise("Nesting too deep");
  if (doc_.lists_.size() >= std::numeric_limits<ListId>::max()) Raise("Export file too large");
  ListId id = static_cast<ListId>(doc_.lists_.size());
  JList list;
  list.line = line_;
  list.isElements = isElements;
  doc_.lists_.push_back(list);
  owner.text = id;
  owner.length = JNode::kHoldsList;
  frames_.push_back(Frame{id, pending_.size(), isElements, 0, 0});
}

// Counts the last pending node as an item of `frame`, completed at this line.
void Parser::Append(Frame& frame) {
  JNode& n = pending_.back();
  n.line = line_;
  JList& list = doc_.lists_[frame.list];
  if (!frame.isElements && !list.repeatsNames) {
    uint64_t bit = uint64_t{1} << (n.name & 63);
    if (frame.namesSeen & bit) {
      for (size_t i = frame.start; i + 1 < pending_.size(); ++i) {
        if (pending_[i].name == n.name) list.repeatsNames = true;
      }
    }
    frame.namesSeen |= bit;
  }
  ++list.count;
}

// Stores the items of the innermost list, which has ended, and drops its frame.
void Parser::CloseList() {
  Frame& frame = frames_.back();
  size_t count = pending_.size() - frame.start;
  if (count > 0) doc_.lists_[frame.list].first = doc_.AddNodes(&pending_[frame.start], count);
  pending_.resize(frame.start);
  frames_.pop_back();
}

void Parser::SetValue(JNode& node, size_t start) {
  if (values_.size() > std::numeric_limits<uint32_t>::max()) Raise("Export file too large");
  node.text = static_cast<uint32_t>(start);
  node.length = static_cast<uint32_t>(values_.size() - start);
}

// Only lists that hang from the root stay in the tree; those of a member that was
// still being read when the parse stopped are dropped with it.
void Parser::KeepReachableLists() {
  ListId all = static_cast<ListId>(doc_.lists_.size());
  doc_.keptLists_ = (frames_.size() > 1 ? rootMemberMark_ : all) - 1;
}

int Parser::Run() {
  int token = NextToken(name_);
  if (token != kOpenBrace) Raise("File missing open '{'");
  OpenList(doc_.MutableNode(doc_.root()), false);

  // After "{", "[" or ",": a member name, an element, or the closing character.
  bool atItemStart = true;
  while (status_ == kParseOk) {
    Frame& frame = frames_.back();
    const int closer = frame.isElements ? kCloseBracket : kCloseBrace;
    if (!atItemStart) {
      name_.clear();
      token = NextPunctuation(',', name_);
      if (token == kEndOfTokens) break;
      if (token == kComma) {
        atItemStart = true;
        continue;
      }
      if (token != closer) {
        Raise(frame.isElements ? "Array not properly terminated" : "List not properly terminated");
      }
    } else {
      size_t start = values_.size();
      uint32_t name = 0;
      bool isItem = false;
      if (frame.isElements) {
        token = NextToken(values_);
        if (token == kEndOfTokens) break;
        isItem = token != closer;
      } else {
        name_.clear();
        std::string_view nameText;
        token = NextToken(name_, &nameText);
        if (token == kEndOfTokens) break;
        if (token != closer) {
          if (token != kValue) {
            SetStatus(kParseUnexpectedToken);
            break;
          }
          name = PredictName(frame.lastName, nameText);
          frame.lastName = name;
          token = NextPunctuation(':', name_);
          if (token == kEndOfTokens) break;
          if (token != kColon) {
            SetStatus(kParseMissingColon);
            break;
          }
          start = values_.size();
          token = NextToken(values_);
          if (token == kEndOfTokens) break;
          isItem = true;
        }
      }
      if (isItem) {
        if (frames_.size() == 1) rootMemberMark_ = static_cast<ListId>(doc_.lists_.size());
        JNode& node = pending_.emplace_back(JNode{name, 0, 0, 0});
        if (token == kValue) {
          SetValue(node, start);
        } else {
          values_.resize(start);
        }
        if (token == kOpenBrace || token == kOpenBracket) {
          OpenList(node, token == kOpenBracket);
          atItemStart = true;
        } else {
          Append(frame);
          atItemStart = false;
        }
        continue;
      }
    }
    // The closing character of the innermost object or list.
    CloseList();
    if (frames_.empty()) {
      doc_.keptLists_ = static_cast<ListId>(doc_.lists_.size()) - 1;
      return kParseOk;
    }
    Append(frames_.back());
    atItemStart = false;
  }
  KeepReachableLists();
  // The root keeps the members completed before the stop; the lists still open
  // are dropped with the member that holds them.
  Frame& root = frames_.front();
  size_t kept = doc_.lists_[root.list].count;
  pending_.resize(root.start + kept);
  frames_.resize(1);
  CloseList();
  doc_.status_ = status_;
  doc_.errorLine_ = errorLine_;
  return status_;
}

JDocument::JDocument(Console& console, OutputFile* errorLog)
    : console_(console), errorLog_(errorLog) {
  Clear();
}

JDocument::~JDocument() = default;

void JDocument::Clear() {
  nodeBlocks_.clear();
  nodeCount_ = 0;
  lists_.assign(1, JList{});  // index 0 stands for "no list"
  values_.clear();
  names_.assign(1, std::string());  // name 0 is the empty name
  nameSlots_.assign(256, 0);
  memberSlots_.clear();
  memberCount_ = 0;
  indexed_.clear();
  JNode none[2] = {{0, 0, 0, 0}, {0, 1, 0, 0}};  // index 0 stands for "no node", 1 is the root
  AddNodes(none, 2);
  status_ = kParseOk;
  errorLine_ = 0;
  keptLists_ = 0;
}

NodeId JDocument::AddNodes(const JNode* nodes, size_t count) {
  if (count > std::numeric_limits<NodeId>::max() - nodeCount_) {
    RaiseReaderError("Export file too large", 0);
  }
  NodeId first = nodeCount_;
  while (count > 0) {
    uint32_t slot = nodeCount_ & kBlockMask;
    if (slot == 0) {
      nodeBlocks_.push_back(std::make_unique_for_overwrite<JNode[]>(size_t{1} << kBlockBits));
    }
    size_t n = std::min<size_t>(count, kBlockMask + 1 - slot);
    std::memcpy(&nodeBlocks_.back()[slot], nodes, n * sizeof(JNode));
    nodes += n;
    count -= n;
    nodeCount_ += static_cast<uint32_t>(n);
  }
  return first;
}

int JDocument::Parse(InputFile& input) {
  values_.reserve(input.Size());  // values never outgrow the file
  Parser parser(*this, &input, {});
  return parser.Run();
}

int JDocument::ParseText(std::string_view text) {
  values_.reserve(text.size());
  Parser parser(*this, nullptr, text);
  return parser.Run();
}

uint32_t JDocument::InternName(std::string_view name) {
  size_t mask = nameSlots_.size() - 1;
  for (size_t i = HashBytes(name) & mask;; i = (i + 1) & mask) {
    uint32_t id = nameSlots_[i];
    if (id == 0) break;
    if (names_[id] == name) return id;
  }
  if (name.empty()) return 0;
  uint32_t id = static_cast<uint32_t>(names_.size());
  names_.emplace_back(name);
  if (names_.size() * 2 > nameSlots_.size()) {
    nameSlots_.assign(nameSlots_.size() * 2, 0);
    mask = nameSlots_.size() - 1;
    for (uint32_t k = 1; k < names_.size(); ++k) {
      size_t i = HashBytes(names_[k]) & mask;
      while (nameSlots_[i] != 0) i = (i + 1) & mask;
      nameSlots_[i] = k;
    }
    return id;
  }
  size_t i = HashBytes(name) & mask;
  while (nameSlots_[i] != 0) i = (i + 1) & mask;
  nameSlots_[i] = id;
  return id;
}

// The id of an interned name; 0 for the empty name and for names not in the file.
uint32_t JDocument::LookUpName(std::string_view name) const {
  if (name.empty()) return 0;
  size_t mask = nameSlots_.size() - 1;
  for (size_t i = HashBytes(name) & mask;; i = (i + 1) & mask) {
    uint32_t id = nameSlots_[i];
    if (id == 0) return 0;
    if (names_[id] == name) return id;
  }
}

void JDocument::BuildIndex(ListId list) const {
  const JList& header = lists_[list];
  if ((memberCount_ + header.count) * 2 > memberSlots_.size()) {
    size_t size = memberSlots_.empty() ? 1024 : memberSlots_.size();
    while ((memberCount_ + header.count) * 2 > size) size *= 2;
    std::vector<MemberSlot> old(size);
    old.swap(memberSlots_);
    for (const MemberSlot& slot : old) {
      if (slot.list == kNoList) continue;
      size_t i = HashMember(slot.list, slot.name) & (size - 1);
      while (memberSlots_[i].list != kNoList) i = (i + 1) & (size - 1);
      memberSlots_[i] = slot;
    }
  }
  size_t mask = memberSlots_.size() - 1;
  for (NodeId n : Items(list)) {
    uint32_t name = node(n).name;
    size_t i = HashMember(list, name) & mask;
    for (;; i = (i + 1) & mask) {
      MemberSlot& slot = memberSlots_[i];
      if (slot.list == kNoList) {
        slot = MemberSlot{list, name, n};
        ++memberCount_;
        break;
      }
      if (slot.list == list && slot.name == name) break;  // the first one wins
    }
  }
  indexed_[list] = true;
}

NodeId JDocument::FindMember(NodeId id, std::string_view key, NodeId hint) const {
  ListId list = Members(id);
  if (list == kNoList) return kNoNode;
  const JList& header = lists_[list];
  if (hint == kNoNode || header.repeatsNames || header.count > kIndexedMemberCount) {
    return FindMember(id, key);
  }
  uint32_t name = LookUpName(key);
  if (name == 0 && !key.empty()) return kNoNode;
  // Each name occurs once, so the search may start anywhere and wrap around.
  NodeRange items = Items(list);
  if (!items.contains(hint)) return FindMember(id, key);
  for (NodeId n = hint + 1; n < items.to; ++n) {
    if (node(n).name == name) return n;
  }
  for (NodeId n = items.from; n <= hint; ++n) {
    if (node(n).name == name) return n;
  }
  return kNoNode;
}

NodeId JDocument::FindMember(NodeId id, std::string_view key) const {
  ListId list = Members(id);
  if (list == kNoList) return kNoNode;
  uint32_t name = LookUpName(key);
  if (name == 0 && !key.empty()) return kNoNode;
  const JList& header = lists_[list];
  if (header.count <= kIndexedMemberCount) {
    for (NodeId n : Items(list)) {
      if (node(n).name == name) return n;
    }
    return kNoNode;
  }
  if (indexed_.size() < lists_.size()) indexed_.resize(lists_.size());
  if (!indexed_[list]) BuildIndex(list);
  size_t mask = memberSlots_.size() - 1;
  for (size_t i = HashMember(list, name) & mask;; i = (i + 1) & mask) {
    const MemberSlot& slot = memberSlots_[i];
    if (slot.list == kNoList) return kNoNode;
    if (slot.list == list && slot.name == name) return slot.node;
  }
}

void JDocument::ReportError(std::string_view message, uint32_t line) {
  char text[64];
  int n = std::snprintf(text, sizeof text, "   Error occurred at line number %d\n\n",
                        static_cast<int>(line));
  std::string_view lineReport(text, static_cast<size_t>(n));
  console_.Write(message);
  console_.Put('\n');
  console_.Write(lineReport);
  if (errorLog_ && errorLog_->IsOpen()) {
    errorLog_->Write(message);
    errorLog_->Put('\n');
    errorLog_->Write(lineReport);
  }
}

void JDocument::Free() {
  if (freed_) return;
  freed_ = true;
  for (uint32_t i = 1; i <= keptLists_; ++i) {
    if (i % 1000 == 0) {
      console_.Put('.');
      if (i % 40000 == 0) console_.Put('\n');
      console_.Flush();
    }
  }
  // Nothing reads the tree after this, so its memory is simply released.
  std::vector<std::unique_ptr<JNode[]>>().swap(nodeBlocks_);
  std::vector<JList>().swap(lists_);
  std::string().swap(values_);
  std::vector<MemberSlot>().swap(memberSlots_);
  keptLists_ = 0;
}

}  // namespace zanthor
