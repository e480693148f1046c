#include "events/item_events.h"

#include <string>
#include <string_view>

#include "events/event_names.h"
#include "events/town_services.h"
#include "events/trigger.h"
#include "json/reader.h"
#include "json/writer.h"

namespace zanthor {

namespace {

struct SelectorPrefix {
  std::string_view text;
  SpecialItemEntry::Kind kind;
};

// In the order they are tried. A quest is neither an item nor a key for the engine.
constexpr SelectorPrefix kSelectorPrefixes[] = {
    {"special item", SpecialItemEntry::Kind::kItem},
    {"special key", SpecialItemEntry::Kind::kKey},
    {"special quest", SpecialItemEntry::Kind::kNeither},
};

}  // namespace

void ReadSpecialItem(EventInput& in, SpecialItemEvent& special) {
  // Nothing here makes the cursor silent: every key is reported when missing.
  JReader& details = in.details.Reported();
  special.waitForReturn = 0;
  std::string selector = details.GetString("special_item_key_quest");
  details.ReadString("text", special.text);
  ReadServicePicture(details, special.picture1);
  SpecialItemEntry entry;
  entry.operation = details.GetString("action") == "take from party"
                        ? SpecialItemEntry::Operation::kTake
                        : SpecialItemEntry::Operation::kGive;

  bool known = false;
  for (const SelectorPrefix& prefix : kSelectorPrefixes) {
    if (selector.starts_with(prefix.text)) {
      entry.kind = prefix.kind;
      entry.index = 0;
      ReadNumberAfterPrefix(selector, prefix.text, entry.index);
      known = true;
      break;
    }
  }
  if (!known) {
    details.ReportError("cannot determine special item type");
    entry.kind = SpecialItemEntry::Kind::kNeither;
    entry.index = -1;
  }
  entry.itemId = 1;
  special.specialItems.push_back(entry);
  special.forceExit = 0;
}

void WriteSpecialItem(EventOutput& out, const SpecialItemEvent& special) {
  JWriter& w = out.writer;
  w.WriteBool("waitForReturn", special.waitForReturn != 0);
  w.WriteBool("forceExit", special.forceExit != 0);
  WriteSpecialItems(w, special.specialItems);
}

}  // namespace zanthor
