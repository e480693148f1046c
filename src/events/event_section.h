#pragma once

namespace zanthor {

struct Conversion;
class JReader;
class JWriter;

// The event section of a level file: computes NextEventId from the level's
// "events", then writes "specialKeys" and the "events" list. `level` stands in
// the level object.
void WriteEventSection(Conversion& conversion, const JReader& level, JWriter& writer);

}  // namespace zanthor
