// The parsed export's storage: its arenas, interned names, and members found by a hash index.
#include "export/document.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "base/byte_scan.h"
#include "base/fatal_error.h"
#include "export/parser.h"
#include "platform/console.h"
#include "platform/files.h"

namespace zanthor {

namespace {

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

uint64_t HashMember(ListId list, uint32_t name) {
  uint64_t h = (static_cast<uint64_t>(list) << 32 | name) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 31);
}

}  // namespace

void ValueArena::Own(size_t capacity) {
  Release();  // the old block goes first, so the two are never held at once
  capacity_ = std::max<size_t>(capacity, 1);
  owned_ = std::make_unique_for_overwrite<char[]>(capacity_);
  data_ = owned_.get();
  size_ = 0;
}

void ValueArena::Release() {
  owned_.reset();
  data_ = nullptr;
  size_ = 0;
  capacity_ = 0;
}

void ValueArena::Grow(size_t more) {
  size_t capacity = std::max(capacity_ * 2, size_ + more);
  auto grown = std::make_unique_for_overwrite<char[]>(capacity);
  if (size_ > 0) std::memcpy(grown.get(), data_, size_);
  owned_ = std::move(grown);
  data_ = owned_.get();
  capacity_ = capacity;
}

JDocument::JDocument(Console& console, OutputFile* errorLog)
    : console_(console), errorLog_(errorLog), partSource_(console, errorLog) {
  Clear();
}

JDocument::~JDocument() = default;

