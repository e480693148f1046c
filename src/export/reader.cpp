// The cursor's steps and reads: numbers as C reads them, booleans, names, bit sets.
#include "export/reader.h"

#include <algorithm>
#include <cstdlib>

#include "base/fatal_error.h"

namespace zanthor {

namespace {

// Matches what isspace accepts in the C locale, but whatever the process's locale is, and a
// negative char is no problem.
bool IsCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// C "%d" reading: white space, an optional sign, then digits, accumulated with
// unsigned wrap-around so that no text can overflow.
template <typename Unsigned>
bool ParseWrapped(std::string_view text, Unsigned& out) {
  size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // A lone sign, a sign followed by a blank and an empty text all fail here, before `out` is
  // written; the reads count on that to keep a caller's default. Text after the digits is ignored,
  // so " -12ab" reads as -12.
  if (i == text.size() || text[i] < '0' || text[i] > '9') return false;
  Unsigned value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // With 32 bits, "4294967297" wraps round to 1.
    value = static_cast<Unsigned>(value * 10u + static_cast<Unsigned>(text[i] - '0'));
  }
  // Negating while still unsigned keeps the lowest number defined: "-2147483648" never passes
  // through a signed value that cannot hold its magnitude.
  out = negative ? static_cast<Unsigned>(Unsigned{0} - value) : value;
  return true;
}

}  // namespace

bool ParseInt32(std::string_view text, int32_t& out) {
  uint32_t value;
  if (!ParseWrapped(text, value)) return false;
  out = static_cast<int32_t>(value);
  return true;
}

bool ParseInt64(std::string_view text, int64_t& out) {
  uint64_t value;
  if (!ParseWrapped(text, value)) return false;
  out = static_cast<int64_t>(value);
  return true;
}

// A text with no number gives 0.0, which a caller cannot tell from a written zero.
double ParseDouble(std::string_view text) {
  std::string z(text);  // strtod needs the terminating NUL
  return std::strtod(z.c_str(), nullptr);
}

JReader::JReader(JDocument& document)
    : doc_(&document), sink_(&document), current_(document.root()) {}

// The member hint may stay, since it is used only while the cursor stands on the node it was found
// in.
void JReader::ResetToRoot() {
  current_ = doc_->root();
  element_ = kNoNode;
}

NodeId JReader::FindMember(std::string_view key, Missing missing) {
  // The hint is passed on only for the object it came from; a member found in a nested object
  // replaces it, and a miss leaves it alone.
  NodeId node = doc_->FindMember(current_, key, hintOwner_ == current_ ? hint_ : kNoNode);
  if (node != kNoNode) {
    hintOwner_ = current_;
    hint_ = node;
  } else if (missing == Missing::kReport) {
    std::string message = "Cannot find data named ";
    message.append(key);
    ReportError(message);
  }
  return node;
}

void JReader::Push(NodeId node) {
  // Only the node is saved, not the element: Leave gets that back from the node being left.
  stack_.push_back(current_);
  current_ = node;
}

bool JReader::EnterObject(std::string_view key, Missing missing) {
  NodeId node = FindMember(key, missing);
  if (node == kNoNode) return false;
  EnterMember(node);
  return true;
}

void JReader::EnterMember(NodeId member) {
  Push(member);
  if (doc_->Members(member) == kNoList) {
    RaiseReaderError("Expected an open Brace", doc_->Line(member));
  }
}

NodeId JReader::NextMemberNamed(std::string_view key, NodeId after) const {
  ListId list = doc_->Members(current_);
  if (list == kNoList) return kNoNode;
  NodeRange members = doc_->Items(list);
  // The members of one object have consecutive ids, so the search resumes at `after` + 1. `after`
  // must therefore be a member of the current node.
  for (NodeId member = after == kNoNode ? members.from : after + 1; member < members.to; ++member) {
    if (doc_->Name(member) == key) return member;
  }
  return kNoNode;
}

bool JReader::EnterList(std::string_view key, Missing missing) {
  NodeId node = FindMember(key, missing);
  if (node == kNoNode) return false;
  Push(node);
  if (doc_->Elements(node) == kNoList) {
    RaiseReaderError("Expected an open Bracket", doc_->Line(node));
  }
  // With no element chosen, the first NextElement begins at the front of this list and not after
  // an element of an outer one.
  element_ = kNoNode;
  return true;
}

bool JReader::EnterElement() {
  // Entering needs a NextElement that succeeded. Without one the caller is at fault, not the data,
  // hence the fatal error and not a reader error.
  if (element_ == kNoNode) ReportFatal("Import Internal Error");
  Push(element_);
  if (doc_->Members(element_) == kNoList) {
    RaiseReaderError("Expected an open Brace", doc_->Line(element_));
  }
  return true;
}

bool JReader::EnterElementList() {
  if (element_ == kNoNode) ReportFatal("Import Internal Error");
  Push(element_);
  if (doc_->Elements(element_) == kNoList) {
    RaiseReaderError("Expected an open Bracket", doc_->Line(element_));
  }
  // The inner walk starts afresh; Leave later makes this inner list the current element again, so
  // the outer walk goes on after it.
  element_ = kNoNode;
  return true;
}

