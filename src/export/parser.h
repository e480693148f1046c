// The tree builder: the export's tokens into the document's tree, with the levels read apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/byte_scan.h"
#include "export/document.h"
#include "export/tokenizer.h"

namespace zanthor {

// Builds the tree of the export from its tokens, without recursion. What it reads:
// - kWhole: the whole export;
// - kPartsApart: the whole export, each part read apart (each object of a root member
//   "levels", each of the root's lists "monsters", "spells" and "items") checked in
//   its place but not kept, only its place noted;
// - kPartsScanned: the same, each part checked quickly by its bytes (see PartScan);
//   a part that check gives up on stops the read, which is then not taken (see
//   partsScanned), and the progress lines are the caller's to print;
// - kOnePart: one part from its place on, as the one element of a root list.
class Parser {
 public:
  enum class Reading { kWhole, kPartsApart, kPartsScanned, kOnePart };
  // With `taker` (kPartsScanned), the parts it wants are read into trees of their own
  // in place of the quick check, and handed to it.
  Parser(JDocument& doc, const TokenSource& source, Reading reading, PartTaker* taker = nullptr);

  // Reads to the end of the export (of the part) and returns how the read ended.
  // Syntax errors that end the run raise a reader error.
  ParseStatus Run();
  // kOnePart, for a part the first read found in the plain form (see PartScan): reads
  // it 64 bytes at a time, into the tree Run would build. False, with the tree left
  // unfinished, where the bytes are not in that form after all (the file changed, or
  // an escape that only Run reads), or nothing that fast is built; Run then reads the
  // part, into a new tree. With `anyProcessor`, only with the instructions that every
  // processor the program is built for has, as on a processor that lacks the others.
  // With `end`, what the part held, as the quick check would have found it.
  bool RunPlain(bool isList, bool anyProcessor = false, PartEnd* end = nullptr);
  // The line the read ended on.
  uint32_t line() const { return tokens_.line(); }
  // kPartsScanned: false when the quick check gave up on a part, or the parts
  // together break the export's limits, which the read in order then tells where.
  bool partsScanned() const { return partsScanned_; }

 private:
  enum Kind : int8_t { kObject = 0, kElements = 1 };
  // An object or list opened at this depth is refused; the root object is depth 1.
  static constexpr size_t kMaxDepth = 1000;
  static constexpr uint64_t kMostValueBytes = std::numeric_limits<uint32_t>::max();

  // An object or list being read. Its items wait in `pending_` from `start` on,
  // right after the node that holds it, until its closing character stores them
  // side by side.
  struct Frame {
    ListId list;
    size_t start;
    Kind kind;
    bool holdsLevels = false;  // the list of a root member "levels"
    bool namesNoted = false;   // its names are in `nameSeenIn_`, not only in `namesSeen`
    uint32_t lastName = 0;     // name of the member read before, for PredictName
    uint64_t namesSeen = 0;    // one bit per name modulo 64: a name can repeat where two meet
    size_t namesFrom = 0;      // where the frame's entries in `namesBefore_` begin
    bool isElements() const { return kind == kElements; }
  };

  enum class StepEnd { kGoOn, kClosed, kStopped };
  struct TreeItems;
  struct CountedItems;
  template <typename Items>
  StepEnd Step(bool inList, Items& items);

  [[noreturn]] void Raise(const char* message);

