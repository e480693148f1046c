// Writes a level's "zones" (its own, then default zones 9 to 16) and its "stepEvents".
#include "levels/zones.h"

#include <cstdio>
#include <string>

#include "artmap/art_map.h"
#include "design/design_keys.h"
#include "design/writer.h"
#include "export/reader.h"
#include "levels/map_grid.h"

namespace zanthor {

namespace {

// Turns three lists of a level's config into design output. The rest settings are read into a
// vector first, and WriteZones then looks up each listed zone in it by id. The default zones
// follow in the same list and share the helpers for common members and rest events. Step events
// are converted on their own and need nothing from the zones.
constexpr int kZoneTriggerCount = 16;
constexpr int32_t kFirstDefaultZone = 9;
constexpr int32_t kLastDefaultZone = 16;

// The buffer has room for the longest case: "Zone -2147483648" is 16 characters, 17 of the 24 with
// the terminating null, so `n` is the length of the whole text.
std::string DefaultZoneName(int32_t id) {
  char name[24];
  int n = std::snprintf(name, sizeof name, "Zone %d", static_cast<int>(id));
  return std::string(name, static_cast<size_t>(n));
}

void WriteCommonZoneMembers(JWriter& writer, const char* indoorCombatArt) {
  writer.WriteString("summonedMonster", "");
  writer.WriteInt("addedTurningDifficulty", 0);
  writer.WriteString("allowMap", "Area Mapping");
  writer.WriteBool("AllowMagic", true);
  writer.WriteBool("AllowAutoDarken", true);
  writer.WriteString("indoorCombatArt", indoorCombatArt);
  writer.WriteString("outdoorCombatArt", "combat_Wilderness.png");
  writer.BeginObject("sounds");
  writer.WriteBool("useNightMusic", false);
  writer.WriteInt("startTime", 1800);
  writer.WriteInt("endTime", 600);
  writer.EndObject();
}

// A null `setting` stands for a zone that has none: its event allows resting and holds 0 for
// everything else.
void WriteRestEvent(JWriter& writer, const RestSetting* setting) {
  writer.BeginObject(design_keys::kRestEvent);
  if (setting != nullptr) {
    writer.WriteInt("allowResting", setting->restingAllowed);
    // The event id goes under the same key as the object around it.
    writer.WriteInt(design_keys::kRestEvent, setting->eventId);
    writer.WriteInt("chance", setting->encounterPercentChance);
    writer.WriteInt("everyMin", setting->minuteInterval);
    writer.WriteInt("prevMinChecked", 9);
  } else {
    writer.WriteInt("allowResting", 1);
    writer.WriteInt(design_keys::kRestEvent, 0);
    writer.WriteInt("chance", 0);
    writer.WriteInt("everyMin", 0);
    writer.WriteInt("prevMinChecked", 0);
  }
  writer.EndObject();
}

void WriteZonePicture(const ArtMap& artMap, Console& console, JWriter& writer, std::string_view key,
                      const std::string& name) {
  PictureData picture;
  picture.filename = name;
  picture.picType = name.empty() ? 0 : kSmallPicDib;
  WritePicture(artMap, console, writer, key, picture);
}

}  // namespace

std::vector<RestSetting> ReadRestSettings(const JReader& config) {
  std::vector<RestSetting> settings;
  JReader rest(config);
  // A missing list is reported; a setting may leave any of its keys out.
  rest.ForEachObjectIn("rest_events", Missing::kReport, [&] {
    // The reference holds only until the next emplace_back, which may move the vector's storage,
    // so it is not kept beyond this one element.
    RestSetting& setting = settings.emplace_back();
    setting.id = rest.GetInt("id", Missing::kQuiet);
    setting.eventId = rest.GetInt("event_id", Missing::kQuiet);
    setting.encounterPercentChance = rest.GetInt("encounter_percent_chance", Missing::kQuiet);
    setting.minuteInterval = rest.GetInt("minute_interval", Missing::kQuiet);
    setting.restingAllowed = rest.GetInt("resting_allowed", Missing::kQuiet);
  });
  return settings;
}

void WriteZones(const ArtMap& artMap, Console& console, const JReader& config, const LevelArt& art,
                const std::vector<RestSetting>& restSettings, JWriter& writer) {
  JReader zones(config);
  bool listed = zones.EnterList("zones", Missing::kReport);
  // Begun whether or not the config has the list, since the default zones below go into it either
  // way.
  auto list = writer.List(design_keys::kZones);
  // The element's object is begun before the element is entered, so that a
  // file cut short by a bad element still holds it. A missing list is reported; a
  // zone may leave any of its keys out.
  if (listed)
    zones.ForEachElement([&] {
      auto zone = writer.ElementObject();
      zones.EnterElement();
      int32_t id = zones.GetInt("id", Missing::kQuiet);
      writer.WriteInt(design_keys::kId, id);
      writer.WriteString("zoneMsg", zones.GetString("message", Missing::kQuiet));
      std::string name = zones.GetString("name", Missing::kQuiet);
      // A zone with id 3 and an empty name is written as "Zone 3".
      writer.WriteString(design_keys::kZoneName, name.empty() ? DefaultZoneName(id) : name);
      WriteCommonZoneMembers(writer, "dungeon_Adobe.png");
      WriteZonePicture(artMap, console, writer, "campArt", art.camp);
      WriteZonePicture(artMap, console, writer, "treasurePicture", art.treasure);
      const RestSetting* match = nullptr;
      // The first setting with the zone's id wins: with settings for zones 2, 5 and 2, zone 2
      // takes the first and the third is not used. Without a match the pointer stays null, and
      // WriteRestEvent writes its defaults.
      for (const RestSetting& setting : restSettings) {
        if (setting.id == id) {
          match = &setting;
          break;
        }
      }
      WriteRestEvent(writer, match);
      zones.Leave();
    });
  // Both ends are included, which makes eight zones. Unlike the listed ones they get no "campArt"
  // or "treasurePicture".
  for (int32_t id = kFirstDefaultZone; id <= kLastDefaultZone; ++id) {
    auto zone = writer.ElementObject();
    writer.WriteInt(design_keys::kId, id);
    // The name comes before "zoneMsg" here, the reverse of the listed zones, so sharing this code
    // between the two would change the order of the members written.
    writer.WriteString(design_keys::kZoneName, DefaultZoneName(id));
    writer.WriteString("zoneMsg", "");
    WriteCommonZoneMembers(writer, "combat_Dungeon.png");
    WriteRestEvent(writer, nullptr);
  }
}

void ConvertStepEvents(const JReader& config, JWriter& writer) {
  JReader steps(config);
  bool listed = steps.EnterList("step_events", Missing::kReport);
  auto list = writer.List(design_keys::kStepEvents);
  char key[24];
  // The separator is written before the element is entered, and its object after.
  // A missing list is reported; a step event may leave any of its keys out.
  if (listed)
    steps.ForEachElement([&] {
      writer.BeginElement();
      steps.EnterElement();
      auto step = writer.Object({});
      writer.WriteString(design_keys::kId, steps.GetString("id", Missing::kQuiet));
      writer.WriteString(design_keys::kStepEvent, steps.GetString("event_id", Missing::kQuiet));
      writer.WriteString(design_keys::kSteps, steps.GetString("num_steps", Missing::kQuiet));
      int32_t triggers[kZoneTriggerCount];
      for (int zone = 1; zone <= kZoneTriggerCount; ++zone) {
        // Zones count from 1 and the array from 0: "enabled_zone_1" fills triggers[0] and
        // "enabled_zone_16" triggers[15]. That longest key takes 16 of the 24 bytes, its null
        // included.
        std::snprintf(key, sizeof key, "enabled_zone_%d", zone);
        triggers[zone - 1] = steps.GetInt(key, Missing::kQuiet);
      }
      writer.WriteIntArray(design_keys::kTriggers, triggers);
      steps.Leave();
    });
}

}  // namespace zanthor
