// Small towns: one legacy event that becomes an event for each service and the town's own.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "events/event.h"
#include "events/shop_camp_rest.h"
#include "events/town_services.h"

namespace zanthor {

// The classes a town's training hall may train, in the order of canTrain.
enum TownClass : uint8_t {
  kTownCleric,
  kTownFighter,
  kTownMagicUser,
  kTownPaladin,
  kTownRanger,
  kTownThief,
  kTownClassCount,
};

// A whole town in one legacy event. The engine has no such event: each service the
// town has becomes an event of its own, written before the town, whose "chains"
// then name their ids.
struct SmallTownEvent : GameEvent {
  uint8_t hasTavern = 0;
  uint8_t hasTemple = 0;
  uint8_t hasVault = 0;
  uint8_t hasShop = 0;
  uint8_t hasInn = 0;
  uint8_t hasTrainingHall = 0;
  std::array<uint8_t, kTownClassCount> canTrain{};  // by TownClass
  std::string tavernTale;                           // the one tale of the town's tavern
  // The ids given to the service events; 0 for a service the town does not have.
  uint32_t templeId = 0;
  uint32_t trainId = 0;
  uint32_t shopId = 0;
  uint32_t innId = 0;
  uint32_t tavernId = 0;
  uint32_t vaultId = 0;
  CampEvent camp;  // the inn
  ShopEvent shop;
  TempleEvent temple;
  TrainingHallEvent trainingHall;
  VaultEvent vault;
};

// The training fee of the town's hall: 1000 scaled by the cost modifier named
// `modifier` (a CostFactorNames name), in integer arithmetic; 1000 for any other text.
int32_t TownTrainingCost(std::string_view modifier);

// Reads the town's keys and sets up the services it has.
void ReadSmallTown(EventInput& in, SmallTownEvent& town);

// The town's "particular": the one-line object "chains" with the ids of its services.
void WriteSmallTown(EventOutput& out, const SmallTownEvent& town);

// The dispatch row's converter: the services' events (tavern, temple, training hall,
// shop, inn, vault, each taking the level's next event id), then the town's.
void ConvertSmallTown(EventInput& in, EventOutput& out);

}  // namespace zanthor
