// Destinations read from an event's keys (levels counted from 0, wrapping) and written.
#include "events/destination.h"

#include "events/event.h"
#include "json/name_table.h"
#include "json/reader.h"
#include "json/writer.h"

namespace zanthor {

namespace {

// The kit's words for a facing, to FacingNames.
constexpr WordCode kFacingWords[] = {
    {"north", 0},
    {"east", 1},
    {"south", 2},
    {"west", 3},
};

// Level ids are read from the export as they stand, so the arithmetic wraps
// rather than overflows.
int32_t AddWrapped(int32_t value, int32_t delta) {
  return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(delta));
}

}  // namespace

void ReadDestination(const LevelEvents& level, JReader& details, const DestinationKeys& keys,
                     Destination& destination) {
  details.ReadBoolInt(keys.execute, destination.executeEvent);

  details.Silent();
  destination.entryPoint = -1;
  details.ReadInt("dest_entry_point", destination.entryPoint);
  details.ReadInt("dest_entry", destination.entryPoint);

  destination.level = AddWrapped(details.GetInt("dest_level"), -1);
  if (destination.level < 0) destination.level = level.levelIndex;

  destination.x = details.GetInt(keys.x);
  destination.y = details.GetInt(keys.y);

  destination.facing = 4;
  ReadWord(details, keys.facing, kFacingWords, destination.facing);
}

void WriteDestination(JWriter& writer, std::string_view name, const Destination& destination) {
  writer.BeginObject(name);
  writer.WriteBool("executeEventAtDestination", destination.executeEvent != 0);
  if (destination.entryPoint >= 0) writer.WriteInt("entryPoint", destination.entryPoint);
  writer.WriteInt("level", AddWrapped(destination.level, 1));
  const int32_t xy[] = {destination.x, destination.y};
  writer.WriteIntArray("xy", xy);
  writer.WriteEnum("facing", destination.facing, FacingNames);
  writer.EndObject();
}

}  // namespace zanthor
