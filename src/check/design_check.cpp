// The design check: reads every design file, resolves its ids, names, files and places.
#include "check/design_check.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "design/design_keys.h"
#include "design/design_reader.h"
#include "design/text_database.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/folder.h"
#include "platform/message_box.h"

namespace zanthor {

namespace {

// Reads a folder of design files and checks that what they name can be found: events, monsters,
// items, spells, files, levels and cells. A checker runs once: it lists the folder, loads the
// databases, then walks the level files, gathering findings in one shared list. Destinations may
// point to a level read later, so they are put aside and resolved after the last level file,
// followed by the global data. A table of key rules decides which strings are checked and as what.
// The sorted result is printed with a summary, and the exit status tells whether problems were
// found.
struct KindLabel {
  std::string_view one;
  std::string_view many;
};
constexpr KindLabel kKindLabels[] = {
    {"event id", "event ids"},         {"monster name", "monster names"},
    {"item name", "item names"},       {"spell name", "spell names"},
    {"destination", "destinations"},   {"start position", "start positions"},
    {"missing file", "missing files"}, {"invalid file", "invalid files"},
    {"level id", "level ids"},
};
// PrintCheckResult indexes the labels by ProblemKind, so their order must follow the enum. The
// assertion catches a missing or extra label, but not two that are swapped.
static_assert(std::size(kKindLabels) == static_cast<size_t>(ProblemKind::kCount));

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted.append(text);
  quoted.push_back('"');
  return quoted;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    // Folds ASCII letters alone and leaves other bytes as they are, so the result does not depend
    // on the locale. Both sides of a comparison must pass through here.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string LevelFileName(int64_t id) {
  char name[40];
  // Pads to three characters, a minus sign included: 7 gives "Level007.txt", -5 gives
  // "Level-05.txt" and 1234 gives "Level1234.txt". The longest 64-bit id takes 20 characters, so
  // 40 bytes are enough.
  std::snprintf(name, sizeof name, "Level%03lld.txt", static_cast<long long>(id));
  return name;
}

// The id in an item name extended for a duplicate ("Dagger|12"), cut off.
std::string_view BaseItemName(std::string_view name) {
  size_t bar = name.rfind('|');
  // Only a bar followed by nothing but digits counts as an extension: "Dagger|12" gives "Dagger",
  // while "Dagger|" and "Dagger|x" come back whole. The result is a view into the argument.
  if (bar == std::string_view::npos || bar + 1 == name.size()) return name;
  std::string_view id = name.substr(bar + 1);
  if (!std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return name;
  }
  return name.substr(0, bar);
}

bool IsOneOf(std::string_view key, std::span<const std::string_view> keys) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// How a row of kCheckedKeys takes a string of a level file: by its own name (a
// member's), the name of the object or list that holds it, or both.
enum class KeyMatch : uint8_t {
  kMember,             // a member named `key`
  kMemberEnding,       // a member whose name ends in `key`
  kMemberOf,           // a member of an object named `holder`, named `key` (any name when empty)
  kMemberNotOf,        // a member named `key` of an object not named `holder`
  kMemberIn,           // a member whose name is one of `keys`
  kMemberOrElementIn,  // a member whose name is one of `keys`, or an element of a list so named
  kElementOf,          // an element of a list named `holder`
};

// What the string a row takes must name.
enum class KeyCheck : uint8_t {
  kEventId,  // an event of this level, or none (0)
  kItem,     // an item of items.txt
  kSpell,    // a spell of spells.txt
  kImage,    // an image file of the folder
  kSound,    // a sound file of the folder
};

// One rule of the table below. A row sets just the fields its match reads and leaves the others
// empty; for kMemberOf an empty key is itself a rule, meaning any member name.
struct CheckedKey {
  KeyMatch match = KeyMatch::kMember;
  std::string_view key = {};
  std::string_view holder = {};
  std::span<const std::string_view> keys = {};
  KeyCheck check = KeyCheck::kEventId;
};

// The strings that name something, each checked by the first row that takes it.
constexpr CheckedKey kCheckedKeys[] = {
    {.match = KeyMatch::kMemberEnding,
     .key = design_keys::kChainSuffix,
     .check = KeyCheck::kEventId},
    {.match = KeyMatch::kMember, .key = design_keys::kChain, .check = KeyCheck::kEventId},
    {.match = KeyMatch::kMember,
     .key = design_keys::kChainEventHappen,
     .check = KeyCheck::kEventId},
    {.match = KeyMatch::kMember,
     .key = design_keys::kChainEventNotHappen,
     .check = KeyCheck::kEventId},
    {.match = KeyMatch::kMember, .key = design_keys::kRestEvent, .check = KeyCheck::kEventId},
    // Each member of a small town's "chains" is one of its services.
    {.match = KeyMatch::kMemberOf, .holder = design_keys::kChains, .check = KeyCheck::kEventId},
    {.match = KeyMatch::kMemberOf,
     .key = design_keys::kStepEvent,
     .holder = design_keys::kStepEvents,
     .check = KeyCheck::kEventId},
    // A special item is named by its number, not by an item of the database.
    {.match = KeyMatch::kMemberNotOf,
     .key = design_keys::kItemId,
     .holder = design_keys::kSpecialItems,
     .check = KeyCheck::kItem},
    {.match = KeyMatch::kMemberOf,
     .key = design_keys::kItem,
     .holder = design_keys::kControl,
     .check = KeyCheck::kItem},
    {.match = KeyMatch::kMemberOf,
     .key = design_keys::kSpell,
     .holder = design_keys::kControl,
     .check = KeyCheck::kSpell},
    {.match = KeyMatch::kMemberIn, .keys = design_keys::kImageKeys, .check = KeyCheck::kImage},
    {.match = KeyMatch::kMemberOrElementIn,
     .keys = design_keys::kSoundKeys,
     .check = KeyCheck::kSound},
    {.match = KeyMatch::kElementOf, .holder = design_keys::kSounds, .check = KeyCheck::kSound},
};

// Whether `row` takes a string that is a member named `name` of an object named
// `holder` (`inObject`), or an element of a list named `holder` (`name` is then the
// list's name too).
bool Takes(const CheckedKey& row, bool inObject, std::string_view name, std::string_view holder) {
  // The inObject tests matter because an element arrives with its list's name as both `name` and
  // `holder`. Without them an element of a list would be taken as a member of that name;
  // kMemberOrElementIn leaves the test out to accept both.
  switch (row.match) {
    case KeyMatch::kMember:
      return inObject && name == row.key;
    case KeyMatch::kMemberEnding:
      return inObject && name.ends_with(row.key);
    case KeyMatch::kMemberOf:
      return inObject && holder == row.holder && (row.key.empty() || name == row.key);
    case KeyMatch::kMemberNotOf:
      return inObject && name == row.key && holder != row.holder;
    case KeyMatch::kMemberIn:
      return inObject && IsOneOf(name, row.keys);
    case KeyMatch::kMemberOrElementIn:
      return IsOneOf(name, row.keys);
    case KeyMatch::kElementOf:
      return !inObject && holder == row.holder;
  }
  // Each KeyMatch value returns inside the switch, so this is reached only by a value outside the
  // enum. A new enumerator needs its own case, or its rows take nothing.
  return false;
}

struct EntryPointFacts {
  int64_t index = 0;
  int64_t x = 0;
  int64_t y = 0;
};

// What the other files need to know of one level.
struct LevelFacts {
  std::string file;
  int64_t id = 0;
  int64_t width = 0;
  int64_t height = 0;
  // Holds the entry points whose index and place could both be read; the others are left out, and
  // a destination naming one of those is reported as having no such entry point.
  std::vector<EntryPointFacts> entryPoints;
};

// A destination, resolved once every level is known.
struct PendingDestination {
  std::string file;
  std::string key;  // the destination object's name
  // The three lines let each kind of failure point at its own member. They start as the line of
  // the destination object and are replaced when the member is found.
  uint32_t levelLine = 0;
  uint32_t entryLine = 0;
  uint32_t xyLine = 0;
  int64_t level = 0;
  // Tells whether entryPoint was read. Without it the 0 in entryPoint would be checked as if the
  // file had named entry point 0.
  bool hasEntryPoint = false;
  int64_t entryPoint = 0;
  int64_t x = 0;
  int64_t y = 0;
};

// Holds the state of one check. The name sets are filled before the level files are read, and
// levels_ is complete before anything asks FindLevel. Run moves the problems out at its end, so an
// object serves for a single run.
class DesignChecker {
 public:
  explicit DesignChecker(const std::string& folder) : folder_(folder) {}