bool JReader::NextElement(Missing missing) {
  ListId list = doc_->Elements(current_);
  NodeId candidate = kNoNode;
  if (list != kNoList) {
    NodeRange elements = doc_->Items(list);
    // Elements have consecutive ids too. For a range from 10 up to 13, the calls give 10, 11 and
    // 12, then none; as that clears `element_`, one more call would start over at 10. An empty
    // range gives none at once.
    candidate = element_ == kNoNode ? elements.from : element_ + 1;
    if (candidate >= elements.to) candidate = kNoNode;
  }
  element_ = candidate;
  if (candidate != kNoNode) return true;
  if (missing == Missing::kQuiet) return false;
  RaiseReaderError("No more elements", list == kNoList ? 0 : doc_->list(list).line);
}

bool JReader::Leave() {
  if (stack_.empty()) ReportFatal("Import Internal Error");
  // The node being left becomes the current element, so that NextElement in the list around it
  // goes on from there. This must come before `current_` is overwritten.
  element_ = current_;
  current_ = stack_.back();
  stack_.pop_back();
  return true;
}

uint32_t JReader::ElementLine() const {
  // An object element gives the line of its opening brace, any other its own line, and 0 means
  // that no element is chosen.
  if (element_ == kNoNode) return 0;
  ListId list = doc_->Members(element_);
  return list != kNoList ? doc_->list(list).line : doc_->Line(element_);
}

uint32_t JReader::ReportLine() const {
  ListId list = doc_->ListOf(current_);
  return list != kNoList ? doc_->list(list).line : doc_->Line(current_);
}

void JReader::ReportError(std::string_view message) {
  JDocument::ReportTo(*sink_, message, ReportLine());
}

std::string JReader::GetString(std::string_view key, Missing missing) {
  NodeId node = FindMember(key, missing);
  return node == kNoNode ? std::string() : std::string(doc_->Value(node));
}

bool JReader::ReadString(std::string_view key, Missing missing, std::string& target) {
  NodeId node = FindMember(key, missing);
  if (node == kNoNode) return false;
  // A value that is present but empty still replaces the target.
  target.assign(doc_->Value(node));
  return true;
}

std::string JReader::GetYesNo(std::string_view key, Missing missing) {
  NodeId node = FindMember(key, missing);
  return node != kNoNode && doc_->Value(node) == "1" ? "yes" : "no";
}

int32_t JReader::GetInt(std::string_view key, Missing missing) {
  int32_t value = 0;
  NodeId node = FindMember(key, missing);
  // The result can be ignored because a failed parse leaves `value` at 0.
  if (node != kNoNode) ParseInt32(doc_->Value(node), value);
  return value;
}

bool JReader::ReadInt(std::string_view key, Missing missing, int32_t& target) {
  NodeId node = FindMember(key, missing);
  if (node == kNoNode) return false;
  ParseInt32(doc_->Value(node), target);
  return true;
}

namespace {

// Reads "%d" into a narrower or unsigned target, keeping the low bits.
template <typename Target>
bool ReadLowBits(JReader& reader, std::string_view key, Missing missing, Target& target) {
  NodeId node = reader.FindMember(key, missing);
  if (node == kNoNode) return false;
  int32_t value;
  if (ParseInt32(reader.document().Value(node), value)) {
    // Going through uint32_t keeps the low bits: "300" becomes 44 in a uint8_t, and "-1" becomes
    // 65535 in a uint16_t.
    target = static_cast<Target>(static_cast<uint32_t>(value));
  }
  return true;
}

}  // namespace

bool JReader::ReadInt(std::string_view key, Missing missing, uint32_t& target) {
  // The full unsigned range survives the signed step: "4294967295" is read as -1 and turned back
  // into 4294967295.
  return ReadLowBits(*this, key, missing, target);
}
bool JReader::ReadShort(std::string_view key, Missing missing, int16_t& target) {
  return ReadLowBits(*this, key, missing, target);
}
bool JReader::ReadShort(std::string_view key, Missing missing, uint16_t& target) {
  return ReadLowBits(*this, key, missing, target);
}
bool JReader::ReadByte(std::string_view key, Missing missing, int8_t& target) {
  return ReadLowBits(*this, key, missing, target);
}
bool JReader::ReadByte(std::string_view key, Missing missing, uint8_t& target) {
  return ReadLowBits(*this, key, missing, target);
}

bool JReader::ReadInt64(std::string_view key, Missing missing, int64_t& target) {
  NodeId node = FindMember(key, missing);
  if (node == kNoNode) return false;
  ParseInt64(doc_->Value(node), target);
  return true;
}

double JReader::GetDouble(std::string_view key, Missing missing) {
  NodeId node = FindMember(key, missing);
  return node == kNoNode ? 0.0 : ParseDouble(doc_->Value(node));
}

