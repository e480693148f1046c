#include "levels/zones.h"

#include <cstdio>
#include <string>

#include "artmap/art_map.h"
#include "json/reader.h"
#include "json/writer.h"
#include "levels/map_grid.h"

namespace zanthor {

namespace {

constexpr int kZoneTriggerCount = 16;
constexpr int32_t kFirstDefaultZone = 9;
constexpr int32_t kLastDefaultZone = 16;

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

void WriteRestEvent(JWriter& writer, const RestSetting* setting) {
  writer.BeginObject("restEvent");
  if (setting != nullptr) {
    writer.WriteInt("allowResting", setting->restingAllowed);
    writer.WriteInt("restEvent", setting->eventId);
    writer.WriteInt("chance", setting->encounterPercentChance);
    writer.WriteInt("everyMin", setting->minuteInterval);
    writer.WriteInt("prevMinChecked", 9);
  } else {
    writer.WriteInt("allowResting", 1);
    writer.WriteInt("restEvent", 0);
    writer.WriteInt("chance", 0);
    writer.WriteInt("everyMin", 0);
    writer.WriteInt("prevMinChecked", 0);
  }
  writer.EndObject();
}

void WriteZonePicture(Conversion& conversion, JWriter& writer, const char* key,
                      const std::string& name) {
  PictureData picture;
  picture.filename = name;
  picture.picType = name.empty() ? 0 : kSmallPicDib;
  WritePicture(conversion, writer, key, picture);
}

}  // namespace

std::vector<RestSetting> ReadRestSettings(const JReader& config) {
  std::vector<RestSetting> settings;
  JReader rest(config);
  rest.EnterList("rest_events");
  for (;;) {
    rest.optional = true;
    if (!rest.NextElement()) break;
    rest.EnterElement();
    RestSetting& setting = settings.emplace_back();
    setting.id = rest.GetInt("id");
    setting.eventId = rest.GetInt("event_id");
    setting.encounterPercentChance = rest.GetInt("encounter_percent_chance");
    setting.minuteInterval = rest.GetInt("minute_interval");
    setting.restingAllowed = rest.GetInt("resting_allowed");
    rest.Leave();
  }
  return settings;
}

void WriteZones(Conversion& conversion, const JReader& config, const LevelArt& art,
                const std::vector<RestSetting>& restSettings, JWriter& writer) {
  JReader zones(config);
  zones.EnterList("zones");
  writer.BeginList("zones");
  for (;;) {
    zones.optional = true;
    if (!zones.NextElement()) break;
    writer.BeginElement();
    writer.BeginObject();
    zones.EnterElement();
    int32_t id = zones.GetInt("id");
    writer.WriteInt("id", id);
    writer.WriteString("zoneMsg", zones.GetString("message"));
    std::string name = zones.GetString("name");
    writer.WriteString("zoneName", name.empty() ? DefaultZoneName(id) : name);
    WriteCommonZoneMembers(writer, "dungeon_Adobe.png");
    WriteZonePicture(conversion, writer, "campArt", art.camp);
    WriteZonePicture(conversion, writer, "treasurePicture", art.treasure);
    const RestSetting* match = nullptr;
    for (const RestSetting& setting : restSettings) {
      if (setting.id == id) {
        match = &setting;
        break;
      }
    }
    WriteRestEvent(writer, match);
    writer.EndObject();
    zones.Leave();
  }
  for (int32_t id = kFirstDefaultZone; id <= kLastDefaultZone; ++id) {
    writer.BeginElement();
    writer.BeginObject();
    writer.WriteInt("id", id);
    writer.WriteString("zoneName", DefaultZoneName(id));
    writer.WriteString("zoneMsg", "");
    WriteCommonZoneMembers(writer, "combat_Dungeon.png");
    WriteRestEvent(writer, nullptr);
    writer.EndObject();
  }
  writer.EndList();
}

void ConvertStepEvents(const JReader& config, JWriter& writer) {
  JReader steps(config);
  steps.EnterList("step_events");
  writer.BeginList("stepEvents");
  char key[24];
  for (;;) {
    steps.optional = true;
    if (!steps.NextElement()) break;
    writer.BeginElement();
    steps.EnterElement();
    writer.BeginObject();
    writer.WriteString("id", steps.GetString("id"));
    writer.WriteString("event", steps.GetString("event_id"));
    writer.WriteString("steps", steps.GetString("num_steps"));
    int32_t triggers[kZoneTriggerCount];
    for (int zone = 1; zone <= kZoneTriggerCount; ++zone) {
      std::snprintf(key, sizeof key, "enabled_zone_%d", zone);
      triggers[zone - 1] = steps.GetInt(key);
    }
    writer.WriteIntArray("triggers", triggers);
    writer.EndObject();
    steps.Leave();
  }
  writer.EndList();
}

}  // namespace zanthor
