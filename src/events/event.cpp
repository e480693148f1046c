// The header every event shares, read and written as "general", and the index of event cells.
#include "events/event.h"

#include "base/name_table.h"
#include "design/design_keys.h"
#include "design/writer.h"
#include "export/reader.h"

namespace zanthor {

void EventCellIndex::Add(int32_t eventId, int32_t x, int32_t y) {
  // A later column replaces an earlier match; within a column the first match stays.
  auto [at, added] = cells_.try_emplace(eventId, Cell{x, y});
  // With id 7 added at (2,5), (2,9) and (4,1), the second has the same column and is ignored, and
  // the third replaces the first. Only a difference in x is tested, so the largest column wins
  // just because columns are added in rising order.
  if (!added && at->second.x != x) at->second = Cell{x, y};
}

bool EventCellIndex::Find(int32_t eventId, int32_t& x, int32_t& y) const {
  auto at = cells_.find(eventId);
  if (at == cells_.end()) return false;
  x = at->second.x;
  y = at->second.y;
  return true;
}

// The order matters: the id is needed for the cell look-up, and the trigger for choosing the chain
// field.
void ReadEventHeader(EventInput& in, GameEvent& event) {
  JReader& element = in.element;
  event.eventType = in.type;
  event.line = static_cast<int32_t>(element.ElementLine());
  element.ReadInt("id", Missing::kQuiet, event.eventId);

  event.x = -1;
  event.y = -1;
  // The result can be ignored, since Find leaves the -1, -1 set above when no cell holds the id.
  in.level.cells.Find(event.eventId, event.x, event.y);

  ReadTrigger(element, event.trigger);

  ReadPictureName(element, "picture", Missing::kQuiet, event.picture1);
  ReadPictureObject(element, "picture2", Missing::kQuiet, event.picture2);

  event.text = element.GetString("text", Missing::kQuiet);
  event.text2 = element.GetString("text2", Missing::kQuiet);
  event.text3 = element.GetString("text3", Missing::kQuiet);

  event.chainEventHappen = 0;
  event.chainEventNotHappen = 0;
  // One key serves both fields, and the trigger's chain mode then clears one. A chained id of 12
  // ends in chainEventNotHappen under kIfNotHappens and in chainEventHappen under any other mode.
  element.ReadInt("chained_event_id", Missing::kQuiet, event.chainEventHappen);
  element.ReadInt("chained_event_id", Missing::kQuiet, event.chainEventNotHappen);
  if (event.trigger.chainMode == ChainMode::kIfNotHappens) {
    event.chainEventHappen = 0;
  } else {
    event.chainEventNotHappen = 0;
  }

  event.timer = 0;
  element.ReadInt64("timer", Missing::kQuiet, event.timer);
}

bool ReadDetailsPicture(JReader& details, Missing missing, PictureData& picture) {
  bool found = details.ReadString("picture", missing, picture.filename);
  // Worked out from the name held now, whether or not the key was found, so that type and name
  // agree.
  picture.picType = picture.filename.empty() ? 0 : kSmallPicDib;
  return found;
}

void WriteEventHeader(EventOutput& out, const GameEvent& event) {
  JWriter& writer = out.writer;
  auto general = writer.Object(design_keys::kGeneral);
  {
    // On the line of "general" itself, so that the event's output begins with
    // where it came from in the export.
    auto line = writer.OneLine();
    writer.WriteInt("json Line Number", event.line);
  }

  writer.WriteEnum(design_keys::kEventType, event.eventType, EventTypeNames);
  // The id is kept signed but written unsigned, so a negative one comes out as a large number.
  writer.WriteUnsigned(design_keys::kEventId, static_cast<uint32_t>(event.eventId));
  const int32_t xy[] = {event.x, event.y};
  writer.WriteIntArray(design_keys::kXy, xy);
  WriteTrigger(writer, event.trigger);
  WritePicture(out.artMap, out.console, writer, "picture1", event.picture1);
  WritePicture(out.artMap, out.console, writer, "picture2", event.picture2);
  writer.WriteStringIfNotEmpty(design_keys::kText, event.text);
  writer.WriteStringIfNotEmpty(design_keys::kText2, event.text2);
  writer.WriteStringIfNotEmpty(design_keys::kText3, event.text3);
  // 0 stands for no chained event, so its key is left out; at most one of the two is written for a
  // header as ReadEventHeader leaves it.
  if (event.chainEventHappen != 0)
    writer.WriteUnsigned(design_keys::kChainEventHappen, event.chainEventHappen);
  if (event.chainEventNotHappen != 0) {
    writer.WriteUnsigned(design_keys::kChainEventNotHappen, event.chainEventNotHappen);
  }
  if (event.timer != 0) writer.WriteInt64("timer", event.timer);
}

}  // namespace zanthor
