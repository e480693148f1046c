// Writes a large design export, "design.json", and its art map, "QELTArtMap.txt", as a
// designer's kit would export them, for measuring the converter on realistic input.
//
//   generate_design [--shape=rooms|events] <output folder> <number of levels> <seed>
//                   [<wide object's members>]
//
// Every level is a fully listed 100 x 100 map (rooms, walls and doors, or an overland
// map with impassable regions) with zones, entry points, rest and step events; the
// databases grow with the number of levels, so that twice the levels make twice the
// export. The shape says what the events of a level are: "rooms" (the default) a few
// hundred of every common type, towns, shops and tours among them; "events" 300 of the
// five kinds a designer places most (text, combat, treasure, question and teleporter),
// each of about 30 short members and nothing else: many small keyed values. The output depends only
// on the arguments: the random numbers come from splitmix64, so every platform and library gives
// the same bytes. With a fourth argument, the export ends with one object of that many members,
// every name a different one, which the converter does not read: how its reading grows
// with the width of one object.

#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zanthor::bench {
namespace {

// Side of the square map in cells. The zone formulas in BuildDungeon and BuildOverland divide by
// 25 and 50, a quarter and a half of this size, so another value here needs other divisors there
// to keep the zones within 1 to 8.
constexpr int kMapSize = 100;
// The databases hold this number times the count of levels: with 10 levels NameItems makes 1500
// items, WriteMonsters 600 monsters and WriteSpells 500 spells.
constexpr int kItemsPerLevel = 150;
constexpr int kMonstersPerLevel = 60;
constexpr int kSpellsPerLevel = 50;
// An expected number, not an exact one. WriteLevel makes 170 + 100 ids and decides for each by its
// own draw, with a chance of 170 in 270, whether it stands in a cell, so the real split varies a
// little from level to level.
constexpr int kPlacedEventsPerLevel = 170;
constexpr int kChainTargetsPerLevel = 100;
// Equals the 4 x 2 grid of zones that the map builders number 1 to 8. The rest events and the zone
// list are written for exactly these ids.
constexpr int kZonesPerLevel = 8;
// The "events" shape: 300 events a level.
constexpr int kEventShapePlacedPerLevel = 190;
// Together with the 190 above this gives the 300 ids of a level. As in the other shape, the two
// numbers set the odds of each id being placed and not a fixed split.
constexpr int kEventShapeTargetsPerLevel = 110;

// splitmix64: small, fast and the same sequence everywhere.
class Random {
 public:
  // Any seed will do, 0 included: Next adds its constant to the state before it mixes, so the
  // state moves on from 0 like from any other value.
  explicit Random(uint64_t seed) : state_(seed) {}

  // Advances the state by a fixed odd constant and returns a scrambled copy of it. The state
  // itself is never scrambled, so the sequence depends on nothing but the seed and the number of
  // draws made so far. One extra draw anywhere therefore changes all later values of the same
  // generator.
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    // Each shift-and-xor and each multiplication by an odd number can be undone modulo 2 to the
    // 64th, so different states give different results. MixSeed relies on this to keep its streams
    // apart.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 <= result < n, for n > 0.
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  // Both ends are included: Between(4, 11) is 4 + Below(8), so 4 to 11. It needs low <= high, as
  // Below divides by the size of the range.
  int Between(int low, int high) { return low + Below(high - low + 1); }
  // Percent(0) is never true and Percent(100) always is, but both still use up a draw. Replacing a
  // call by a constant would therefore shift the values that follow.
  bool Percent(int percent) { return Below(100) < percent; }
  // This form also takes a braced list such as Pick({4, 6, 8}). The list is then a temporary array
  // and the result refers into it, so the value must be used or copied within the same full
  // expression, as the calls below do. A value repeated in a table is drawn more often, which is
  // how many tables here carry their weights.
  template <typename T, size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(static_cast<int>(N))];
  }
  // Needs a vector that is not empty, since Below(0) would divide by zero. The reference stays
  // valid only as long as the vector isn't changed.
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[Below(static_cast<int>(items.size()))];
  }

 private:
  // The whole state of the generator. Copying a Random would give two generators that repeat each
  // other, so it is handed around by reference.
  uint64_t state_;
};

// Derives the seed of an independent stream from the design's seed. The multiplier is odd, so for
// one seed, different stream numbers give different products, and the mixing in Next keeps them
// different. Stream 0 leaves the seed as it is before mixing. Run uses 0 for the databases,
// WriteLevel the level's id, and the wide object has 1000.
uint64_t MixSeed(uint64_t seed, uint64_t stream) {
  Random mixer(seed ^ (stream * 0xD1B54A32D192ED03ull));
  return mixer.Next();
}

// A pretty JSON writer in the layout of the kit's exporter: members and elements on lines
// of their own, indented 3 blanks a level, "key": value, empty containers as {} and [].
// The texts given to it never hold a double quote, a backslash or a line end, so nothing
// is escaped.
class JsonOut {
 public:
  // Reserves a little more than the flush limit, because the size is tested only when a bracket
  // closes and the text may run past the limit before that. The file is not owned: the caller
  // opens it and closes it after this object has gone.
  explicit JsonOut(std::FILE* file) : file_(file) { buffer_.reserve(kFlushSize + 4096); }
  // Writes what is still buffered, so the file must be open when the writer is destroyed. After an
  // explicit Flush this does nothing.
  ~JsonOut() { Flush(); }
  // A copy would hold the same unwritten text and the same file, and both destructors would write
  // that text.
  JsonOut(const JsonOut&) = delete;
  JsonOut& operator=(const JsonOut&) = delete;

  // Takes an empty key for the root and for an element of a list. Each Begin must be matched by
  // the End of the same kind: the stack remembers whether a container has members, but not whether
  // it is an object or a list.
  void BeginObject(std::string_view key = {}) {
    Open(key);
    buffer_ += '{';
    // Pushed after Open, which has to look at the flag of the enclosing container. The new flag
    // says that this container has no members yet.
    hasMembers_.push_back(false);
  }
  void EndObject() { Close('}'); }
  void BeginList(std::string_view key = {}) {
    Open(key);
    buffer_ += '[';
    hasMembers_.push_back(false);
  }
  void EndList() { Close(']'); }

  // An empty value still gives a member, written as "". Leaving out the key, as in String({},
  // what), writes a plain element of a list.
  void String(std::string_view key, std::string_view value) {
    Open(key);
    Quote(value);
  }
  void Int(std::string_view key, int64_t value) {
    Open(key);
    // The longest value, the smallest 64-bit integer, has 20 characters with its sign, so to_chars
    // can't run out of room and its error code needs no test. It writes no terminating zero, hence
    // the append by range.
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    buffer_.append(digits, end);
  }
  void Bool(std::string_view key, bool value) {
    Open(key);
    buffer_ += value ? "true" : "false";
  }
  // A number already formatted, such as "1.5".
  void Number(std::string_view key, std::string_view text) {
    Open(key);
    buffer_ += text;
  }

  // Counts the text handed over to the file plus the text still waiting, so the number is right
  // before a flush as well as after it.
  uint64_t BytesWritten() const { return written_ + buffer_.size(); }

  // The result of fwrite is not looked at here. The stream keeps its error flag, and Run reads it
  // with ferror once the whole export is written. The count grows by the size of the buffer either
  // way, so it is meaningful only if Run finds no error. clear keeps the capacity, so the buffer
  // is reused.
  void Flush() {
    if (!buffer_.empty()) {
      std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
      written_ += buffer_.size();
      buffer_.clear();
    }
  }

 private:
  // One MiB. Since the test stands in Close, an object with very many plain members and no nested
  // container, such as the one of WriteWideObject, stays in memory whole until its closing brace.
  static constexpr size_t kFlushSize = 1 << 20;

  // Prepares the place for the next value: the comma and line break owed to the previous member,
  // the indent, and the key. The separator is written before a member and not after it, so no
  // comma can be left hanging before a closing bracket. With no container open, which is the case
  // of the root, it writes nothing but a key, if there is one.
  void Open(std::string_view key) {
    if (!hasMembers_.empty()) {
      // For the first member the line break follows the opening bracket directly; for later ones a
      // comma ends the previous line. Setting the flag is also what tells Close that the bracket
      // needs a line of its own.
      buffer_ += hasMembers_.back() ? ",\n" : "\n";
      hasMembers_.back() = true;
      Indent(hasMembers_.size());
    }
    if (!key.empty()) {
      Quote(key);
      buffer_ += ": ";
    }
  }
  // Needs an open container, as it reads and removes the top of the stack. The flag is read before
  // the pop, and the indent is measured after it, so the bracket lines up with the line that
  // opened it. A container without members gets its bracket at once, which gives {} or [].
  void Close(char bracket) {
    bool hadMembers = hasMembers_.back();
    hasMembers_.pop_back();
    if (hadMembers) {
      buffer_ += '\n';
      Indent(hasMembers_.size());
    }
    buffer_ += bracket;
    // A closed container is a cheap and frequent moment to test the size: each cell of a map
    // closes one, so during the levels the buffer passes the limit by little.
    if (buffer_.size() >= kFlushSize) Flush();
  }
  void Indent(size_t depth) { buffer_.append(3 * depth, ' '); }
  void Quote(std::string_view text) {
    buffer_ += '"';
    buffer_ += text;
    buffer_ += '"';
  }

  std::FILE* file_;
  std::string buffer_;
  // One flag for each open container, the innermost last: whether a member has been written in it.
  // The number of flags is also the depth of the indent.
  std::vector<bool> hasMembers_;
  // Bytes handed to fwrite so far, without those still in the buffer.
  uint64_t written_ = 0;
};

