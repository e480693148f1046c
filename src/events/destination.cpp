// Destinations read from an event's keys (levels counted from 0, wrapping) and written.
#include "events/destination.h"

#include "base/name_table.h"
#include "design/design_keys.h"
#include "design/writer.h"
#include "events/event.h"
#include "events/word_table.h"
#include "export/reader.h"

namespace zanthor {

namespace {

// The kit's words for a facing.
constexpr WordCase<Facing> kFacingWords[] = {
    {"north", Facing::kNorth},
    {"east", Facing::kEast},
    {"south", Facing::kSouth},
    {"west", Facing::kWest},
};

// Level ids are read from the export as they stand, so the arithmetic wraps
// rather than overflows.
int32_t AddWrapped(int32_t value, int32_t delta) {
  // Unsigned addition is defined modulo 2^32, so 0 plus -1 becomes 4294967295 and converts back to
  // -1, and the smallest int32_t plus -1 becomes 2147483647.
  return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(delta));
}

}  // namespace

bool ReadDestination(const LevelEvents& level, JReader& details, const DestinationKeys& keys,
                     Missing missing, Destination& destination) {
  destination.executeEvent = 0;
  bool found = details.ReadBoolInt(keys.execute, missing, destination.executeEvent);

  // Two keys fill the same field, and "dest_entry" is read last, so it wins when both are present.
  destination.entryPoint = -1;
  details.ReadInt("dest_entry_point", Missing::kQuiet, destination.entryPoint);
  details.ReadInt("dest_entry", Missing::kQuiet, destination.entryPoint);

  // The export counts levels from 1: a "dest_level" of 3 becomes 2, while 0 becomes -1 and is
  // replaced by the current level's index on the next line.
  destination.level = AddWrapped(details.GetInt("dest_level", Missing::kQuiet), -1);
  if (destination.level < 0) destination.level = level.levelIndex;

  destination.x = details.GetInt(keys.x, Missing::kQuiet);
  destination.y = details.GetInt(keys.y, Missing::kQuiet);

  // kFacingWords has no word for this value, so it has to be set before the look-up.
  destination.facing = Facing::kUnchanged;
  ReadWord(details, keys.facing, Missing::kQuiet, kFacingWords, destination.facing);
  return found;
}

void WriteDestination(JWriter& writer, std::string_view name, const Destination& destination) {
  writer.BeginObject(name);
  writer.WriteBool(design_keys::kExecuteEventAtDestination, destination.executeEvent != 0);
  // Entry point 0 is a real one and is written; a negative value leaves the key out.
  if (destination.entryPoint >= 0)
    writer.WriteInt(design_keys::kEntryPoint, destination.entryPoint);
  // Undoes the subtraction made in ReadDestination, so index 2 is written as 3.
  writer.WriteInt(design_keys::kLevel, AddWrapped(destination.level, 1));
  const int32_t xy[] = {destination.x, destination.y};
  writer.WriteIntArray(design_keys::kXy, xy);
  writer.WriteEnum("facing", destination.facing, FacingNames);
  writer.EndObject();
}

}  // namespace zanthor
