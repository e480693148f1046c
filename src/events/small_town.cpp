// Small Town converted: its services set up and written first, each with a new event id.
#include "events/small_town.h"

#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/name_table.h"
#include "design/design_keys.h"
#include "design/writer.h"
#include "events/event_names.h"
#include "events/money_items.h"
#include "events/tavern.h"
#include "export/reader.h"

namespace zanthor {

namespace {

// A picture of a service the town builds, by the name the art map knows it by.
PictureData ServicePicture(std::string_view name) {
  PictureData picture;
  picture.filename = name;
  picture.picType = kSmallPicDib;
  return picture;
}

// A town's cost modifier as a cost factor, or `fallback` for a text that names none.
uint32_t CostFactorOf(std::string_view modifier, uint32_t fallback) {
  return ValueOfName(CostFactorNames, modifier).value_or(fallback);
}

struct Scale {
  int32_t times;
  int32_t per;
};

// By cost factor: the training fee is 1000 * times / per.
constexpr Scale kCostScales[] = {
    {0, 1}, {1, 100}, {1, 50}, {1, 20}, {1, 10}, {1, 5}, {1, 4},  {1, 3},  {1, 2},  {2, 3},
    {1, 1}, {3, 2},   {2, 1},  {3, 1},  {4, 1},  {5, 1}, {10, 1}, {20, 1}, {50, 1}, {100, 1},
};
static_assert(std::size(kCostScales) == CostFactorNames.size(), "a scale for every cost factor");

constexpr int32_t kTownTrainingFee = 1000;
constexpr int32_t kNormalCostFactor = 10;

struct TownKey {
  std::string_view key;
  std::string_view baseclass;  // the class the town's hall trains
};

constexpr TownKey kCanTrainKeys[kTownClassCount] = {
    {"can_cleric_train", "cleric"},   {"can_fighter_train", "fighter"},
    {"can_mage_train", "magic-user"}, {"can_paladin_train", "paladin"},
    {"can_ranger_train", "ranger"},   {"can_thief_train", "thief"},
};

// False when the town's details list no "shop_items".
bool SetUpShop(JReader& details, ShopEvent& shop) {
  shop.picture1 = ServicePicture("Shopkeeper");
  shop.costFactor = CostFactorOf(details.GetString("shop_cost_modifier", Missing::kReport), 0);
  bool listed = details.ForEachObjectIn("shop_items", Missing::kReport, [&] {
    ItemEntry item;
    item.key = details.GetInt("id", Missing::kQuiet);
    item.itemID = details.GetString("name", Missing::kQuiet);
    item.quantity = details.GetInt("quantity", Missing::kQuiet);
    shop.inventory.push_back(std::move(item));
  });
  shop.costToID = 20;
  shop.canID = 1;
  shop.canAppraiseGems = 1;
  shop.canAppraiseJewels = 1;
  return listed;
}

void SetUpTemple(JReader& details, Missing missing, TempleEvent& temple) {
  temple.costFactor = static_cast<int32_t>(CostFactorOf(
      details.GetString("traininghall_temple_cost_modifier", missing), kNormalCostFactor));
  temple.maxLevel = details.GetInt("highest_spell_level_offered", missing);
  temple.picture1 = ServicePicture("Temple Priest");
  AddTempleSpells(temple.spellbook, temple.maxLevel);
}

void SetUpTrainingHall(JReader& details, Missing missing, const SmallTownEvent& town,
                       TrainingHallEvent& hall) {
  for (size_t c = 0; c < kTownClassCount; ++c) {
    if (town.canTrain[c] != 0) {
      hall.baseclasses.push_back(
          BaseclassEntry{std::string(kCanTrainKeys[c].baseclass), 1, 40, {}});
    }
  }
  hall.cost = TownTrainingCost(details.GetString("traininghall_temple_cost_modifier", missing));
  hall.picture1 = ServicePicture("Arms Master");
}

// Writes a service of the town as an event of its own, before the town's: with the
// town's line and the level's next event id, which `townId` keeps for the town's "chains".
template <typename Record>
void WriteService(EventOutput& out, const SmallTownEvent& town, Record& service, EventType type,
                  uint32_t& townId, void (*write)(EventOutput&, const Record&)) {
  service.eventType = type;
  service.line = town.line;
  service.eventId = out.level.TakeEventId();
  townId = static_cast<uint32_t>(service.eventId);
  out.WriteEventAndStartNext(service, write);
}

}  // namespace

int32_t TownTrainingCost(std::string_view modifier) {
  std::optional<uint32_t> factor = ValueOfName(CostFactorNames, modifier);
  if (!factor) return kTownTrainingFee;
  const Scale& scale = kCostScales[*factor];
  return kTownTrainingFee * scale.times / scale.per;
}

void ReadSmallTown(EventInput& in, SmallTownEvent& town) {
  JReader& details = in.details;
  details.ReadBoolByte("has_inn", Missing::kReport, town.hasInn);
  details.ReadBoolByte("has_shop", Missing::kReport, town.hasShop);
  details.ReadBoolByte("has_tavern", Missing::kReport, town.hasTavern);
  details.ReadBoolByte("has_temple", Missing::kReport, town.hasTemple);
  details.ReadBoolByte("has_traininghall", Missing::kReport, town.hasTrainingHall);
  details.ReadBoolByte("has_vault", Missing::kReport, town.hasVault);
  details.ReadString("text", Missing::kReport, town.text);
  details.ReadString("tavern_tale", Missing::kReport, town.tavernTale);
  ReadDetailsPicture(details, Missing::kReport, town.picture1);
  // Looked for, and reported when missing, though only the set-ups use them.
  details.GetInt("traininghall_temple_cost_modifier", Missing::kReport);
  details.GetInt("shop_cost_modifier", Missing::kReport);
  for (size_t c = 0; c < kTownClassCount; ++c) {
    details.ReadBoolByte(kCanTrainKeys[c].key, Missing::kReport, town.canTrain[c]);
  }

  if (town.hasInn != 0) town.camp.picture1 = ServicePicture("Camp 3");
  bool shopListed = town.hasShop != 0 && SetUpShop(details, town.shop);
  // Whether the temple's and the training hall's keys are reported follows the
  // shop: once its "shop_items" list has been read they are quiet, while a town
  // without a shop, or whose shop has no such list, reports them when missing. The
  // reports are part of what a conversion gives, so the rule is kept as it stands.
  Missing serviceKeys = shopListed ? Missing::kQuiet : Missing::kReport;
  if (town.hasTemple != 0) SetUpTemple(details, serviceKeys, town.temple);
  if (town.hasTrainingHall != 0) {
    SetUpTrainingHall(details, serviceKeys, town, town.trainingHall);
  }
  if (town.hasVault != 0) town.vault.picture1 = ServicePicture("Sasha");
}

void WriteSmallTown(EventOutput& out, const SmallTownEvent& town) {
  JWriter& w = out.writer;
  auto chains = w.OneLineObject(design_keys::kChains);
  if (town.templeId != 0) w.WriteUnsigned("temple", town.templeId);
  if (town.trainId != 0) w.WriteUnsigned("train", town.trainId);
  if (town.shopId != 0) w.WriteUnsigned("shop", town.shopId);
  if (town.innId != 0) w.WriteUnsigned("inn", town.innId);
  if (town.tavernId != 0) w.WriteUnsigned("tavern", town.tavernId);
  if (town.vaultId != 0) w.WriteUnsigned("vault", town.vaultId);
}

void ConvertSmallTown(EventInput& in, EventOutput& out) {
  SmallTownEvent town;
  ReadEventHeader(in, town);
  ReadSmallTown(in, town);

  if (town.hasTavern != 0) {
    TavernEvent tavern;
    tavern.picture1 = ServicePicture("Bartender");
    tavern.tales[0] = TavernTale{town.tavernTale, 999};
    WriteService(out, town, tavern, EventType::kTavern, town.tavernId, WriteTavern);
  }
  if (town.hasTemple != 0) {
    WriteService(out, town, town.temple, EventType::kTemple, town.templeId, WriteTemple);
  }
  if (town.hasTrainingHall != 0) {
    WriteService(out, town, town.trainingHall, EventType::kTrainingHall, town.trainId,
                 WriteTrainingHall);
  }
  if (town.hasShop != 0) {
    WriteService(out, town, town.shop, EventType::kShop, town.shopId, WriteShop);
  }
  if (town.hasInn != 0) {
    WriteService(out, town, town.camp, EventType::kCamp, town.innId, WriteCamp);
  }
  if (town.hasVault != 0) {
    WriteService(out, town, town.vault, EventType::kVault, town.vaultId, WriteVault);
  }
  WriteEvent(out, town, WriteSmallTown);
}

}  // namespace zanthor