  CheckResult Run();

 private:
  void Report(const std::string& file, uint32_t line, ProblemKind kind, std::string message) {
    problems_.push_back({file, line, kind, std::move(message)});
  }
  bool ReadWhole(const std::string& name, std::string& text);
  void LoadDatabase(const std::string& name, std::vector<std::string>& names);
  void LoadDatabases();
  void CheckLevelFile(const std::string& name);
  void CheckReferences(const DesignDocument& doc, uint32_t top, const std::string& file,
                       const std::unordered_set<int64_t>& eventIds,
                       std::unordered_set<std::string>& missingFiles);
  void CheckCells(const DesignDocument& doc, uint32_t grid, const std::string& file,
                  const std::unordered_set<int64_t>& eventIds);
  void CheckItem(const std::string& file, uint32_t line, std::string_view raw);
  void CheckFile(const std::string& file, uint32_t line, std::string_view raw, bool image,
                 std::unordered_set<std::string>& missingFiles);
  void ResolveDestinations();
  void CheckGlobalData();
  const LevelFacts* FindLevel(int64_t id) const {
    auto found = levelsById_.find(id);
    // The pointer goes into levels_ and would dangle if the vector grew. Its callers,
    // ResolveDestinations and CheckGlobalData, run after the last level has been added.
    return found == levelsById_.end() ? nullptr : &levels_[found->second];
  }