// Builds a numbered key or text from a format with a single int conversion:
// Format("step_%02d_action", 3) gives step_03_action. Text beyond 95 characters would be cut off
// by snprintf; the formats used here are far shorter. The result is a string of its own, which
// lives until the end of the call it is passed to.
std::string Format(const char* format, int value) {
  char text[96];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// ---------------------------------------------------------------------------------------
// Names and words of the design.

constexpr std::string_view kWallSets[] = {
    "Stone Brick", "Rough Cave",  "Wood Panel",   "Castle Gray", "Sewer Brick",
    "Marble Hall", "Crypt Stone", "Forest Hedge", "Ice Cavern",  "Temple Gold"};
// "Ice Cavern" has no row for its fifth slot, and this set has no rows at all.
constexpr std::string_view kUnmappedWallSet = "Old Brick";

// WriteLevel takes four neighbours from this list, wrapping at the end, so the order decides which
// backdrops can occur together on a level.
constexpr std::string_view kBackdrops[] = {"Dungeon Floor", "Cave Floor",  "Wood Floor",
                                           "Marble Floor",  "Sewer Water", "Crypt Floor",
                                           "Grass Field",   "Snow Field"};
// "Snow Field" has no row in the art map; this one is named by a few cells only.
constexpr std::string_view kStrayBackdrop = "Lava Floor";

// Events draw their pictures from here through Picture, and the art list of the export names them
// all. The two incomplete names are drawn like the others, so the converter meets them at ordinary
// places.
constexpr std::string_view kPictures[] = {
    "Orc Warrior",   "Goblin Chief",  "Old Wizard", "Treasure Chest", "Dark Stairs",
    "Town Gate",     "Innkeeper",     "Priestess",  "Skeleton",       "Red Dragon",
    "Merchant",      "Guard Captain", "Ghost",      "Ruined Altar",   "Map Scroll",
    "Hooded Figure", "Dwarf Smith",   "Elf Ranger", "Giant Spider",   "Locked Chest",
    "Strange Idol",  "Broken Mirror"};
// "Strange Idol" has no row and "Broken Mirror" a row with its key only.

constexpr std::string_view kServicePictures[] = {"Bartender",  "Temple Priest", "Arms Master",
                                                 "Shopkeeper", "Camp 3",        "Sasha"};
// The camp, treasure and service pictures get rows in the art map, but WriteArtAndSounds does not
// list them in the export's art section.
constexpr std::string_view kCampPictures[] = {"Campfire", "Tent Camp"};
constexpr std::string_view kTreasurePictures[] = {"Treasure Pile", "Gold Hoard"};

constexpr std::string_view kSoundNames[] = {
    "Door Creak",  "Thunder", "Wolf Howl", "Sword Clash", "Dripping", "Bell Toll",
    "Crowd Noise", "Wind",    "Scream",    "Harp Melody", "Drums",    "Footsteps"};

// The position is the code kept in Cell::block and returned by DoorBlockage, which names the
// entries by number: 3 is Locked, 7 to 14 are the eight keys, 16 is the last. Inserting or moving
// an entry means changing those numbers too.
constexpr std::string_view kBlockages[] = {"Open",
                                           "Blocked",
                                           "Secret",
                                           "Locked",
                                           "Locked Secret",
                                           "Wizard Locked",
                                           "Wizard Locked Secret",
                                           "Locked Key 1",
                                           "Locked Key 2",
                                           "Locked Key 3",
                                           "Locked Key 4",
                                           "Locked Key 5",
                                           "Locked Key 6",
                                           "Locked Key 7",
                                           "Locked Key 8",
                                           "Blocked Secret",
                                           "Barred"};
// These two must stay equal to the positions of Open and Blocked in kBlockages, because a cell
// stores the number and WriteLevel looks the text up with it.
constexpr int kOpen = 0;
constexpr int kBlocked = 1;

constexpr std::string_view kAdjectives[] = {"dusty",  "damp",  "ancient", "narrow",   "vast",
                                            "silent", "smoky", "cold",    "ruined",   "gilded",
                                            "dim",    "foul",  "quiet",   "crumbling"};
constexpr std::string_view kPlaces[] = {"hall",   "chamber", "corridor", "cellar",   "shrine",
                                        "vault",  "cavern",  "tunnel",   "crypt",    "library",
                                        "armory", "kitchen", "barracks", "courtyard"};
constexpr std::string_view kSightings[] = {
    "Bones are scattered across the floor.",
    "A faint light flickers somewhere ahead.",
    "The air smells of old smoke and wet stone.",
    "Strange runes are carved into the walls.",
    "You hear footsteps echo in the distance.",
    "A broken table and a few stools stand in a corner.",
    "Water drips steadily from the ceiling.",
    "Torn banners hang from rusty hooks.",
    "Someone has been here recently; the ashes are still warm.",
    "A cold draft blows from a crack in the wall."};
constexpr std::string_view kSpeeches[] = {"Welcome, travellers. Few come this way any more.",
                                          "Turn back while you still can!",
                                          "The old king sealed the lower halls long ago.",
                                          "I can tell you what I know, but it will cost you.",
                                          "Beware the thing that sleeps beneath the lake.",
                                          "You look like you could use a hot meal and a soft bed.",
                                          "The priests of the temple know more than they say.",
                                          "Bring me the amulet and you will be rewarded."};

constexpr std::string_view kMonsterBases[] = {
    "Orc",        "Goblin",          "Kobold",    "Skeleton", "Zombie",      "Ghoul",
    "Giant Rat",  "Giant Spider",    "Troll",     "Ogre",     "Hill Giant",  "Wolf",
    "Bandit",     "Wight",           "Wraith",    "Gnoll",    "Hobgoblin",   "Bugbear",
    "Lizard Man", "Minotaur",        "Basilisk",  "Harpy",    "Gargoyle",    "Wererat",
    "Dire Wolf",  "Cave Bear",       "Owlbear",   "Ettin",    "Mummy",       "Spectre",
    "Hell Hound", "Cultist",         "Thug",      "Assassin", "Necromancer", "Black Knight",
    "Slime",      "Carrion Crawler", "Manticore", "Wyvern"};
// Each rank except the empty first one ends in a blank, so WriteMonsters can put it directly
// before the base name. The first 40 monsters, with rank 0, bear their bare base names.
constexpr std::string_view kMonsterRanks[] = {"",        "Young ", "Elder ",   "Chief ",
                                              "Shaman ", "Guard ", "Captain ", "Dread "};
constexpr std::string_view kMonsterClasses[] = {"monster", "humanoid", "undead", "animal", "giant"};
constexpr std::string_view kSizeIcons[] = {"small", "tall", "wide", "big", "huge", "tiny"};
// A third of the meaning lies in the repeats: none fills 3 of the 10 entries, so about 30 percent
// of the monsters get it.
constexpr std::string_view kUndeadTypes[] = {"none",  "none",  "none",   "skeleton", "zombie",
                                             "ghoul", "wight", "wraith", "mummy",    "spectre"};

// The prefixes carry their trailing blank, as the bonuses carry their leading one, so NameItems
// can join the three parts without looking at which of them are empty.
constexpr std::string_view kItemPrefixes[] = {
    "",         "Fine ",    "Rusty ",  "Elven ",      "Dwarven ", "Silver ", "Heavy ",   "Light ",
    "Ancient ", "Blessed ", "Cursed ", "Masterwork ", "Bone ",    "Iron ",   "Jeweled ", "Ornate "};
constexpr std::string_view kItemBases[] = {
    "Long Sword", "Short Sword", "Broad Sword", "Dagger",        "Mace",         "Flail",
    "War Hammer", "Battle Axe",  "Hand Axe",    "Spear",         "Halberd",      "Club",
    "Staff",      "Sling",       "Short Bow",   "Long Bow",      "Crossbow",     "Arrows",
    "Bolts",      "Shield",      "Helm",        "Leather Armor", "Chain Mail",   "Plate Mail",
    "Ring Mail",  "Scale Mail",  "Banded Mail", "Gauntlets",     "Boots",        "Cloak",
    "Robe",       "Belt",        "Ring",        "Amulet",        "Wand",         "Rod",
    "Potion",     "Scroll",      "Torch",       "Rope",          "Lantern",      "Holy Symbol",
    "Bracers",    "Girdle",      "Javelin",     "Trident",       "Morning Star", "Scimitar"};
constexpr std::string_view kItemBonuses[] = {"",    " +1",       " +2",         " +3",
                                             " -1", " of Speed", " of Warding", " of Light"};
// Used for items that are not weapons; WriteItems gives a weapon its slot directly. Three of the
// nine entries still say weapon_hand and four say none.
constexpr std::string_view kReadySlots[] = {
    "weapon_hand", "weapon_hand", "weapon_hand", "none", "none", "none", "none", "head", "body"};
// Eight of ten entries are hand_thrown, so a weapon gets that type in about 80 percent of the
// draws, and bow or none in 10 percent each.
constexpr std::string_view kWeaponTypes[] = {
    "hand_thrown", "hand_thrown", "hand_thrown", "hand_thrown", "hand_thrown",
    "hand_thrown", "hand_thrown", "hand_thrown", "bow",         "none"};
// Four of the nine entries are empty, so a little under half of the items and spells have no
// ability.
constexpr std::string_view kSpecialAbilities[] = {
    "", "", "", "", "fire_damage", "glows", "poison", "regenerate", "detect_evil"};

constexpr std::string_view kSpellBases[] = {"Bless",
                                            "Cure Light Wounds",
                                            "Magic Missile",
                                            "Sleep",
                                            "Shield",
                                            "Light",
                                            "Darkness",
                                            "Fireball",
                                            "Lightning Bolt",
                                            "Haste",
                                            "Slow",
                                            "Hold Person",
                                            "Silence",
                                            "Web",
                                            "Invisibility",
                                            "Stinking Cloud",
                                            "Charm Person",
                                            "Protection from Evil",
                                            "Dispel Magic",
                                            "Fly",
                                            "Cone of Cold",
                                            "Ice Storm",
                                            "Wall of Fire",
                                            "Raise Dead",
                                            "Heal",
                                            "Flame Strike",
                                            "Prayer",
                                            "Resist Fire",
                                            "Detect Magic",
                                            "Find Traps",
                                            "Spiritual Hammer",
                                            "Enlarge",
                                            "Strength",
                                            "Mirror Image",
                                            "Blink",
                                            "Confusion",
                                            "Fear",
                                            "Cloudkill",
                                            "Feeblemind",
                                            "Death Spell"};
constexpr std::string_view kSpellBooks[] = {"cleric",     "magic-user", "cleric",
                                            "magic-user", "druid",      "device"};
constexpr std::string_view kSaveResults[] = {"no_save_possible", "save_negates",
                                             "save_for_half_dmg", "special_save", "no_save"};
constexpr std::string_view kSaveVersus[] = {"save_vs_spell", "save_vs_poison", "save_vs_spell",
                                            "save_vs_breath", "none"};
constexpr std::string_view kTargetTypes[] = {"self",
                                             "select_by_target_count",
                                             "select_area_line_end",
                                             "select_area_cone",
                                             "select_area_square",
                                             "select_area_circle",
                                             "party"};
constexpr std::string_view kNonCombatTargeting[] = {"none", "none", "party", "self"};

constexpr std::string_view kNpcs[] = {"Sir Aldric",   "Mira the Bold", "Brother Tomas",
                                      "Elyssa",       "Grimbold",      "Old Jorund",
                                      "Captain Vane", "Lady Seraphine"};
constexpr std::string_view kClassNames[] = {"Fighter",    "Cleric",  "Ranger",
                                            "Magic-User", "Paladin", "Thief"};
constexpr std::string_view kFacings[] = {"North",       "South",        "East",
                                         "West",        "North, South", "North, East",
                                         "East, South", "South, West",  "North, East, South, West"};
constexpr std::string_view kDestFacings[] = {"north", "east", "south", "west", "unchanged"};
constexpr std::string_view kCostFactors[] = {"Free",   "Div 2",    "Div 1.5", "Normal", "Normal",
                                             "Normal", "Mult 1.5", "Mult 2",  "Mult 3", "Div 10"};
// Used for the answers of the yes/no question alone. The outcomes of passwords, tries and payments
// use other words for similar actions, which are kept in lists of their own.
constexpr std::string_view kChainActions[] = {"Do Nothing", "Return To Question",
                                              "Backup One Step"};
constexpr std::string_view kOutcomeActions[] = {"No Action", "Chain Event", "Teleport",
                                                "Backup one step"};
constexpr std::string_view kEncounterActions[] = {"decrease range",
                                                  "combat - no surprise",
                                                  "combat - party surprised if slow party",
                                                  "combat - monsters surprised if fast party",
                                                  "talk chain",
                                                  "escape if fast party else combat",
                                                  "no effect"};
constexpr std::string_view kCheckOperations[] = {"compare strength",
                                                 "compare intelligence",
                                                 "compare wisdom",
                                                 "compare dexterity",
                                                 "compare constitution",
                                                 "compare charisma",
                                                 "compare thief pick pocket",
                                                 "compare thief open lock",
                                                 "compare thief find remove trap",
                                                 "compare thief move silently",
                                                 "compare thief hide in shadow",
                                                 "compare thief hear noise",
                                                 "compare thief climb wall",
                                                 "compare thief read language",
                                                 "always succeed",
                                                 "always fail"};
constexpr std::string_view kTourActions[] = {"Forward", "Forward", "Forward", "Left",
                                             "Right",   "Pause",   "none"};
constexpr std::string_view kAffectsWho[] = {"Entire Party", "Active Char", "One Char at Random",
                                            "Chance on each Char"};
constexpr std::string_view kAdjustHp[] = {"Add to Current", "Add Percent of Max",
                                          "Set to Percent of Max"};
constexpr std::string_view kTargets[] = {"entire party", "active party member",
                                         "random party member", "percent chance per party member"};
// Three spellings of distance stand side by side: this list, the capitalised one below it, and the
// single word FarAway that a text event uses now and then. Which one is written depends on the
// kind of event, so the lists can't be merged without changing the export.
constexpr std::string_view kDistances[] = {"close", "nearby", "far away"};
constexpr std::string_view kPictureDistances[] = {"Up Close", "Nearby", "Far Away"};
constexpr std::string_view kDrinks[] = {"Ale", "Mead", "Dwarven Stout", "Red Wine",
                                        "Elven Cordial"};
constexpr std::string_view kTakeWhat[] = {"Inventory", "Money", "Gems", "Jewelry"};
constexpr std::string_view kTakeFrom[] = {"All Characters", "Random Character", "Active Character"};
constexpr std::string_view kQuantityKinds[] = {"Specified", "Random", "Percent", "All"};

// ---------------------------------------------------------------------------------------
// The design-wide tables, and the state of the level being written.

enum class Shape { kRooms, kEvents };

// Filled in steps: Run sets the shape, level count and seed, NameItems adds the items, and
// WriteMonsters adds the monster names while it writes them. After that it is only read. The
// events of the levels draw from both name lists, so the lists must be complete before the first
// level is written.
struct Design {
  Shape shape = Shape::kRooms;
  int levels = 0;
  uint64_t seed = 0;
  // Runs parallel to itemIds: the same index gives the name and the id of one item.
  std::vector<std::string> itemNames;  // identified names; some repeat on purpose
  // Ids are 1000 plus the index and so never repeat, even where two items share a name. Code that
  // writes both must take them by one index, as ItemIndex allows.
  std::vector<int> itemIds;
  // Filled by WriteMonsters in the order of the monsters' ids.
  std::vector<std::string> monsterNames;
};

// The order runs clockwise, so (side + 2) % 4 is the opposite side. It is also the order of kDx,
// kDy and of the wall and blockage keys in WriteLevel, which are all indexed by it.
enum Side { kNorth, kEast, kSouth, kWest };
constexpr int kDx[] = {0, 1, 0, -1};
// y grows towards the south, so the northern neighbour has the smaller y.
constexpr int kDy[] = {-1, 0, 1, 0};

// A wall of a cell: -1 none, -2 a name that no slot carries, else set * 5 + slot - 1.
struct Cell {
  // Indexed by Side. Slot 3 of the level's third set, index 2, is 2 * 5 + 3 - 1 = 12; WallName
  // takes it apart again with 12 / 5 = 2 and 12 % 5 = 2, which it prints as slot 3.
  std::array<int, 4> wall = {-1, -1, -1, -1};
  // Positions in kBlockages, one for each Side. A blockage is independent of the wall: an
  // impassable overland cell is blocked on all sides without having any wall.
  std::array<int, 4> block = {kOpen, kOpen, kOpen, kOpen};
  int zone = 1;
  int backdrop = 0;  // 0 none, 1-4 the level's backdrops, 5 a stray name
  // 0 for no event. Event ids start above 0, so the value can't be mistaken for one.
  int eventId = 0;
  // Not written to the export itself. It keeps events and entry points off the cell, while the
  // blocked sides set along with it are what the export shows.
  bool passable = true;
};

struct LevelPlan {
  int id = 0;
  bool overland = false;
  // The first two are always real sets; only the third can be "none". WallSetCount depends on
  // that.
  std::array<std::string_view, 3> wallSets;  // "none" for an unused set
  std::array<std::string_view, 4> backdrops;
  // Must be resized to the full map before the first call of At.
  std::vector<Cell> cells;  // x + y * kMapSize
  std::vector<int> placedIds;
  std::vector<int> targetIds;  // events run only through a chain, a rest or a step
  // Does no range check, so x and y must lie within 0 to kMapSize - 1. Callers that step to a
  // neighbour test the edge first or know that the neighbour exists.
  Cell& At(int x, int y) { return cells[static_cast<size_t>(x + y * kMapSize)]; }
};

// Gives texts such as "You are in a damp cellar. Torn banners hang from rusty hooks." The three
// draws stand in statements of their own, which fixes their order.
std::string Sentence(Random& random) {
  std::string text = "You are in a ";
  text += random.Pick(kAdjectives);
  text += ' ';
  text += random.Pick(kPlaces);
  text += ". ";
  text += random.Pick(kSightings);
  return text;
}

std::string_view Picture(Random& random) { return random.Pick(kPictures); }

// ---------------------------------------------------------------------------------------
// Art map.

void WriteArtMap(std::FILE* file) {
  // The third and fourth columns are left out when empty, and not written as "". Since nothing
  // marks a gap, a fourth column without a third would move into the third place; the callers give
  // the fourth only together with the third.
  auto row = [file](std::string_view a, std::string_view b, std::string_view c = {},
                    std::string_view d = {}) {
    std::string line = "\"";
    line += a;
    line += "\" \"";
    line += b;
    line += '"';
    if (!c.empty()) line += " \"" + std::string(c) + '"';
    if (!d.empty()) line += " \"" + std::string(d) + '"';
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), file);
  };
  // Removes the blanks to make a file name: Stone Brick, slot 1, becomes wall_StoneBrick1.png,
  // while the key keeps its blanks.
  auto compact = [](std::string_view name) {
    std::string out;
    for (char c : name) {
      if (c != ' ') out += c;
    }
    return out;
  };
  // Ten sets of five slots less the one skipped give 49 rows.
  for (std::string_view set : kWallSets) {
    std::string base = compact(set);
    for (int slot = 1; slot <= 5; ++slot) {
      if (set == "Ice Cavern" && slot == 5) continue;
      // Must have the same form as the names WallName builds for the cells, such as "Rough Cave -
      // slot 2", or no wall of the map would find its row.
      std::string key = std::string(set) + " - slot " + std::to_string(slot);
      std::string n = std::to_string(slot);
      // This one slot has a wall and a door file but no overlay, so the length of wall rows varies
      // within one set.
      if (set == "Forest Hedge" && slot == 4) {
        row(key, "wall_" + base + n + ".png", "door_" + base + n + ".png");
      } else {
        row(key, "wall_" + base + n + ".png", "door_" + base + n + ".png",
            "overlay_" + base + n + ".png");
      }
    }
  }
  for (std::string_view backdrop : kBackdrops) {
    if (backdrop == "Snow Field") continue;
    std::string base = compact(backdrop);
    row(backdrop, "bg_" + base + ".png", "bg_" + base + "Night.png");
  }
  for (std::string_view picture : kPictures) {
    if (picture == "Strange Idol") continue;
    // Written by hand because the row helper always writes a second column, even for an empty
    // text.
    if (picture == "Broken Mirror") {
      std::string line = "\"Broken Mirror\"\n";
      std::fwrite(line.data(), 1, line.size(), file);
      continue;
    }
    row(picture, "pic_" + compact(picture) + ".png");
  }
  for (std::string_view picture : kServicePictures)
    row(picture, "pic_" + compact(picture) + ".png");
  for (std::string_view picture : kCampPictures) row(picture, "camp_" + compact(picture) + ".png");
  for (std::string_view picture : kTreasurePictures) {
    row(picture, "treasure_" + compact(picture) + ".png");
  }
}

