#include "events/event.h"

#include <algorithm>

#include "driver/conversion.h"
#include "json/name_tables.h"
#include "json/reader.h"
#include "json/writer.h"
#include "levels/map_grid.h"

namespace zanthor {

EventCellIndex::EventCellIndex(const MapGrid& grid, int32_t width, int32_t height) {
  int32_t columns = std::clamp(width, 0, kMapSize);
  int32_t rows = std::clamp(height, 0, kMapSize);
  cells_.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
  // The cells are visited in the order of the search the index stands for:
  // column by column, each from its top. A later column replaces an earlier
  // match; within a column the first match stays.
  for (int32_t cx = 0; cx < columns; ++cx) {
    for (int32_t cy = 0; cy < rows; ++cy) {
      int32_t id = grid.cells[static_cast<size_t>(cx)][static_cast<size_t>(cy)].eventId;
      auto [at, added] = cells_.try_emplace(id, Cell{cx, cy});
      if (!added && at->second.x != cx) at->second = Cell{cx, cy};
    }
  }
}

bool EventCellIndex::Find(int32_t eventId, int32_t& x, int32_t& y) const {
  auto at = cells_.find(eventId);
  if (at == cells_.end()) return false;
  x = at->second.x;
  y = at->second.y;
  return true;
}

void ReadEventHeader(EventInput& in, GameEvent& event, EventType type) {
  JReader& element = in.element;
  element.optional = true;
  event.eventType = type;
  event.line = static_cast<int32_t>(element.ElementLine());
  element.ReadInt("id", event.eventId);

  event.x = -1;
  event.y = -1;
  in.cells.Find(event.eventId, event.x, event.y);

  ReadTrigger(element, event.trigger);

  ReadPictureName(element, "picture", event.picture1);
  element.optional = true;
  ReadPictureObject(element, "picture2", event.picture2);

  element.optional = true;
  event.text = element.GetString("text");
  event.text2 = element.GetString("text2");
  event.text3 = element.GetString("text3");

  event.chainEventHappen = 0;
  event.chainEventNotHappen = 0;
  element.ReadInt("chained_event_id", event.chainEventHappen);
  element.ReadInt("chained_event_id", event.chainEventNotHappen);
  if (event.trigger.chainMode == ChainMode::kIfNotHappens) {
    event.chainEventHappen = 0;
  } else {
    event.chainEventNotHappen = 0;
  }

  event.timer = 0;
  element.ReadInt64("timer", event.timer);
}

void WriteEventHeader(Conversion& conversion, JWriter& writer, const GameEvent& event) {
  writer.BeginObject("general");
  // On the line of "general" itself, so that the event's output begins with
  // where it came from in the export.
  writer.pretty = false;
  writer.WriteInt("json Line Number", event.line);
  writer.pretty = true;

  writer.WriteEnum("eventType", static_cast<uint32_t>(event.eventType), EventTypeNames);
  writer.WriteUnsigned("eventID", static_cast<uint32_t>(event.eventId));
  const int32_t xy[] = {event.x, event.y};
  writer.WriteIntArray("xy", xy);
  WriteTrigger(writer, event.trigger);
  WritePicture(conversion, writer, "picture1", event.picture1);
  WritePicture(conversion, writer, "picture2", event.picture2);
  writer.WriteStringIfNotEmpty("text", event.text);
  writer.WriteStringIfNotEmpty("text2", event.text2);
  writer.WriteStringIfNotEmpty("text3", event.text3);
  if (event.chainEventHappen != 0) writer.WriteUnsigned("chainEventHappen", event.chainEventHappen);
  if (event.chainEventNotHappen != 0) {
    writer.WriteUnsigned("chainEventNotHappen", event.chainEventNotHappen);
  }
  if (event.timer != 0) writer.WriteInt64("timer", event.timer);
  writer.EndObject();
}

}  // namespace zanthor
