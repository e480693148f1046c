// A level's zones with their rest settings, and its step events.
#pragma once

#include <cstdint>
#include <vector>

namespace zanthor {

class ArtMap;
class Console;
struct LevelArt;
class JReader;
class JWriter;

// One element of a level's "rest_events": how a rest in one zone is interrupted.
struct RestSetting {
  int32_t id = 0;  // the zone
  int32_t eventId = 0;
  int32_t encounterPercentChance = 0;
  int32_t minuteInterval = 0;
  int32_t restingAllowed = 0;
};

// Reads config "rest_events" in input order; `config` stands in the level's "config".
std::vector<RestSetting> ReadRestSettings(const JReader& config);

// Writes the list "zones": the level's zones, then the default zones 9 to 16.
void WriteZones(const ArtMap& artMap, Console& console, const JReader& config, const LevelArt& art,
                const std::vector<RestSetting>& restSettings, JWriter& writer);

// Writes the list "stepEvents" from config "step_events".
void ConvertStepEvents(const JReader& config, JWriter& writer);

}  // namespace zanthor