  void OpenList(JNode& owner, bool isElements, uint32_t line);
  // The item that begins with `token` (its value text from `start` on), named `name`.
  void AddItem(Frame& frame, uint32_t name, int token, size_t start, uint32_t line);
  // Counts the last pending node as an item of `frame`, completed at `line`.
  void Append(Frame& frame, uint32_t line) {
    pending_.back().line = line;
    Count(frame);
  }
  void Count(Frame& frame) {
    JList& list = doc_.lists_[frame.list];
    ++list.count;
    if (frame.isElements() || list.repeatsNames) return;
    const uint32_t name = pending_.back().name;
    const uint64_t bit = uint64_t{1} << (name & 63);
    const bool mayRepeat = frame.namesNoted || (frame.namesSeen & bit) != 0;
    frame.namesSeen |= bit;
    if (mayRepeat) LookForName(frame, list, name);
  }
  void LookForName(Frame& frame, JList& list, uint32_t name);
  // RunPlain, with the processor's instructions that count bits and multiply without
  // carries when `kCounting` (RunPlainCounting, where the processor has them).
  template <bool kCounting>
  bool RunPlainWith(bool isList);
  bool RunPlainCounting(bool isList);
  void NoteName(const Frame& frame, JList& list, uint32_t name);
  void CloseList();
  void SetValue(JNode& node, size_t start);
  void KeepReachableLists();
  // The id of the member name `name`, after a member named `previous` (LearnName).
  // With `readable`, the bytes that can be read from the name's first one on: 32 of
  // them let a shorter name be compared 32 bytes at once.
  uint32_t PredictName(uint32_t previous, std::string_view name,
                       [[maybe_unused]] size_t readable = 0) {
    const uint32_t guess = previous < nameAfter_.size() ? nameAfter_[previous] : 0;
    if (guess != 0) {
#if defined(ZANTHOR_SSE2)
      if (readable >= sizeof(ShortName) && name.size() < sizeof(ShortName)) {
        return IsShortName(shortNames_[guess], name) ? guess : LearnName(previous, name);
      }
#endif
      const std::string& known = doc_.names_[guess];
      if (known.size() == name.size() && std::memcmp(known.data(), name.data(), name.size()) == 0) {
        return guess;
      }
    }
    return LearnName(previous, name);
  }
  uint32_t LearnName(uint32_t previous, std::string_view name);
  // The lists of the whole export so far, those of the parts read apart too.
  uint64_t ListsSoFar() const { return doc_.lists_.size() + listsApart_; }

  // Whether the item that begins with `token`, named `name`, is a part read apart.
  bool ReadApart(const Frame& frame, uint32_t name, int token) const;
  // Reads a part, whose object or list (`kind`) has just opened, to its end, checking
  // it as it would be read into the tree; true when it ended, false when the read
  // stopped.
  bool CheckPart(Kind kind);
  bool ScanPart(bool isList);
  // Goes past the part whose bracket has just opened, which the taker has read (`end`);
  // false, with the read stopped, when it cannot.
  bool PassReadPart(const PartEnd& end);
  // Counts a part checked or read apart into the export's limits; false, with the read
  // stopped, when the parts together break them.
  bool CountPart(uint64_t lists, uint64_t textBytes);
  void CheckItem(int token, uint64_t bytes);

  JDocument& doc_;
  Tokenizer tokens_;
  ValueArena& values_;
  const Reading reading_;
  std::vector<Frame> frames_;
  std::vector<JNode> pending_;  // items of the lists still open, outermost first
  std::string name_;
  uint64_t rootMemberMark_ = 0;      // lists that existed when the pending root member began
  std::vector<uint32_t> nameAfter_;  // the name that last followed each name in an object
  // The bytes of each name predicted (LearnName), zeros after them and their count last
  // when there are at most 31 (else 0xFF), so that a name is compared 32 bytes at once.
  struct ShortName {
    char bytes[32];
  };
  std::vector<ShortName> shortNames_;
#if defined(ZANTHOR_SSE2)
  // Whether `name`, shorter than 32 bytes and with 32 that can be read, is `known`.
  static bool IsShortName(const ShortName& known, std::string_view name) {
    if (static_cast<unsigned char>(known.bytes[sizeof known.bytes - 1]) != name.size())
      return false;
    auto same = [](const char* a, const char* b) {
      return static_cast<uint32_t>(
          _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)))));
    };
    const uint64_t bytes = (uint64_t{1} << name.size()) - 1;
    const uint64_t equal =
        same(known.bytes, name.data()) | uint64_t{same(known.bytes + 16, name.data() + 16)} << 16;
    return (equal & bytes) == bytes;
  }
#endif
  // An object's names set bits of its frame's mask until two share a bit; from then on
  // they are noted here: for each name, the innermost open object noting its names that
  // has a member of that name (or else a list already closed, or none), and for each
  // name noted, the list it replaced, put back when the object ends. A small object
  // costs a bit a member, a large one a look-up a member, however many it has.
  struct NameSeen {
    uint32_t name;
    ListId list;
  };
  std::vector<ListId> nameSeenIn_;
  std::vector<NameSeen> namesBefore_;
  bool atItemStart_ = true;  // after "{", "[" or ",": a name, an element or a closer follows
  // What the parts read apart hold, which a whole read would have in its tree.
  uint64_t listsApart_ = 0;
  uint64_t valuesApart_ = 0;
  std::vector<Kind> partKinds_;  // the lists open in the part being checked
  bool partsScanned_ = true;
  PartTaker* taker_ = nullptr;
  PartEnd* plainEnd_ = nullptr;  // where RunPlain tells what it read
};

}  // namespace zanthor