// ---------------------------------------------------------------------------------------
// Root sections other than the levels.

void WriteArtAndSounds(JsonOut& json) {
  json.BeginList("art");
  for (std::string_view set : kWallSets) {
    json.BeginObject();
    json.String("name", set);
    json.EndObject();
  }
  for (std::string_view name : kBackdrops) {
    json.BeginObject();
    json.String("name", name);
    json.EndObject();
  }
  for (std::string_view name : kPictures) {
    json.BeginObject();
    json.String("name", name);
    json.EndObject();
  }
  json.EndList();
  json.BeginList("sounds");
  for (std::string_view name : kSoundNames) {
    json.BeginObject();
    json.String("name", name);
    json.EndObject();
  }
  json.EndList();
}

// Writes the monsters and records each name in the design for the events drawn later, so it must
// run after NameItems, whose names it needs for the equipment, and before the levels. Names count
// through the bases first, then the ranks: monster 45 has rank 45 / 40 = 1 and base 45 % 40 = 5,
// which gives Young Ghoul with id 145.
void WriteMonsters(JsonOut& json, Design& design, Random& random) {
  int count = kMonstersPerLevel * design.levels;
  constexpr int kBases = static_cast<int>(std::size(kMonsterBases));
  constexpr int kRanks = static_cast<int>(std::size(kMonsterRanks));
  json.BeginList("monsters");
  for (int i = 0; i < count; ++i) {
    std::string name = std::string(kMonsterRanks[(i / kBases) % kRanks]);
    name += kMonsterBases[i % kBases];
    // The 40 bases and 8 ranks give 320 different names. From then on a number keeps them
    // distinct: monster 320 is back at the first base and rank and becomes "Orc of the 1 Legion".
    // With 60 monsters a level this starts at six levels.
    if (i >= kBases * kRanks)
      name += " of the " + std::to_string(i / (kBases * kRanks)) + " Legion";
    design.monsterNames.push_back(name);
    // Drawn once and used twice, so that strength and reward fit together: 4 hit dice give a thaco
    // of 16 and 240 to 339 experience.
    int hitDice = random.Between(1, 12);
    json.BeginObject();
    json.String("class", random.Pick(kMonsterClasses));
    json.String("name", name);
    json.Int("id", 100 + i);
    json.Int("icon_index", random.Below(250));
    json.Int("ability_intelligence_base", random.Between(1, 18));
    json.Int("armor_class_base", random.Between(-2, 9));
    json.Int("movement_base", random.Between(3, 18));
    json.Int("thaco_base", 20 - hitDice);
    json.Int("magic_resist_base_percent", random.Percent(15) ? 5 * random.Between(1, 12) : 0);
    json.String("size_icon", random.Pick(kSizeIcons));
    json.Int("morale_base", random.Between(30, 95));
    json.Int("experience_current", hitDice * hitDice * 15 + random.Below(100));
    json.String("undead_type", random.Pick(kUndeadTypes));
    // Attacks are numbered from 1 and equipment slots from 00. The keys of unused ones are left
    // out altogether, so the number of members differs from one monster to the next.
    int attacks = random.Between(1, 3);
    for (int a = 1; a <= attacks; ++a) {
      json.Int(Format("attack_%d_damage_bonus", a), random.Between(-1, 3));
      json.Int(Format("attack_%d_damage_dice_sides", a), random.Pick({4, 6, 8, 10, 12}));
      json.Int(Format("attack_%d_nbr_attacks_per_2_rounds", a), random.Between(1, 4));
      json.Int(Format("attack_%d_num_damage_dice", a), random.Between(1, 3));
      json.Int(Format("attack_%d_unarmed_damage_bonus", a), 0);
      json.Int(Format("attack_%d_unarmed_damage_dice_sides", a), 2);
      json.Int(Format("attack_%d_unarmed_nbr_attacks_per_2_rounds", a), 2);
      json.Int(Format("attack_%d_unarmed_num_damage_dice", a), 1);
    }
    // From 0 to 3 carried items. Each is a name from the item database, and the same name may be
    // drawn for two slots.
    int equipment = random.Below(4);
    for (int slot = 0; slot < equipment; ++slot) {
      json.String(Format("equip_item_%02d", slot), random.Pick(design.itemNames));
      json.Int(Format("equip_item_%02d_count", slot), random.Between(1, 3));
    }
    json.EndObject();
  }
  json.EndList();
}

// Makes spell names by going through the 40 bases again and again, with a number from the second
// round on: spell 40 is Bless 2 and spell 85 is Light 3. The ids start at 1, so those two have ids
// 41 and 86.
void WriteSpells(JsonOut& json, const Design& design, Random& random) {
  int count = kSpellsPerLevel * design.levels;
  constexpr int kBases = static_cast<int>(std::size(kSpellBases));
  json.BeginList("spells");
  for (int i = 0; i < count; ++i) {
    std::string name(kSpellBases[i % kBases]);
    if (i >= kBases) name += " " + std::to_string(i / kBases + 1);
    int level = random.Between(1, 9);
    json.BeginObject();
    json.Int("id", 1 + i);
    json.String("name", name);
    json.String("spell_book", random.Pick(kSpellBooks));
    json.Int("spell_level", level);
    json.String("save_result", random.Pick(kSaveResults));
    json.Int("target_area_square_size", random.Between(0, 5));
    json.Int("target_min_count", random.Between(0, 6));
    // Written as the number 0 or 1 and not as true or false. Flags come in both forms in this
    // export, depending on the section, and the form is part of what the converter has to read.
    json.Int("target_friendly", random.Below(2));
    json.String("save_vs", random.Pick(kSaveVersus));
    json.String("special_ability", random.Pick(kSpecialAbilities));
    json.String("target_type", random.Pick(kTargetTypes));
    json.Int("cast_time_in_segments", random.Between(1, 10));
    json.Int("duration_base_rounds", random.Between(0, 20));
    json.Int("duration_rounds_added_per_level", random.Below(3));
    json.Int("cast_priority", random.Between(1, 100));
    json.String("non_combat_targeting", random.Pick(kNonCombatTargeting));
    json.Int("range_base_squares", random.Between(0, 12));
    json.Int("range_squares_added_per_level", random.Below(2));
    json.EndObject();
  }
  json.EndList();
}

// The item names are made first: the monsters carry items and the events give them.
void NameItems(Design& design, Random& random) {
  int count = kItemsPerLevel * design.levels;
  constexpr int kPrefixes = static_cast<int>(std::size(kItemPrefixes));
  constexpr int kBases = static_cast<int>(std::size(kItemBases));
  constexpr int kBonuses = static_cast<int>(std::size(kItemBonuses));
  for (int i = 0; i < count; ++i) {
    std::string name;
    // The first 21 items get fresh names without a draw, as the size test comes first. Later about
    // one in fifty takes over a name from the i names made so far; its id is still new.
    if (i > 20 && random.Percent(2)) {
      // A designer copied an item and kept its name.
      name = design.itemNames[random.Below(i)];
    } else {
      // Reads k as a number whose digits are prefix, base and bonus, with the prefix changing
      // fastest. For item 100 the prefix is 100 % 16 = 4, the base 100 / 16 = 6 and the bonus 100
      // / 768 = 0, which gives Dwarven War Hammer.
      int k = i % (kPrefixes * kBases * kBonuses);
      name = std::string(kItemPrefixes[k % kPrefixes]) +
             std::string(kItemBases[(k / kPrefixes) % kBases]) +
             std::string(kItemBonuses[(k / (kPrefixes * kBases)) % kBonuses]);
      // The 16 prefixes, 48 bases and 8 bonuses make 6144 combinations. From item 6144 on, which
      // takes at least 41 levels, the round is added, beginning with Mark 2, so that only
      // deliberate copies share a name.
      if (i >= kPrefixes * kBases * kBonuses) {
        name += " Mark " + std::to_string(i / (kPrefixes * kBases * kBonuses) + 1);
      }
    }
    design.itemNames.push_back(name);
    design.itemIds.push_back(1000 + i);
  }
}

void WriteItems(JsonOut& json, const Design& design, Random& random) {
  json.BeginList("items");
  for (size_t i = 0; i < design.itemNames.size(); ++i) {
    const std::string& name = design.itemNames[i];
    // The plain name is the text after the last blank: Dwarven War Hammer gives Hammer. A name
    // without a blank, such as Dagger, is used whole. The view points into the design's string,
    // which isn't changed while the items are written.
    size_t blank = name.rfind(' ');
    std::string_view plain = blank == std::string::npos ? std::string_view(name)
                                                        : std::string_view(name).substr(blank + 1);
    // One draw decides the character of the item. Members that suit only a weapon are 0 for the
    // rest, and the base protection is 0 for weapons. As each ternary draws only on the side it
    // takes, a weapon uses up more random numbers than another item.
    bool weapon = random.Percent(55);
    json.BeginObject();
    json.String("name", plain);
    json.String("identified_name", name);
    json.Int("id", design.itemIds[i]);
    json.Int("price_platinum", random.Between(1, 2000));
    json.Int("hands_needed", weapon ? random.Between(1, 2) : 0);
    json.Bool("cursed", random.Percent(3));
    json.Int("num_charges", random.Percent(10) ? random.Between(1, 50) : 0);
    json.Int("protection_base", weapon ? 0 : random.Between(0, 8));
    json.Int("protection_bonus", random.Percent(20) ? random.Between(1, 3) : 0);
    json.Int("range", weapon ? random.Between(1, 12) : 0);
    static constexpr std::string_view kRates[] = {"1", "1.5", "2", "0.5", "1", "3"};
    json.Number("rate", random.Pick(kRates));
    json.String("special_ability", random.Pick(kSpecialAbilities));
    json.Int("vs_small_numDice", weapon ? random.Between(1, 2) : 0);
    json.Int("vs_small_numSides", weapon ? random.Pick({4, 6, 8, 10}) : 0);
    json.Int("vs_small_bonus", weapon ? random.Between(-1, 2) : 0);
    json.Int("vs_large_numDice", weapon ? random.Between(1, 3) : 0);
    json.Int("vs_large_numSides", weapon ? random.Pick({4, 6, 8, 12}) : 0);
    json.Int("vs_large_bonus", weapon ? random.Between(-1, 2) : 0);
    json.Int("encumbrance_coins", random.Between(1, 400));
    // Both sides must have one type for the ternary, hence the explicit string_view around the
    // literal.
    json.String("ready_slot", weapon ? std::string_view("weapon_hand") : random.Pick(kReadySlots));
    json.String("weapon_type", weapon ? random.Pick(kWeaponTypes) : std::string_view("none"));
    json.Int("useable_cleric", random.Below(2));
    json.Int("useable_fighter", 1);
    json.Int("useable_knight", random.Below(2));
    json.Int("useable_magic_user", random.Below(2));
    json.Int("useable_paladin_ranger", random.Below(2));
    json.Int("useable_thief", random.Below(2));
    json.Int("bundle_quantity", random.Percent(10) ? random.Pick({10, 20, 40}) : 0);
    json.EndObject();
  }
  json.EndList();
}

