// Writes a level's event section: the first free event id, then each event by the table.
#include "events/event_section.h"

#include <string>

#include "design/design_keys.h"
#include "design/writer.h"
#include "events/dispatch.h"
#include "events/event.h"
#include "export/reader.h"

namespace zanthor {

namespace {

constexpr int kSpecialKeyCount = 8;

// One more than the largest "id" of the level's events; 1 when there are none.
int32_t FirstFreeEventId(const JReader& levelCursor) {
  int32_t next = 1;
  JReader walk(levelCursor);
  walk.ForEachObjectIn("events", Missing::kReport, [&] {
    int32_t id = 0;
    if (walk.ReadInt("id", Missing::kQuiet, id) && id >= next) {
      // Ids come from the export as they stand; the largest one wraps rather
      // than overflows.
      next = static_cast<int32_t>(static_cast<uint32_t>(id) + 1u);
    }
  });
  return next;
}

}  // namespace

void WriteEventSection(const EventContext& run, const JReader& levelCursor, LevelEvents& level,
                       JWriter& writer, std::span<const EventRoute> routes) {
  level.nextEventId = FirstFreeEventId(levelCursor);

  {
    auto keys = writer.List("specialKeys");
    for (int i = 0; i < kSpecialKeyCount; ++i) writer.WriteElement("0");
  }

  auto events = writer.List(design_keys::kEvents);
  JReader walk(levelCursor);
  walk.ForEachObjectIn("events", Missing::kReport, [&] {
    JReader details(walk);
    details.EnterObject("details", Missing::kReport);

    auto event = writer.ElementObject();
    // An event without a type is reported as of an unknown type instead.
    std::string type = walk.GetString("type", Missing::kQuiet);
    // The converter gets its own copy of the element cursor, so that the walk
    // goes on from this element whatever the converter does with it.
    JReader element(walk);
    EventInput in{element, details, run.items, level};
    EventOutput out{writer, run.artMap, run.console, level};
    DispatchEvent(in, out, type, routes);
  });
}

}  // namespace zanthor
