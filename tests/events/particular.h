// Helpers of the event tests: the "particular" object written, one event on known lines.
#pragma once

#include <string>
#include <string_view>

#include "events/event_fixture.h"

namespace zanthor::testing {

// The "particular" object of the one event `f` converts, from its key to its
// closing brace (indented 9 blanks, as the level file holds it).
inline std::string ParticularOf(EventFixture& f) {
  std::string events = f.Events();
  size_t start = events.find("\"particular\":");
  size_t end = events.rfind("\n      }");
  if (start == std::string::npos || end == std::string::npos || end < start) return events;
  return events.substr(start, end - start);
}

// A document holding one event of `type`: the element opens on line 2 and its
// "details" object, holding `details`, on line 3, so that a report made on the
// details cursor says line 3 and one made on the element cursor line 2.
inline std::string EventOnLine2(std::string_view type, std::string_view details) {
  return "{\"events\": [\n"
         "  {\"id\": 1, \"type\": \"" +
         std::string(type) +
         "\", \"trigger\": \"always\",\n"
         "   \"details\": {" +
         std::string(details) +
         "\n"
         "   }}\n"
         "]}";
}

}  // namespace zanthor::testing
