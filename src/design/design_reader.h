// The reader of design files in the engine's grammar: a tree of nodes over the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zanthor {

// The design files that JWriter writes, read back in the engine's own grammar:
// objects, lists and quoted strings, with bare names and numbers as list
// elements ([SmallPicDib], [Money,Gems], [3,4]). Inside a string only a quote is
// escaped (\"); every other byte, a line feed or a lone backslash included, is
// the text itself.

enum class DesignKind : uint8_t { kObject, kList, kString, kBare };

inline constexpr uint32_t kNoDesignNode = UINT32_MAX;

struct DesignNode {
  std::string_view key;            // a member's name as written; empty for elements and the root
  std::string_view text;           // a string's text between its quotes as written, or a bare name
  uint32_t line = 0;               // the line of the member's name, or of the element's first byte
  uint32_t first = kNoDesignNode;  // the first member or element of an object or list
  uint32_t next = kNoDesignNode;   // the next member or element of the same parent
  DesignKind kind = DesignKind::kString;
};

// Where a text breaks the grammar.
struct DesignParseError {
  uint32_t line = 0;
  std::string message;
};

// How a document takes a level file's map grid: the "map_grid" members of the root's
// "levelData", most of a level file.
enum class MapGridRead : uint8_t {
  kWhole,      // in the tree like every other member
  kCellsOnly,  // checked against the grammar, but its elements are kept as DesignCells only
};

// What is kept of a cell that names an event, an object of a map grid read as
// kCellsOnly with a "comment EventID = " member: the event and the cell's place, each
// as the first member of its name gives it.
struct DesignCell {
  uint32_t grid = kNoDesignNode;  // the "map_grid" member that holds the cell
  uint32_t eventIdLine = 0;       // the line of its "comment EventID = "
  std::string_view eventId;       // that member's text when it is a string; empty otherwise
  int64_t x = 0;
  int64_t y = 0;
  bool hasXy = false;  // whether its "xy" is a list of exactly two integers, x and y
};

// One design file parsed into a tree of nodes. The text must outlive the document:
// nodes point into it.
class DesignDocument {
 public:
  // False, with error() telling where and why, when the text is not one object in
  // the grammar; the tree is then incomplete. With MapGridRead::kCellsOnly each map
  // grid stays in the tree as a member with no elements (or members), and cells()
  // holds those of its cells that name an event, in their order. A document parses
  // file after file in the same memory.
  bool Parse(std::string_view text, MapGridRead grid = MapGridRead::kWhole);

  uint32_t root() const { return nodes_.empty() ? kNoDesignNode : 0; }
  const DesignNode& node(uint32_t id) const { return nodes_[id]; }
  const DesignParseError& error() const { return error_; }
  // The cells that name an event of the map grids read as kCellsOnly, in file order.
  const std::vector<DesignCell>& cells() const { return cells_; }

  // The first member of object `id` named `key`, or kNoDesignNode.
  uint32_t Find(uint32_t id, std::string_view key) const;
  // The text of the member `key` of object `id` when it is a string or bare name;
  // empty otherwise.
  std::string_view TextOf(uint32_t id, std::string_view key) const;

 private:
  bool Fail(std::string message);
  void SkipSpace();
  bool ReadQuoted(std::string_view& text);
  uint32_t Add(DesignKind kind, std::string_view key, uint32_t line);

  std::vector<DesignNode> nodes_;
  std::vector<DesignCell> cells_;
  DesignParseError error_;
  std::string_view text_;
  size_t pos_ = 0;
  uint32_t line_ = 1;
};

// A string's text with each escaped quote (\") turned back into a quote.
std::string UnescapeDesignText(std::string_view raw);

// A decimal integer text, with an optional minus sign, into `value`; false when the
// text is not one or does not fit.
bool DesignTextToInt(std::string_view text, int64_t& value);

// The two integers of a bare list of exactly two, such as "xy":[3,4]; false for
// anything else.
bool ReadIntPair(const DesignDocument& doc, uint32_t list, int64_t& a, int64_t& b);

}  // namespace zanthor
