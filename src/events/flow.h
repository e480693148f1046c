// Events that pass on to others: chains, random events and guided tours.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "events/event.h"
#include "events/event_names.h"

namespace zanthor {

// A pass on to another event, possibly under a condition on a special key, a
// special item or a quest.
struct ChainEvent : GameEvent {
  uint32_t chain = 0;
};

inline constexpr int kRandomSlotCount = 13;

// A pass on to one of several events by chance: slot s chains to chains[s] with
// the chance chances[s].
struct RandomEvent : GameEvent {
  std::array<uint32_t, kRandomSlotCount> chains{};
  std::array<uint8_t, kRandomSlotCount> chances{};  // percent
};

// One step of a guided tour.
struct TourStep {
  std::string text;
  TourAction action = TourAction::kNoAction;
};

inline constexpr int kTourStepCount = 24;

// The party moved along a scripted path.
struct GuidedTourEvent : GameEvent {
  int32_t startX = 0;  // where the tour starts (GameEvent's x and y are the event's cell)
  int32_t startY = 0;
  int32_t facing = 0;
  int32_t executeEvent = 0;
  int32_t useStartLocation = 0;
  std::array<TourStep, kTourStepCount> steps;
};

// No key is reported when absent. A "trigger_data" of "special key <n>", "special item <n>" or
// "special quest <n>" makes the event's trigger ask for that key, item or quest.
void ReadChain(EventInput& in, ChainEvent& event);
void WriteChain(EventOutput& out, const ChainEvent& event);
// No key is reported when absent. The slots come from the repeated "possibleChain" members, in
// their order; only the slots with both a chance and a chain are written.
void ReadRandom(EventInput& in, RandomEvent& event);
void WriteRandom(EventOutput& out, const RandomEvent& event);
// Each text names the step it is shown before; a later text for the same step wins.
void ReadGuidedTour(EventInput& in, GuidedTourEvent& event);
void WriteGuidedTour(EventOutput& out, const GuidedTourEvent& event);

}  // namespace zanthor
