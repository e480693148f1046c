#include "levels/level_file.h"

#include <cstdio>

#include "driver/conversion.h"
#include "driver/fatal_error.h"
#include "events/event_section.h"
#include "json/reader.h"
#include "json/writer.h"
#include "levels/map_grid.h"
#include "levels/zones.h"

namespace zanthor {

namespace {

constexpr int32_t kMaxMapSize = 100;

char UpperCaseAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Reads the level's "strings"; nothing of them reaches the level file.
void SkipLevelStrings(const JReader& level) {
  JReader strings(level);
  strings.EnterList("strings");
  std::string text;
  for (;;) {
    strings.optional = true;
    if (!strings.NextElement()) break;
    strings.EnterElement();
    strings.GetInt("id");
    strings.ReadString("string", text);
    strings.Leave();
  }
}

void WriteEntryPoints(const JReader& config, LevelTableEntry& entry, JWriter& writer) {
  JReader points(config);
  points.EnterList("entry_points");
  writer.BeginList("entryPoints");
  for (;;) {
    points.optional = true;
    if (!points.NextElement()) break;
    points.EnterElement();
    EntryPoint point;
    writer.BeginElement();
    writer.BeginObject();
    writer.pretty = false;
    point.id = points.GetInt("id");
    writer.WriteInt("index", point.id);
    point.facing = points.GetString("facing");
    if (!point.facing.empty()) point.facing[0] = UpperCaseAscii(point.facing[0]);
    writer.WriteString("facing", point.facing);
    point.x = points.GetInt("x");
    point.y = points.GetInt("y");
    const int32_t xy[2] = {point.x, point.y};
    writer.WriteIntArray("xy", xy);
    writer.EndObject();
    writer.pretty = true;
    entry.entryPoints.push_back(std::move(point));
    points.Leave();
  }
  writer.EndList();
}

void WriteLevelInfo(Conversion& conversion, const JReader& config, int32_t& overland,
                    JWriter& writer) {
  JReader info(config);
  writer.BeginObject("levelInfo");
  conversion.mapWidth = info.GetInt("map_width");
  conversion.mapHeight = info.GetInt("map_height");
  writer.WriteInt("width", conversion.mapWidth);
  writer.WriteInt("height", conversion.mapHeight);
  if (conversion.mapWidth > kMaxMapSize || conversion.mapHeight > kMaxMapSize) {
    ReportFatal("Map too large");
  }
  overland = info.GetInt("is_overland");
  writer.WriteInt("overland", overland);
  writer.WriteString("avStyle", "AnyView");
  writer.WriteString("name", info.GetString("name"));
  writer.WriteString("stepSound", "");
  writer.WriteString("bumpSound", "");
  writer.BeginObject("backgroundSounds");
  writer.EndObject();
  WriteEntryPoints(config, conversion.levelTable.back(), writer);
  writer.EndObject();
}

}  // namespace

void OpenDesignFile(Conversion& conversion, OutputFile& file, std::string_view name) {
  if (file.Create(conversion.PathOf(name), OutputFile::Mode::kRaw)) return;
  std::string message = "Cannot open output file '";
  message.append(name);
  message += '\'';
  ReportFatal(std::move(message));
}

void ConvertLevel(Conversion& conversion, const JReader& level, int32_t id, JWriter& writer) {
  conversion.console.Print("Converting level %d\n", static_cast<int>(id));
  writer.WriteUnsigned("comment QELT json line number = ", level.ElementLine());
  writer.WriteInt("level", id);

  conversion.levelTable.push_back(LevelTableEntry{id, {}});
  conversion.currentLevelIndex = static_cast<int32_t>(static_cast<uint32_t>(id) - 1u);
  JReader config(level);
  config.EnterObject("config");

  SkipLevelStrings(level);
  std::vector<RestSetting> restSettings = ReadRestSettings(config);

  int32_t overland = 0;
  WriteLevelInfo(conversion, config, overland, writer);

  writer.BeginObject("levelData");
  // Read a second time, so a missing size is reported again.
  writer.WriteInt("width", config.GetInt("map_width"));
  writer.WriteInt("height", config.GetInt("map_height"));
  writer.WriteString("version", "???");
  writer.WriteString("prevZone", "???");
  LevelArt art;
  WriteGridSection(conversion, level, overland, art, writer);
  WriteZones(conversion, config, art, restSettings, writer);
  WriteEventSection(conversion, level, writer);
  writer.WriteString("avArt", "AreaViewZoneArt.png");
  writer.BeginList("asl");
  writer.EndList();
  ConvertStepEvents(config, writer);
  WriteWallAndBackgroundSets(conversion, art.slots, writer);
  writer.EndObject();
}

void ConvertLevels(Conversion& conversion, JReader& /*global*/, JReader& levels) {
  char fileName[32];
  for (;;) {
    levels.optional = true;
    if (!levels.NextElement()) break;
    levels.EnterElement();
    int32_t id = levels.GetInt("id");
    std::snprintf(fileName, sizeof fileName, "Level%03d.txt", static_cast<int>(id));

    OutputFile file;
    OpenDesignFile(conversion, file, fileName);
    JWriter writer(file);
    writer.pretty = true;
    writer.BeginObject();
    std::string version = conversion.buildDate;
    version += ':';
    version += conversion.buildTime;
    writer.WriteString("QELTExport Version", version);
    writer.WriteString("Zanthr Version", kProgramVersion);
    // A fresh copy reads the level's own keys with `optional` clear, so that a
    // missing one is reported.
    ConvertLevel(conversion, JReader(levels), id, writer);
    writer.EndObject();
    file.Close();
    levels.Leave();
  }
}

}  // namespace zanthor
