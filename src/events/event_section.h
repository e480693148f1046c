// The event section of a level file: "specialKeys" and the converted "events" list.
#pragma once

#include <span>

#include "events/dispatch.h"
#include "events/event.h"

namespace zanthor {

// What the event converters read of the whole run.
struct EventContext {
  const ArtMap& artMap;
  const ItemTable& items;
  Console& console;
};

// The event section of a level file: sets `level.nextEventId` from the level's
// "events", then writes "specialKeys" and the "events" list, converting each event
// by `routes`. `levelCursor` stands in the level object.
void WriteEventSection(const EventContext& run, const JReader& levelCursor, LevelEvents& level,
                       JWriter& writer, std::span<const EventRoute> routes = EventRoutes());

}  // namespace zanthor