// Constant for all designs. The start level and entry point 1 exist in each design, because at
// least one level is written and WriteLevel gives each level entry points 1 to 8. Run writes this
// section after the levels.
void WriteGlobal(JsonOut& json) {
  json.BeginObject("global");
  json.String("design_name", "The Sunken Citadel");
  json.Int("start_level", 1);
  json.Int("start_entrypoint", 1);
  json.Int("start_experience", 0);
  json.Int("start_platinum", 150);
  json.Int("start_gem", 2);
  json.Int("start_jewelry", 1);
  json.String("start_equipment_level", "Modest");
  static constexpr std::string_view kSpecialItems[] = {
      "Silver Key",   "Crown of Ages", "Map Fragment", "Blue Gem",     "Old Letter", "Holy Water",
      "Dragon Scale", "Iron Seal",     "Lost Diary",   "Star Crystal", "Rune Stone", "Golden Idol"};
  for (int i = 1; i <= 12; ++i) {
    // The keys count from 1 and are filled to three digits, special_item_001 to special_item_012,
    // and the array counts from 0. The events refer to the same items in another form, "special
    // item 7", so the two ranges have to stay equal.
    json.String(Format("special_item_%03d", i), kSpecialItems[i - 1]);
  }
  // Eight keys, as many as the Locked Key names in kBlockages and as the range the events draw
  // their "special key" numbers from.
  for (int i = 1; i <= 8; ++i) {
    json.String(Format("special_key_%03d", i), Format("Key of Gate %d", i));
  }
  json.EndObject();
}

// ---------------------------------------------------------------------------------------
// The map of a level.

// Cuts 0..kMapSize into pieces of 4 to 11 cells; returns the starts and kMapSize.
std::vector<int> CutAxis(Random& random) {
  std::vector<int> cuts = {0};
  while (true) {
    int next = cuts.back() + random.Between(4, 11);
    // A start of 97 or more is dropped, so the last kept start is at most 96 and the last piece
    // has 4 cells or more. It takes whatever remains: since a step is at most 11, the last start
    // is at least 86 and the last piece at most 14 cells long.
    if (next >= kMapSize - 3) break;
    cuts.push_back(next);
  }
  cuts.push_back(kMapSize);
  return cuts;
}

// Looks at the third slot alone, because that is the only one WriteLevel ever sets to "none".
int WallSetCount(const LevelPlan& level) { return level.wallSets[2] == "none" ? 2 : 3; }

// Draws a position in kBlockages with fixed odds: 45 percent open, 15 locked, 10 secret, 5 locked
// secret and so on down to 1 percent for the last name. The limits are running sums, so changing
// one share moves all the limits after it. Only the range of the eight keys takes a second draw.
int DoorBlockage(Random& random) {
  int roll = random.Below(100);
  if (roll < 45) return kOpen;
  if (roll < 60) return 3;                      // Locked
  if (roll < 70) return 2;                      // Secret
  if (roll < 75) return 4;                      // Locked Secret
  if (roll < 80) return 5;                      // Wizard Locked
  if (roll < 82) return 6;                      // Wizard Locked Secret
  if (roll < 92) return random.Between(7, 14);  // Locked Key 1-8
  if (roll < 97) return 15;                     // Blocked Secret
  if (roll < 99) return kBlocked;
  return 16;  // a blockage name the engine does not know
}

// Lays a grid of rooms over the whole map in three passes. The first gives each room its wall set,
// backdrop and zone, the second walls up all borders, and the third opens or doors the borders
// between rooms. The passes can't be swapped: the walls compare the rooms of neighbouring cells,
// and the doors replace walls that are already there. All cells stay passable.
void BuildDungeon(LevelPlan& level, Random& random) {
  std::vector<int> xs = CutAxis(random);
  std::vector<int> ys = CutAxis(random);
  int roomsX = static_cast<int>(xs.size()) - 1;
  int roomsY = static_cast<int>(ys.size()) - 1;
  int sets = WallSetCount(level);
  // roomSet gives the wall set of a room, and cellRoom the room of a cell with the same x + y *
  // kMapSize index as the cells of the level.
  std::vector<int> roomSet(roomsX * roomsY);
  std::vector<int> cellRoom(kMapSize * kMapSize);
  for (int ry = 0; ry < roomsY; ++ry) {
    for (int rx = 0; rx < roomsX; ++rx) {
      int room = rx + ry * roomsX;
      roomSet[room] = random.Below(sets);
      // Number 0 means no backdrop and 1 to 4 are slots of the level. If the draw hits a slot the
      // level leaves empty, which can only be the fourth, the room goes without as well.
      int backdrop = random.Percent(10) ? 0 : random.Between(1, 4);
      if (backdrop != 0 && level.backdrops[backdrop - 1] == "none") backdrop = 0;
      // The middle of the room picks one of 4 columns and 2 rows, so a room lies in one zone even
      // if it crosses a zone border. For x from 30 to 40 and y from 60 to 68 the middle is 35, 64,
      // which gives 1 + 1 + 4 * 1 = 6.
      int zone = 1 + (xs[rx] + xs[rx + 1]) / 2 / 25 + 4 * ((ys[ry] + ys[ry + 1]) / 2 / 50);
      for (int y = ys[ry]; y < ys[ry + 1]; ++y) {
        for (int x = xs[rx]; x < xs[rx + 1]; ++x) {
          Cell& cell = level.At(x, y);
          cell.zone = zone;
          cell.backdrop = backdrop;
          cellRoom[x + y * kMapSize] = room;
        }
      }
    }
  }
  auto roomAt = [&](int x, int y) { return cellRoom[x + y * kMapSize]; };
  // Encodes a slot, counted from 1, of the wall set that belongs to the cell's room. The two faces
  // of one border can therefore show different sets.
  auto wallOf = [&](int x, int y, int slot) { return roomSet[roomAt(x, y)] * 5 + slot - 1; };

  // Walls along every room border and the map's edge; now and then a decorated one.
  for (int y = 0; y < kMapSize; ++y) {
    for (int x = 0; x < kMapSize; ++x) {
      Cell& cell = level.At(x, y);
      for (int side = 0; side < 4; ++side) {
        int nx = x + kDx[side];
        int ny = y + kDy[side];
        // Tested before the room of the neighbour is looked up; without it the lookup would reach
        // outside cellRoom at the map's edge.
        bool edge = nx < 0 || ny < 0 || nx >= kMapSize || ny >= kMapSize;
        if (edge || roomAt(nx, ny) != roomAt(x, y)) {
          // Slot 1 is the plain wall, and 8 percent of the faces take one of the slots 3 to 5.
          // Slot 2 is left to doors. Each cell sets only its own side, and the neighbour's side is
          // set when the loop reaches the neighbour, with a draw of its own.
          cell.wall[side] = wallOf(x, y, random.Percent(8) ? random.Between(3, 5) : 1);
          cell.block[side] = kBlocked;
        }
      }
    }
  }
  // A door (slot 2) or a gap in the wall between (x, y) and its neighbour on that side.
  auto openWall = [&](int x, int y, int side, bool door) {
    int nx = x + kDx[side];
    int ny = y + kDy[side];
    int opposite = (side + 2) % 4;
    int blockage = door ? DoorBlockage(random) : kOpen;
    level.At(x, y).wall[side] = door ? wallOf(x, y, 2) : -1;
    level.At(nx, ny).wall[opposite] = door ? wallOf(nx, ny, 2) : -1;
    level.At(x, y).block[side] = blockage;
    level.At(nx, ny).block[opposite] = blockage;
  };
  // Each border between two rooms is taken down or gets one or two doors.
  for (int ry = 0; ry < roomsY; ++ry) {
    for (int rx = 0; rx < roomsX; ++rx) {
      int x0 = xs[rx];
      int x1 = xs[rx + 1];
      int y0 = ys[ry];
      int y1 = ys[ry + 1];
      // Each room handles its eastern and southern border, so each border between two rooms is
      // treated once, and the map's outer edge is never opened.
      if (rx + 1 < roomsX) {
        if (random.Percent(20)) {
          // Taking a border down opens it along its whole length, which joins the two rooms to one
          // space. They keep their own backdrops and wall sets.
          for (int y = y0; y < y1; ++y) openWall(x1 - 1, y, kEast, false);
        } else {
          // Borders longer than 8 cells get two doors. The two places are drawn independently and
          // may be the same, in which case the second door replaces the first.
          int doors = y1 - y0 > 8 ? 2 : 1;
          for (int d = 0; d < doors; ++d) openWall(x1 - 1, random.Between(y0, y1 - 1), kEast, true);
        }
      }
      if (ry + 1 < roomsY) {
        if (random.Percent(20)) {
          for (int x = x0; x < x1; ++x) openWall(x, y1 - 1, kSouth, false);
        } else {
          int doors = x1 - x0 > 8 ? 2 : 1;
          for (int d = 0; d < doors; ++d)
            openWall(random.Between(x0, x1 - 1), y1 - 1, kSouth, true);
        }
      }
    }
  }
  // Leftovers of an edit: walls of a set the level no longer has, an unknown backdrop.
  for (int i = 0; i < 3; ++i) {
    // Only the wall's name changes; the blockage of that side stays as it was. This runs after the
    // doors so that they can't overwrite it.
    level.At(random.Below(kMapSize), random.Below(kMapSize)).wall[random.Below(4)] = -2;
  }
  // Code 5 stands for the stray backdrop in WriteLevel and lies outside the four slots of the
  // level.
  level.At(random.Below(kMapSize), random.Below(kMapSize)).backdrop = 5;
}

// Makes a map without walls or backdrops. The zones are fixed rectangles of 25 x 50 cells,
// numbered row by row: cell 99, 99 gives 1 + 3 + 4 * 1 = 8.
void BuildOverland(LevelPlan& level, Random& random) {
  for (int y = 0; y < kMapSize; ++y) {
    for (int x = 0; x < kMapSize; ++x) {
      Cell& cell = level.At(x, y);
      cell.zone = 1 + x / 25 + 4 * (y / 50);
      cell.backdrop = 0;
    }
  }
  // Mountains and lakes: blobs of impassable cells.
  int blobs = random.Between(12, 20);
  for (int b = 0; b < blobs; ++b) {
    int cx = random.Below(kMapSize);
    int cy = random.Below(kMapSize);
    int r = random.Between(2, 7);
    for (int y = cy - r; y <= cy + r; ++y) {
      for (int x = cx - r; x <= cx + r; ++x) {
        // A blob near the border is cut off there. The second test turns the square around the
        // centre into a disc.
        if (x < 0 || y < 0 || x >= kMapSize || y >= kMapSize) continue;
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r) continue;
        Cell& cell = level.At(x, y);
        cell.passable = false;
        // All four sides of the cell itself are closed. The sides that its passable neighbours
        // turn towards it are left open.
        cell.block = {kBlocked, kBlocked, kBlocked, kBlocked};
      }
    }
  }
}

// ---------------------------------------------------------------------------------------
// Events.

enum class Kind {
  kTextStatement,
  kCombat,
  kPickOneCombat,
  kGiveTreasure,
  kCombatTreasure,
  kQuestionYesNo,
  kQuestionButton,
  kQuestionList,
  kTransferModule,
  kTeleporter,
  kStairs,
  kShop,
  kTemple,
  kVault,
  kTrainingHall,
  kTavern,
  kTavernTales,
  kEncounter,
  kHealParty,
  kQuestStage,
  kNpcSays,
  kAddNpc,
  kRemoveNpc,
  kGainExperience,
  kDamage,
  kPassTime,
  kEnterPassword,
  kJournal,
  kChain,
  kRandom,
  kGuidedTour,
  kCamp,
  kWhoTries,
  kWhoPays,
  kUtilities,
  kSounds,
  kSpecialItems,
  kTakePartyItems,
  kSmallTown,
  kRest,
  kMonster
};

// One row of a kind table. The two weights are relative and are summed by DrawKind, so they need
// not add up to a round number, and a new row only thins out the others.
struct KindInfo {
  Kind kind;
  std::string_view type;  // the "type" text of the export
  int placedWeight;       // how often it stands in a cell
  // With weight 0 a kind is never drawn for a chain target. In kKinds this holds for stairs,
  // vaults, training halls, tours, camps, towns, rests and monsters.
  int targetWeight;       // how often it is reached through a chain
};

// The placed weights add up to 1075 and the target weights to 1070, so close to 28 percent of all
// events are text statements. Each Kind has a row here, and InfoOf and the "type" text of the
// export depend on that.
constexpr KindInfo kKinds[] = {
    {Kind::kTextStatement, "Text Statement", 300, 300},
    {Kind::kCombat, "Combat", 110, 120},
    {Kind::kPickOneCombat, "Pick One Combat", 25, 20},
    {Kind::kGiveTreasure, "Give Treasure", 55, 80},
    {Kind::kCombatTreasure, "Combat Treasure", 25, 40},
    {Kind::kQuestionYesNo, "Question Yes No", 50, 20},
    {Kind::kQuestionButton, "Question Button", 30, 10},
    {Kind::kQuestionList, "Question List", 20, 10},
    {Kind::kTransferModule, "Transfer Module", 25, 10},
    {Kind::kTeleporter, "Teleporter", 20, 30},
    {Kind::kStairs, "Stairs", 30, 0},
    {Kind::kShop, "Shop", 15, 5},
    {Kind::kTemple, "Temple", 8, 5},
    {Kind::kVault, "Vault", 8, 0},
    {Kind::kTrainingHall, "Training Hall", 8, 0},
    {Kind::kTavern, "Tavern", 8, 5},
    {Kind::kTavernTales, "Tavern Tales", 8, 5},
    {Kind::kEncounter, "Encounter", 40, 20},
    {Kind::kHealParty, "HealParty", 20, 30},
    {Kind::kQuestStage, "Quest Stage", 20, 25},
    {Kind::kNpcSays, "NPC Says", 30, 40},
    {Kind::kAddNpc, "Add NPC", 10, 15},
    {Kind::kRemoveNpc, "Remove NPC", 8, 10},
    {Kind::kGainExperience, "Gain Experience", 20, 60},
    {Kind::kDamage, "Damage", 20, 30},
    {Kind::kPassTime, "Pass Time", 10, 15},
    {Kind::kEnterPassword, "Enter Password", 8, 5},
    {Kind::kJournal, "Journal", 10, 30},
    {Kind::kChain, "Chain", 20, 25},
    {Kind::kRandom, "Random", 10, 15},
    {Kind::kGuidedTour, "Guided Tour", 8, 0},
    {Kind::kCamp, "Camp", 10, 0},
    {Kind::kWhoTries, "Who Tries", 20, 15},
    {Kind::kWhoPays, "Who Pays", 10, 5},
    {Kind::kUtilities, "Utilities", 10, 20},
    {Kind::kSounds, "Sounds", 10, 10},
    {Kind::kSpecialItems, "Special Items", 20, 30},
    {Kind::kTakePartyItems, "TakePartyItems", 8, 10},
    {Kind::kSmallTown, "Small Town", 4, 0},
    {Kind::kRest, "Rest", 2, 0},
    {Kind::kMonster, "Monster", 2, 0},
};

