// Combats and monsters converted: the kit's distance, surprise and monster kind words.
#include "events/combat.h"

#include <string>
#include <string_view>

#include "design/design_keys.h"
#include "design/writer.h"
#include "events/event_names.h"
#include "events/trigger.h"
#include "events/word_table.h"
#include "export/reader.h"

namespace zanthor {

namespace {

// Slots are numbered from 1 to this value in the kit's keys, as in "monster_1_type".
constexpr int kMonsterSlots = 6;

// The names of the monster kinds, both ways.
constexpr WordCase<MonsterTypeCode> kMonsterTypeNames[] = {
    {"CHARACTER", MonsterTypeCode::kCharacter},
    {"NPC", MonsterTypeCode::kNpc},
    {design_keys::kMonsterTypeValue, MonsterTypeCode::kMonster},
    {"FAKE CHARACTER_TYPE", MonsterTypeCode::kFakeCharacter},
    {"IN_PARTY", MonsterTypeCode::kInParty},
};

// kUpClose has no word here; ReadCombat sets it beforehand, and it stays when no row matches.
constexpr WordCase<Distance> kDistances[] = {
    {"nearby", Distance::kNearby},
    {"far away", Distance::kFarAway},
};
// "neither" is also the value set before the read, so an absent key and this word give the same
// result.
constexpr WordCase<Surprise> kSurprises[] = {
    {"neither", Surprise::kNeither},
    {"party", Surprise::kParty},
    {"monster", Surprise::kMonster},
};
// The code is true for outdoors, so ReadCombat can read the word straight into a bool.
constexpr WordCase<bool> kLocations[] = {{"outdoors", true}, {"indoors", false}};
// kNone has no word and comes from the value ReadCombat sets before reading.
constexpr WordCase<TurnModifier> kTurnModifiers[] = {
    {"hard", TurnModifier::kHard},
    {"difficult", TurnModifier::kDifficult},
    {"impossible", TurnModifier::kImpossible},
};

// The engine's names are upper case; only the letters a-z change.
std::string UpperCase(std::string text) {
  // Works on the by-value copy, so the caller's text keeps its case; ReadCombat needs that, as it
  // stores both forms.
  for (char& c : text) {
    // 'r' is 114, and 114 - 97 + 65 gives 82, which is 'R'. The sum is an int, hence the cast back
    // to char.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

// Fills the record from flat keys, giving each word field a default before its read, and then
// builds six monster entries from numbered keys. Entries are appended, so the record's monster
// list should be empty on entry.
void ReadCombat(EventInput& in, CombatEvent& combat) {
  // Every key of a combat may be left out: none is reported.
  JReader& d = in.details;
  d.ReadString("deathSound", Missing::kQuiet, combat.deathSound);
  d.ReadString("moveSound", Missing::kQuiet, combat.moveSound);
  d.ReadString("turnUdeadSound", Missing::kQuiet, combat.turnUndeadSound);
  combat.text = d.GetString("text", Missing::kQuiet);
  combat.distance = Distance::kUpClose;
  ReadWord(d, "start_distance", Missing::kQuiet, kDistances, combat.distance);
  // No key is read for the direction. The assignment is needed because the record itself starts at
  // kAnyAllSides.
  combat.direction = Direction::kInFrontOf;
  combat.surprise = Surprise::kNeither;
  ReadWord(d, "surprise", Missing::kQuiet, kSurprises, combat.surprise);
  d.ReadBoolInt("auto_approach", Missing::kQuiet, combat.autoApproach);
  bool outdoors = false;
  ReadWord(d, "location", Missing::kQuiet, kLocations, outdoors);
  combat.outdoors = outdoors ? 1 : 0;

  // The kit's key says the opposite of the engine's, so it is read into a local and negated.
  // Starting at 0 means an absent key leaves monster treasure on.
  int32_t noTreasure = 0;
  d.ReadBoolInt("no_treasure_from_monsters", Missing::kQuiet, noTreasure);
  combat.monsterTreasure = noTreasure == 0 ? 1 : 0;
  d.ReadBoolInt("party_never_dies", Missing::kQuiet, combat.partyNeverDies);

  // Without either key magic is off.
  int32_t magic = 0;
  // "magic_allowed" wins: "magic_disabled" is looked at just when the first read fails. The first
  // is negated and the second taken as it is, so allowed = true and disabled = false both give
  // noMagic 0.
  if (d.ReadBoolInt("magic_allowed", Missing::kQuiet, magic)) {
    combat.noMagic = magic == 0 ? 1 : 0;
  } else if (d.ReadBoolInt("magic_disabled", Missing::kQuiet, magic)) {
    combat.noMagic = magic;
  } else {
    combat.noMagic = 1;
  }

  // The second spelling of the key is tried when the first gives nothing, and its number is stored
  // unchanged. With neither, the record keeps its morale value.
  if (!d.ReadInt("monster_morale_modifier", Missing::kQuiet, combat.monsterMorale)) {
    d.ReadInt("monster_morale_modifier_pcnt", Missing::kQuiet, combat.monsterMorale);
  }
  combat.turnModifier = TurnModifier::kNone;
  ReadWord(d, "turn_modifier", Missing::kQuiet, kTurnModifiers, combat.turnModifier);
  combat.noExperience = 0;
  // Comes from the event's variant and not from a key. It must be set before the count key is
  // chosen below.
  combat.pickOne = in.variant == EventVariant::kPickOne ? 1 : 0;

  // The two variants name the group size differently: slot 3 is read from "monster_3_quantity" in
  // a pick one combat and from "monster_3_count" otherwise.
  const char* countKey = combat.pickOne != 0 ? "quantity" : "count";
  // All six slots are added, whether or not their keys are present.
  for (int slot = 1; slot <= kMonsterSlots; ++slot) {
    std::string prefix = "monster_" + std::to_string(slot) + "_";
    // Declared inside the loop so that each slot starts from the defaults and takes nothing over
    // from the slot before.
    MonsterEntry monster;
    d.ReadString(prefix + "type", Missing::kQuiet, monster.typeText);
    // A combat gives no separate name, so the type text serves as one. Upper case also lets a slot
    // of type "none" become "NONE", the name WriteMonsterList leaves out.
    monster.name = UpperCase(monster.typeText);
    monster.typeCode = MonsterTypeCode::kMonster;
    d.ReadInt(prefix + "friendly", Missing::kQuiet, monster.friendly);
    d.ReadInt(prefix + countKey, Missing::kQuiet, monster.number);
    // The number is taken as it stands. The dice fields stay 0, and WriteMonsterEntry therefore
    // omits them.
    monster.fixedNumber = 1;
    combat.monsters.push_back(std::move(monster));
  }
  ReadPictureName(d, "picture", Missing::kQuiet, combat.picture1);
}

// Writes the combat's own keys, then the nested sounds, then the monsters. Empty sound names are
// left out, while the flags and numbers are always written.
void WriteCombat(EventOutput& out, const CombatEvent& combat) {
  JWriter& w = out.writer;
  w.WriteStringIfNotEmpty(design_keys::kDeathSound, combat.deathSound);
  w.WriteStringIfNotEmpty(design_keys::kMoveSound, combat.moveSound);
  w.WriteStringIfNotEmpty(design_keys::kTurnUndeadSound, combat.turnUndeadSound);
  w.WriteEnum("distance", combat.distance, DistanceNames);
  w.WriteEnum("direction", combat.direction, DirectionNames);
  w.WriteEnum("surprise", combat.surprise, SurpriseNames);
  w.WriteBool("autoApproach", combat.autoApproach != 0);
  w.WriteBool("outdoors", combat.outdoors != 0);
  w.WriteBool("monsterTreasure", combat.monsterTreasure != 0);
  w.WriteBool("partyNeverDies", combat.partyNeverDies != 0);
  w.WriteBool("noMagic", combat.noMagic != 0);
  w.WriteInt("monsterMorale", combat.monsterMorale);
  w.WriteEnum("turnModifier", combat.turnModifier, TurnModifierNames);
  w.WriteBool("randomMonster", combat.pickOne != 0);
  // ReadCombat sets noExperience to 0, so a combat it has read is written with true here.
  w.WriteBool("partyGainsExp", combat.noExperience == 0);
  {
    // ReadCombat does not fill the sounds, so the record's defaults are written: two objects
    // without entries, false, 1800 and 600.
    const CombatSounds& sounds = combat.sounds;
    auto object = w.Object("sounds");
    {
      // The braces end this object before "nightSounds" begins; without them the later keys would
      // land inside it.
      auto background = w.Object("backgroundSounds");
      // Each sound is written under the same key, so the object repeats that key once per sound.
      for (const std::string& sound : sounds.backgroundSounds)
        w.WriteString(design_keys::kSound, sound);
    }
    {
      auto night = w.Object("nightSounds");
      for (const std::string& sound : sounds.nightSounds) w.WriteString(design_keys::kSound, sound);
    }
    w.WriteBool("useNightMusic", sounds.useNightMusic != 0);
    w.WriteInt("startTime", sounds.startTime);
    w.WriteInt("endTime", sounds.endTime);
  }
  WriteMonsterList(w, combat.monsters);
}

// Reads one monster from the cursor's object. A field whose key is absent keeps the value the
// caller passed in, except for the type code, which is set in every case.
void ReadMonsterEntry(JReader& cursor, const ItemTable& items, MonsterEntry& monster) {
  // Every key of a monster may be left out: none is reported.
  cursor.ReadInt("number", Missing::kQuiet, monster.number);
  std::string type;
  cursor.ReadString("type", Missing::kQuiet, type);
  // A missing or unlisted type becomes kUnknown, which WriteMonsterEntry writes as "UNKNOWN". The
  // match is on the whole word, such as "NPC" for kNpc.
  monster.typeCode = CodeOfWord(kMonsterTypeNames, type).value_or(MonsterTypeCode::kUnknown);
  // The name is kept in the case it was read in; ReadCombat alone turns names into upper case.
  cursor.ReadString("name", Missing::kQuiet, monster.name);
  cursor.ReadBoolInt("friendly", Missing::kQuiet, monster.friendly);
  cursor.ReadInt("moraleAdjustment", Missing::kQuiet, monster.moraleAdjustment);
  cursor.ReadInt("diceSides", Missing::kQuiet, monster.diceSides);
  cursor.ReadInt("diceNumber", Missing::kQuiet, monster.diceNumber);
  cursor.ReadInt("diceBonus", Missing::kQuiet, monster.diceBonus);
  int32_t fixed = 0;
  cursor.ReadBoolInt("fixedNumberOfMonsters", Missing::kQuiet, fixed);
  monster.fixedNumber = fixed == 0 ? 1 : 0;
  ReadMoney(cursor, Missing::kQuiet, monster.money);
  ReadItemList(cursor, "possessions", Missing::kQuiet, items, monster.possessions);
}

// Writes into an object the caller has already opened: a list element for a combat, the event's
// own object for a single monster.
void WriteMonsterEntry(JWriter& writer, const MonsterEntry& monster) {
  // A count of 0 is left out, as are the three dice values below, each tested by itself. Morale
  // and the friendly flag are written even when they are 0.
  if (monster.number != 0) writer.WriteInt("number", monster.number);
  writer.WriteString(design_keys::kType,
                     WordOfCode(kMonsterTypeNames, monster.typeCode).value_or("UNKNOWN"));
  writer.WriteString(design_keys::kName, monster.name);
  writer.WriteBool("friendly", monster.friendly != 0);
  writer.WriteInt("moraleAdjustment", monster.moraleAdjustment);
  if (monster.diceSides != 0) writer.WriteInt("diceSides", monster.diceSides);
  if (monster.diceNumber != 0) writer.WriteInt("diceNumber", monster.diceNumber);
  if (monster.diceBonus != 0) writer.WriteInt("diceBonus", monster.diceBonus);
  writer.WriteBool("fixedNumberOfMonsters", monster.fixedNumber != 0);
  WriteMoney(writer, monster.money);
  WriteItemList(writer, "possessions", monster.possessions);
}

// The early return tests the vector before any name is looked at, so a list made up of "NONE"
// entries still gives a "monsters" key, with no elements.
void WriteMonsterList(JWriter& writer, const std::vector<MonsterEntry>& monsters) {
  if (monsters.empty()) return;
  auto list = writer.List("monsters");
  for (const MonsterEntry& monster : monsters) {
    // Must come before ElementObject, or a skipped monster would leave an empty object in the
    // list. The comparison is exact, so "none" in lower case is not skipped.
    if (monster.name == "NONE") continue;
    auto element = writer.ElementObject();
    WriteMonsterEntry(writer, monster);
  }
}

// The single monster sits directly in the event's details, so those serve as the cursor.
void ReadMonsterEvent(EventInput& in, MonsterEntry& monster) {
  ReadMonsterEntry(in.details, in.items, monster);
}

// Opens no object of its own: the monster's keys go straight to where the writer stands.
void WriteMonsterEvent(EventOutput& out, const MonsterEntry& monster) {
  WriteMonsterEntry(out.writer, monster);
}

}  // namespace zanthor
