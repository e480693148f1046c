// Builds the document's tree from the export's tokens, without recursion; parts may be read apart.
#include "export/parser.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "base/fatal_error.h"
#include "export/part_scan.h"

namespace zanthor {

namespace {

// An object of at most this many members looks for a repeated name among them.
constexpr size_t kComparedMembers = 32;

}  // namespace

Parser::Parser(JDocument& doc, const TokenSource& source, Reading reading, PartTaker* taker)
    : doc_(doc),
      tokens_(source, reading == Reading::kWhole || reading == Reading::kPartsApart ? &doc.console_
                                                                                    : nullptr),
      values_(doc.values_),
      reading_(reading),
      taker_(reading == Reading::kPartsScanned ? taker : nullptr) {}

[[noreturn]] void Parser::Raise(const char* message) {
  tokens_.Stop(ParseStatus::kUnexpectedToken);
  KeepReachableLists();
  RaiseReaderError(message, tokens_.line());
}

// Objects of one kind list their members in the same order, so the name that
// followed the previous member's name last time is almost always the next one
// (PredictName); otherwise the name is interned, and followed the previous one last.
uint32_t Parser::LearnName(uint32_t previous, std::string_view name) {
  if (previous >= nameAfter_.size()) nameAfter_.resize(previous + 64, 0);
  uint32_t id = doc_.InternName(name);
  nameAfter_[previous] = id;
  if (id >= shortNames_.size()) shortNames_.resize(id + size_t{64});
  ShortName& bytes = shortNames_[id];
  std::memset(bytes.bytes, 0, sizeof bytes.bytes);
  if (name.size() < sizeof bytes.bytes) {
    std::memcpy(bytes.bytes, name.data(), name.size());
    bytes.bytes[sizeof bytes.bytes - 1] = static_cast<char>(name.size());
  } else {
    bytes.bytes[sizeof bytes.bytes - 1] = static_cast<char>(0xFF);
  }
  return id;
}

void Parser::OpenList(JNode& owner, bool isElements, uint32_t line) {
  if (frames_.size() + 1 >= kMaxDepth) Raise("Nesting too deep");
  if (ListsSoFar() >= std::numeric_limits<ListId>::max()) Raise("Export file too large");
  ListId id = static_cast<ListId>(doc_.lists_.size());
  JList list;
  list.line = line;
  list.isElements = isElements;
  doc_.lists_.push_back(list);
  owner.text = id;
  owner.length = JNode::kHoldsList;
  Frame& frame = frames_.emplace_back(Frame{id, pending_.size(), isElements ? kElements : kObject});
  frame.namesFrom = namesBefore_.size();
  frame.holdsLevels = (reading_ == Reading::kPartsApart || reading_ == Reading::kPartsScanned) &&
                      isElements && frames_.size() == 2 && doc_.names_[owner.name] == "levels";
}

// The objects of a root member "levels" and the lists "monsters", "spells" and "items"
// of the root are read apart: each is converted on its own, after the others.
bool Parser::ReadApart(const Frame& frame, uint32_t name, int token) const {
  if (reading_ != Reading::kPartsApart && reading_ != Reading::kPartsScanned) return false;
  if (token == kOpenBrace) return frame.holdsLevels;
  if (token != kOpenBracket || frames_.size() != 1) return false;
  const std::string& member = doc_.names_[name];
  return member == "monsters" || member == "spells" || member == "items";
}

void Parser::AddItem(Frame& frame, uint32_t name, int token, size_t start, uint32_t line) {
  if (frames_.size() == 1) rootMemberMark_ = ListsSoFar();
  JNode& node = pending_.emplace_back(JNode{name, 0, 0, 0});
  if (token == kValue) {
    SetValue(node, start);
  } else {
    values_.resize(start);
  }
  if (ReadApart(frame, node.name, token)) {
    // A level, or a database: checked now, read into a tree of its own when it is
    // converted. It stands here as an empty object or list with the lines of its
    // brackets.
    ExportPart part;
    part.place = tokens_.PlaceOfLastBrace();
    part.isList = token == kOpenBracket;
    const uint64_t valuesBefore = valuesApart_;
    const uint64_t from = tokens_.Position() - 1;  // at its opening bracket
    OpenList(node, part.isList, tokens_.line());
    part.depth = static_cast<uint32_t>(frames_.size());
    // A level is an object of the root's list "levels", a database the root's list.
    const std::string member = part.isList ? doc_.names_[node.name] : "levels";
    const ListId list = frames_.back().list;
    bool checked = false;
    if (reading_ == Reading::kPartsScanned) {
      PartEnd end;
      if (taker_ != nullptr && taker_->ReadsPart(list, member, part, end)) {
        if (!PassReadPart(end)) return;
      } else if (!ScanPart(part.isList)) {
        return;
      } else {
        checked = true;
      }
      part.isPlain = true;
    } else if (!CheckPart(part.isList ? kElements : kObject)) {
      return;
    }
    part.valueBytes = valuesApart_ - valuesBefore;
    part.length = tokens_.Position() - from;
    doc_.parts_.emplace_back(list, part);
    if (checked && taker_ != nullptr) taker_->Checked(list, member, part);
    CloseList();
    Append(frames_.back(), tokens_.line());
    atItemStart_ = false;
  } else if (token == kOpenBrace || token == kOpenBracket) {
    OpenList(node, token == kOpenBracket, tokens_.line());
    atItemStart_ = true;
  } else {
    Append(frame, line);
    atItemStart_ = false;
  }
}

// Whether the object's last member, named `name`, repeats an earlier one's name. The
// object is the innermost one, so its members are the last pending items: a few are
// compared with the new one; past that, the names are noted from now on, the earlier
// ones too.
void Parser::LookForName(Frame& frame, JList& list, uint32_t name) {
  if (frame.namesNoted) {
    NoteName(frame, list, name);
  } else if (pending_.size() - frame.start <= kComparedMembers) {
    for (size_t i = frame.start; i + 1 < pending_.size(); ++i) {
      if (pending_[i].name == name) list.repeatsNames = true;
    }
  } else {
    frame.namesNoted = true;
    for (size_t i = frame.start; i < pending_.size() && !list.repeatsNames; ++i) {
      NoteName(frame, list, pending_[i].name);
    }
  }
}

// Notes a member named `name` in the object of `frame`; a name noted there before
// marks the object.
void Parser::NoteName(const Frame& frame, JList& list, uint32_t name) {
  if (name >= nameSeenIn_.size()) {
    nameSeenIn_.resize(std::max(doc_.names_.size(), 2 * nameSeenIn_.size()), kNoList);
  }
  ListId& seenIn = nameSeenIn_[name];
  if (seenIn == frame.list) {
    list.repeatsNames = true;
    return;
  }
  namesBefore_.push_back(NameSeen{name, seenIn});
  seenIn = frame.list;
}

// Stores the items of the innermost list, which has ended, and drops its frame.
void Parser::CloseList() {
  Frame& frame = frames_.back();
  size_t count = pending_.size() - frame.start;
  if (count > 0) doc_.lists_[frame.list].first = doc_.AddNodes(&pending_[frame.start], count);
  pending_.resize(frame.start);
  for (size_t i = namesBefore_.size(); i > frame.namesFrom;) {
    --i;
    nameSeenIn_[namesBefore_[i].name] = namesBefore_[i].list;
  }
  namesBefore_.resize(frame.namesFrom);
  frames_.pop_back();
}

void Parser::SetValue(JNode& node, size_t start) {
  if (values_.size() + valuesApart_ > kMostValueBytes) Raise("Export file too large");
  node.text = static_cast<uint32_t>(start);
  node.length = static_cast<uint32_t>(values_.size() - start);
}

// Only lists that hang from the root stay in the tree; those of a member that was
// still being read when the parse stopped are dropped with it.
void Parser::KeepReachableLists() {
  doc_.keptLists_ = (frames_.size() > 1 ? rootMemberMark_ : ListsSoFar()) - 1;
}

// What a step's items become in the tree: nodes of the innermost frame, their names
// interned (and predicted from the member before), their values kept.
struct Parser::TreeItems {
  Parser& parser;
  Frame& frame;
  ValueArena& Text() { return parser.values_; }
  size_t Start() const { return parser.values_.size(); }
  uint32_t Name(std::string_view text) {
    frame.lastName = parser.PredictName(frame.lastName, text);
    return frame.lastName;
  }
  void Add(uint32_t name, int token, size_t start) {
    parser.AddItem(frame, name, token, start, parser.tokens_.line());
  }
};

// What a step's items become in a part only checked: counts.
struct Parser::CountedItems {
  Parser& parser;
  ValueCount value;
  ValueCount& Text() { return value; }
  size_t Start() {
    value.counted = 0;
    return 0;
  }
  uint32_t Name(std::string_view) { return 0; }
  void Add(uint32_t, int token, size_t) { parser.CheckItem(token, value.counted); }
};

// One step of the grammar in the innermost object or list (a list when `inList`): a
// comma, its closer, or an item, whose name and value `items` take. kClosed: the
// closer has been read; kStopped: the read stopped, quietly or by raising.
template <typename Items>
Parser::StepEnd Parser::Step(bool inList, Items& items) {
  const int closer = inList ? kCloseBracket : kCloseBrace;
  int token;
  if (!atItemStart_) {
    name_.clear();
    token = tokens_.NextPunctuation(',', name_);
    if (token == kEndOfTokens) return StepEnd::kStopped;
    if (token == kComma) {
      atItemStart_ = true;
      return StepEnd::kGoOn;
    }
    if (token != closer) {
      Raise(inList ? "Array not properly terminated" : "List not properly terminated");
    }
    return StepEnd::kClosed;
  }
  if (inList) {
    const size_t start = items.Start();
    token = tokens_.Next(items.Text());
    if (token == kEndOfTokens) return StepEnd::kStopped;
    if (token == closer) return StepEnd::kClosed;
    items.Add(0, token, start);
    return StepEnd::kGoOn;
  }
  name_.clear();
  std::string_view nameText;
  token = tokens_.Next(name_, &nameText);
  if (token == kEndOfTokens) return StepEnd::kStopped;
  if (token == closer) return StepEnd::kClosed;
  if (token != kValue) {
    tokens_.Stop(ParseStatus::kUnexpectedToken);
    return StepEnd::kStopped;
  }
  const uint32_t name = items.Name(nameText);
  token = tokens_.NextPunctuation(':', name_);
  if (token == kEndOfTokens) return StepEnd::kStopped;
  if (token != kColon) {
    tokens_.Stop(ParseStatus::kMissingColon);
    return StepEnd::kStopped;
  }
  const size_t start = items.Start();
  token = tokens_.Next(items.Text());
  if (token == kEndOfTokens) return StepEnd::kStopped;
  items.Add(name, token, start);
  return StepEnd::kGoOn;
}

ParseStatus Parser::Run() {
  if (reading_ == Reading::kOnePart) {
    OpenList(doc_.MutableNode(doc_.root()), true, tokens_.line());
  } else {
    int token = tokens_.Next(name_);
    if (token != kOpenBrace) Raise("File missing open '{'");
    OpenList(doc_.MutableNode(doc_.root()), false, tokens_.line());
  }

  while (tokens_.status() == ParseStatus::kOk) {
    Frame& frame = frames_.back();
    TreeItems items{*this, frame};
    const StepEnd end = Step(frame.isElements(), items);
    if (end == StepEnd::kStopped) break;
    if (end == StepEnd::kGoOn) continue;
    // The closing character of the innermost object or list.
    CloseList();
    if (frames_.empty()) {
      doc_.keptLists_ = ListsSoFar() - 1;
      return ParseStatus::kOk;
    }
    Append(frames_.back(), tokens_.line());
    atItemStart_ = false;
    if (reading_ == Reading::kOnePart && frames_.size() == 1) {
      // The part has ended: the rest of the export is not its.
      CloseList();
      return ParseStatus::kOk;
    }
  }
  KeepReachableLists();
  // The root keeps the members completed before the stop; the lists still open
  // are dropped with the member that holds them.
  Frame& root = frames_.front();
  pending_.resize(root.start + doc_.lists_[root.list].count);
  frames_.resize(1);
  CloseList();
  doc_.status_ = tokens_.status();
  doc_.errorLine_ = tokens_.errorLine();
  return doc_.status_;
}

// ---- A part read apart ----

// Run's steps, on the part's own lists, keeping nothing but counts.
bool Parser::CheckPart(Kind kind) {
  partKinds_.assign(1, kind);
  atItemStart_ = true;
  CountedItems items{*this, {}};
  while (tokens_.status() == ParseStatus::kOk) {
    const StepEnd end = Step(partKinds_.back() == kElements, items);
    if (end == StepEnd::kStopped) break;
    if (end == StepEnd::kGoOn) continue;
    // The closing character of the innermost object or list.
    partKinds_.pop_back();
    if (partKinds_.empty()) return true;
    atItemStart_ = false;
  }
  return false;
}

// Checks a part, whose bracket has just opened, by its bytes; false when the check
// gives up, or the part takes the export past its limits.
bool Parser::ScanPart(bool isList) {
  PartScan scan(isList);
  uint32_t lines = 0;
  for (;;) {
    std::string_view window = tokens_.Window();
    size_t used = 0;
    PartScan::Step step = scan.Scan(window, used);
    tokens_.Advance(used, scan.lines() - lines);
    lines = scan.lines();
    if (step == PartScan::Step::kEnded) break;
    if (step == PartScan::Step::kNotPlain || !tokens_.NextWindow()) {
      partsScanned_ = false;
      tokens_.Stop(ParseStatus::kEndOfInput);
      return false;
    }
  }
  return CountPart(scan.lists(), scan.textBytes());
}

bool Parser::CountPart(uint64_t lists, uint64_t textBytes) {
  // Its values take no more bytes than its text, which is all the limit and the tree
  // that reads it later need to know.
  listsApart_ += lists;
  valuesApart_ += textBytes;
  if (values_.size() + valuesApart_ > kMostValueBytes ||
      ListsSoFar() >= std::numeric_limits<ListId>::max()) {
    partsScanned_ = false;
    tokens_.Stop(ParseStatus::kEndOfInput);
    return false;
  }
  return true;
}

bool Parser::PassReadPart(const PartEnd& end) {
  if (!tokens_.Skip(end.length - 1, end.line - tokens_.line(), end.asInFile) ||
      !CountPart(end.lists, end.textBytes)) {
    // The export changed since the part was read, or the part breaks the limits.
    partsScanned_ = false;
    tokens_.Stop(ParseStatus::kEndOfInput);
    return false;
  }
  return true;
}

// An item of the part's innermost object or list, which begins with `token`; a
// value of `bytes` bytes.
void Parser::CheckItem(int token, uint64_t bytes) {
  if (token == kValue) {
    valuesApart_ += bytes;
    if (values_.size() + valuesApart_ > kMostValueBytes) Raise("Export file too large");
  }
  if (token == kOpenBrace || token == kOpenBracket) {
    if (frames_.size() + partKinds_.size() >= kMaxDepth) Raise("Nesting too deep");
    if (ListsSoFar() >= std::numeric_limits<ListId>::max()) Raise("Export file too large");
    ++listsApart_;
    partKinds_.push_back(token == kOpenBracket ? kElements : kObject);
    atItemStart_ = true;
  } else {
    atItemStart_ = false;
  }
}

}  // namespace zanthor