// The kinds of the "events" shape, each of 14 to 40 members with its header (about 30
// on average): no lists of items, no tales, no tours.
constexpr KindInfo kEventShapeKinds[] = {
    {Kind::kTextStatement, "Text Statement", 300, 250},
    {Kind::kCombat, "Combat", 170, 150},
    {Kind::kPickOneCombat, "Pick One Combat", 40, 30},
    {Kind::kGiveTreasure, "Give Treasure", 120, 150},
    {Kind::kCombatTreasure, "Combat Treasure", 60, 80},
    {Kind::kQuestionYesNo, "Question Yes No", 50, 40},
    {Kind::kQuestionButton, "Question Button", 90, 60},
    {Kind::kQuestionList, "Question List", 70, 50},
    {Kind::kTeleporter, "Teleporter", 100, 60},
};

// Draws a row in proportion to its weight by walking down the table and taking the weights off the
// roll until it turns negative. In the events table, a placed roll of 350 becomes 50 after the
// first 300 and -120 after the next 170, which gives Combat. The chosen column must have a sum
// above 0. The result refers into the caller's table.
const KindInfo& DrawKind(Random& random, bool placed, std::span<const KindInfo> kinds) {
  int total = 0;
  for (const KindInfo& info : kinds) total += placed ? info.placedWeight : info.targetWeight;
  int roll = random.Below(total);
  for (const KindInfo& info : kinds) {
    roll -= placed ? info.placedWeight : info.targetWeight;
    // A row of weight 0 leaves the roll unchanged and so can't turn it negative. As the roll
    // starts below the total, the loop returns before it runs out.
    if (roll < 0) return info;
  }
  return kinds[0];
}

// Finds the row of a kind without a draw. WriteLevel needs it for the town it puts in place of a
// drawn kind.
const KindInfo& InfoOf(Kind kind) {
  for (const KindInfo& info : kKinds) {
    if (info.kind == kind) return info;
  }
  return kKinds[0];
}

// Writes the events of one level. It holds references only, so the JSON writer, design, level and
// generator must outlive it. The target ids of the level and the name lists of the design must be
// complete before the first call of Write, since the links and contents are drawn from them. It
// shares the level's generator, so each event shifts the draws of the next.
class EventWriter {
 public:
  EventWriter(JsonOut& json, const Design& design, LevelPlan& level, Random& random)
      : json_(json), design_(design), level_(level), random_(random) {}

  // Writes one event as an element of the open list: the header common to all kinds, now and then
  // a second picture or a timer, and the members of the kind inside "details".
  void Write(int id, const KindInfo& info) {
    json_.BeginObject();
    json_.Int("id", id);
    json_.String("type", info.type);
    WriteTrigger(info.kind);
    if (random_.Percent(4)) WritePictureObject();
    if (random_.Percent(3)) json_.Int("timer", random_.Between(1, 500));
    json_.BeginObject("details");
    WriteDetails(info.kind);
    json_.EndObject();
    json_.EndObject();
  }

 private:
  // An event reached only through a chain, or 0 (none) now and then.
  int Target(int noneChance = 15) {
    if (level_.targetIds.empty() || random_.Percent(noneChance)) return 0;
    return random_.Pick(level_.targetIds);
  }
  const std::string& Item() { return random_.Pick(design_.itemNames); }
  // For places that write a name together with its id. As names repeat, drawing a name alone would
  // not tell which id belongs to it.
  size_t ItemIndex() {
    return static_cast<size_t>(random_.Below(static_cast<int>(design_.itemNames.size())));
  }
  // Works only after WriteMonsters has filled the list.
  const std::string& Monster() { return random_.Pick(design_.monsterNames); }
  std::string_view PictureOrEmpty() { return random_.Percent(20) ? "" : Picture(random_); }

  // Writes the condition, its data where it needs some, and the link to a following event. About
  // 70 percent of the events have the plain "always"; the rest are spread over the other
  // conditions by the limits below, which are running sums of percentages.
  void WriteTrigger(Kind kind) {
    int roll = random_.Below(100);
    // A chain event may write trigger data in its details, so it keeps the plain condition here.
    // The roll is made before this test, so chain events use up a draw like the others.
    if (kind == Kind::kChain || roll < 70) {
      json_.String("trigger", "always");
    } else if (roll < 76) {
      json_.String("trigger", "random percentage");
      // Multiples of 5 from 5 to 95, so the condition is neither impossible nor certain.
      json_.Int("trigger_data", 5 * random_.Between(1, 19));
    } else if (roll < 81) {
      json_.String("trigger", "facing direction");
      json_.String("trigger_data", random_.Pick(kFacings));
    } else if (roll < 84) {
      json_.String("trigger", random_.Percent(50) ? "night time" : "day time");
    } else if (roll < 87) {
      json_.String("trigger", random_.Percent(50) ? "party has class" : "party has race");
      json_.String("trigger_data", random_.Percent(50) ? std::string_view("Fighter") : "Elf");
    } else if (roll < 91) {
      static constexpr std::string_view kQuestTriggers[] = {
          "special quest complete", "special quest failed", "special quest in progress"};
      json_.String("trigger", random_.Pick(kQuestTriggers));
      // Quests are numbered 1 to 44 wherever events mention them; items run from 1 to 12 and keys
      // from 1 to 8, as in the global section.
      json_.String("trigger_data", Format("special quest %d", random_.Between(1, 44)));
    } else if (roll < 95) {
      json_.String("trigger", random_.Percent(70) ? "party has special item"
                                                  : "party does not have special item");
      // Only the side that is taken makes a draw and a string. The string is a temporary that
      // lives until the call has copied it into the buffer.
      json_.String("trigger_data", random_.Percent(60)
                                       ? Format("special item %d", random_.Between(1, 12))
                                       : Format("special key %d", random_.Between(1, 8)));
    } else if (roll < 98) {
      static constexpr std::string_view kSearchTriggers[] = {
          "party is searching", "party is not searching", "party is detecting traps",
          "party can see invisible"};
      json_.String("trigger", random_.Pick(kSearchTriggers));
    } else {
      json_.String("trigger", "party is very tired");  // a condition the engine lacks
    }
    json_.Bool("do_only_once", random_.Percent(35));
    // Two out of three events end here: 65 percent get no follower, and for these the condition is
    // written as "always" with id 0, without a draw from the list.
    int chain = Target(65);
    static constexpr std::string_view kFollows[] = {"always", "always", "if happens",
                                                    "if does not happen"};
    json_.String("chained_event_follow",
                 chain == 0 ? std::string_view("always") : random_.Pick(kFollows));
    json_.Int("chained_event_id", chain);
  }

  void WritePictureObject() {
    json_.BeginObject("picture2");
    json_.BeginList("picType");
    // An element without a key, which makes picType a list holding one text.
    json_.String({}, "BigPicDib");
    json_.EndList();
    json_.String("filename", Picture(random_));
    json_.Int("timeDelay", 120);
    json_.Int("numFrame", random_.Between(1, 4));
    json_.Int("width", 300);
    json_.Int("height", 200);
    json_.Int("flags", 4);
    json_.Int("maxLoops", 1);
    json_.Int("style", 0);
    json_.Bool("allowCentering", true);
    json_.Bool("useAlpha", false);
    json_.Int("alpha", 0);
    json_.EndObject();
  }

  // A destination. Its execute and coordinate keys differ between event types; the entry
  // point and level keys are the same for all.
  void WriteDestination(std::string_view executeKey, std::string_view xKey, std::string_view yKey,
                        std::string_view facingKey) {
    json_.Bool(executeKey, random_.Percent(30));
    // The entry point is left out in 70 percent of the cases, while the coordinates are written
    // each time. Its range 1 to 8 matches the entry points that WriteLevel gives each level.
    if (random_.Percent(30)) json_.Int("dest_entry_point", random_.Between(1, 8));
    // A number above 0 names an existing level, possibly the one the event is on; 60 percent are
    // 0.
    json_.Int("dest_level", random_.Percent(60) ? 0 : random_.Between(1, design_.levels));
    json_.Int(xKey, random_.Below(kMapSize));
    json_.Int(yKey, random_.Below(kMapSize));
    json_.String(facingKey, random_.Pick(kDestFacings));
  }
  void WriteDestination() {
    WriteDestination("dest_event_execute", "dest_x", "dest_y", "dest_facing");
  }

