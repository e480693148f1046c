// Encounters: monsters met at a distance, with five choices for the party.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "events/event.h"
#include "events/event_names.h"

namespace zanthor {

// One of the five choices of an encounter.
struct EncounterButton {
  std::string label;
  int32_t present = 0;  // only the present buttons are written
  int32_t allowUpClose = 0;
  int32_t onlyUpClose = 0;
  EncounterResult optionResult = EncounterResult::kNoResult;
  uint32_t chain = 0;
};

// Monsters met at a distance.
struct EncounterEvent : GameEvent {
  Distance distance = Distance::kUpClose;
  int32_t monsterSpeed = 0;
  EncounterResult zeroRangeResult = EncounterResult::kNoResult;  // what happens at range zero
  int32_t combatChain = 0;
  int32_t talkChain = 0;
  int32_t escapeChain = 0;
  std::array<EncounterButton, 5> buttons;
};

// Every key is reported when absent, the 25 button keys included.
void ReadEncounter(EventInput& in, EncounterEvent& encounter);
void WriteEncounter(EventOutput& out, const EncounterEvent& encounter);

}  // namespace zanthor
