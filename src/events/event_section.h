#pragma once

#include <span>

namespace zanthor {

struct Conversion;
struct EventRoute;
class JReader;
class JWriter;

// The event section of a level file: computes NextEventId from the level's
// "events", then writes "specialKeys" and the "events" list. `level` stands in
// the level object.
void WriteEventSection(Conversion& conversion, const JReader& level, JWriter& writer);

// The same with the events converted by `routes` instead of the program's table.
void WriteEventSection(Conversion& conversion, const JReader& level, JWriter& writer,
                       std::span<const EventRoute> routes);

}  // namespace zanthor
