// Combats and monsters: the records of "Combat", "Pick One Combat" and "Monster" events.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "events/event.h"
#include "events/event_names.h"
#include "events/money_items.h"

namespace zanthor {

// The kind of a monster entry; written by name ("MONSTER", ...), "UNKNOWN" for any
// other code.
enum class MonsterTypeCode : int32_t {
  kUnknown = 0,
  kCharacter = 1,
  kNpc = 2,
  kMonster = 3,
  kFakeCharacter = 127,
  kInParty = 128,
};

// One group of monsters of a combat, or the monster of a "Monster" event.
struct MonsterEntry {
  int32_t fixedNumber = 0;  // the count is fixed, not rolled
  int32_t number = 0;
  int32_t diceSides = 0;  // the roll of the count; 0 when it is not rolled
  int32_t diceNumber = 0;
  int32_t diceBonus = 0;
  std::string name;
  std::string typeText;  // a combat's type text as read; not written
  MonsterTypeCode typeCode = MonsterTypeCode::kUnknown;
  int32_t friendly = 0;
  int32_t moraleAdjustment = 0;
  Money money;
  ItemList possessions;
};

// The sounds of a combat; the kit has none to give.
struct CombatSounds {
  std::vector<std::string> backgroundSounds;
  std::vector<std::string> nightSounds;
  int32_t endTime = 600;
  int32_t startTime = 1800;
  int32_t useNightMusic = 0;
};

// "Combat" and "Pick One Combat".
struct CombatEvent : GameEvent {
  Distance distance = Distance::kUpClose;
  Direction direction = Direction::kAnyAllSides;  // a converted combat is always "In Front Of"
  Surprise surprise = Surprise::kNeither;
  int32_t autoApproach = 0;
  int32_t outdoors = 0;
  int32_t monsterTreasure = 0;
  int32_t partyNeverDies = 0;
  int32_t noExperience = 0;  // written negated, as "partyGainsExp"
  int32_t noMagic = 0;
  int32_t pickOne = 0;  // one of the groups at random, written as "randomMonster"
  std::string deathSound;
  std::string moveSound;
  std::string turnUndeadSound;
  int32_t monsterMorale = 0;
  TurnModifier turnModifier = TurnModifier::kNone;
  std::vector<MonsterEntry> monsters;
  CombatSounds sounds;
};

// No key is reported when absent: every key of a combat may be left out.
void ReadCombat(EventInput& in, CombatEvent& combat);
void WriteCombat(EventOutput& out, const CombatEvent& combat);

// "Monster": one monster entry, read from the event's "details" and written straight
// into the event's object, without "general".
void ReadMonsterEvent(EventInput& in, MonsterEntry& monster);
void WriteMonsterEvent(EventOutput& out, const MonsterEntry& monster);

// Reads the monster of the object `cursor` stands in; no key is reported when absent.
void ReadMonsterEntry(JReader& cursor, const ItemTable& items, MonsterEntry& monster);
// Writes the members of `monster` into the writer's open object.
void WriteMonsterEntry(JWriter& writer, const MonsterEntry& monster);
// Writes the list "monsters", leaving out the entries named "NONE"; nothing at all
// when `monsters` is empty.
void WriteMonsterList(JWriter& writer, const std::vector<MonsterEntry>& monsters);

}  // namespace zanthor
