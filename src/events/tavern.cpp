// Tavern and Tavern Tales converted: the kit's numbered tale and drink slots.
#include "events/tavern.h"

#include <string>
#include <string_view>
#include <utility>

#include "design/design_keys.h"
#include "design/writer.h"
#include "events/event_names.h"
#include "export/reader.h"

namespace zanthor {

namespace {

// "tale_<n>", "drink_<n>_name", "drink_<n>_points": the kit numbers its slots from 1.
std::string TaleKey(int n) { return "tale_" + std::to_string(n); }
std::string DrinkKey(int n, std::string_view what) {
  std::string key = "drink_" + std::to_string(n);
  key.push_back('_');
  key.append(what);
  return key;
}

// The filled slots of `slots` as one-line elements of the list `key`: the slot's
// index, its number and its text. A slot without a text is left out.
template <typename Slot, size_t N>
void WriteFilledSlots(JWriter& w, std::string_view key, const std::array<Slot, N>& slots,
                      std::string_view numberKey, int32_t Slot::*number, std::string_view textKey,
                      std::string Slot::*text) {
  auto list = w.List(key);
  for (size_t slot = 0; slot < N; ++slot) {
    const Slot& filled = slots[slot];
    if ((filled.*text).empty()) continue;
    auto element = w.OneLineElementObject();
    w.WriteInt("index", static_cast<int32_t>(slot));
    w.WriteInt(numberKey, filled.*number);
    w.WriteString(textKey, filled.*text);
  }
}

}  // namespace

void ReadTavern(EventInput& in, TavernEvent& tavern) {
  JReader& details = in.details;
  details.ReadBoolInt("force_backup_one_step", Missing::kReport, tavern.forceExit);
  tavern.inflation = 0;
  tavern.barkeep = 0;
  details.ReadBoolInt("allow_fights", Missing::kReport, tavern.allowFights);
  details.ReadBoolInt("allow_drinks", Missing::kReport, tavern.allowDrinks);
  details.ReadInt("chain_event_fight", Missing::kReport, tavern.fightChain);
  details.ReadInt("chain_event_drunk", Missing::kReport, tavern.drinkChain);
  details.ReadInt("chain_event_drunk_trigger_points", Missing::kReport, tavern.drinkPointTrigger);
  ReadDetailsPicture(details, Missing::kReport, tavern.picture1);
  // The kit has one order of its own; every other word, and none, is random.
  tavern.taleOrder = details.GetString("tale_order", Missing::kReport) == "in order" ? 0 : 1;
  details.ReadString("text", Missing::kReport, tavern.text);
  tavern.eachTaleOnlyOnce = 0;

  // Tales and drinks are numbered slots that a designer fills or leaves out: none
  // is reported when absent.
  for (int n = 1; n <= kTavernTaleSlots; ++n) {
    std::string text;
    if (details.ReadString(TaleKey(n), Missing::kQuiet, text)) {
      tavern.tales[static_cast<size_t>(n - 1)] = TavernTale{std::move(text), 0};
    }
  }
  for (int n = 1; n <= kTavernDrinkSlots; ++n) {
    std::string name;
    if (!details.ReadString(DrinkKey(n, "name"), Missing::kQuiet, name)) continue;
    int32_t points = 0;
    details.ReadInt(DrinkKey(n, "points"), Missing::kQuiet, points);
    tavern.drinks[static_cast<size_t>(n - 1)] = TavernDrink{std::move(name), points};
  }
}

void WriteTavern(EventOutput& out, const TavernEvent& tavern) {
  JWriter& w = out.writer;
  w.WriteBool("forceExit", tavern.forceExit != 0);
  w.WriteInt("inflation", tavern.inflation);
  w.WriteInt("barkeep", tavern.barkeep);
  w.WriteBool("allowFights", tavern.allowFights != 0);
  w.WriteBool("allowDrinks", tavern.allowDrinks != 0);
  w.WriteUnsigned(design_keys::kFightChain, tavern.fightChain);
  w.WriteUnsigned(design_keys::kDrinkChain, tavern.drinkChain);
  w.WriteInt("drinkPointTrigger", tavern.drinkPointTrigger);
  w.WriteEnum("taleOrder", static_cast<uint32_t>(tavern.taleOrder), TaleOrderNames);
  w.WriteBool("eachTaleOnlyOnce", tavern.eachTaleOnlyOnce != 0);
  WriteFilledSlots(w, "tales", tavern.tales, "count", &TavernTale::count, "text",
                   &TavernTale::text);
  WriteFilledSlots(w, "drinks", tavern.drinks, "points", &TavernDrink::points, "name",
                   &TavernDrink::name);
}

void ReadTavernTales(EventInput& in, TavernTalesEvent& tales) {
  // Every tale is optional; nothing else is read.
  JReader& details = in.details;
  for (int n = 1; n <= kTavernTaleSlots; ++n) {
    std::string text;
    if (details.ReadString(TaleKey(n), Missing::kQuiet, text)) {
      tales.tales.push_back(TavernTale{std::move(text), 0});
    }
  }
}

void WriteTavernTales(EventOutput& out, const TavernTalesEvent& tales) {
  JWriter& w = out.writer;
  {
    auto list = w.List("tales");
    // Indexed by position among the tales found, not by tale number; an empty tale
    // keeps its position but is not written.
    for (size_t i = 0; i < tales.tales.size(); ++i) {
      const TavernTale& tale = tales.tales[i];
      if (tale.text.empty()) continue;
      auto element = w.OneLineElementObject();
      w.WriteInt("index", static_cast<int32_t>(i));
      w.WriteInt("count", tale.count);
      w.WriteString("tale", tale.text);
      auto flags = w.List("flags");
    }
  }
  auto flags = w.List("flags");
}

}  // namespace zanthor
