// Items: reads the export's "items" list, writes items.txt and fills the table of names.
#include "databases/items.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <unordered_map>
#include <utility>

#include "design/design_keys.h"
#include "design/text_database.h"
#include "export/reader.h"

namespace zanthor {

namespace {

// Turns the export's list of items into text records and leaves the names it wrote in the caller's
// table. Each element is first read into an Item, and the names are then made distinct across the
// whole list. Only after that are the records written, because a later duplicate can still change
// an earlier item's name. The final names go into the ItemTable, which ItemNameExists searches
// through a hash index. The text helpers for locations and dice serve the record writer and
// callers elsewhere.
constexpr DatabaseHeader kItemHeader = {
    "items.txt",
    "// Item database file\n"
    "// The line above **must** be the first line of the items file!!!\n\n",
    "Zanthr"};

// The position is the location code: ReadiedLocationText indexes this with codes 0 to 11, so the
// order must stay as it is.
constexpr std::array<std::string_view, 12> kSimpleLocations = {
    "WEAPON", "SHIELD", "ARMOR", "HANDS",  "HEAD",   "WAIST",
    "ROBE",   "CLOAK",  "FEET",  "FINGER", "QUIVER", "CANNOT"};

// Indexed by Item::weaponType. ReadItem leaves that at 0 or sets it to kHandHeldOrThrown, so an
// entry put in front would change the text of both.
constexpr std::array<std::string_view, 10> kWeaponTypes = {"not weapon",
                                                           "hand held blunt",
                                                           "hand held cutting",
                                                           "hand held or thrown",
                                                           "sling",
                                                           "bow",
                                                           "crossbow",
                                                           "thrown only",
                                                           "ammo",
                                                           "SpellCaster"};
constexpr int32_t kHandHeldOrThrown = 3;

// The usable-class keys and the base class each one grants, in the engine's order;
// one key covers two classes.
struct UsableClass {
  std::string_view key;
  std::string_view baseClass;
};
constexpr UsableClass kUsableClasses[] = {{"useable_cleric", "cleric"},
                                          {"useable_fighter", "fighter"},
                                          {"useable_knight", "knight"},
                                          {"useable_magic_user", "magic user"},
                                          {"useable_paladin_ranger", "ranger"},
                                          {"useable_paladin_ranger", "paladin"},
                                          {"useable_thief", "thief"}};

// One element as read, before its name is made distinct. The defaults matter for readiedLocation,
// weaponType, bundleQuantity and canHalveJoin, which ReadItem assigns only for certain values.
struct Item {
  uint32_t line = 0;
  std::string identifiedName;
  std::string id;
  int32_t cost = 0;
  int32_t hands = 0;
  bool cursed = false;
  int32_t charges = 0;
  int32_t acBase = 0;
  int32_t acBonus = 0;
  int32_t range = 0;
  int32_t roundsOfFire = 0;
  std::string specialAbility;
  int32_t small[3] = {};  // dice, sides, bonus
  int32_t large[3] = {};
  int32_t encumbrance = 0;
  uint32_t readiedLocation = kWeaponHandLocation;
  int32_t weaponType = 0;
  std::vector<std::string_view> baseClasses;
  int32_t bundleQuantity = 1;
  bool canHalveJoin = false;
};

// A double that does not fit (or is not a number) becomes the smallest integer,
// as the engine's own conversion gives.
int32_t TruncateToInt(double value) {
  // The bounds are exclusive and one beyond the int32_t range, because the cast drops the
  // fraction: -2147483648.5 still fits. The test is negated so that NaN, which fails each
  // comparison, also takes this branch; casting such values would be undefined.
  if (!(value > -2147483649.0 && value < 2147483648.0)) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(value);
}

Item ReadItem(JReader& element) {
  Item item;
  item.line = element.ElementLine();
  element.GetString("name",
                    Missing::kReport);  // looked up (and reported when missing), but not used
  item.identifiedName = element.GetString("identified_name", Missing::kReport);
  item.id = element.GetString("id", Missing::kReport);
  item.cost = element.GetInt("price_platinum", Missing::kReport);
  item.hands = element.GetInt("hands_needed", Missing::kReport);
  item.cursed = element.GetBool("cursed", Missing::kReport);
  item.charges = element.GetInt("num_charges", Missing::kReport);
  item.acBase = element.GetInt("protection_base", Missing::kReport);
  item.acBonus = element.GetInt("protection_bonus", Missing::kReport);
  item.range = element.GetInt("range", Missing::kReport);
  item.roundsOfFire = TruncateToInt(element.GetDouble("rate", Missing::kReport));
  item.specialAbility = element.GetString("special_ability", Missing::kReport);
  item.small[0] = element.GetInt("vs_small_numDice", Missing::kReport);
  item.small[1] = element.GetInt("vs_small_numSides", Missing::kReport);
  item.small[2] = element.GetInt("vs_small_bonus", Missing::kReport);
  item.large[0] = element.GetInt("vs_large_numDice", Missing::kReport);
  item.large[1] = element.GetInt("vs_large_numSides", Missing::kReport);
  item.large[2] = element.GetInt("vs_large_bonus", Missing::kReport);
  item.encumbrance = element.GetInt("encumbrance_coins", Missing::kReport);

  // Two slot texts are known. Any other is reported and assigns nothing, so the location stays at
  // the weapon hand default.
  std::string slot = element.GetString("ready_slot", Missing::kReport);
  if (slot == "weapon_hand") {
    item.readiedLocation = kWeaponHandLocation;
  } else if (slot == "none") {
    item.readiedLocation = kNoLocation;
  } else {
    element.ReportError("Cannot determine readied location of " + slot);
  }

  // An unrecognised type is reported and weaponType stays 0, which is written as "not weapon".
  std::string weaponType = element.GetString("weapon_type", Missing::kReport);
  if (weaponType == "hand_thrown") {
    item.weaponType = kHandHeldOrThrown;
  } else {
    element.ReportError("Cannot determine weapon type of \"" + weaponType + "\"");
  }

  // The flags are compared as text, so only exactly "1" grants a class. The shared paladin and
  // ranger key is looked up once for each of its two rows, giving "ranger" and then "paladin".
  for (const UsableClass& usable : kUsableClasses) {
    if (element.GetString(usable.key, Missing::kReport) == "1")
      item.baseClasses.push_back(usable.baseClass);
  }

  int32_t bundle = element.GetInt("bundle_quantity", Missing::kReport);
  // Zero means the item is not a bundle: the quantity stays 1 and it cannot be halved or joined. A
  // value of 20 gives quantity 20 and "yes" for CanHalveJoin.
  if (bundle != 0) {
    item.bundleQuantity = bundle;
    item.canHalveJoin = true;
  }
  return item;
}

void AppendInt(std::string& text, int32_t value) {
  // The longest value, -2147483648, takes 11 characters. to_chars adds no terminating zero, so the
  // end pointer it returns sets the length.
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  text.append(buffer, result.ptr);
}

// Writes the settings of one record; the caller writes the begin and end marks. `name` is the name
// after duplicates were extended, while "id name" gets the identified name as it was read.
void WriteItem(OutputFile& file, const Item& item, std::string_view name) {
  constexpr std::string_view kLinePrefix = "// jsonLineNumber = ";
  char comment[40];
  kLinePrefix.copy(comment, kLinePrefix.size());
  // The prefix takes 20 characters and the number at most 11. The last byte is kept out of
  // to_chars' reach so that the newline always has room.
  char* end = std::to_chars(comment + kLinePrefix.size(), comment + sizeof comment - 1,
                            static_cast<int32_t>(item.line))
                  .ptr;
  *end++ = '\n';
  WriteDatabaseText(file, std::string_view(comment, static_cast<size_t>(end - comment)));
  WriteSetting(file, design_keys::kNameSetting, name);
  WriteSetting(file, "id name", item.identifiedName);
  WriteSettingInt(file, "ROF per round", item.roundsOfFire);
  WriteSettingInt(file, "combat range", item.range);
  WriteSettingInt(file, "cost", item.cost);
  WriteSettingInt(file, "hands to carry", item.hands);
  for (std::string_view baseClass : item.baseClasses) WriteSetting(file, "baseclass", baseClass);
  WriteSetting(file, "small/medium damage dice",
               DamageDiceText(item.small[0], item.small[1], item.small[2]));
  WriteSetting(file, "large damage dice",
               DamageDiceText(item.large[0], item.large[1], item.large[2]));
  WriteSettingInt(file, "AC base", item.acBase);
  WriteSettingInt(file, "AC bonus", item.acBonus);
  WriteSettingInt(file, "encumbrance", item.encumbrance);
  WriteSetting(file, "cursed", item.cursed ? "yes" : "no");
  WriteSetting(file, "readied location", ReadiedLocationText(item.readiedLocation));
  WriteSettingInt(file, "bundle quantity", item.bundleQuantity);
  WriteSetting(file, "CanHalveJoin", item.canHalveJoin ? "yes" : "no");
  WriteSetting(file, "Special Ability", item.specialAbility);
  // As unsigned, a negative type becomes a huge value, so the one comparison below catches both
  // ends of the range.
  const auto type = static_cast<uint32_t>(item.weaponType);
  WriteSetting(file, "weapon type", type < kWeaponTypes.size() ? kWeaponTypes[type] : "unknown");
  WriteSettingInt(file, "number of charges", item.charges);
  // Apart from the number of charges above, the settings from here on are constants, the same for
  // every item.
  WriteSettingInt(file, "Examine Event ID", 0);
  WriteSetting(file, "Examine Label", "NOTIMPLEMENTED");
  WriteSetting(file, "recharge rate", "never");
  for (std::string_view key :
       {"launch sound", "hit sound", "miss sound", "missile sprite", "hit sprite"}) {
    WriteSetting(file, key, "none");
  }
  WriteSettingInt(file, "attack bonus", 0);
  WriteSettingInt(file, "experience", 0);
  WriteSetting(file, "non lethal", "yes");
  WriteSetting(file, "location carried", "none");
  WriteSetting(file, "ASL", "fake,zero,0x0");
  WriteSetting(file, "ammo type", "none");
  WriteSetting(file, "usable", "no");
}

}  // namespace

// First indexes any names that were pushed straight into `names`, so that `indexed` again counts a
// full prefix of it. The index is a set, so equal names share one entry there, and `indexed`
// rather than the size of the index tells how far it reaches.
void ItemTable::Add(std::string name) {
  for (; indexed < names.size(); ++indexed) index.insert(names[indexed]);
  index.insert(name);
  ++indexed;
  names.push_back(std::move(name));
}

bool ItemNameExists(const ItemTable& table, std::string_view name) {
  if (table.indexed == table.names.size()) return table.index.contains(name);
  // Names appended without Add are not in the index: look them up the long way.
  if (table.index.contains(name)) return true;
  // Only the tail past `indexed` needs walking, since the index has already answered for the names
  // before it.
  for (size_t i = table.indexed; i < table.names.size(); ++i) {
    if (table.names[i] == name) return true;
  }
  return false;
}

std::string ReadiedLocationText(uint32_t code) {
  if (code < kSimpleLocations.size()) return std::string(kSimpleLocations[code]);
  static constexpr std::string_view kDigits = "? 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string text(6, ' ');
  for (size_t position = 6; position > 0; --position) {
    text[position - 1] = kDigits[code % 38];
    code /= 38;
  }
  return text;
}

std::string DamageDiceText(int32_t count, int32_t sides, int32_t bonus) {
  std::string text;
  AppendInt(text, count);
  text.push_back('d');
  AppendInt(text, sides);
  // Only the plus needs adding, as AppendInt writes the minus itself: 2, 6, -1 gives "2d6-1" and
  // 1, 8, 0 gives "1d8+0".
  if (bonus >= 0) text.push_back('+');
  AppendInt(text, bonus);
  return text;
}

// `ids` must have an entry for each name. Three items called "Sword" with ids 1, 2 and 3 become
// "Sword|1", "Sword|2" and "Sword": the first two match and change, after which neither equals the
// third.
void ExtendDuplicateNames(std::vector<std::string>& names, const std::vector<std::string>& ids) {
  // The plain way compares every pair. Here each current name knows the items that
  // carry it, so each item finds its next match at once; the matches, and so the
  // names, are the same.
  using Holders =
      std::unordered_map<std::string, std::set<size_t>, ItemTable::NameHash, std::equal_to<>>;
  // Maps each current name to the indexes not yet processed. Every rename must move its index to
  // the new name, or later look-ups would miss it.
  Holders holders;
  holders.reserve(names.size());
  for (size_t j = 0; j < names.size(); ++j) {
    std::set<size_t>& set = holders[names[j]];
    // Indexes arrive in ascending order, so the end is the right hint and the insertion is cheap.
    set.insert(set.end(), j);
  }
  // Drops a name along with its last holder, so a name that is found has at least one index. `at`
  // may be invalid afterwards.
  auto remove = [&holders](Holders::iterator at, std::set<size_t>::iterator which) {
    at->second.erase(which);
    if (at->second.empty()) holders.erase(at);
  };
  for (size_t i = 0; i < names.size(); ++i) {
    auto own = holders.find(names[i]);
    remove(own, own->second.begin());  // i is the smallest index left under its name
    size_t after = i;
    for (;;) {
      auto same = holders.find(names[i]);
      if (same == holders.end()) break;
      // Searching past the last match keeps the comparisons moving forward. When two items share
      // an id as well, both get the same longer name; without this bound they would match each
      // other again without end.
      auto match = same->second.upper_bound(after);
      if (match == same->second.end()) break;
      size_t j = *match;
      // The index leaves the set of its old name before the name changes, and `j` was copied out
      // first because this invalidates `match`.
      remove(same, match);
      names[j].push_back('|');
      names[j].append(ids[j]);
      holders[names[j]].insert(j);
      names[i].push_back('|');
      names[i].append(ids[i]);
      after = j;
    }
  }
}

void ConvertItems(const DesignFolder& folder, Console& console, JReader& items, ItemTable& table) {
  DatabaseFile database(folder, console, kItemHeader);
  std::vector<Item> read;
  items.ForEachObject([&] { read.push_back(ReadItem(items)); });

  std::vector<std::string> names;
  std::vector<std::string> ids;
  names.reserve(read.size());
  ids.reserve(read.size());
  for (Item& item : read) {
    // Copied, not moved, because WriteItem still writes the identified name as "id name".
    names.push_back(item.identifiedName);
    ids.push_back(std::move(item.id));  // the ids serve only the duplicate pass
  }
  ExtendDuplicateNames(names, ids);

  OutputFile& file = database.file();
  for (size_t i = 0; i < read.size(); ++i) {
    WriteDatabaseText(file, kRecordBegin);
    WriteItem(file, read[i], names[i]);
    WriteDatabaseText(file, kRecordEnd);
  }
  // Moving empties the names, so this has to follow the loop that writes them. The table thus
  // holds the extended names, as in the records.
  for (std::string& name : names) table.Add(std::move(name));
}

}  // namespace zanthor