  // Writes the members of one kind into the open "details" object. Many kinds have a fixed number
  // of slots, and there all slots are written, the unused ones with an empty text, "none", 0 or
  // false. Because && and the ternaries skip the draw for an unused slot, the number of draws
  // follows the slots in use. Each Kind has its case; a new one without a case would give an event
  // with empty details.
  void WriteDetails(Kind kind) {
    JsonOut& j = json_;
    Random& r = random_;
    switch (kind) {
      case Kind::kTextStatement: {
        // One to five messages are used, but all five slots are written with three members each:
        // with 2 messages, slots 3 to 5 hold an empty text and two false flags.
        int messages = r.Between(1, 5);
        for (int m = 1; m <= 5; ++m) {
          j.String(Format("message_%d_text", m), m <= messages ? Sentence(r) : std::string());
          j.Bool(Format("message_%d_hit_return", m), m <= messages && r.Percent(60));
          j.Bool(Format("message_%d_highlight", m), m <= messages && r.Percent(20));
        }
        j.Bool("force_backup_one_step", r.Percent(10));
        // In 3 percent of the events the distance has a spelling that is not in kDistances.
        j.String("picture_distance", r.Percent(97) ? r.Pick(kDistances) : "FarAway");
        j.String("picture", PictureOrEmpty());
        break;
      }
      case Kind::kCombat:
      case Kind::kPickOneCombat: {
        bool pickOne = kind == Kind::kPickOneCombat;
        j.String("deathSound", r.Percent(30) ? r.Pick(kSoundNames) : "");
        j.String("moveSound", r.Percent(20) ? r.Pick(kSoundNames) : "");
        j.String("turnUdeadSound", "");
        j.String("text", r.Percent(50) ? std::string("You are attacked!") : std::string());
        j.String("start_distance", r.Pick(kDistances));
        static constexpr std::string_view kSurprises[] = {"neither", "neither", "party", "monster"};
        j.String("surprise", r.Pick(kSurprises));
        j.Bool("auto_approach", r.Percent(50));
        j.String("location", level_.overland ? "outdoors" : "indoors");
        j.Bool("no_treasure_from_monsters", r.Percent(20));
        j.Bool("party_never_dies", r.Percent(2));
        j.Bool("magic_allowed", r.Percent(95));
        j.Int("monster_morale_modifier", r.Between(-10, 10));
        static constexpr std::string_view kTurns[] = {"none", "none", "hard", "difficult",
                                                      "impossible"};
        j.String("turn_modifier", r.Pick(kTurns));
        int groups = r.Between(1, 4);
        for (int m = 1; m <= 6; ++m) {
          j.String(Format("monster_%d_type", m), m <= groups ? Monster() : std::string("none"));
          j.Bool(Format("monster_%d_friendly", m), false);
          // The two combat kinds share everything but this key: one calls the number of monsters
          // quantity, the other count.
          j.Int(Format(pickOne ? "monster_%d_quantity" : "monster_%d_count", m),
                m <= groups ? r.Between(1, 12) : 0);
        }
        j.String("picture", r.Percent(70) ? Picture(r) : "");
        break;
      }
      case Kind::kGiveTreasure:
      case Kind::kCombatTreasure: {
        bool give = kind == Kind::kGiveTreasure;
        if (give) j.String("picture", r.Percent(60) ? "Treasure Chest" : "");
        j.Int("gems", r.Percent(40) ? r.Between(1, 8) : 0);
        j.Int("platinum", r.Percent(80) ? r.Between(5, 500) : 0);
        j.Int("jewelry", r.Percent(25) ? r.Between(1, 4) : 0);
        if (give) j.Int("items_are_identified", r.Below(2));
        // From 0 to 4 of the eight slots hold an item, so a treasure may consist of money alone or
        // of nothing at all. Items are given by name only here, unlike the shop's list.
        int items = r.Between(0, 4);
        for (int i = 1; i <= 8; ++i) {
          j.String(Format("item_%d", i), i <= items ? Item() : std::string("none"));
          j.Int(Format("item_%d_quantity", i), i <= items ? r.Between(1, 3) : 0);
        }
        break;
      }
      case Kind::kQuestionYesNo:
        j.String("yes_action", r.Pick(kChainActions));
        j.Int("yes_event", Target());
        j.String("no_action", r.Pick(kChainActions));
        // "No" leads nowhere more often than "yes": 40 percent against the default 15.
        j.Int("no_event", Target(40));
        j.String("text", "Do you want to open the chest?");
        j.String("yes_text", "You lift the lid carefully.");
        j.String("no_text", "You leave it alone.");
        j.String("picture", PictureOrEmpty());
        break;
      case Kind::kQuestionButton: {
        static constexpr std::string_view kLabels[] = {"Fight", "Talk", "Flee", "Wait", "Bribe"};
        int buttons = r.Between(2, 5);
        // The first two to five labels are used in the order of the array, so b - 1 stays within
        // its five entries. The flag "present" tells a used button from an empty one.
        for (int b = 1; b <= 5; ++b) {
          j.Bool(Format("button_%d_force_backup_one_step", b), b <= buttons && r.Percent(15));
          j.Int(Format("button_%d_chain_event", b), b <= buttons ? Target() : 0);
          j.String(Format("button_%d_label", b), b <= buttons ? kLabels[b - 1] : "");
          j.Bool(Format("button_%d_present", b), b <= buttons);
          j.Bool(Format("button_%d_return_to_questions", b), b <= buttons && r.Percent(25));
        }
        j.String("text", "What will you do?");
        j.String("picture", PictureOrEmpty());
        break;
      }
      case Kind::kQuestionList: {
        static constexpr std::string_view kAnswers[] = {"Ask about the king", "Ask about the caves",
                                                        "Buy a map", "Offer help", "Leave"};
        j.String("picture", PictureOrEmpty());
        j.String("text", "The old man waits for your question.");
        int answers = r.Between(2, 5);
        for (int a = 1; a <= 5; ++a) {
          j.String(Format("answer_%d", a), a <= answers ? kAnswers[a - 1] : "");
          j.Int(Format("answer_%d_chain_event", a), a <= answers ? Target() : 0);
          // The last answer in use is the one that steps back, and it never returns to the
          // question. Only the answers before it can, so there is always one that ends the talk.
          j.Bool(Format("answer_%d_force_backup_one_step", a), a == answers);
          j.Bool(Format("answer_%d_return_to_question", a), a < answers && r.Percent(60));
        }
        break;
      }
      case Kind::kTransferModule:
        j.Bool("ask_yes_no", r.Percent(50));
        // The same setting appears in three forms: a boolean here, the text yes or no for the
        // teleporter, and a boolean under a slightly different key for the stairs. The differences
        // are part of the layout and must survive a clean-up.
        j.Bool("transfer_on_yes_no", true);
        j.String("text_1", "A shimmering portal hangs in the air.");
        j.String("text_2", "You step through.");
        j.String("transfer_when", r.Percent(70) ? "party in cell" : "party exits cell");
        WriteDestination();
        j.String("picture", PictureOrEmpty());
        break;
      case Kind::kTeleporter:
        j.Bool("ask_yes_no", r.Percent(30));
        j.String("transfer_on_yes_no", r.Percent(80) ? "yes" : "no");
        j.String("text_1", "The floor glows beneath your feet.");
        j.String("text_2", r.Percent(50) ? "Everything goes dark." : "");
        WriteDestination();
        j.String("picture", "");
        break;
      case Kind::kStairs:
        j.Bool("ask_yes_no", true);
        j.Bool("transfer_on_yes_or_no", true);
        j.String("text_ask",
                 r.Percent(50) ? "Stairs lead down. Take them?" : "Stairs lead up. Take them?");
        WriteDestination();
        j.String("picture", "Dark Stairs");
        j.String("text_enter", "You take the stairs.");
        break;
      case Kind::kShop: {
        j.Bool("force_backup_one_step", true);
        j.String("cost_modifier", r.Pick(kCostFactors));
        j.String("picture", "Merchant");
        j.BeginList("items");
        // The only list in the shop, with 4 to 16 items. Name and id come from one index, so they
        // belong to the same item, and an item may occur twice.
        int items = r.Between(4, 16);
        for (int i = 0; i < items; ++i) {
          size_t item = ItemIndex();
          j.BeginObject();
          j.String("name", design_.itemNames[item]);
          j.Int("id", design_.itemIds[item]);
          j.EndObject();
        }
        j.EndList();
        break;
      }
      case Kind::kTemple:
        j.Bool("force_backup_one_step", true);
        j.Bool("allow_donations", r.Percent(70));
        j.String("cost_modifier", r.Pick(kCostFactors));
        j.Int("highest_spell_level_offered", r.Between(1, 7));
        j.Int("chain_event_donation_trigger_platinum", 100 * r.Between(1, 10));
        j.Int("chain_event_donations", Target());
        j.String("text_1", "Welcome to the temple of light.");
        j.String("text_2", "May the gods watch over you.");
        j.String("picture", "Priestess");
        break;
      case Kind::kVault:
        j.Bool("force_backup_one_step", true);
        j.String("text", "The vault keeper nods at you.");
        j.String("picture", "Dwarf Smith");
        break;
      case Kind::kTrainingHall:
        j.Bool("force_backup_one_step", true);
        j.Int("cost", 100 * r.Between(5, 20));
        j.String("text", "Masters of arms train here.");
        j.String("picture", "Guard Captain");
        j.Bool("train_cleric", r.Percent(60));
        j.Bool("train_fighter", true);
        j.Bool("train_mage", r.Percent(60));
        j.Bool("train_paladin", r.Percent(40));
        j.Bool("train_ranger", r.Percent(40));
        j.Bool("train_thief", r.Percent(60));
        break;
      case Kind::kTavern:
      case Kind::kTavernTales: {
        // The two kinds share the tales. A tavern has its own members before them and its drinks
        // after them, while tavern tales consist of the tales alone.
        if (kind == Kind::kTavern) {
          j.Bool("force_backup_one_step", true);
          j.Bool("allow_fights", r.Percent(50));
          j.Bool("allow_drinks", true);
          j.Int("chain_event_fight", Target());
          j.Int("chain_event_drunk", Target());
          j.Int("chain_event_drunk_trigger_points", r.Between(5, 20));
          j.String("picture", "Innkeeper");
          j.String("tale_order", r.Percent(50) ? "in order" : "random");
          j.String("text", "The tavern is loud and warm.");
        }
        int tales = r.Between(2, 8);
        for (int t = 1; t <= tales; ++t) {
          // Tales in use are numbered from 1 without gaps and no empty slots follow, so their
          // number has to be found from the keys. The text is put together as a string because a
          // string_view can't be joined with +.
          j.String(Format("tale_%d", t),
                   std::string("They say: ") + std::string(r.Pick(kSpeeches)));
        }
        if (kind == Kind::kTavern) {
          // Up to five drinks, as many as kDrinks holds, taken in the order of that list.
          int drinks = r.Between(1, 5);
          for (int d = 1; d <= drinks; ++d) {
            j.String(Format("drink_%d_name", d), kDrinks[d - 1]);
            j.Int(Format("drink_%d_points", d), r.Between(1, 6));
          }
        }
        break;
      }
      case Kind::kEncounter: {
        static constexpr std::string_view kLabels[] = {"Attack", "Parley", "Retreat", "Wait",
                                                       "Charge"};
        j.String("picture_distance", r.Pick(kDistances));
        j.Int("monster_speed", r.Between(3, 15));
        j.String("action_if_range_zero", r.Pick(kEncounterActions));
        // An encounter nearly always has a fight to lead to, with 5 percent of none, while 40
        // percent have no event for the escape.
        j.Int("combat_event", Target(5));
        j.Int("talk_event", Target());
        j.Int("escape_event", Target(40));
        j.String("picture", Picture(r));
        j.String("text", "Figures approach out of the gloom.");
        int buttons = r.Between(2, 5);
        for (int b = 1; b <= 5; ++b) {
          j.String(Format("button_%d_action", b),
                   b <= buttons ? r.Pick(kEncounterActions) : "no effect");
          j.Bool(Format("button_%d_present", b), b <= buttons);
          j.Bool(Format("button_%d_allow_close", b), b <= buttons && r.Percent(70));
          j.Bool(Format("button_%d_allow_only_close", b), b <= buttons && r.Percent(10));
          j.String(Format("button_%d_label", b), b <= buttons ? kLabels[b - 1] : "");
        }
        break;
      }
      case Kind::kHealParty:
        j.Bool("healHP", true);
        j.Bool("healDrain", r.Percent(30));
        j.Bool("healCurse", r.Percent(30));
        j.BeginObject("affects");
        j.String("who", r.Pick(kAffectsWho));
        // Certain in 70 percent of the cases and otherwise a multiple of 5 from 5 to 95. Who is
        // affected and by how much stand in objects of their own, unlike the flat members of most
        // kinds.
        j.Int("chance", r.Percent(70) ? 100 : 5 * r.Between(1, 19));
        j.EndObject();
        j.BeginObject("adjustment");
        j.Int("HP", r.Between(5, 100));
        j.String("adjustHP", r.Pick(kAdjustHp));
        j.EndObject();
        break;
      case Kind::kQuestStage: {
        static constexpr std::string_view kAccepts[] = {
            "yes", "yes", "yes or no", "no", "automatic no question", "impossible"};
        j.String("quest_accepted_on", r.Pick(kAccepts));
        j.Bool("quest_fails_on_reject", r.Percent(30));
        j.Bool("quest_completes_on_accept", r.Percent(20));
        j.String("special_item_key_quest", Format("special quest %d", r.Between(1, 44)));
        j.Int("accept_event", Target());
        j.Int("reject_event", Target(50));
        j.Int("stage", r.Between(1, 10));
        j.String("text", "Will you take up this quest?");
        j.String("picture", PictureOrEmpty());
        break;
      }
      case Kind::kNpcSays:
        j.String("if_npc_in_party", r.Percent(70) ? std::string_view() : r.Pick(kNpcs));
        j.String("picture_distance", r.Pick(kPictureDistances));
        j.String("picture", PictureOrEmpty());
        j.String("sound", r.Percent(20) ? r.Pick(kSoundNames) : "");
        j.Bool("text_1_press_return", true);
        j.Bool("text_1_highlight", r.Percent(30));
        j.String("text_1", r.Pick(kSpeeches));
        j.String("text_2", r.Percent(50) ? r.Pick(kSpeeches) : "");
        j.String("text_3", "");
        break;
      case Kind::kAddNpc:
        j.String("picture_distance", r.Pick(kPictureDistances));
        j.String("npc", r.Pick(kNpcs));
        j.Int("npc_added_with_pcnt_of_max_hitpoints", r.Percent(70) ? 100 : 50);
        j.String("text", "A stranger offers to join you.");
        j.String("picture", "Elf Ranger");
        break;
      case Kind::kRemoveNpc:
        j.String("picture_distance", r.Pick(kPictureDistances));
        j.String("picture", "Hooded Figure");
        j.String("if_npc_in_party", r.Pick(kNpcs));
        j.String("text", "Your companion bids you farewell.");
        break;
      case Kind::kGainExperience:
        j.Int("experience_given", 50 * r.Between(1, 40));
        j.String("sound", "");
        j.String("experience_given_to", r.Pick(kTargets));
        j.String("picture", "");
        j.String("text", "You feel more experienced.");
        break;
      case Kind::kDamage: {
        static constexpr std::string_view kSaves[] = {"no save allowed", "save for no damage",
                                                      "save for half damage", "use THAC0"};
        static constexpr std::string_view kSaveVs[] = {"poison", "petrification", "wand", "spell",
                                                       "breath"};
        // The members are drawn independently of each other, so a saving throw bonus or THAC0 is
        // present even where the chosen saving throw makes no use of it.
        j.Int("num_attacks", r.Between(1, 3));
        j.Int("percent_chance_per_party_member", 10 * r.Between(1, 10));
        j.Int("num_dice", r.Between(1, 6));
        j.Int("num_dice_sides", r.Pick({4, 6, 8, 10}));
        j.Int("dmg_bonus_per_attack", r.Between(0, 4));
        j.Int("saving_throw_bonus", r.Between(-2, 2));
        j.Int("attack_THAC0", r.Between(5, 20));
        j.String("saving_throw", r.Pick(kSaves));
        j.String("save_vs", r.Pick(kSaveVs));
        // In 2 percent of the events the target is a text that kTargets doesn't contain, and the
        // who-tries event has such an unknown operation at the same rate.
        j.String("target", r.Percent(98) ? r.Pick(kTargets) : "party");
        j.String("text", "A trap springs!");
        j.String("picture_distance", r.Pick(kPictureDistances));
        j.String("picture", "");
        break;
      }
      case Kind::kPassTime:
        j.Int("days", r.Below(3));
        j.Int("hours", r.Below(24));
        j.Int("minutes", 10 * r.Below(6));
        j.String("text", "Time passes.");
        break;
      case Kind::kEnterPassword: {
        static constexpr std::string_view kSuccess[] = {"No Action", "chain Event", "teleport",
                                                        "backup one step"};
        j.String("password", r.Percent(50) ? "mellon" : "open sesame");
        j.Int("num_attempts_allowed", r.Between(1, 3));
        j.Int("success_event", Target());
        j.Int("fail_event", Target());
        j.String("success_action", r.Pick(kSuccess));
        j.String("fail_action", r.Pick(kOutcomeActions));
        j.String("text", "Speak the password.");
        j.String("success_text", "The door swings open.");
        j.String("fail_text", "Nothing happens.");
        j.String("picture", "Town Gate");
        // This kind has two sets of destination members. The full one has keys of its own that
        // begin with teleport_, and the plain one below it has fixed or random values and no
        // level. Passing the keys in keeps the names from colliding.
        WriteDestination("teleport_dest_event_execute", "teleport_x", "teleport_y",
                         "teleport_dest_facing");
        j.Bool("dest_event_execute", false);
        j.Int("dest_x", r.Below(kMapSize));
        j.Int("dest_y", r.Below(kMapSize));
        j.String("dest_facing", r.Pick(kDestFacings));
        break;
      }
      case Kind::kJournal:
        j.Int("journalEntry", r.Between(1, 200));
        break;
      case Kind::kChain: {
        // Stands inside the details and is independent of the member of the same name that
        // WriteTrigger has put in the header. Only 5 percent of these links are 0, as a chain
        // event has no other content to offer.
        j.Int("chained_event_id", Target(5));
        int roll = r.Below(4);
        if (roll == 0) {
          j.String("trigger_data", Format("special key %d", r.Between(1, 8)));
        } else if (roll == 1) {
          j.String("trigger_data", Format("special item %d", r.Between(1, 12)));
        } else if (roll == 2) {
          j.String("trigger_data", Format("special quest %d", r.Between(1, 44)));
        } else {
          j.String("trigger_data", "");
        }
        break;
      }
      case Kind::kRandom: {
        int chains = r.Between(2, 5);
        for (int c = 0; c < chains; ++c) {
          // The same key is written two to five times in one object. A reader that keeps one value
          // for each name would see only one of the chains.
          j.BeginObject("possibleChain");
          j.Int("chain", Target(0));
          // Each chance is drawn by itself, so the chances of one event need not add up to 100.
          j.Int("chance", r.Between(10, 60));
          j.EndObject();
        }
        break;
      }
      case Kind::kGuidedTour: {
        j.Int("start_facing", r.Below(4));
        j.Bool("start_loc_use", r.Percent(50));
        j.Bool("dest_event_execute", false);
        j.Int("start_loc_x", r.Below(kMapSize));
        j.Int("start_loc_y", r.Below(kMapSize));
        int steps = r.Between(4, 24);
        int texts = 0;
        // All 24 steps are written, with "none" after the last one used. The texts are numbered by
        // themselves and name the step they belong to: texts at steps 3 and 9 become text_1 with 3
        // and text_2 with 9.
        for (int s = 1; s <= 24; ++s) {
          j.String(Format("step_%02d_action", s), s <= steps ? r.Pick(kTourActions) : "none");
          if (s <= steps && r.Percent(25)) {
            ++texts;
            j.String(Format("text_%d", texts), Sentence(r));
            j.Int(Format("text_%d_displayed_before_step", texts), s);
          }
        }
        break;
      }
      case Kind::kCamp:
        j.Bool("force_backup_one_step", false);
        j.String("text", "A good place to make camp.");
        j.String("picture", "Campfire");
        break;
      case Kind::kWhoTries:
        j.String("check_operation", r.Percent(98) ? r.Pick(kCheckOperations) : "Compare Luck");
        j.Int("check_value", r.Between(0, 6));
        j.Int("num_attempts_allowed", r.Between(1, 3));
        j.String("success_action", r.Pick(kOutcomeActions));
        j.Int("success_event", Target());
        j.String("fail_action", r.Pick(kOutcomeActions));
        j.Int("fail_event", Target());
        j.String("text", "Who will try to force the door?");
        j.String("success_text", "The door gives way.");
        j.String("fail_text", "The door holds.");
        j.String("picture", "");
        break;
      case Kind::kWhoPays: {
        static constexpr std::string_view kChecks[] = {"sufficient platinum", "sufficient platinum",
                                                       "sufficient gems", "sufficient jewelry",
                                                       "impossible"};
        j.Int("success_event", Target());
        j.String("success_action", r.Pick(kOutcomeActions));
        // Only the execute key differs from the plain form here. The coordinates use the plain
        // names, and the member dest_event_execute is added separately below, so no key occurs
        // twice.
        WriteDestination("teleport_dest_event_execute", "dest_x", "dest_y", "dest_facing");
        j.Int("fail_event", Target());
        j.String("fail_action", r.Pick(kOutcomeActions));
        j.Bool("dest_event_execute", false);
        j.String("success_check", r.Pick(kChecks));
        j.Int("success_amount", 10 * r.Between(1, 50));
        j.String("text", "The ferryman holds out his hand.");
        j.String("fail_text", "You cannot pay.");
        j.String("success_text", "He takes your coins.");
        j.String("picture", "Hooded Figure");
        break;
      }
      case Kind::kUtilities: {
        static constexpr std::string_view kOperations[] = {"store in", "add to", "subtract from",
                                                           "none"};
        static constexpr std::string_view kChecks[] = {"none", "all present",
                                                       "one or more present"};
        j.String("single_item_operation", r.Pick(kOperations));
        j.Bool("force_game_exit", r.Percent(1));
        j.String("multi_item_check", r.Pick(kChecks));
        j.Int("single_item_operand", r.Between(1, 10));
        j.String("multi_item_target", Format("special quest %d", r.Between(1, 44)));
        j.String("single_item_target", r.Percent(50) ? Format("special item %d", r.Between(1, 12))
                                                     : Format("special key %d", r.Between(1, 8)));
        break;
      }
      case Kind::kSounds: {
        int sounds = r.Between(1, 3);
        for (int s = 1; s <= sounds; ++s) j.String(Format("sound_%02d", s), r.Pick(kSoundNames));
        break;
      }
      case Kind::kSpecialItems: {
        int roll = r.Below(10);
        // Six in ten refer to an item, three to a key and one to a quest. The three kinds of thing
        // share one member, and only the text tells them apart.
        std::string selector = roll < 6   ? Format("special item %d", r.Between(1, 12))
                               : roll < 9 ? Format("special key %d", r.Between(1, 8))
                                          : Format("special quest %d", r.Between(1, 44));
        j.String("special_item_key_quest", selector);
        j.String("text", "You find something of importance.");
        j.String("picture", "Map Scroll");
        j.String("action", r.Percent(80) ? "give to party" : "take from party");
        break;
      }
      case Kind::kTakePartyItems: {
        bool vault = r.Percent(30);
        j.Bool("putItemsInVault", vault);
        // A vault number is drawn only if the items go to a vault; otherwise it is 0, which is
        // also a possible draw, so the flag above is what counts.
        j.Int("whichVault", vault ? r.Below(4) : 0);
        j.Bool("mustHitReturn", true);
        j.BeginList("takeWhat");
        for (std::string_view what : kTakeWhat) {
          // Each of the four words is kept with even odds, so the list may also be empty and is
          // then written as [].
          if (r.Percent(50)) j.String({}, what);
        }
        j.EndList();
        j.String("takeFrom", r.Pick(kTakeFrom));
        j.String("moneyType", r.Percent(80) ? "ItemType00" : "ItemType04");
        j.Int("money", r.Between(0, 500));
        j.String("moneyQuantity", r.Pick(kQuantityKinds));
        j.Int("jewelry", r.Between(0, 3));
        j.String("jewelryQuantity", r.Pick(kQuantityKinds));
        j.Int("gems", r.Between(0, 5));
        j.String("gemsQuantity", r.Pick(kQuantityKinds));
        j.Int("items", r.Between(0, 3));
        j.String("itemsQuantity", r.Pick(kQuantityKinds));
        j.BeginList("itemList");
        int items = r.Below(3);
        for (int i = 0; i < items; ++i) {
          size_t item = ItemIndex();
          j.BeginObject();
          j.String("name", design_.itemNames[item]);
          j.Int("id", design_.itemIds[item]);
          j.EndObject();
        }
        j.EndList();
        break;
      }
      case Kind::kSmallTown: {
        j.Bool("has_inn", true);
        j.Bool("has_shop", true);
        j.Bool("has_tavern", r.Percent(80));
        j.Bool("has_temple", r.Percent(80));
        j.Bool("has_traininghall", r.Percent(70));
        j.Bool("has_vault", r.Percent(50));
        j.String("text", "You arrive in a small town.");
        j.String("tavern_tale", std::string("They say: ") + std::string(r.Pick(kSpeeches)));
        j.String("picture", "Town Gate");
        j.String("traininghall_temple_cost_modifier", r.Pick(kCostFactors));
        j.String("shop_cost_modifier", r.Pick(kCostFactors));
        j.Bool("can_cleric_train", true);
        j.Bool("can_fighter_train", true);
        j.Bool("can_mage_train", true);
        j.Bool("can_paladin_train", r.Percent(50));
        j.Bool("can_ranger_train", r.Percent(50));
        j.Bool("can_thief_train", true);
        j.Int("highest_spell_level_offered", r.Between(1, 7));
        j.BeginList("shop_items");
        // From 5 to 20 goods, each with a quantity, which the entries of a plain shop don't have.
        // The id comes before the name here, the other way round than in the shop.
        int items = r.Between(5, 20);
        for (int i = 0; i < items; ++i) {
          size_t item = ItemIndex();
          j.BeginObject();
          j.Int("id", design_.itemIds[item]);
          j.String("name", design_.itemNames[item]);
          j.Int("quantity", r.Between(1, 10));
          j.EndObject();
        }
        j.EndList();
        break;
      }
      case Kind::kRest:
        // The details hold a single object, which has a member of the same name as itself that
        // carries the linked event.
        j.BeginObject("restEvent");
        j.Int("allowResting", 1);
        j.Int("restEvent", Target());
        j.Int("chance", 5 * r.Between(1, 6));
        j.Int("everyMin", 30);
        j.Int("prevMinChecked", 0);
        j.EndObject();
        break;
      case Kind::kMonster:
        j.Int("number", r.Between(1, 8));
        // This "type" and "name" lie inside the details and don't clash with the "type" in the
        // event's header.
        j.String("type", "MONSTER");
        j.String("name", Monster());
        j.Int("friendly", 0);
        j.Int("moraleAdjustment", 0);
        j.Int("diceSides", 8);
        j.Int("diceNumber", r.Between(1, 4));
        j.Int("diceBonus", 0);
        j.Bool("fixedNumberOfMonsters", r.Percent(50));
        break;
    }
  }