  std::string folder_;
  std::vector<Problem> problems_;
  // Names are folded here and again in CheckFile, so "Door.PNG" in a level matches "door.png" in
  // the folder.
  std::unordered_set<std::string> folderFiles_;  // lower case
  std::unordered_set<std::string> monsters_;     // lower case: combats name them in capitals
  std::unordered_set<std::string> items_;
  // Maps a name without its "|id" to the full names in items.txt. It serves only to suggest
  // candidates in the message of CheckItem; whether an item exists is decided by items_.
  std::unordered_map<std::string, std::vector<std::string>> duplicateItems_;  // by base name
  std::unordered_set<std::string> spells_;
  std::vector<LevelFacts> levels_;
  // Holds positions in levels_ rather than pointers, since levels_ moves its elements as it grows.
  // When two files hold the same id, the first one read keeps the entry.
  std::unordered_map<int64_t, size_t> levelsById_;
  std::vector<PendingDestination> destinations_;
  DesignDocument levelDocument_;  // one for every level file, which reuses its memory
};

bool DesignChecker::ReadWhole(const std::string& name, std::string& text) {
  InputFile file;
  if (!file.Open(PathInFolder(folder_, name))) {
    Report(name, 1, ProblemKind::kInvalidFile, "the file is missing or cannot be read");
    return false;
  }
  text = file.ReadAll();
  return true;
}

void DesignChecker::LoadDatabase(const std::string& name, std::vector<std::string>& names) {
  std::string text;
  if (!ReadWhole(name, text)) return;
  std::vector<TextRecord> records;
  TextDatabaseError error;
  // An error does not drop the records gathered so far: their names are still added below, which
  // avoids reporting references to entries read before the error.
  if (!ReadTextDatabase(text, records, error)) {
    Report(name, error.line, ProblemKind::kInvalidFile,
           "not a text database: " + std::move(error.message));
  }
  // The names are copied into strings of their own because the text and the records end with this
  // call.
  for (const TextRecord& record : records) names.emplace_back(record.name);
}

void DesignChecker::LoadDatabases() {
  std::vector<std::string> names;
  LoadDatabase("monsters.txt", names);
  // Monsters are stored folded and looked up folded; items and spells are kept as written and must
  // match exactly, letter case included.
  for (const std::string& name : names) monsters_.insert(Lower(name));
  names.clear();
  LoadDatabase("items.txt", names);
  for (std::string& name : names) {
    std::string_view base = BaseItemName(name);
    // The base is shorter than the name only when an id was cut off. This must come before the
    // move below, since the base is a view into the name. If items.txt cannot be read, items_
    // stays empty and the item references of the levels are reported too.
    if (base.size() != name.size()) duplicateItems_[std::string(base)].push_back(name);
    items_.insert(std::move(name));
  }
  names.clear();
  LoadDatabase("spells.txt", names);
  for (std::string& name : names) spells_.insert(std::move(name));
  names.clear();
  // The class names are not used afterwards. The file is loaded so that a missing or malformed one
  // is reported.
  LoadDatabase("Classes.txt", names);
}

void DesignChecker::CheckItem(const std::string& file, uint32_t line, std::string_view raw) {
  std::string name = UnescapeDesignText(raw);
  // An empty name and "none" both mean no item and pass without a look-up.
  if (name.empty() || name == "none" || items_.count(name)) return;
  std::string message = "item " + Quoted(name) + " is not in items.txt";
  // The id is cut from the name asked for as well. If items.txt has "Dagger|12" and "Dagger|15",
  // both "Dagger" and "Dagger|9" get a message that lists those two.
  auto duplicates = duplicateItems_.find(std::string(BaseItemName(name)));
  if (duplicates != duplicateItems_.end()) {
    message += ", which names its items of that name";
    for (size_t i = 0; i < duplicates->second.size(); ++i) {
      // Builds the separators of a list in prose: three candidates come out as "a", "b" and "c"
      // with a comma after the first and "and" before the last.
      message += i == 0 ? " " : (i + 1 == duplicates->second.size() ? " and " : ", ");
      message += Quoted(duplicates->second[i]);
    }
  }
  Report(file, line, ProblemKind::kItem, std::move(message));
}

void DesignChecker::CheckFile(const std::string& file, uint32_t line, std::string_view raw,
                              bool image, std::unordered_set<std::string>& missingFiles) {
  std::string name = UnescapeDesignText(raw);
  if (name.empty()) return;
  // The engine runs where file names ignore case.
  std::string lower = Lower(name);
  // The order of the two tests matters: a name enters missingFiles only when the folder lacks it.
  // A failed insert means it was reported already, so a file used by many events of a level gives
  // one problem, at its first use.
  if (folderFiles_.count(lower) || !missingFiles.insert(lower).second) return;
  Report(file, line, ProblemKind::kMissingFile,
         std::string(image ? "image " : "sound ") + Quoted(name) + " is not in the folder");
}

// Walks everything below `top` (an event, or a part of the level) without
// recursion, so that no nesting in the file can exhaust the stack.
void DesignChecker::CheckReferences(const DesignDocument& doc, uint32_t top,
                                    const std::string& file,
                                    const std::unordered_set<int64_t>& eventIds,
                                    std::unordered_set<std::string>& missingFiles) {
  struct Visit {
    uint32_t id;
    // The node's own key when it is a member; for an element, its list's context.
    std::string_view parentKey;
  };
  // Starts with an empty parent key, so the members directly below `top` have no holder name and
  // rows that ask for a certain holder cannot take them.
  std::vector<Visit> stack{{top, {}}};
  while (!stack.empty()) {
    Visit visit = stack.back();
    stack.pop_back();
    const DesignNode& node = doc.node(visit.id);
    const bool inObject = node.kind == DesignKind::kObject;

    if (inObject) {
      // The object is recognised by its type member, wherever it stands in the tree. One without a
      // name is passed over.
      if (doc.TextOf(visit.id, design_keys::kType) == design_keys::kMonsterTypeValue) {
        uint32_t name = doc.Find(visit.id, design_keys::kName);
        if (name != kNoDesignNode &&
            !monsters_.count(Lower(UnescapeDesignText(doc.node(name).text)))) {
          Report(file, doc.node(name).line, ProblemKind::kMonster,
                 "monster " + Quoted(UnescapeDesignText(doc.node(name).text)) +
                     " is not in monsters.txt");
        }
      }
      // Each object in the spell list carries the list's key as its parentKey, which is how an
      // entry is recognised here. A missing or empty name is no problem in such an entry.
      if (visit.parentKey == design_keys::kSpellList) {
        uint32_t name = doc.Find(visit.id, design_keys::kName);
        std::string spell = name == kNoDesignNode ? "" : UnescapeDesignText(doc.node(name).text);
        if (!spell.empty() && !spells_.count(spell)) {
          Report(file, doc.node(name).line, ProblemKind::kSpell,
                 "spell " + Quoted(spell) + " is not in spells.txt");
        }
      }
      // The presence of this member marks an object as a destination, whatever the object is
      // called and whatever value the member has.
      if (doc.Find(visit.id, design_keys::kExecuteEventAtDestination) != kNoDesignNode) {
        PendingDestination destination;
        destination.file = file;
        destination.key = node.key;
        uint32_t level = doc.Find(visit.id, design_keys::kLevel);
        uint32_t entry = doc.Find(visit.id, design_keys::kEntryPoint);
        uint32_t xy = doc.Find(visit.id, design_keys::kXy);
        destination.levelLine = destination.entryLine = destination.xyLine = node.line;
        // A destination whose level is not a number is dropped without a report, as is one whose
        // place cannot be read as two numbers further down.
        if (level != kNoDesignNode && DesignTextToInt(doc.node(level).text, destination.level)) {
          destination.levelLine = doc.node(level).line;
          if (entry != kNoDesignNode &&
              DesignTextToInt(doc.node(entry).text, destination.entryPoint)) {
            destination.hasEntryPoint = true;
            destination.entryLine = doc.node(entry).line;
          }
          if (xy != kNoDesignNode) destination.xyLine = doc.node(xy).line;
          if (ReadIntPair(doc, xy, destination.x, destination.y)) {
            // Kept for ResolveDestinations, since the level may be in a file not read yet. The
            // strings are copies because the next level file is parsed into the same document.
            destinations_.push_back(std::move(destination));
          }
        }
      }
    }

    std::vector<Visit> children;
    for (uint32_t child = node.first; child != kNoDesignNode; child = doc.node(child).next) {
      const DesignNode& member = doc.node(child);
      // An element has no key of its own and takes the name of its list, which the messages then
      // quote.
      std::string_view key = inObject ? member.key : visit.parentKey;
      if (member.kind == DesignKind::kObject || member.kind == DesignKind::kList) {
        // An object in a list inherits the list's name, so its members see that list as their
        // holder. This lets a row such as the one for step events match members of objects that
        // stand in the list.
        children.push_back({child, inObject ? member.key : visit.parentKey});
        continue;
      }
      if (member.kind != DesignKind::kString) continue;
      // The first matching row decides and later ones are not tried, so the order of kCheckedKeys
      // counts when a key fits two rows.
      const CheckedKey* row = std::find_if(
          std::begin(kCheckedKeys), std::end(kCheckedKeys),
          [&](const CheckedKey& r) { return Takes(r, inObject, key, visit.parentKey); });
      if (row == std::end(kCheckedKeys)) continue;
      switch (row->check) {
        case KeyCheck::kEventId: {
          int64_t id = 0;
          // Text that is not a number is passed over, and 0 means no event. Any other id must
          // belong to this level, as events are looked up in the level's own set.
          if (DesignTextToInt(member.text, id) && id != 0 && !eventIds.count(id)) {
            Report(file, member.line, ProblemKind::kEventId,
                   Quoted(key) + " names event " + std::to_string(id) +
                       ", which this level does not hold");
          }
          break;
        }
        case KeyCheck::kItem:
          CheckItem(file, member.line, member.text);
          break;
        case KeyCheck::kSpell: {
          std::string spell = UnescapeDesignText(member.text);
          // Unlike an entry of a spell list, an empty name gets no exemption here and is looked up
          // like any other.
          if (!spells_.count(spell)) {
            Report(file, member.line, ProblemKind::kSpell,
                   "spell " + Quoted(spell) + " is not in spells.txt");
          }
          break;
        }
        case KeyCheck::kImage:
        case KeyCheck::kSound:
          CheckFile(file, member.line, member.text, row->check == KeyCheck::kImage, missingFiles);
          break;
      }
    }
    // Visited in file order: the stack takes the last child first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
}

void DesignChecker::CheckLevelFile(const std::string& name) {
  std::string text;
  if (!ReadWhole(name, text)) return;
  DesignDocument& doc = levelDocument_;
  // The map grid is most of the file: of its cells only the events they name and
  // their places are kept.
  if (!doc.Parse(text, MapGridRead::kCellsOnly)) {
    // A level rejected here, or by `missing` below, leaves no LevelFacts. Destinations that lead
    // to it are then reported as not converted, in addition to the problem of the file itself.
    Report(name, doc.error().line, ProblemKind::kInvalidFile,
           "not valid in the engine's grammar: " + doc.error().message);
    return;
  }
  const uint32_t root = doc.root();
  auto missing = [&](uint32_t where, std::string_view what) {
    Report(name, where == kNoDesignNode ? 1 : doc.node(where).line, ProblemKind::kInvalidFile,
           "not a level file: " + std::string(what));
  };
  LevelFacts facts;
  facts.file = name;
  uint32_t level = doc.Find(root, design_keys::kLevel);
  if (level == kNoDesignNode || !DesignTextToInt(doc.node(level).text, facts.id)) {
    return missing(root, Quoted(design_keys::kLevel) + " is missing or not a number");
  }
  uint32_t info = doc.Find(root, design_keys::kLevelInfo);
  uint32_t data = doc.Find(root, design_keys::kLevelData);
  if (info == kNoDesignNode || doc.node(info).kind != DesignKind::kObject) {
    return missing(root, Quoted(design_keys::kLevelInfo) + " is missing or not an object");
  }
  if (data == kNoDesignNode || doc.node(data).kind != DesignKind::kObject) {
    return missing(root, Quoted(design_keys::kLevelData) + " is missing or not an object");
  }
  if (!DesignTextToInt(doc.TextOf(info, design_keys::kWidth), facts.width) ||
      !DesignTextToInt(doc.TextOf(info, design_keys::kHeight), facts.height)) {
    return missing(info, Quoted(design_keys::kWidth) + " or " + Quoted(design_keys::kHeight) +
                             " of " + Quoted(design_keys::kLevelInfo) +
                             " is missing or not a number");
  }
  uint32_t entryPoints = doc.Find(info, design_keys::kEntryPoints);
  uint32_t events = doc.Find(data, design_keys::kEvents);
  if (entryPoints == kNoDesignNode || doc.node(entryPoints).kind != DesignKind::kList) {
    return missing(info, Quoted(design_keys::kEntryPoints) + " is missing or not a list");
  }
  if (events == kNoDesignNode || doc.node(events).kind != DesignKind::kList) {
    return missing(data, Quoted(design_keys::kEvents) + " is missing or not a list");
  }
  for (uint32_t e = doc.node(entryPoints).first; e != kNoDesignNode; e = doc.node(e).next) {
    EntryPointFacts point;
    // Both reads must succeed for the point to count; an entry point that fails either is skipped
    // without a report.
    if (DesignTextToInt(doc.TextOf(e, design_keys::kIndex), point.index) &&
        ReadIntPair(doc, doc.Find(e, design_keys::kXy), point.x, point.y)) {
      facts.entryPoints.push_back(point);
    }
  }

  const uint32_t levelLine = doc.node(level).line;
  auto earlier = levelsById_.find(facts.id);
  // A second file with the same id is reported but still checked below. It gets no entry in
  // levelsById_, so destinations are measured against the first file. Its name is not compared
  // with its id.
  if (earlier != levelsById_.end()) {
    Report(name, levelLine, ProblemKind::kLevelId,
           "level " + std::to_string(facts.id) + " again: " + levels_[earlier->second].file +
               " holds it too");
  } else {
    // Stores the position that facts will take in levels_. From here to the push_back at the end
    // there must be no early return and no other push_back, or the index would point to the wrong
    // level.
    levelsById_.emplace(facts.id, levels_.size());
    // A name can pass IsLevelFileName and still differ: "Level0007.txt" holding level 7 is
    // reported, because level 7 belongs in "Level007.txt".
    if (LevelFileName(facts.id) != name) {
      Report(name, levelLine, ProblemKind::kLevelId,
             "the file holds level " + std::to_string(facts.id) + ", whose file is " +
                 LevelFileName(facts.id));
    }
  }

  // The ids first: a chain may name an event written after it.
  std::unordered_map<int64_t, uint32_t> eventLines;
  std::unordered_set<int64_t> eventIds;
  for (uint32_t e = doc.node(events).first; e != kNoDesignNode; e = doc.node(e).next) {
    uint32_t general = doc.Find(e, design_keys::kGeneral);
    uint32_t idNode = doc.Find(general, design_keys::kEventId);
    int64_t id = 0;
    // An event without a readable id is left out of the set, so nothing can refer to it.
    if (idNode == kNoDesignNode || !DesignTextToInt(doc.node(idNode).text, id)) continue;
    // When the id is already there, emplace keeps the old entry, so `at` gives the line of the
    // first event with that id for the message.
    auto [at, added] = eventLines.emplace(id, doc.node(idNode).line);
    if (!added) {
      Report(name, doc.node(idNode).line, ProblemKind::kEventId,
             "event " + std::to_string(id) + " again: the level holds an event " +
                 std::to_string(id) + " at line " + std::to_string(at->second));
    }
    eventIds.insert(id);
  }

  // Shared by both walks below, so a file missing in the level info and in the level data is
  // reported once. The next level starts with an empty set.
  std::unordered_set<std::string> missingFiles;
  CheckReferences(doc, info, name, eventIds, missingFiles);
  CheckReferences(doc, data, name, eventIds, missingFiles);
  // The cells need a call of their own because the parse with kCellsOnly keeps them apart in
  // doc.cells() rather than as nodes for CheckReferences to walk.
  CheckCells(doc, doc.Find(data, design_keys::kMapGrid), name, eventIds);
  levels_.push_back(std::move(facts));
}

void DesignChecker::CheckCells(const DesignDocument& doc, uint32_t grid, const std::string& file,
                               const std::unordered_set<int64_t>& eventIds) {
  if (grid == kNoDesignNode || doc.node(grid).kind != DesignKind::kList) return;
  for (const DesignCell& cell : doc.cells()) {
    int64_t id = 0;
    // Cells of a grid other than the one in this level's data are skipped, as are unreadable ids
    // and 0, which stands for no event.
    if (cell.grid != grid || !DesignTextToInt(cell.eventId, id) || id == 0 || eventIds.count(id)) {
      continue;
    }
    const std::string where = cell.hasXy
                                  ? "cell " + std::to_string(cell.x) + "," + std::to_string(cell.y)
                                  : std::string("a cell");
    Report(file, cell.eventIdLine, ProblemKind::kEventId,
           where + " names event " + std::to_string(id) + ", which this level does not hold");
  }
}

void DesignChecker::ResolveDestinations() {
  for (const PendingDestination& to : destinations_) {
    // Each destination gives at most one problem: an unknown level or entry point ends its check,
    // because the tests that follow would say little more.
    const LevelFacts* level = FindLevel(to.level);
    const std::string where = Quoted(to.key) + " goes to ";
    if (!level) {
      Report(to.file, to.levelLine, ProblemKind::kDestination,
             where + "level " + std::to_string(to.level) + ", which was not converted");
      continue;
    }
    if (to.hasEntryPoint &&
        std::none_of(level->entryPoints.begin(), level->entryPoints.end(),
                     [&](const EntryPointFacts& p) { return p.index == to.entryPoint; })) {
      Report(to.file, to.entryLine, ProblemKind::kDestination,
             where + "entry point " + std::to_string(to.entryPoint) + " of level " +
                 std::to_string(to.level) + ", which has no such entry point");
      continue;
    }
    // Cells count from 0, so on a map 20 wide x may run from 0 to 19 and 20 is already outside.
    if (to.x < 0 || to.y < 0 || to.x >= level->width || to.y >= level->height) {
      Report(to.file, to.xyLine, ProblemKind::kDestination,
             where + "cell " + std::to_string(to.x) + "," + std::to_string(to.y) +
                 ", outside the " + std::to_string(level->width) + " x " +
                 std::to_string(level->height) + " map of level " + std::to_string(to.level));
    }
  }
}

void DesignChecker::CheckGlobalData() {
  const std::string name = "GlobalData.txt";
  std::string text;
  if (!ReadWhole(name, text)) return;
  DesignDocument doc;
  if (!doc.Parse(text)) {
    Report(name, doc.error().line, ProblemKind::kInvalidFile,
           "not valid in the engine's grammar: " + doc.error().message);
    return;
  }
  const uint32_t root = doc.root();
  int64_t startLevel = 0;
  uint32_t levelNode = doc.Find(root, design_keys::kStartLevel);
  uint32_t xyNode = doc.Find(root, design_keys::kStartXy);
  if (levelNode == kNoDesignNode || !DesignTextToInt(doc.node(levelNode).text, startLevel)) {
    Report(name, 1, ProblemKind::kInvalidFile,
           "not a global data file: " + Quoted(design_keys::kStartLevel) +
               " is missing or not a number");
    // Without a start level there is nothing to compare, so the default level is not checked
    // either.
    return;
  }
  const LevelFacts* level = FindLevel(startLevel);
  if (!level) {
    Report(name, doc.node(levelNode).line, ProblemKind::kStart,
           "the start level " + std::to_string(startLevel) + " was not converted");
  } else {
    int64_t x = 0;
    int64_t y = 0;
    // The start place must coincide with an entry point of the start level; lying inside the map
    // is not enough. An unreadable pair counts as an invalid file, a readable one that matches no
    // entry point as a start problem.
    if (!ReadIntPair(doc, xyNode, x, y)) {
      Report(name, xyNode == kNoDesignNode ? 1 : doc.node(xyNode).line, ProblemKind::kInvalidFile,
             "not a global data file: " + Quoted(design_keys::kStartXy) +
                 " is missing or not two numbers");
    } else if (std::none_of(level->entryPoints.begin(), level->entryPoints.end(),
                            [&](const EntryPointFacts& p) { return p.x == x && p.y == y; })) {
      Report(name, doc.node(xyNode).line, ProblemKind::kStart,
             "the start position " + std::to_string(x) + "," + std::to_string(y) +
                 " is no entry point of level " + std::to_string(startLevel) +
                 ": the start entry point was not found");
    }
  }
  uint32_t defaultNode = doc.Find(root, design_keys::kDefaultLevel);
  int64_t defaultLevel = 0;
  // The default level may be absent. When it equals the start level it is skipped, since the test
  // above has already reported that level if it is unknown.
  if (defaultNode != kNoDesignNode && DesignTextToInt(doc.node(defaultNode).text, defaultLevel) &&
      defaultLevel != startLevel && !FindLevel(defaultLevel)) {
    Report(name, doc.node(defaultNode).line, ProblemKind::kStart,
           "the default level " + std::to_string(defaultLevel) + " was not converted");
  }
}

CheckResult DesignChecker::Run() {
  CheckResult result;
  std::vector<std::string> names;
  ListFolderFiles(folder_, names);
  // Must be filled before the first level file is checked, or its images and sounds would be
  // reported as missing.
  for (const std::string& name : names) folderFiles_.insert(Lower(name));

  LoadDatabases();
  for (const std::string& name : names) {
    // The names are taken in the order of the listing, which decides which of two files with the
    // same level id counts as the first.
    if (!IsLevelFileName(name)) continue;
    CheckLevelFile(name);
    // Counts the level files found, including those that could not be read or parsed.
    ++result.levelFiles;
  }
  // Needs the facts of the levels from the loop above. Run any earlier, it would report levels
  // that are merely unread as not converted.
  ResolveDestinations();
  CheckGlobalData();

  // The databases first, then the level files in name order (byte order, so a
  // negative id before the others), then the global data.
  auto rank = [](const std::string& file) -> int {
    constexpr std::string_view kFirst[] = {"monsters.txt", "spells.txt", "items.txt",
                                           "Classes.txt"};
    // The position in kFirst is the rank, 0 to 3, so the databases sort in this order and not by
    // the alphabet. Level files share rank 5 and are ordered by name; the global data gets 6 and
    // comes last.
    for (size_t i = 0; i < std::size(kFirst); ++i) {
      if (file == kFirst[i]) return static_cast<int>(i);
    }
    return file == "GlobalData.txt" ? 6 : 5;
  };
  // The sort is stable so that problems on the same line of a file keep the order in which they
  // were found.
  std::stable_sort(problems_.begin(), problems_.end(), [&](const Problem& a, const Problem& b) {
    int ra = rank(a.file);
    int rb = rank(b.file);
    if (ra != rb) return ra < rb;
    if (a.file != b.file) return a.file < b.file;
    return a.line < b.line;
  });
  result.problems = std::move(problems_);
  return result;
}

}  // namespace

bool NamesAnEvent(bool inObject, std::string_view name, std::string_view holder) {
  // Uses the same table and the same first-row rule as CheckReferences, so both agree on which
  // strings are event ids. A string taken first by a row of another kind gives false.
  const CheckedKey* row =
      std::find_if(std::begin(kCheckedKeys), std::end(kCheckedKeys),
                   [&](const CheckedKey& r) { return Takes(r, inObject, name, holder); });
  return row != std::end(kCheckedKeys) && row->check == KeyCheck::kEventId;
}

bool IsLevelFileName(std::string_view name) {
  constexpr std::string_view kPrefix = "Level";
  constexpr std::string_view kSuffix = ".txt";
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
  // The subtraction cannot wrap: the prefix holds no dot, so it cannot overlap the suffix, and a
  // name that passed both tests has at least nine characters.
  std::string_view number =
      name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  // One minus sign may lead. "Level-05.txt" passes with "-05"; "Level7.txt" fails for its length
  // and "Level--1.txt" for its second minus sign.
  std::string_view digits = number.substr(number.starts_with('-') ? 1 : 0);
  // "%03d" writes at least three characters, a minus sign counted among them.
  return number.size() >= 3 &&
         std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string DesignFolderOf(const std::string& path) {
  // A file, such as the export, stands for its folder.
  std::string folder = path;
  if (!IsFolder(path)) {
    size_t cut = path.find_last_of("\\/");
    // Keeps the separator: "out/export.json" gives "out/". A bare file name has none and gives an
    // empty folder.
    folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  } else if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') {
    folder.push_back('/');
  }
  return folder;
}

bool FindDesignFolder(const std::string& path, std::string& folder) {
  std::string reason;
  switch (KindOfPath(path, reason)) {
    case PathKind::kFolder:
    case PathKind::kFile:
      // For these two kinds nothing is printed and `folder` is set. In the other cases it keeps
      // its old value and the caller must not go on with it.
      folder = DesignFolderOf(path);
      return true;
    case PathKind::kMissing:
      reason = "no such folder";
      break;
    case PathKind::kOther:
      reason = "not a folder";
      break;
    // Keeps the reason that KindOfPath was handed to fill, where the cases above put in their own
    // words.
    case PathKind::kUnknown:
      break;
  }
  WriteErrorDetail("zanthor: " + path + ": " + reason + "\n");
  return false;
}

CheckResult CheckDesignFolder(const std::string& folder) { return DesignChecker(folder).Run(); }

void PrintCheckResult(const CheckResult& result, Console& console) {
  // One counter for each ProblemKind, indexed by its value like kKindLabels, and filled while the
  // problems are printed.
  size_t counts[static_cast<size_t>(ProblemKind::kCount)] = {};
  for (const Problem& problem : result.problems) {
    console.Write(problem.file);
    console.Put(':');
    console.Write(std::to_string(problem.line));
    console.Write(": ");
    console.Write(problem.message);
    console.Put('\n');
    ++counts[static_cast<size_t>(problem.kind)];
  }
  std::string summary = "Checked " + std::to_string(result.levelFiles) +
                        (result.levelFiles == 1 ? " level file" : " level files") +
                        ", GlobalData.txt and the four databases: ";
  if (result.problems.empty()) {
    summary += "no problems";
  } else {
    summary += std::to_string(result.problems.size()) +
               (result.problems.size() == 1 ? " problem (" : " problems (");
    bool first = true;
    for (size_t k = 0; k < std::size(counts); ++k) {
      // Kinds without problems are left out. One unknown event and two missing files read "3
      // problems (1 event id, 2 missing files)".
      if (counts[k] == 0) continue;
      if (!first) summary += ", ";
      first = false;
      summary += std::to_string(counts[k]) + " ";
      summary += counts[k] == 1 ? kKindLabels[k].one : kKindLabels[k].many;
    }
    summary += ")";
  }
  console.Write(summary);
  console.Put('\n');
}

int RunDesignCheck(const std::string& path, Console& console) {
  std::string folder;
  // Status 2 means that the check could not start, 1 that it found problems and 0 that it found
  // none.
  if (!FindDesignFolder(path, folder)) return 2;
  CheckResult result = CheckDesignFolder(folder);
  PrintCheckResult(result, console);
  // Flushed before the return so that the report is out by the time the caller acts on the status.
  console.Flush();
  return result.problems.empty() ? 0 : 1;
}

}  // namespace zanthor