bool JReader::GetBool(std::string_view key, Missing missing) {
  NodeId node = FindMember(key, missing);
  if (node == kNoNode) return false;
  std::string_view text = doc_->Value(node);
  if (text == "false") return false;
  if (text == "true") return true;
  int32_t value;
  // An empty value that is present is thus true, while an absent key is false. "00" is false,
  // being the number 0.
  return !ParseInt32(text, value) || value != 0;
}

bool JReader::ReadBoolInt(std::string_view key, Missing missing, int32_t& target) {
  NodeId node = FindMember(key, missing);
  if (node == kNoNode) return false;
  std::string_view text = doc_->Value(node);
  // The text is compared, not its number, so "00" gives 1 here although GetBool calls it false.
  target = text == "false" || text == "0" || text.empty() ? 0 : 1;
  return true;
}

bool JReader::ReadBoolByte(std::string_view key, Missing missing, uint8_t& target) {
  NodeId node = FindMember(key, missing);
  if (node == kNoNode) return false;
  std::string_view text = doc_->Value(node);
  // Any other text gives 0, even a number such as "2".
  target = text == "true" || text == "1" ? 1 : 0;
  return true;
}

bool JReader::ReadIntArray(std::string_view key, Missing missing, std::span<int32_t> target) {
  NodeId node = FindMember(key, missing);
  if (node == kNoNode) return false;
  ListId list = doc_->Elements(node);
  NodeRange elements = list == kNoList ? NodeRange{kNoNode, kNoNode} : doc_->Items(list);
  NodeId element = elements.from;
  for (int32_t& out : target) {
    // Checked before each element is read; elements beyond the target's size are ignored, and
    // places filled before the error keep their new values.
    if (element == elements.to) {
      RaiseReaderError("Too few emements in array", list == kNoList ? 0 : doc_->list(list).line);
    }
    // Every byte but '-' counts as a digit, as the engine's own reader does.
    uint32_t value = 0;
    bool negative = false;
    for (char c : doc_->Value(element)) {
      if (c == ',') break;
      if (c == '-') {
        // A minus counts wherever it stands: "1-2" gives -12 and "--5" gives 5.
        negative = !negative;
      } else {
        // The subtraction may wrap below zero: for " 5" the blank gives 32 - 48 = -16, then -160 +
        // 5 = -155. A comma ends the number, so "12,7" gives 12.
        value = value * 10u + (static_cast<uint32_t>(static_cast<unsigned char>(c)) - '0');
      }
    }
    out = static_cast<int32_t>(negative ? 0u - value : value);
    ++element;
  }
  return true;
}

std::optional<uint32_t> JReader::ReadName(std::string_view key, Missing missing, NameTable table) {
  NodeId node = FindMember(key, missing);
  if (node == kNoNode) return std::nullopt;
  // An absent key and an unknown name both come back as nothing; only the report, if asked for,
  // tells them apart.
  return ValueOfName(table, doc_->Value(node));
}

std::optional<uint32_t> JReader::ReadBits(std::string_view key, Missing missing, NameTable table) {
  if (!EnterList(key, missing)) return std::nullopt;
  uint32_t bits = 0;
  // EnterList has already raised an error for a value that is no list, so there is a range to walk
  // here. An empty list gives 0, not nothing.
  for (NodeId element : doc_->Items(doc_->Elements(current_))) {
    std::optional<uint32_t> bit = ValueOfName(table, doc_->Value(element));
    // Shifting a 32-bit value by 32 or more is undefined, hence the bound. Entries 0 and 3 give 9,
    // and a repeated name changes nothing.
    if (bit && *bit < 32) bits |= 1u << *bit;
  }
  Leave();
  return bits;
}

// What is learned about a name id is kept from call to call, so one gatherer must stay with one
// document, whose ids these are.
void MemberGatherer::Gather(const JReader& cursor, std::span<NodeId> found) {
  std::fill(found.begin(), found.end(), kNoNode);
  const JDocument& doc = cursor.document();
  ListId list = doc.Members(cursor.currentNode());
  if (list == kNoList) return;
  for (NodeId n : doc.Items(list)) {
    uint32_t name = doc.NameId(n);
    // The sum is made in size_t so that it cannot wrap at the largest 32-bit id. The resize must
    // come before the reference below is taken, as it may move the bytes.
    if (name >= keyOfName_.size()) keyOfName_.resize(name + size_t{1}, kUnknown);
    uint8_t& key = keyOfName_[name];
    if (key == kUnknown) {
      // Set before the search, so that a name matching no key is compared with the keys just once.
      key = kOther;
      std::string_view text = doc.Name(n);
      // Places share a byte with the two markers, so keys from place 254 on are never matched.
      for (size_t k = 0; k < keys_.size() && k < kOther; ++k) {
        if (keys_[k] == text) {
          key = static_cast<uint8_t>(k);
          break;
        }
      }
    }
    // The first of several members with the same name wins.
    if (key != kOther && found[key] == kNoNode) found[key] = n;
  }
}

void JReader::ReadBlob(std::string_view) { ReportNotImplemented(15037); }

}  // namespace zanthor
