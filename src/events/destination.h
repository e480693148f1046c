// Where an event sends the party: the destination record, its reading and its writing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zanthor {

// The facing after a transfer.
enum class Facing : uint32_t { kNorth, kEast, kSouth, kWest, kUnchanged };
inline constexpr std::array<std::string_view, 5> FacingNames{
    "North", "East", "South", "West", "Unchanged",
};
static_assert(FacingNames.size() == static_cast<size_t>(Facing::kUnchanged) + 1,
              "a name for every facing");

struct LevelEvents;
class JReader;
class JWriter;
enum class Missing : uint8_t;

// A place an event sends the party to.
struct Destination {
  int32_t executeEvent = 0;  // run the event found there on arrival
  Facing facing = Facing::kUnchanged;
  int32_t entryPoint = -1;  // -1: none
  int32_t level = 0;        // 0-based: the level id - 1
  int32_t x = 0;
  int32_t y = 0;
};

// The keys that name a destination's execute flag, cell and facing; each
// converter chooses its own.
struct DestinationKeys {
  std::string_view execute;
  std::string_view x;
  std::string_view y;
  std::string_view facing;
};

// Reads a destination from the "details" object that `details` stands in; every
// field is set, an absent execute key giving false. `missing` says whether an absent
// execute key is reported; the other keys never are. A "dest_level" of 0 or below,
// or none, sends the party to a cell of the level being converted; only the
// smallest 32-bit value, which wraps when 1 is taken from it, names a level instead.
// False when the execute key is absent.
bool ReadDestination(const LevelEvents& level, JReader& details, const DestinationKeys& keys,
                     Missing missing, Destination& destination);

// Writes `destination` as the object `name`.
void WriteDestination(JWriter& writer, std::string_view name, const Destination& destination);

}  // namespace zanthor
