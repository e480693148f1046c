#include "events/event_section.h"

#include <string>

#include "driver/conversion.h"
#include "events/dispatch.h"
#include "events/event.h"
#include "json/reader.h"
#include "json/writer.h"

namespace zanthor {

namespace {

constexpr int kSpecialKeyCount = 8;

// One more than the largest "id" of the level's events; 1 when there are none.
int32_t FirstFreeEventId(const JReader& level) {
  int32_t next = 1;
  JReader walk(level);
  if (!walk.EnterList("events")) return next;
  for (;;) {
    walk.optional = true;
    if (!walk.NextElement()) break;
    walk.EnterElement();
    int32_t id = 0;
    if (walk.ReadInt("id", id) && id >= next) {
      // Ids come from the export as they stand; the largest one wraps rather
      // than overflows.
      next = static_cast<int32_t>(static_cast<uint32_t>(id) + 1u);
    }
    walk.Leave();
  }
  walk.Leave();
  return next;
}

}  // namespace

void WriteEventSection(Conversion& conversion, const JReader& level, JWriter& writer) {
  WriteEventSection(conversion, level, writer, EventRoutes());
}

void WriteEventSection(Conversion& conversion, const JReader& level, JWriter& writer,
                       std::span<const EventRoute> routes) {
  conversion.nextEventId = FirstFreeEventId(level);

  writer.BeginList("specialKeys");
  for (int i = 0; i < kSpecialKeyCount; ++i) {
    writer.BeginElement();
    writer.WriteQuoted("0");
  }
  writer.EndList();

  const EventCellIndex cells(*conversion.mapGrid, conversion.mapWidth, conversion.mapHeight);
  writer.BeginList("events");
  JReader walk(level);
  if (walk.EnterList("events")) {
    for (;;) {
      walk.optional = true;
      if (!walk.NextElement()) break;
      walk.EnterElement();
      JReader details(walk);
      details.EnterObject("details");

      writer.BeginElement();
      writer.BeginObject();
      std::string type = walk.GetString("type");
      // The converter gets its own copy of the element cursor, so that the walk
      // goes on from this element whatever the converter does with it.
      JReader element(walk);
      element.optional = true;
      EventInput in{conversion, cells, element, details, writer, EventType::kNoEvent, 0};
      DispatchEvent(in, type, routes);

      walk.Leave();
      writer.EndObject();
    }
    walk.Leave();
  }
  writer.EndList();
}

}  // namespace zanthor
