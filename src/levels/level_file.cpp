#include "levels/level_file.h"

#include <cstdio>
#include <memory>

#include "events/event.h"
#include "events/event_section.h"
#include "json/fatal_error.h"
#include "json/reader.h"
#include "json/writer.h"
#include "levels/map_grid.h"
#include "levels/zones.h"
#include "platform/console.h"

namespace zanthor {

namespace {

constexpr int32_t kMaxMapSize = 100;

char UpperCaseAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Reads the level's "strings"; nothing of them reaches the level file.
void SkipLevelStrings(const JReader& level) {
  JReader strings(level);
  std::string text;
  strings.ForEachObjectIn("strings", [&] {
    strings.GetInt("id");
    strings.ReadString("string", text);
  });
}

void WriteEntryPoints(const JReader& config, LevelTableEntry& entry, JWriter& writer) {
  JReader points(config);
  bool listed = points.EnterList("entry_points");
  auto list = writer.List("entryPoints");
  // The element's object is begun before the element is entered, so that a file
  // cut short by a bad element still holds it.
  if (listed)
    points.ForEachElement([&] {
      EntryPoint point;
      auto line = writer.OneLineElementObject();
      points.EnterElement();
      point.id = points.GetInt("id");
      writer.WriteInt("index", point.id);
      point.facing = points.GetString("facing");
      if (!point.facing.empty()) point.facing[0] = UpperCaseAscii(point.facing[0]);
      writer.WriteString("facing", point.facing);
      point.x = points.GetInt("x");
      point.y = points.GetInt("y");
      const int32_t xy[2] = {point.x, point.y};
      writer.WriteIntArray("xy", xy);
      entry.entryPoints.push_back(std::move(point));
      points.Leave();
    });
}

void WriteLevelInfo(LevelMap& map, const JReader& config, LevelTableEntry& entry, int32_t& overland,
                    JWriter& writer) {
  JReader info(config);
  auto levelInfo = writer.Object("levelInfo");
  map.width = info.GetInt("map_width");
  map.height = info.GetInt("map_height");
  writer.WriteInt("width", map.width);
  writer.WriteInt("height", map.height);
  if (map.width > kMaxMapSize || map.height > kMaxMapSize) ReportFatal("Map too large");
  overland = info.GetInt("is_overland");
  writer.WriteInt("overland", overland);
  writer.WriteString("avStyle", "AnyView");
  writer.WriteString("name", info.GetString("name"));
  writer.WriteString("stepSound", "");
  writer.WriteString("bumpSound", "");
  writer.BeginObject("backgroundSounds");
  writer.EndObject();
  WriteEntryPoints(config, entry, writer);
}

}  // namespace

void OpenDesignFile(const DesignFolder& folder, OutputFile& file, std::string_view name) {
  if (folder.Create(file, name, OutputFile::Mode::kRaw)) return;
  std::string message = "Cannot open output file '";
  message.append(name);
  message += '\'';
  ReportFatal(std::move(message));
}

void ConvertLevel(const LevelRun& run, const JReader& level, int32_t id, JWriter& writer) {
  run.console.Print("Converting level %d\n", static_cast<int>(id));
  writer.WriteUnsigned("comment QELT json line number = ", level.ElementLine());
  writer.WriteInt("level", id);

  LevelTableEntry& entry = run.levelTable.emplace_back(LevelTableEntry{id, {}});
  // The state of this level alone: its map, and what its events share.
  auto map = std::make_unique<LevelMap>();
  LevelEvents events;
  events.levelIndex = static_cast<int32_t>(static_cast<uint32_t>(id) - 1u);
  JReader config(level);
  config.EnterObject("config");

  SkipLevelStrings(level);
  std::vector<RestSetting> restSettings = ReadRestSettings(config);

  int32_t overland = 0;
  WriteLevelInfo(*map, config, entry, overland, writer);

  auto levelData = writer.Object("levelData");
  // Read a second time, so a missing size is reported again.
  writer.WriteInt("width", config.GetInt("map_width"));
  writer.WriteInt("height", config.GetInt("map_height"));
  writer.WriteString("version", "???");
  writer.WriteString("prevZone", "???");
  LevelArt art;
  WriteGridSection(*map, run.console, level, overland, art, writer);
  WriteZones(run.artMap, run.console, config, art, restSettings, writer);
  IndexEventCells(*map, events.cells);
  WriteEventSection(EventContext{run.artMap, run.items, run.console}, level, events, writer);
  writer.WriteString("avArt", "AreaViewZoneArt.png");
  writer.BeginList("asl");
  writer.EndList();
  ConvertStepEvents(config, writer);
  WriteWallAndBackgroundSets(run.artMap, run.console, art.slots, writer);
}

void ConvertLevels(const LevelRun& run, JReader& levels) {
  char fileName[32];
  levels.ForEachObject([&] {
    int32_t id = levels.GetInt("id");
    std::snprintf(fileName, sizeof fileName, "Level%03d.txt", static_cast<int>(id));

    OutputFile file;
    OpenDesignFile(run.folder, file, fileName);
    JWriter writer(file);
    {
      auto root = writer.Object({});
      std::string version = run.folder.buildDate;
      version += ':';
      version += run.folder.buildTime;
      writer.WriteString("QELTExport Version", version);
      writer.WriteString("Zanthr Version", kProgramVersion);
      // A fresh copy reads the level's own keys in the reported mode.
      ConvertLevel(run, JReader(levels), id, writer);
    }
    file.Close();
  });
}

}  // namespace zanthor
