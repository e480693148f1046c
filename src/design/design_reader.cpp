// Parses a design file in the engine's grammar into nodes, and reads their texts and numbers.
#include "design/design_reader.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "design/design_keys.h"

namespace zanthor {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The bytes of a bare name or number: anything but blanks, quotes and punctuation.
bool IsBare(char c) {
  return !IsSpace(c) && c != ',' && c != ':' && c != '"' && c != '[' && c != ']' && c != '{' &&
         c != '}';
}

}  // namespace

bool DesignDocument::Fail(std::string message) {
  error_.line = line_;
  error_.message = std::move(message);
  return false;
}

void DesignDocument::SkipSpace() {
  while (pos_ < text_.size() && IsSpace(text_[pos_])) {
    if (text_[pos_] == '\n') ++line_;
    ++pos_;
  }
}

// At an opening quote: the text up to the closing one, which is the first quote
// that no backslash stands before.
bool DesignDocument::ReadQuoted(std::string_view& text) {
  const size_t start = pos_ + 1;
  size_t at = start;
  for (;;) {
    const void* found = std::memchr(text_.data() + at, '"', text_.size() - at);
    if (!found) {
      return Fail("a quoted string runs to the end of the file");
    }
    size_t quote = static_cast<size_t>(static_cast<const char*>(found) - text_.data());
    if (quote > start && text_[quote - 1] == '\\') {
      at = quote + 1;
      continue;
    }
    text = text_.substr(start, quote - start);
    line_ += static_cast<uint32_t>(std::count(text.begin(), text.end(), '\n'));
    pos_ = quote + 1;
    return true;
  }
}

uint32_t DesignDocument::Add(DesignKind kind, std::string_view key, uint32_t line) {
  DesignNode node;
  node.kind = kind;
  node.key = key;
  node.line = line;
  nodes_.push_back(node);
  return static_cast<uint32_t>(nodes_.size() - 1);
}

