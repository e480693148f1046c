// Parses the export without recursion into the document's tree, whole or in parts.
#include "export/parser.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <exception>
#include <limits>
#include <new>

#include "base/byte_scan.h"
#include "base/fatal_error.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/threads.h"

namespace zanthor {

namespace {

// Token types of the export grammar.
enum Token : int {
  kEndOfTokens = -1,  // the status is no longer kOk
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
// An object of at most this many members looks for a repeated name among them.
constexpr size_t kComparedMembers = 32;
// Parts whose trees together hold fewer nodes are given their final ids on one thread.
constexpr size_t kNodesWorthThreads = size_t{1} << 20;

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

// The progress line of reaching line `line`.
void PrintProgress(Console& console, uint32_t line) {
  char text[24];
  auto r = std::to_chars(text, text + sizeof text, line);
  console.Write(std::string_view(text, static_cast<size_t>(r.ptr - text)));
  console.Write(" lines\n");
}

}  // namespace

Parser::Parser(JDocument& doc, const ParseSource& source, Reading reading)
    : doc_(doc),
      file_(source.file),
      values_(doc.values_),
      remaining_(source.limit),
      firstChunk_(source.atExportStart),
      line_(reading == Reading::kLaterPart ? 0 : 1),
      inPart_(reading == Reading::kLaterPart),
      quiet_(reading != Reading::kWhole) {
  if (file_) {
    chunk_.reset(new char[kChunkSize]);
    return;
  }
  std::string_view text = source.text.substr(0, std::min(source.limit, source.text.size()));
  if (source.atExportStart && text.starts_with(kByteOrderMark)) {
    text.remove_prefix(kByteOrderMark.size());
  }
  if (text.find("\r\n") != std::string_view::npos) {
    joined_.assign(text);
    joined_.resize(JoinLineEnds(joined_.data(), joined_.size()));
    text = joined_;
  }
  p_ = text.data();
  end_ = text.data() + text.size();
}

// The next chunk of the file, its line ends joined. A CR at the end of a chunk is
// held back until the next byte shows whether it ends a line.
bool Parser::Refill() {
  if (!file_) return false;
  char* data = chunk_.get();
  size_t size = 0;
  for (;;) {
    if (heldCr_) data[size++] = '\r';
    heldCr_ = false;
    size_t n = file_->Read(data + size, std::min(kChunkSize - size, remaining_));
    if (n == 0) break;  // a CR held back at the end of the file is a lone one
    remaining_ -= n;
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

void Parser::NewLine() {
  ++line_;
  if (line_ % 1000 == 0 && !quiet_) {
    PrintProgress(doc_.console_, line_);
    doc_.console_.Flush();  // progress is only worth something when it shows at once
  }
}

// Delivers the next character (0-255), or -1 when the input has ended.
int Parser::Get() {
  if (pushed_ >= 0) {
    int c = pushed_;
    pushed_ = -1;
    return c;
  }
  if (p_ == end_ && !Refill()) {
    SetStatus(ParseStatus::kEndOfInput);
    return -1;
  }
  unsigned char c = static_cast<unsigned char>(*p_++);
  if (c == '\n') NewLine();
  return c;
}

[[noreturn]] void Parser::Raise(const char* message) {
  SetStatus(ParseStatus::kUnexpectedToken);
  KeepReachableLists();
  RaiseReaderError(message, line_);
}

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

int Parser::NextPunctuation(char expected, std::string& text) {
  if (pushed_ == expected) {
    pushed_ = -1;
    return expected == ':' ? kColon : kComma;
  }
  if (pushed_ < 0 && p_ < end_ && *p_ == expected) {
    ++p_;
    return expected == ':' ? kColon : kComma;
  }
  return NextToken(text);
}

template <typename Text>
int Parser::NextToken(Text& text, std::string_view* view) {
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
          SetStatus(ParseStatus::kEndOfInput);
          cleanEnd_ = true;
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
        *view = std::string_view(text.data(), text.size());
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
      if (view) *view = std::string_view(text.data(), text.size());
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
template <typename Text>
int Parser::QuotedString(Text& text) {
  for (;;) {
    const char* s = FindStringEnd(p_);
    text.append(p_, static_cast<size_t>(s - p_));
    p_ = s;
    if (p_ == end_) {
      if (!Refill()) {
        SetStatus(ParseStatus::kEndOfInput);
        return kEndOfTokens;
      }
      continue;
    }
    char c = *p_++;
    if (c == '"') return kValue;
    if (c == '\n') {
      NewLine();
      SetStatus(ParseStatus::kLineFeedInString);
      return kEndOfTokens;
    }
    int escaped = Get();
    if (escaped < 0) return kEndOfTokens;
    text.push_back(static_cast<char>(escaped));
  }
}

template <typename Text>
int Parser::BareWord(int c, Text& text) {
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
  maxDepth_ = std::max(
      maxDepth_, static_cast<int64_t>(frames_.size()) - 1 - static_cast<int64_t>(closed_.size()));
  ListId id = static_cast<ListId>(doc_.lists_.size());
  JList list;
  list.line = line_;
  list.isElements = isElements;
  doc_.lists_.push_back(list);
  owner.text = id;
  owner.length = JNode::kHoldsList;
  frames_.push_back(Frame{id, pending_.size(), isElements ? kElements : kObject});
  frames_.back().namesFrom = namesBefore_.size();
}

void Parser::AddItem(Frame& frame, uint32_t name, int token, size_t start, uint32_t line) {
  if (frames_.size() == 1) rootMemberMark_ = static_cast<ListId>(doc_.lists_.size());
  JNode& node = pending_.emplace_back(JNode{name, 0, 0, 0});
  if (token == kValue) {
    SetValue(node, start);
  } else {
    values_.resize(start);
  }
  midItem_ = false;
  if (token == kOpenBrace || token == kOpenBracket) {
    OpenList(node, token == kOpenBracket);
    atItemStart_ = true;
  } else {
    Append(frame, line);
    atItemStart_ = false;
  }
}

// Counts the last pending node as an item of `frame`, completed at `line`.
void Parser::Append(Frame& frame, uint32_t line) {
  pending_.back().line = line;
  Count(frame);
}

void Parser::Count(Frame& frame) {
  if (frame.outer) return;  // counted when the part is joined
  JList& list = doc_.lists_[frame.list];
  ++list.count;
  if (frame.isElements() || list.repeatsNames) return;
  uint32_t name = pending_.back().name;
  uint64_t bit = uint64_t{1} << (name & 63);
  bool mayRepeat = frame.namesNoted || (frame.namesSeen & bit) != 0;
  frame.namesSeen |= bit;
  if (mayRepeat) LookForName(frame, list, name);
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

ParseStatus Parser::Run() {
  if (inPart_) {
    frames_.push_back(Frame{kNoList, 0, kUnknownKind, true});
  } else {
    int token = NextToken(name_);
    if (token != kOpenBrace) Raise("File missing open '{'");
    OpenList(doc_.MutableNode(doc_.root()), false);
  }

  while (status_ == ParseStatus::kOk) {
    Frame& frame = frames_.back();
    if (frame.kind == kUnknownKind) {
      if (!StepInOuterFrame()) break;
      continue;
    }
    const int closer = frame.isElements() ? kCloseBracket : kCloseBrace;
    int token;
    if (!atItemStart_) {
      name_.clear();
      token = NextPunctuation(',', name_);
      if (token == kEndOfTokens) break;
      if (token == kComma) {
        atItemStart_ = true;
        continue;
      }
      if (token != closer) {
        Raise(frame.isElements() ? "Array not properly terminated"
                                 : "List not properly terminated");
      }
    } else if (frame.isElements()) {
      size_t start = values_.size();
      token = NextToken(values_);
      if (token == kEndOfTokens) break;
      if (token != closer) {
        AddItem(frame, 0, token, start, line_);
        continue;
      }
    } else {
      name_.clear();
      std::string_view nameText;
      token = NextToken(name_, &nameText);
      if (token == kEndOfTokens) break;
      if (token != closer) {
        if (token != kValue) {
          SetStatus(ParseStatus::kUnexpectedToken);
          break;
        }
        midItem_ = true;
        uint32_t name = PredictName(frame.lastName, nameText);
        frame.lastName = name;
        token = NextPunctuation(':', name_);
        if (token == kEndOfTokens) break;
        if (token != kColon) {
          SetStatus(ParseStatus::kMissingColon);
          break;
        }
        size_t start = values_.size();
        token = NextToken(values_);
        if (token == kEndOfTokens) break;
        AddItem(frame, name, token, start, line_);
        continue;
      }
    }
    // The closing character of the innermost object or list.
    if (frame.outer) {
      CloseOuterFrame(frame.kind);
      continue;
    }
    CloseList();
    if (frames_.empty()) {
      doc_.keptLists_ = static_cast<ListId>(doc_.lists_.size()) - 1;
      return ParseStatus::kOk;
    }
    Append(frames_.back(), line_);
    atItemStart_ = false;
  }
  if (quiet_) {
    // A part: it goes on in the next one, or the whole export is read again.
    resumable_ = status_ == ParseStatus::kEndOfInput && cleanEnd_ && !midItem_;
    return status_;
  }
  KeepReachableLists();
  // The root keeps the members completed before the stop; the lists still open
  // are dropped with the member that holds them.
  Frame& root = frames_.front();
  pending_.resize(root.start + doc_.lists_[root.list].count);
  frames_.resize(1);
  CloseList();
  doc_.status_ = status_;
  doc_.errorLine_ = errorLine_;
  return status_;
}

// One step in a frame that was open where the part began, while its kind is not
// yet known: its first item or its end tells. Any doubt stops the part, and the
// export is then read whole.
bool Parser::StepInOuterFrame() {
  Frame& frame = frames_.back();
  name_.clear();
  std::string_view text;
  int token = NextToken(name_, &text);
  if (token == kEndOfTokens) return false;
  if (entry_ == kNoTokens) {
    entry_ = token == kComma                                  ? kAfterItem
             : token == kCloseBrace || token == kCloseBracket ? kEither
                                                              : kAtItemStart;
    atItemStart_ = entry_ != kAfterItem;
  }
  if (token == kCloseBrace || token == kCloseBracket) {
    CloseOuterFrame(token == kCloseBrace ? kObject : kElements);
    return true;
  }
  if (token == kComma && !atItemStart_) {
    atItemStart_ = true;
    return true;
  }
  if (!atItemStart_ || token == kComma || token == kColon) {
    SetStatus(ParseStatus::kUnexpectedToken);
    return false;
  }
  if (token != kValue) {  // an object or list can only be an element
    frame.kind = kElements;
    AddItem(frame, 0, token, values_.size(), line_);
    return true;
  }
  // A value: a member's name when a colon follows, else an element.
  held_.assign(text);
  uint32_t line = line_;
  midItem_ = true;
  name_.clear();
  token = NextPunctuation(':', name_);
  if (token == kEndOfTokens) return false;
  if (token == kColon) {
    frame.kind = kObject;
    uint32_t name = PredictName(0, held_);
    frame.lastName = name;
    size_t start = values_.size();
    token = NextToken(values_);
    if (token == kEndOfTokens) return false;
    AddItem(frame, name, token, start, line_);
    return true;
  }
  frame.kind = kElements;
  size_t start = values_.size();
  values_.append(held_);
  AddItem(frame, 0, kValue, start, line);
  if (token == kComma) {
    atItemStart_ = true;
  } else if (token == kCloseBracket) {
    CloseOuterFrame(kElements);
  } else {
    SetStatus(ParseStatus::kUnexpectedToken);
    return false;
  }
  return true;
}

// The end of a frame that was open where the part began: its items wait for the
// join, and the frame around it becomes the part's outermost one.
void Parser::CloseOuterFrame(Kind kind) {
  Frame& frame = frames_.back();
  if (frame.kind != kUnknownKind && frame.kind != kind) {
    Raise(frame.isElements() ? "Array not properly terminated" : "List not properly terminated");
  }
  closed_.push_back(ClosedOuter{kind, std::move(pending_), line_});
  pending_.clear();
  frame = Frame{kNoList, 0, kUnknownKind, true};
  atItemStart_ = false;
}

// ---- Reading in parts ----

// Where a part's tree lands in the whole one.
struct Parser::Bases {
  uint32_t node = 0;
  uint32_t list = 0;
  uint32_t value = 0;
  uint32_t line = 0;
  std::vector<uint32_t> names;  // the part's name ids in the whole tree
};

namespace {

// Puts the file back at its start, for the next read; a file that could be read but
// no longer can be ends the run.
void Rewind(InputFile* file) {
  if (file && !file->Seek(0)) RaiseReaderError("Export file not fully read", 0);
}

// A line feed that ends a line for certain: no backslash before it (or before its
// CR) can make it part of a string or a word.
bool IsPlainLineFeed(std::string_view text, size_t at) {
  return text[at] == '\n' && (at < 1 || text[at - 1] != '\\') && (at < 2 || text[at - 2] != '\\');
}

// The start of each part: right after a plain line feed near an even share of the
// text; fewer parts when no such line feed is found. The file is left at its start.
std::vector<size_t> SplitPoints(InputFile* file, std::string_view text, size_t size,
                                unsigned parts) {
  constexpr size_t kWindow = 1 << 16;
  std::vector<size_t> starts{0};
  std::string window;
  for (unsigned k = 1; k < parts; ++k) {
    size_t target = std::max(size / parts * k, starts.back() + 2);
    if (target >= size) break;
    size_t from = target - 2;
    std::string_view near;
    if (file) {
      window.resize(kWindow);
      if (!file->Seek(from)) break;
      window.resize(file->Read(window.data(), kWindow));
      near = window;
    } else {
      near = text.substr(from, kWindow);
    }
    for (size_t at = 2; at < near.size(); ++at) {
      if (IsPlainLineFeed(near, at)) {
        if (from + at + 1 < size) starts.push_back(from + at + 1);
        break;
      }
    }
  }
  Rewind(file);
  return starts;
}

}  // namespace

bool Parser::ParseInParts(JDocument& doc, InputFile* file, std::string_view text, unsigned parts,
                          size_t minPartBytes) {
  size_t size = file ? file->Size() : text.size();
  parts = static_cast<unsigned>(std::min<size_t>(parts, size / std::max<size_t>(minPartBytes, 1)));
  // Offsets into the tree's values are 32 bits, and a part writes its values where its
  // text begins; a larger export is read whole.
  if (parts < 2 || size > std::numeric_limits<uint32_t>::max()) return false;
  if (file && !file->Seek(0)) return false;
  std::vector<size_t> starts = SplitPoints(file, text, size, parts);
  if (starts.size() < 2) return false;
  starts.push_back(size);
  bool joined = false;
  try {
    joined = JoinParts(doc, file, text, starts);
  } catch (const std::bad_alloc&) {
    // Every part has stopped by now: the memory they took goes back before the
    // export is read whole, as a read on one thread would read it.
  }
  if (!joined) {
    doc.Clear();
    Rewind(file);
  }
  return joined;
}

bool Parser::JoinParts(JDocument& doc, InputFile* file, std::string_view text,
                       const std::vector<size_t>& starts) {
  size_t count = starts.size() - 1;
  // The later parts, each with a tree, a file position and a thread of its own. A
  // part's thread is joined before its tree goes, whatever ends the read.
  struct Part {
    std::unique_ptr<JDocument> doc;
    InputFile file;
    std::unique_ptr<Parser> parser;
    WorkerThread thread;
    bool failed = false;
  };
  // Values never outgrow the text they come from, so each part writes them in the
  // stretch of the block where its text begins.
  doc.values_.Own(starts.back(), false);
  std::vector<Part> later(count - 1);
  for (size_t k = 1; k < count; ++k) {
    Part& part = later[k - 1];
    part.doc = std::make_unique<JDocument>(doc.console_, nullptr);
    ParseSource source;
    source.limit = starts[k + 1] - starts[k];
    source.atExportStart = false;
    if (file) {
      if (!part.file.Open(file->path()) || !part.file.Seek(starts[k])) return false;
      source.file = &part.file;
    } else {
      source.text = text.substr(starts[k]);
    }
    part.doc->values_.Borrow(doc.values_, starts[k], source.limit);
    part.parser = std::make_unique<Parser>(*part.doc, source, Reading::kLaterPart);
  }
  ParseSource first;
  first.file = file;
  first.text = text;
  first.limit = starts[1];
  Parser main(doc, first, Reading::kFirstPart);

  // A part that cannot have a thread is read here, before the first.
  for (Part& part : later) {
    if (part.thread.Start([&part] { part.parser->Run(); })) continue;
    try {
      part.parser->Run();
    } catch (...) {
      part.failed = true;  // the whole read finds the fault again and reports it
    }
  }
  bool joined = true;
  bool rootClosed = false;
  try {
    rootClosed = main.Run() == ParseStatus::kOk && main.frames_.empty();
  } catch (...) {
    joined = false;
  }
  for (Part& part : later) {
    if (part.thread.Join()) part.failed = true;
  }
  joined = joined && (rootClosed || main.resumable_);

  // Where each part goes, in order, up to the one that closes the root.
  std::vector<Bases> bases(later.size());
  size_t used = 0;
  int64_t depth = static_cast<int64_t>(main.frames_.size());
  bool atItemStart = main.atItemStart_;
  uint32_t line = main.line_;
  for (size_t k = 0; joined && k < later.size() && !rootClosed; ++k) {
    const Parser& part = *later[k].parser;
    if (later[k].failed || !part.resumable_) {
      joined = false;
      break;
    }
    bases[k].line = line;
    line += part.line_;
    used = k + 1;
    if (part.entry_ == kNoTokens) continue;
    if ((part.entry_ == kAtItemStart && !atItemStart) ||
        (part.entry_ == kAfterItem && atItemStart) ||
        depth + part.maxDepth_ + 1 >= static_cast<int64_t>(kMaxDepth)) {
      joined = false;
      break;
    }
    int64_t closed = static_cast<int64_t>(part.closed_.size());
    if (closed >= depth) {
      // The root ends here: nothing may follow it in this part.
      rootClosed = true;
      joined = closed == depth && part.frames_.size() == 1 && part.pending_.empty();
      break;
    }
    depth += static_cast<int64_t>(part.frames_.size()) - 1 - closed;
    atItemStart = part.atItemStart_;
  }
  if (!joined || !rootClosed) return false;  // a fault, or the export ends inside the root

  size_t lists = doc.lists_.size();
  for (size_t k = 0; k < used; ++k) lists += later[k].doc->lists_.size() - 1;
  doc.lists_.reserve(lists);
  for (size_t k = 0; k < used; ++k) main.MoveTreeOf(*later[k].parser, bases[k]);
  // Small trees are not worth a thread.
  size_t nodes = 0;
  for (size_t k = 0; k < used; ++k) nodes += later[k].doc->nodeCount_;
  {
    std::vector<WorkerThread> rebasers(used);
    for (size_t k = 0; k < used; ++k) {
      auto rebase = [&doc, &later, &bases, k] { Rebase(doc, *later[k].parser, bases[k]); };
      if (nodes < kNodesWorthThreads || !rebasers[k].Start(rebase)) rebase();
    }
    for (WorkerThread& rebaser : rebasers) {
      if (std::exception_ptr error = rebaser.Join()) std::rethrow_exception(error);
    }
  }
  for (size_t k = 0; joined && k < used; ++k) {
    joined = main.TakeOver(*later[k].parser, bases[k]);
    if (main.frames_.empty()) break;
  }
  if (!joined || !main.frames_.empty()) return false;
  // The progress lines of a whole read, all at once.
  for (uint32_t l = 1000; l <= main.line_; l += 1000) PrintProgress(doc.console_, l);
  doc.console_.Flush();
  doc.keptLists_ = static_cast<ListId>(doc.lists_.size()) - 1;
  return true;
}

// Moves the part's nodes, lists and values behind this tree's and fixes where
// they land; names are looked up in this tree's table, in the part's order.
void Parser::MoveTreeOf(Parser& part, Bases& bases) {
  JDocument& from = part.doc_;
  // Whole blocks move, so a node keeps its place in its block.
  doc_.nodeCount_ = static_cast<uint32_t>(doc_.nodeBlocks_.size()) << JDocument::kBlockBits;
  bases.node = doc_.nodeCount_;
  for (auto& block : from.nodeBlocks_) doc_.nodeBlocks_.push_back(std::move(block));
  doc_.nodeCount_ += from.nodeCount_;
  bases.list = static_cast<uint32_t>(doc_.lists_.size()) - 1;
  doc_.lists_.insert(doc_.lists_.end(), from.lists_.begin() + 1, from.lists_.end());
  // The part's values are already in their place.
  bases.value = static_cast<uint32_t>(from.values_.data() - values_.data());
  bases.names.resize(from.names_.size());
  for (size_t i = 1; i < from.names_.size(); ++i) bases.names[i] = doc_.InternName(from.names_[i]);
  from.nodeBlocks_.clear();
}

// Gives the part's nodes and lists, now in the whole tree, their final ids, lines
// and names. Parts are rebased side by side.
void Parser::Rebase(JDocument& whole, Parser& part, const Bases& bases) {
  auto fix = [&bases](JNode& n) {
    n.name = bases.names[n.name];
    n.line += bases.line;
    n.text += n.length == JNode::kHoldsList ? bases.list : bases.value;
  };
  const JDocument& from = part.doc_;  // its counts still hold
  for (uint32_t id = bases.node; id < bases.node + from.nodeCount_; ++id) {
    fix(whole.MutableNode(id));
  }
  for (size_t l = 1; l < from.lists_.size(); ++l) {
    JList& list = whole.lists_[bases.list + l];
    if (list.count > 0) list.first += bases.node;
    list.line += bases.line;
  }
  for (JNode& n : part.pending_) fix(n);
  for (ClosedOuter& closed : part.closed_) {
    closed.line += bases.line;
    for (JNode& n : closed.items) fix(n);
  }
  for (Frame& frame : part.frames_) {
    if (frame.list != kNoList) frame.list += bases.list;
  }
}

// Adds a part's items to the innermost frame; those of a frame that was open where
// the part began are counted here, but for the last when it holds a list still open.
bool Parser::PushItems(const JNode* items, size_t count, Kind kind, bool counted,
                       bool lastHoldsOpenList) {
  Frame& frame = frames_.back();
  if (count > 0 && kind != kUnknownKind && kind != frame.kind) return false;
  for (size_t i = 0; i < count; ++i) {
    pending_.push_back(items[i]);
    if (!counted && (!lastHoldsOpenList || i + 1 < count)) Count(frame);
  }
  return true;
}

// Goes on with this tree's open frames where the part goes on: the frames the part
// saw end get its items and end, and the part's own open frames become this tree's.
bool Parser::TakeOver(Parser& part, const Bases& bases) {
  if (part.entry_ == kNoTokens) {
    line_ = bases.line + part.line_;
    return true;
  }
  for (const ClosedOuter& closed : part.closed_) {
    if (!PushItems(closed.items.data(), closed.items.size(), closed.kind, false, false)) {
      return false;
    }
    if (frames_.back().kind != closed.kind) return false;
    CloseList();
    line_ = closed.line;
    if (frames_.empty()) return true;
    Append(frames_.back(), closed.line);
  }
  const auto& frames = part.frames_;
  for (size_t i = 0; i < frames.size(); ++i) {
    size_t from = frames[i].start;
    size_t to = i + 1 < frames.size() ? frames[i + 1].start : part.pending_.size();
    if (i > 0) {
      Frame frame = frames[i];
      frame.start = pending_.size();
      frame.namesNoted = false;
      frame.namesSeen = 0;
      frame.namesFrom = namesBefore_.size();
      frame.lastName = 0;
      frames_.push_back(frame);
    }
    bool holdsOpenList = i + 1 < frames.size();
    if (!PushItems(part.pending_.data() + from, to - from, frames[i].kind, i > 0, holdsOpenList)) {
      return false;
    }
    if (i > 0) {
      // The part has counted these members, but for one that holds a list still open;
      // their names go in the mask for the members that later parts add.
      Frame& frame = frames_.back();
      size_t counted = pending_.size() - (holdsOpenList ? 1 : 0);
      for (size_t k = frame.start; k < counted; ++k) {
        frame.namesSeen |= uint64_t{1} << (pending_[k].name & 63);
      }
    }
  }
  atItemStart_ = part.atItemStart_;
  line_ = bases.line + part.line_;
  return true;
}

}  // namespace zanthor
