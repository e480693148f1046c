// Encounters: monsters met at a distance, with five choices for the party.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "events/event.h"

namespace zanthor {

// One of the five choices of an encounter.
struct EncounterButton {
  std::string label;
  int32_t present = 0;  // only the present buttons are written
  int32_t allowUpClose = 0;
  int32_t onlyUpClose = 0;
  uint32_t optionResult = 0;  // EncounterResultNames
  uint32_t chain = 0;
};

// Monsters met at a distance.
struct EncounterEvent : GameEvent {
  uint32_t distance = 0;  // DistanceNames
  int32_t monsterSpeed = 0;
  uint32_t zeroRangeResult = 0;  // EncounterResultNames: what happens at range zero
  int32_t combatChain = 0;
  int32_t talkChain = 0;
  int32_t escapeChain = 0;
  std::array<EncounterButton, 5> buttons;
};

// Every key is reported when absent, the 25 button keys included.
void ReadEncounter(EventInput& in, EncounterEvent& encounter);
void WriteEncounter(EventOutput& out, const EncounterEvent& encounter);

}  // namespace zanthor
