// Taverns and tavern tales: fights, drinks and the barkeeper's tales.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "events/event.h"

namespace zanthor {

// A tale told in a tavern.
struct TavernTale {
  std::string text;
  int32_t count = 0;
};

// A drink a tavern serves, and how drunk it makes.
struct TavernDrink {
  std::string name;
  int32_t points = 0;
};

inline constexpr int kTavernTaleSlots = 20;
inline constexpr int kTavernDrinkSlots = 5;

// A tavern: fights, drinks and the barkeeper's tales.
struct TavernEvent : GameEvent {
  int32_t forceExit = 0;
  int32_t allowFights = 0;
  int32_t allowDrinks = 0;
  int32_t eachTaleOnlyOnce = 0;
  int32_t inflation = 0;
  int32_t barkeep = 0;
  uint32_t fightChain = 0;
  uint32_t drinkChain = 0;
  int32_t drinkPointTrigger = 0;
  int32_t taleOrder = 0;  // TaleOrderNames
  // Slot k holds tale number k + 1 and drink number k + 1; an empty slot is not written.
  std::array<TavernTale, kTavernTaleSlots> tales;
  std::array<TavernDrink, kTavernDrinkSlots> drinks;
};

// Tales only, in the order they were found.
struct TavernTalesEvent : GameEvent {
  std::vector<TavernTale> tales;
};

void ReadTavern(EventInput& in, TavernEvent& tavern);
void WriteTavern(EventOutput& out, const TavernEvent& tavern);

void ReadTavernTales(EventInput& in, TavernTalesEvent& tales);
void WriteTavernTales(EventOutput& out, const TavernTalesEvent& tales);

}  // namespace zanthor
