// A town's services: vaults, temples with the spells they offer, and training halls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "events/event.h"

namespace zanthor {

// The party's vault.
struct VaultEvent : GameEvent {
  int32_t forceBackup = 0;
  uint8_t vaultID = 0;  // the engine's vault number; the kit has none, so always 0
};

void ReadVault(EventInput& in, VaultEvent& vault);
void WriteVault(EventOutput& out, const VaultEvent& vault);

// One spell a temple casts for the party; its name is "<spell>|<class>|<level>".
struct SpellEntry {
  std::string name;
  int32_t level = 0;
  int32_t memorized = 0;
  int32_t selected = 0;
};

// The spells a temple offers.
struct SpellBook {
  bool useLimits = true;
  std::vector<SpellEntry> spells;
};

// A temple: spells cast for the party, and donations.
struct TempleEvent : GameEvent {
  int32_t forceExit = 1;
  int32_t allowDonations = 1;
  int32_t costFactor = 10;  // CostFactorNames: "Normal"
  int32_t maxLevel = 7;     // the highest spell level offered
  int32_t donationTrigger = 0;
  uint32_t donationChain = 0;  // the event that a large enough donation runs
  int32_t totalDonation = 0;
  SpellBook spellbook;
};

// A class that a training hall trains, and the levels it trains it through.
struct BaseclassEntry {
  std::string id;
  int32_t minLevel = 0;
  int32_t maxLevel = 0;
  std::string whatever;
};

// A training hall.
struct TrainingHallEvent : GameEvent {
  int32_t forceExit = 0;
  int32_t cost = 0;
  std::vector<BaseclassEntry> baseclasses;
};

// Appends the spells a temple offers when its highest spell level is `maxLevel`:
// none below 1, twelve from 7 on.
void AddTempleSpells(SpellBook& book, int32_t maxLevel);

void ReadTemple(EventInput& in, TempleEvent& temple);
void WriteTemple(EventOutput& out, const TempleEvent& temple);

void ReadTrainingHall(EventInput& in, TrainingHallEvent& hall);
void WriteTrainingHall(EventOutput& out, const TrainingHallEvent& hall);

}  // namespace zanthor