bool DesignDocument::Parse(std::string_view text, MapGridRead grid) {
  nodes_.clear();  // the capacity stays for the next file
  cells_.clear();
  error_ = {};
  text_ = text;
  pos_ = 0;
  line_ = 1;

  SkipSpace();
  if (pos_ == text_.size()) return Fail("the file is empty");
  if (text_[pos_] != '{') return Fail("the file does not begin with '{'");

  // What an open object or list is to a map grid read as kCellsOnly.
  enum class Role : uint8_t { kOther, kLevelData, kGrid, kCell, kCellXy };
  // The open objects and lists, innermost last, each with its last child so far.
  // Below a map grid read as kCellsOnly nothing is kept (id kNoDesignNode).
  struct Open {
    uint32_t id;
    uint32_t last;
    bool object;
    Role role;
  };
  std::vector<Open> open;
  open.push_back({Add(DesignKind::kObject, {}, line_), kNoDesignNode, true, Role::kOther});
  ++pos_;
  size_t unkeptDepth = 0;  // how many of the open ones are not kept
  enum class Expect { kFirst, kItem, kCommaOrClose } expect = Expect::kFirst;
  // The grid being read, and what the open cell has shown of its place so far: a cell
  // never holds another, so one of each serves.
  uint32_t gridNode = kNoDesignNode;
  bool cellHadXy = false;
  uint8_t xyElements = 0;  // counted up to 3
  bool xFound = false;

  while (!open.empty()) {
    SkipSpace();
    const bool inObject = open.back().object;
    if (pos_ == text_.size()) {
      return Fail(inObject ? "the file ends inside an object" : "the file ends inside a list");
    }
    char c = text_[pos_];
    const char close = inObject ? '}' : ']';
    if (expect == Expect::kCommaOrClose || (expect == Expect::kFirst && c == close)) {
      if (c == ',' && expect == Expect::kCommaOrClose) {
        ++pos_;
        expect = Expect::kItem;
        continue;
      }
      if (c != close) {
        return Fail(inObject ? "expected ',' or '}' after a member"
                             : "expected ',' or ']' after an element");
      }
      ++pos_;
      if (open.back().id == kNoDesignNode) --unkeptDepth;
      // Only the cells that name an event are kept.
      if (open.back().role == Role::kCell && cells_.back().eventIdLine == 0) cells_.pop_back();
      open.pop_back();
      expect = Expect::kCommaOrClose;
      continue;
    }

    std::string_view key;
    uint32_t line = line_;
    if (inObject) {
      if (c != '"') return Fail("expected a member name in quotes");
      if (!ReadQuoted(key)) return false;
      SkipSpace();
      if (pos_ == text_.size() || text_[pos_] != ':') {
        return Fail("expected ':' after the member name");
      }
      ++pos_;
      SkipSpace();
      if (pos_ == text_.size()) return Fail("the file ends before a member's value");
      c = text_[pos_];
    }

    DesignKind kind;
    std::string_view value;
    if (c == '{' || c == '[') {
      kind = c == '{' ? DesignKind::kObject : DesignKind::kList;
      ++pos_;
    } else if (c == '"') {
      if (!ReadQuoted(value)) return false;
      kind = DesignKind::kString;
    } else if (!inObject && IsBare(c)) {
      size_t start = pos_;
      while (pos_ < text_.size() && IsBare(text_[pos_])) ++pos_;
      value = text_.substr(start, pos_ - start);
      kind = DesignKind::kBare;
    } else {
      return Fail(inObject ? "expected a value in quotes, an object or a list after ':'"
                           : "expected an element");
    }
    const bool opens = kind == DesignKind::kObject || kind == DesignKind::kList;
    const bool object = kind == DesignKind::kObject;
    expect = opens ? Expect::kFirst : Expect::kCommaOrClose;
    Role role = Role::kOther;  // of the value, when it opens

    if (unkeptDepth > 0) {
      // Of a cell only its first event id and its first place are noted; an object
      // or list has no text, so it names no event and is no number.
      switch (open.back().role) {
        case Role::kGrid:
          if (object) {
            cells_.emplace_back().grid = gridNode;
            cellHadXy = false;
            role = Role::kCell;
          }
          break;
        case Role::kCell:
          if (key == design_keys::kCellEventId && cells_.back().eventIdLine == 0) {
            cells_.back().eventIdLine = line;
            cells_.back().eventId = value;
          } else if (key == design_keys::kXy && !cellHadXy) {
            cellHadXy = true;
            xyElements = 0;
            if (kind == DesignKind::kList) role = Role::kCellXy;
          }
          break;
        case Role::kCellXy: {
          DesignCell& cell = cells_.back();
          if (xyElements < 3) ++xyElements;
          if (xyElements == 1) {
            xFound = DesignTextToInt(value, cell.x);
          } else {
            cell.hasXy = xyElements == 2 && xFound && DesignTextToInt(value, cell.y);
          }
          break;
        }
        case Role::kOther:
        case Role::kLevelData:
          break;
      }
      if (opens) {
        open.push_back({kNoDesignNode, kNoDesignNode, object, role});
        ++unkeptDepth;
      }
      continue;
    }
    uint32_t id = Add(kind, key, line);
    nodes_[id].text = value;
    Open& parent = open.back();
    if (parent.last == kNoDesignNode) {
      nodes_[parent.id].first = id;
    } else {
      nodes_[parent.last].next = id;
    }
    parent.last = id;
    if (!opens) continue;
    if (grid == MapGridRead::kCellsOnly && open.size() == 1 && object &&
        key == design_keys::kLevelData) {
      role = Role::kLevelData;
    } else if (parent.role == Role::kLevelData && key == design_keys::kMapGrid) {
      // The grid stays in the tree as a member with nothing in it.
      gridNode = id;
      open.push_back({kNoDesignNode, kNoDesignNode, object, object ? Role::kOther : Role::kGrid});
      ++unkeptDepth;
      continue;
    }
    open.push_back({id, kNoDesignNode, object, role});
  }

  SkipSpace();
  if (pos_ != text_.size()) return Fail("text after the file's closing brace");
  return true;
}

uint32_t DesignDocument::Find(uint32_t id, std::string_view key) const {
  if (id == kNoDesignNode || nodes_[id].kind != DesignKind::kObject) return kNoDesignNode;
  for (uint32_t child = nodes_[id].first; child != kNoDesignNode; child = nodes_[child].next) {
    if (nodes_[child].key == key) return child;
  }
  return kNoDesignNode;
}

std::string_view DesignDocument::TextOf(uint32_t id, std::string_view key) const {
  uint32_t member = Find(id, key);
  if (member == kNoDesignNode) return {};
  const DesignNode& node = nodes_[member];
  if (node.kind != DesignKind::kString && node.kind != DesignKind::kBare) return {};
  return node.text;
}

std::string UnescapeDesignText(std::string_view raw) {
  std::string text;
  text.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == '"') continue;
    text.push_back(raw[i]);
  }
  return text;
}

bool DesignTextToInt(std::string_view text, int64_t& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

bool ReadIntPair(const DesignDocument& doc, uint32_t list, int64_t& a, int64_t& b) {
  if (list == kNoDesignNode || doc.node(list).kind != DesignKind::kList) return false;
  uint32_t first = doc.node(list).first;
  if (first == kNoDesignNode) return false;
  uint32_t second = doc.node(first).next;
  if (second == kNoDesignNode || doc.node(second).next != kNoDesignNode) return false;
  return DesignTextToInt(doc.node(first).text, a) && DesignTextToInt(doc.node(second).text, b);
}

}  // namespace zanthor