void JDocument::Clear() {
  std::vector<std::unique_ptr<JNode[]>>().swap(nodeBlocks_);
  nodeCount_ = 0;
  std::vector<JList>(1).swap(lists_);  // index 0 stands for "no list"
  values_.Release();
  std::vector<std::string>(1).swap(names_);  // name 0 is the empty name
  std::vector<uint32_t>(256, 0).swap(nameSlots_);
  std::vector<MemberSlot>().swap(memberSlots_);
  memberCount_ = 0;
  indexed_.clear();
  JNode none[2] = {{0, 0, 0, 0}, {0, 1, 0, 0}};  // index 0 stands for "no node", 1 is the root
  AddNodes(none, 2);
  status_ = ParseStatus::kOk;
  errorLine_ = 0;
  keptLists_ = 0;
  parts_.clear();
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

ParseStatus JDocument::Parse(InputFile& input, Parts parts, unsigned threads, PartTaker* taker) {
  // The parts are read from the file again: a pipe, whose size is not known and which
  // cannot be read twice, is read whole.
  if (input.Size() == 0) parts = Parts::kInTree;
  partSource_.path_ = input.path();
  TokenSource source;
  source.file = &input;
  return Read(source, &input, parts, threads, taker);
}

ParseStatus JDocument::ParseText(std::string_view text, Parts parts, unsigned threads,
                                 PartTaker* taker) {
  partSource_.text_ = text;
  TokenSource source;
  source.text = text;
  return Read(source, nullptr, parts, threads, taker);
}

ParseStatus JDocument::Read(const TokenSource& source, InputFile* file, Parts parts,
                            unsigned threads, PartTaker* taker) {
  const size_t size = file ? file->Size() : source.text.size();
  if (parts == Parts::kApart && threads != 1 && ReadScanned(source, file, taker)) {
    return ParseStatus::kOk;
  }
  // Values never outgrow the export; read apart, the parts' values are not kept.
  values_.Own(parts == Parts::kApart ? std::min<size_t>(size, size_t{1} << 20) : size);
  ParseStatus status =
      Parser(*this, source,
             parts == Parts::kApart ? Parser::Reading::kPartsApart : Parser::Reading::kWhole)
          .Run();
  IndexLargeObjects();
  return status;
}

// The read whose parts are checked quickly by their bytes. It prints nothing until it
// is taken: false when it is not (a fault anywhere, or a part the quick check gives up
// on), with the tree empty again and the input back at its start, for the read in
// order.
bool JDocument::ReadScanned(const TokenSource& source, InputFile* file, PartTaker* taker) {
  values_.Own(std::min<size_t>(file ? file->Size() : source.text.size(), size_t{1} << 20));
  bool taken = false;
  uint32_t lastLine = 0;
  try {
    Parser parser(*this, source, Parser::Reading::kPartsScanned, taker);
    taken = parser.Run() == ParseStatus::kOk && parser.partsScanned();
    lastLine = parser.line();
  } catch (const FatalError&) {
    // The read in order raises it again, or stops sooner.
  }
  if (!taken) {
    if (taker) taker->DropAll();
    Clear();
    if (file && !file->Seek(0)) RaiseReaderError("Export file not fully read", 0);
    return false;
  }
  IndexLargeObjects();
  for (uint32_t line = 1000; line <= lastLine; line += 1000) {
    Tokenizer::PrintProgress(console_, line);
  }
  console_.Flush();
  return true;
}

TokenSource PartSource::SourceOf(const ExportPart& part, InputFile& file) const {
  TokenSource source;
  source.from = part.place;
  if (path_.empty()) {
    source.text = text_;
    return source;
  }
  // The export was read whole once: a file that can no longer be read ends the run.
  if (!file.Open(path_) || !file.Seek(static_cast<size_t>(part.place.offset))) {
    RaiseReaderError("Export file not fully read", part.place.line);
  }
  source.file = &file;
  return source;
}

const ExportPart* JDocument::PartOf(NodeId element) const {
  ListId list = ListOf(element);
  if (list == kNoList || parts_.empty()) return nullptr;
  auto at = std::lower_bound(parts_.begin(), parts_.end(), list,
                             [](const auto& entry, ListId id) { return entry.first < id; });
  return at != parts_.end() && at->first == list ? &at->second : nullptr;
}

std::unique_ptr<JDocument> PartSource::NewPartTree(uint64_t valueBytes) const {
  auto tree = std::make_unique<JDocument>(console_, errorLog_);
  // In whole mebibytes: parts of about the same size then ask for blocks of the same
  // size, and the block one part's tree frees serves the next in the heap of the
  // thread that reads it.
  constexpr uint64_t kMebibyte = uint64_t{1} << 20;
  tree->values_.Own(static_cast<size_t>((valueBytes + kMebibyte - 1) & ~(kMebibyte - 1)));
  return tree;
}

std::unique_ptr<JDocument> PartSource::ReadPart(const ExportPart& part) const {
  auto newTree = [&] { return NewPartTree(part.valueBytes); };
  std::unique_ptr<JDocument> tree = newTree();
  InputFile file;
  bool read = part.isPlain &&
              Parser(*tree, SourceOf(part, file), Parser::Reading::kOnePart).RunPlain(part.isList);
  if (!read) {
    // Not in the plain form after all: read token by token, into a tree of its own.
    if (part.isPlain) tree = newTree();
    InputFile again;
    read =
        Parser(*tree, SourceOf(part, again), Parser::Reading::kOnePart).Run() == ParseStatus::kOk;
  }
  if (!read) RaiseReaderError("Export file not fully read", part.place.line);
  tree->IndexLargeObjects();
  return tree;
}

std::unique_ptr<JDocument> PartSource::ReadPlainPart(const ExportPart& part, uint64_t valueBytes,
                                                     PartEnd& end) const {
  std::unique_ptr<JDocument> tree = NewPartTree(valueBytes);
  InputFile file;
  if (!Parser(*tree, SourceOf(part, file), Parser::Reading::kOnePart)
           .RunPlain(part.isList, false, &end)) {
    return nullptr;
  }
  tree->IndexLargeObjects();
  return tree;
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

void JDocument::BuildIndex(ListId list) {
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
  if (list >= indexed_.size() || !indexed_[list]) {
    // A tree whose read ended in an error has no index.
    for (NodeId n : Items(list)) {
      if (node(n).name == name) return n;
    }
    return kNoNode;
  }
  size_t mask = memberSlots_.size() - 1;
  for (size_t i = HashMember(list, name) & mask;; i = (i + 1) & mask) {
    const MemberSlot& slot = memberSlots_[i];
    if (slot.list == kNoList) return kNoNode;
    if (slot.list == list && slot.name == name) return slot.node;
  }
}

void JDocument::ReportTo(ReportSink& sink, std::string_view message, uint32_t line) {
  char text[64];
  int n = std::snprintf(text, sizeof text, "   Error occurred at line number %d\n\n",
                        static_cast<int>(line));
  sink.Report(message, std::string_view(text, static_cast<size_t>(n)));
}

void JDocument::Report(std::string_view message, std::string_view lineReport) {
  if (console_.quiet()) {
    // The quiet console's taker writes it into the log.
    console_.Report({message, "\n", lineReport});
    return;
  }
  console_.Write(message);
  console_.Put('\n');
  console_.Write(lineReport);
  if (errorLog_ && errorLog_->IsOpen()) {
    errorLog_->Write(message);
    errorLog_->Put('\n');
    errorLog_->Write(lineReport);
  }
}

void JDocument::IndexLargeObjects() {
  if (indexed_.size() < lists_.size()) indexed_.resize(lists_.size());
  for (ListId l = 1; l < lists_.size(); ++l) {
    const JList& header = lists_[l];
    if (!header.isElements && header.count > kIndexedMemberCount && !indexed_[l]) BuildIndex(l);
  }
}

void JDocument::Free() {
  if (freed_) return;
  freed_ = true;
  for (uint64_t i = 1; i <= keptLists_; ++i) {
    if (i % 1000 == 0) {
      console_.Put('.');
      if (i % 40000 == 0) console_.Put('\n');
      console_.Flush();
    }
  }
  // Nothing reads the tree after this, so its memory is simply released.
  std::vector<std::unique_ptr<JNode[]>>().swap(nodeBlocks_);
  std::vector<JList>().swap(lists_);
  values_.Release();
  std::vector<MemberSlot>().swap(memberSlots_);
  keptLists_ = 0;
}

}  // namespace zanthor