  JsonOut& json_;
  const Design& design_;
  LevelPlan& level_;
  Random& random_;
};

// ---------------------------------------------------------------------------------------
// One level.

std::string WallName(const LevelPlan& level, int wall) {
  if (wall == -1) return "none";
  if (wall == -2) return std::string(kUnmappedWallSet) + " - slot 1";
  std::string name(level.wallSets[static_cast<size_t>(wall / 5)]);
  name += " - slot ";
  // Slots are 1 to 5, so a single digit is enough: code 7 gives set 7 / 5 = 1 and slot 7 % 5 + 1 =
  // 3.
  name += static_cast<char>('1' + wall % 5);
  return name;
}

// Plans a level completely and then writes it as one element of the list of levels. The plan has
// to come first, because the map, the rest and step events and the links between events all refer
// to ids and cells chosen in it. All draws come from one generator in the order of the code, so a
// new draw changes everything after it on the level, but no other level.
void WriteLevel(JsonOut& json, const Design& design, int id) {
  // The level's id is its stream, so its map does not depend on how many levels are written before
  // or after it. Item and monster names in its events do change with the number of levels, as the
  // lists they are drawn from grow.
  Random random(MixSeed(design.seed, static_cast<uint64_t>(id)));
  LevelPlan level;
  level.id = id;
  // Levels 5, 10, 15 and so on are overland maps, one in five.
  level.overland = id % 5 == 0;
  level.cells.resize(static_cast<size_t>(kMapSize * kMapSize));
  int firstSet = random.Below(static_cast<int>(std::size(kWallSets)));
  for (size_t k = 0; k < 3; ++k) {
    // Steps of 3 around the ten sets give three different ones: a first set of 8 leads to 8, 1 and
    // 4.
    level.wallSets[k] = kWallSets[(static_cast<size_t>(firstSet) + 3 * k) % std::size(kWallSets)];
  }
  if (random.Percent(30)) level.wallSets[2] = "none";
  int firstBackdrop = random.Below(static_cast<int>(std::size(kBackdrops)));
  for (size_t k = 0; k < 4; ++k) {
    // Four neighbours in the list, wrapping at its end: a start of 6 gives 6, 7, 0 and 1, so they
    // are all different.
    level.backdrops[k] =
        kBackdrops[(static_cast<size_t>(firstBackdrop) + k) % std::size(kBackdrops)];
  }
  // Must be settled before the map is built, since BuildDungeon looks for the empty slot and turns
  // rooms that draw it to no backdrop. The third wall set above has to be settled early for the
  // same reason.
  if (random.Percent(40)) level.backdrops[3] = "none";
  if (level.overland) {
    BuildOverland(level, random);
  } else {
    BuildDungeon(level, random);
  }

  // Event ids as a designer leaves them: mostly consecutive, with holes where events
  // were deleted. Placed events and chain targets are mixed along the list.
  bool eventShape = design.shape == Shape::kEvents;
  int placedCount = eventShape ? kEventShapePlacedPerLevel : kPlacedEventsPerLevel;
  int total = placedCount + (eventShape ? kEventShapeTargetsPerLevel : kChainTargetsPerLevel);
  std::vector<int> ids;
  std::vector<bool> placed;
  int nextId = 1;
  for (int i = 0; i < total; ++i) {
    // The number is raised before it is stored, so the first id is at least 2, and the ids rise
    // strictly. A step of 2 to 4, taken for 8 percent of them, leaves one to three numbers unused.
    nextId += random.Percent(8) ? random.Between(2, 4) : 1;
    ids.push_back(nextId);
    // Each id is decided by itself with odds of placedCount in total, which mixes the two groups
    // along the list but makes their sizes vary.
    placed.push_back(random.Below(total) < placedCount);
  }
  for (size_t i = 0; i < ids.size(); ++i) {
    (placed[i] ? level.placedIds : level.targetIds).push_back(ids[i]);
  }
  // Tries random cells until one is free and passable. Even the fullest case, 300 events on an
  // overland map with 7000 passable cells, leaves nearly all of them free, so few tries are
  // needed. An event is never put on top of another.
  for (int eventId : level.placedIds) {
    while (true) {
      Cell& cell = level.At(random.Below(kMapSize), random.Below(kMapSize));
      if (cell.eventId == 0 && cell.passable) {
        cell.eventId = eventId;
        break;
      }
    }
  }
  // The same event in two cells, as when a designer copies a cell.
  if (!level.placedIds.empty()) {
    // Done after all events have their cells, so the second copy of the first placed event can't
    // take a place away or be overwritten.
    while (true) {
      Cell& cell = level.At(random.Below(kMapSize), random.Below(kMapSize));
      if (cell.eventId == 0 && cell.passable) {
        cell.eventId = level.placedIds[0];
        break;
      }
    }
  }

  json.BeginObject();
  json.Int("id", id);
  json.BeginList("strings");
  for (int s = 1; s <= 8; ++s) {
    json.BeginObject();
    json.Int("id", s);
    json.String("string", Sentence(random));
    json.EndObject();
  }
  json.EndList();

  json.BeginObject("config");
  json.Int("map_width", kMapSize);
  json.Int("map_height", kMapSize);
  json.Int("is_overland", level.overland ? 1 : 0);
  static constexpr std::string_view kLevelNames[] = {
      "Upper Halls", "Flooded Cellars", "Old Mines",     "Catacombs",
      "Wildlands",   "Barracks",        "Sunken Temple", "Goblin Warrens"};
  // The id picks the name and follows it: level 1 is Flooded Cellars 1 and level 8 is Upper Halls
  // 8, since 8 % 8 = 0. The number keeps the names distinct when the eight words come round again.
  json.String("name",
              std::string(kLevelNames[id % std::size(kLevelNames)]) + " " + std::to_string(id));
  json.BeginList("entry_points");
  static constexpr std::string_view kEntryFacings[] = {"north", "east", "south", "west"};
  for (int e = 1; e <= 8; ++e) {
    int x = 0;
    int y = 0;
    // Repeats until the cell is passable, so nobody enters inside a mountain or a lake. Two entry
    // points may share a cell, and a cell with an event is allowed.
    do {
      x = random.Below(kMapSize);
      y = random.Below(kMapSize);
    } while (!level.At(x, y).passable);
    json.BeginObject();
    json.Int("id", e);
    json.String("facing", random.Pick(kEntryFacings));
    json.Int("x", x);
    json.Int("y", y);
    json.EndObject();
  }
  json.EndList();

  EventWriter events(json, design, level, random);
  // Draws a target without the chance of 0 that EventWriter::Target has, and without its test for
  // an empty list, so it needs a level with at least one target id.
  auto target = [&level, &random]() { return random.Pick(level.targetIds); };
  json.BeginList("rest_events");
  for (int z = 1; z <= kZonesPerLevel; ++z) {
    json.BeginObject();
    json.Int("id", z);
    // One entry for each zone; 30 percent have no event but still carry a chance and an interval.
    json.Int("event_id", random.Percent(70) ? target() : 0);
    json.Int("encounter_percent_chance", 5 * random.Between(0, 6));
    json.Int("minute_interval", 10 * random.Between(1, 6));
    json.Int("resting_allowed", random.Percent(90) ? 1 : 0);
    json.EndObject();
  }
  json.EndList();

  // These names are what the codes in the cells refer to: Wall_1 is set 0 of the level and
  // backdrop_1 is backdrop code 1.
  json.BeginObject("art_slots");
  for (size_t k = 0; k < 3; ++k)
    json.String(Format("Wall_%d", static_cast<int>(k) + 1), level.wallSets[k]);
  for (size_t k = 0; k < 4; ++k) {
    json.String(Format("backdrop_%d", static_cast<int>(k) + 1), level.backdrops[k]);
  }
  json.String("camp", random.Percent(80) ? random.Pick(kCampPictures) : "");
  json.String("treasure", random.Pick(kTreasurePictures));
  json.EndObject();

  json.BeginList("zones");
  static constexpr std::string_view kZoneNames[] = {
      "Entrance", "Guard Rooms", "Storerooms", "Deep Halls", "Shrine", "Prison", "Lair", ""};
  for (int z = 1; z <= kZonesPerLevel; ++z) {
    json.BeginObject();
    json.Int("id", z);
    json.String("message", random.Percent(50) ? Sentence(random) : std::string());
    json.String("name", kZoneNames[z - 1]);
    json.EndObject();
  }
  json.EndList();

  json.BeginList("step_events");
  for (int s = 1; s <= 4; ++s) {
    json.BeginObject();
    json.Int("id", s);
    json.Int("event_id", target());
    json.Int("num_steps", 10 * random.Between(5, 50));
    // Sixteen flags are written although the level has eight zones, so flags 9 to 16 are 0. The
    // zone number is tested first, which spares the draw for them.
    for (int z = 1; z <= 16; ++z)
      json.Int(Format("enabled_zone_%d", z), z <= 8 && random.Percent(50) ? 1 : 0);
    json.EndObject();
  }
  json.EndList();
  json.EndObject();  // config

  json.BeginList("map_grid");
  // All 10000 cells are written, the empty ones too, row by row from the north with x running
  // fastest. This list is the largest part of a level by the number of objects.
  for (int y = 0; y < kMapSize; ++y) {
    for (int x = 0; x < kMapSize; ++x) {
      const Cell& cell = level.At(x, y);
      json.BeginObject();
      // Code 0 is no backdrop, 5 the stray name, and 1 to 4 a slot of the level. BuildDungeon has
      // already replaced the code of an empty slot by 0.
      json.String("backdrop", cell.backdrop == 0 ? std::string_view("none")
                              : cell.backdrop == 5
                                  ? kStrayBackdrop
                                  : level.backdrops[static_cast<size_t>(cell.backdrop - 1)]);
      json.Int("x", x);
      json.Int("y", y);
      json.Int("event_id", cell.eventId);
      json.Int("zone", cell.zone);
      // Both key lists follow the order of Side, because they are read with the same index as the
      // cell's arrays.
      static constexpr std::string_view kWallKeys[] = {"wall_north", "wall_east", "wall_south",
                                                       "wall_west"};
      static constexpr std::string_view kBlockKeys[] = {
          "wall_north_blockage", "wall_east_blockage", "wall_south_blockage", "wall_west_blockage"};
      for (size_t s = 0; s < 4; ++s) json.String(kWallKeys[s], WallName(level, cell.wall[s]));
      for (size_t s = 0; s < 4; ++s) json.String(kBlockKeys[s], kBlockages[cell.block[s]]);
      json.EndObject();
    }
  }
  json.EndList();

  json.BeginList("events");
  // Becomes true with the first town, so that only one is forced; more can still be drawn by their
  // weight.
  bool town = false;
  std::span<const KindInfo> kinds =
      eventShape ? std::span<const KindInfo>(kEventShapeKinds) : std::span<const KindInfo>(kKinds);
  for (size_t i = 0; i < ids.size(); ++i) {
    // A pointer, so that the town below can take the place of the drawn row. The draw is made in
    // any case. Both functions return rows of constant tables, so the pointer stays valid.
    const KindInfo* info = &DrawKind(random, placed[i], kinds);
    // Every town level of the rooms has its town, placed early in the list.
    if (!eventShape && placed[i] && !town && !level.overland) info = &InfoOf(Kind::kSmallTown);
    if (info->kind == Kind::kSmallTown) town = true;
    events.Write(ids[i], *info);
  }
  json.EndList();
  json.EndObject();
}

