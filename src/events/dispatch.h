// The dispatch of events: the table of input types, target types and converters.
#pragma once

#include <span>
#include <string_view>

#include "events/event.h"

namespace zanthor {

// One row of the dispatch table: an input "type", the event type it becomes and
// the converter that makes it, usually the frame ConvertEvent<Record, Read, Write>
// (or ConvertBareEvent for the events without "general"); every row has one.
struct EventRoute {
  std::string_view inputType;
  EventType targetType;  // handed to the converter as EventInput::type
  EventConverter converter;
  EventVariant variant = EventVariant::kPlain;  // handed to it as EventInput::variant
};

// The table in the order of its look-up.
std::span<const EventRoute> EventRoutes();

// Converts the event of `in` by the first row of `routes` whose input type is
// `type`; a type found in no row (the empty one too) is reported on the element
// cursor and nothing is written.
void DispatchEvent(EventInput& in, EventOutput& out, std::string_view type,
                   std::span<const EventRoute> routes = EventRoutes());

}  // namespace zanthor
