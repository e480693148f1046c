// The parser of the export, whole or in parts side by side that are joined into one tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "export/document.h"

namespace zanthor {

class InputFile;

// What the parser reads: a file from its current position, or text in memory; at
// most `limit` bytes of it. Only the start of the whole export may open with a byte
// order mark.
struct ParseSource {
  InputFile* file = nullptr;
  std::string_view text;
  size_t limit = SIZE_MAX;
  bool atExportStart = true;
};

// Reads the export and builds the tree without recursion. A parser reads the
// whole export, or a part of it that begins right after a line feed:
// the objects and lists that were open there are then known only by what the part
// finds in them, and the part's tree is joined to the one before it (JoinParts).
class Parser {
 public:
  // The whole export; its first part (quiet: the progress lines wait for the
  // join); or a later part.
  enum class Reading { kWhole, kFirstPart, kLaterPart };
  Parser(JDocument& doc, const ParseSource& source, Reading reading = Reading::kWhole);

  // Reads to the end of the source and returns how the read ended. Syntax errors
  // that end the run raise a reader error.
  ParseStatus Run();

  // True when the read stopped at the end of a limited source between two items,
  // so that the next part can go on from there.
  bool resumable() const { return resumable_; }

  // Parses the export in `parts` parts side by side, one thread each, and joins
  // them; false when the parts do not join cleanly (or never began), and the tree
  // is then empty again and the input where it was. Nothing is printed in that
  // case: the caller reads the export from its start on its own.
  static bool ParseInParts(JDocument& doc, InputFile* file, std::string_view text, unsigned parts,
                           size_t minPartBytes);

 private:
  enum Kind : int8_t { kUnknownKind = -1, kObject = 0, kElements = 1 };
  // How a part's first token fits what came before it.
  enum Entry : int8_t { kNoTokens, kAtItemStart, kAfterItem, kEither };

  // An object or list being read. Its items wait in `pending_` from `start` on,
  // right after the node that holds it, until its closing character stores them
  // side by side. In a part, the frames open where the part begins have no list
  // of their own (`outer`); their kind shows once they hold something.
  struct Frame {
    ListId list;
    size_t start;
    Kind kind;
    bool outer = false;
    bool namesNoted = false;  // its names are in `nameSeenIn_`, not only in `namesSeen`
    uint32_t lastName = 0;    // name of the member read before, for PredictName
    uint64_t namesSeen = 0;   // one bit per name modulo 64: a name can repeat where two meet
    size_t namesFrom = 0;     // where the frame's entries in `namesBefore_` begin
    bool isElements() const { return kind == kElements; }
  };
  // The items a part found in a frame opened before it, up to that frame's end.
  struct ClosedOuter {
    Kind kind;
    std::vector<JNode> items;
    uint32_t line;  // line of the closing character
  };
  struct Bases;

  bool Refill();
  void NewLine();
  void SetStatus(ParseStatus status) {
    status_ = status;
    errorLine_ = line_;
  }
  int Get();
  // The next token; a value's text is appended to `text`. With `view`, a quoted
  // value that lies whole in the read buffer is not copied: `view` shows it there
  // (until the next token is read); otherwise `view` shows `text`.
  template <typename Text>
  int NextToken(Text& text, std::string_view* view = nullptr);
  template <typename Text>
  int QuotedString(Text& text);
  const char* FindStringEnd(const char* s) const;
  // A punctuation token, mostly the character right at the read position.
  int NextPunctuation(char expected, std::string& text);
  template <typename Text>
  int BareWord(int c, Text& text);

  [[noreturn]] void Raise(const char* message);

  void OpenList(JNode& owner, bool isElements);
  // The item that begins with `token` (its value text from `start` on), named `name`.
  void AddItem(Frame& frame, uint32_t name, int token, size_t start, uint32_t line);
  void Append(Frame& frame, uint32_t line);
  void Count(Frame& frame);
  void LookForName(Frame& frame, JList& list, uint32_t name);
  void NoteName(const Frame& frame, JList& list, uint32_t name);
  void CloseList();
  void SetValue(JNode& node, size_t start);
  void KeepReachableLists();
  uint32_t PredictName(uint32_t previous, std::string_view name);
  bool StepInOuterFrame();
  void CloseOuterFrame(Kind kind);

  // Reads the parts that begin at `starts` (the last is the end of the export) and
  // joins them into `doc`; false when they do not join cleanly.
  static bool JoinParts(JDocument& doc, InputFile* file, std::string_view text,
                        const std::vector<size_t>& starts);
  // Joining a part's tree to this one's.
  void MoveTreeOf(Parser& part, Bases& bases);
  static void Rebase(JDocument& whole, Parser& part, const Bases& bases);
  bool TakeOver(Parser& part, const Bases& bases);
  bool PushItems(const JNode* items, size_t count, Kind kind, bool counted, bool lastHoldsOpenList);

  JDocument& doc_;
  InputFile* file_;
  ValueArena& values_;
  std::unique_ptr<char[]> chunk_;
  size_t remaining_;  // bytes of the source not yet read
  bool firstChunk_;
  bool heldCr_ = false;
  std::string joined_;  // text in memory with its line ends joined, when it has CR LF
  const char* p_ = nullptr;
  const char* end_ = nullptr;
  int pushed_ = -1;
  uint32_t line_;
  ParseStatus status_ = ParseStatus::kOk;
  uint32_t errorLine_ = 0;
  std::vector<Frame> frames_;
  std::vector<JNode> pending_;  // items of the lists still open, outermost first
  std::string name_;
  std::string held_;                 // the first value of an outer frame, until its kind shows
  ListId rootMemberMark_ = 0;        // lists that existed when the pending root member began
  std::vector<uint32_t> nameAfter_;  // the name that last followed each name in an object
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
  bool cleanEnd_ = false;    // the source ended between two tokens
  bool midItem_ = false;     // a member's name has been read, its value not yet
  bool resumable_ = false;

  // In a part.
  bool inPart_;
  bool quiet_;  // progress lines are printed once the parts are joined
  Entry entry_ = kNoTokens;
  std::vector<ClosedOuter> closed_;
  int64_t maxDepth_ = INT64_MIN;  // most frames opened above the part's start, less those closed
};

}  // namespace zanthor