// The object of `members` distinct names that ends a design made to measure width.
void WriteWideObject(JsonOut& json, long members, Random& random) {
  json.BeginObject("editor_notes");
  for (long k = 1; k <= members; ++k) {
    json.Int(Format("note_%d", static_cast<int>(k)), random.Below(1000));
  }
  json.EndObject();
}

// Checks the command line, writes the art map and then the export, and prints a summary. Returns 0
// on success, 2 for a wrong command line, before any file is touched, and 1 if a file can't be
// created or the export can't be written.
int Run(int argc, char** argv) {
  Shape shape = Shape::kRooms;
  // The program's name stays at index 0, so the remaining arguments keep their usual places 1 to 4
  // wherever the option stood. If the option is given twice, the last one counts.
  std::vector<char*> args = {argv[0]};  // the command line without the option
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--shape=rooms") {
      shape = Shape::kRooms;
    } else if (arg == "--shape=events") {
      shape = Shape::kEvents;
    } else if (arg.starts_with("--")) {
      std::fprintf(stderr,
                   "unknown option '%s' (the shapes are --shape=rooms and --shape=events)\n",
                   argv[i]);
      return 2;
    } else {
      args.push_back(argv[i]);
    }
  }
  if (args.size() != 4 && args.size() != 5) {
    std::fprintf(stderr,
                 "usage: %s [--shape=rooms|events] <output folder> <number of levels> <seed> "
                 "[<wide object's members>]\n",
                 argv[0]);
    return 2;
  }
  argc = static_cast<int>(args.size());
  argv = args.data();
  std::string folder = argv[1];
  char* end = nullptr;
  // strtol reports an overflow only through errno and does not reset it, so it has to be cleared
  // before each conversion.
  errno = 0;
  long levels = std::strtol(argv[2], &end, 10);
  // The test of *end rejects trailing text such as 12x. An empty argument passes that test but
  // gives 0, which the lower limit rejects. The upper limit also keeps the levels' random streams
  // below 1000, the stream of the wide object; a higher limit would need another number there.
  if (errno != 0 || *end != '\0' || levels < 1 || levels > 999) {
    std::fprintf(stderr, "number of levels must be 1 to 999, not '%s'\n", argv[2]);
    return 2;
  }
  errno = 0;
  unsigned long long seed = std::strtoull(argv[3], &end, 10);
  if (errno != 0 || *end != '\0') {
    std::fprintf(stderr, "seed must be a decimal number, not '%s'\n", argv[3]);
    return 2;
  }
  // 0 stands for no wide object. The range check below refuses a 0 on the command line, so the
  // value can't be asked for by mistake.
  long wideMembers = 0;
  if (argc == 5) {
    errno = 0;
    wideMembers = std::strtol(argv[4], &end, 10);
    if (errno != 0 || *end != '\0' || wideMembers < 1 || wideMembers > 10000000) {
      std::fprintf(stderr, "the wide object's members must be 1 to 10000000, not '%s'\n", argv[4]);
      return 2;
    }
  }
  // Started after the checks, so the time printed at the end covers making the names and writing
  // both files.
  auto started = std::chrono::steady_clock::now();

  std::string artPath = folder + "/QELTArtMap.txt";
  // Binary mode keeps each line end a single byte on platforms that would translate it in text
  // mode. The folder must exist already, since fopen creates a file but no folder.
  std::FILE* art = std::fopen(artPath.c_str(), "wb");
  if (art == nullptr) {
    std::fprintf(stderr, "cannot create %s: %s\n", artPath.c_str(), std::strerror(errno));
    return 1;
  }
  WriteArtMap(art);
  std::fclose(art);

  std::string exportPath = folder + "/design.json";
  std::FILE* file = std::fopen(exportPath.c_str(), "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "cannot create %s: %s\n", exportPath.c_str(), std::strerror(errno));
    return 1;
  }
  Design design;
  design.shape = shape;
  design.levels = static_cast<int>(levels);
  design.seed = seed;
  // Stream 0, shared by the item names, monsters, spells and items. Levels have streams of their
  // own, so a change to the databases' draws alters which names the events pick but not the maps.
  Random random(MixSeed(seed, 0));
  // Has to come before WriteMonsters, which equips monsters with these items. WriteMonsters in
  // turn has to come before the levels, whose combat events name its monsters.
  NameItems(design, random);
  uint64_t bytes = 0;
  {
    // The inner block ends the writer's life before the file is closed, because its destructor
    // flushes and needs an open file.
    JsonOut json(file);
    json.BeginObject();
    json.BeginList("QELTExport");
    json.BeginObject();
    json.String("Build Date", "Mar 14 2004");
    json.String("Build Time", "21:07:33");
    json.EndObject();
    json.EndList();
    WriteArtAndSounds(json);
    WriteMonsters(json, design, random);
    WriteSpells(json, design, random);
    WriteItems(json, design, random);
    json.BeginList("levels");
    for (int id = 1; id <= design.levels; ++id) WriteLevel(json, design, id);
    json.EndList();
    // The sections follow in the order of the calls, so the global settings come after the levels,
    // and the wide object, if there is one, is the last member of the root.
    WriteGlobal(json);
    if (wideMembers > 0) {
      Random wideRandom(MixSeed(seed, 1000));  // a stream of its own: levels use 1 to 999
      WriteWideObject(json, wideMembers, wideRandom);
    }
    json.EndObject();
    // Empties the buffer while the count is still wanted; the destructor then finds nothing left
    // to write.
    json.Flush();
    bytes = json.BytesWritten();
  }
  // The writer doesn't test its writes, so a full disk, for example, shows up here. The flag must
  // be read before fclose, after which the stream may not be used.
  bool failed = std::ferror(file) != 0;
  // fclose stands on the left of the || so that it runs even after an earlier error. It also
  // writes what the C library still buffers, so it can be the first call to fail.
  failed = std::fclose(file) != 0 || failed;
  if (failed) {
    std::fprintf(stderr, "cannot write %s\n", exportPath.c_str());
    return 1;
  }
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::string wide =
      wideMembers > 0 ? ", an object of " + std::to_string(wideMembers) + " names" : "";
  // The default shape is not mentioned in the summary; only the events shape is added.
  if (shape == Shape::kEvents) wide += ", shape events";
  std::printf("%s: %d levels%s, seed %llu, %llu bytes (%.1f MB), %.2f s\n", exportPath.c_str(),
              design.levels, wide.c_str(), seed, static_cast<unsigned long long>(bytes),
              static_cast<double>(bytes) / 1e6, seconds);
  return 0;
}

}  // namespace
}  // namespace zanthor::bench

// Passes the exit code of Run on unchanged, so a script can tell a wrong call, 2, from a failed
// write, 1.
int main(int argc, char** argv) { return zanthor::bench::Run(argc, argv); }
