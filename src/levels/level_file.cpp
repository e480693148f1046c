// Writes the level files in order, each level read, converted and handed over as one piece of work.
#include "levels/level_file.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <thread>

#include "base/fatal_error.h"
#include "databases/kept_pass.h"
#include "design/design_keys.h"
#include "design/writer.h"
#include "events/event.h"
#include "events/event_section.h"
#include "export/reader.h"
#include "levels/map_grid.h"
#include "levels/zones.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/threads.h"

namespace zanthor {

namespace {

constexpr int32_t kMaxMapSize = 100;

char UpperCaseAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Reads the level's "strings"; nothing of them reaches the level file. A missing
// list is reported, a string's missing keys are not.
void SkipLevelStrings(const JReader& level) {
  JReader strings(level);
  std::string text;
  strings.ForEachObjectIn("strings", Missing::kReport, [&] {
    strings.GetInt("id", Missing::kQuiet);
    strings.ReadString("string", Missing::kQuiet, text);
  });
}

void WriteEntryPoints(const JReader& config, LevelTableEntry& entry, JWriter& writer) {
  JReader points(config);
  bool listed = points.EnterList("entry_points", Missing::kReport);
  auto list = writer.List(design_keys::kEntryPoints);
  // The element's object is begun before the element is entered, so that a file
  // cut short by a bad element still holds it. An entry point may leave any of its
  // keys out.
  if (listed)
    points.ForEachElement([&] {
      EntryPoint point;
      auto line = writer.OneLineElementObject();
      points.EnterElement();
      point.id = points.GetInt("id", Missing::kQuiet);
      writer.WriteInt(design_keys::kIndex, point.id);
      point.facing = points.GetString("facing", Missing::kQuiet);
      if (!point.facing.empty()) point.facing[0] = UpperCaseAscii(point.facing[0]);
      writer.WriteString(design_keys::kFacing, point.facing);
      point.x = points.GetInt("x", Missing::kQuiet);
      point.y = points.GetInt("y", Missing::kQuiet);
      const int32_t xy[2] = {point.x, point.y};
      writer.WriteIntArray(design_keys::kXy, xy);
      entry.entryPoints.push_back(std::move(point));
      points.Leave();
    });
}

void WriteLevelInfo(LevelMap& map, const JReader& config, LevelTableEntry& entry, int32_t& overland,
                    JWriter& writer) {
  JReader info(config);
  auto levelInfo = writer.Object(design_keys::kLevelInfo);
  map.width = info.GetInt("map_width", Missing::kReport);
  map.height = info.GetInt("map_height", Missing::kReport);
  writer.WriteInt(design_keys::kWidth, map.width);
  writer.WriteInt(design_keys::kHeight, map.height);
  if (map.width > kMaxMapSize || map.height > kMaxMapSize) ReportFatal("Map too large");
  overland = info.GetInt("is_overland", Missing::kReport);
  writer.WriteInt("overland", overland);
  writer.WriteString("avStyle", "AnyView");
  writer.WriteString(design_keys::kName, info.GetString("name", Missing::kReport));
  writer.WriteString(design_keys::kStepSound, "");
  writer.WriteString(design_keys::kBumpSound, "");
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
  writer.WriteInt(design_keys::kLevel, id);

  LevelTableEntry& entry = run.levelTable.emplace_back(LevelTableEntry{id, {}});
  // The state of this level alone: its map, and what its events share.
  // Each member has its initial value (the memory need not be cleared first).
  auto map = std::make_unique_for_overwrite<LevelMap>();
  LevelEvents events;
  events.levelIndex = static_cast<int32_t>(static_cast<uint32_t>(id) - 1u);
  JReader config(level);
  config.EnterObject("config", Missing::kReport);

  SkipLevelStrings(level);
  std::vector<RestSetting> restSettings = ReadRestSettings(config);

  int32_t overland = 0;
  WriteLevelInfo(*map, config, entry, overland, writer);

  auto levelData = writer.Object(design_keys::kLevelData);
  // Read a second time, so a missing size is reported again.
  writer.WriteInt("width", config.GetInt("map_width", Missing::kReport));
  writer.WriteInt("height", config.GetInt("map_height", Missing::kReport));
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

namespace {

// Writes the level file of the level `level` stands in.
void WriteLevelFile(const LevelRun& run, const JReader& level, int32_t id, OutputFile& file) {
  JWriter writer(file);
  {
    auto root = writer.Object({});
    std::string version = run.folder.buildDate;
    version += ':';
    version += run.folder.buildTime;
    writer.WriteString("QELTExport Version", version);
    writer.WriteString("Zanthr Version", kProgramVersion);
    ConvertLevel(run, level, id, writer);
  }
  file.Close();
}

std::string LevelFileName(int32_t id) {
  char name[32];
  std::snprintf(name, sizeof name, "Level%03d.txt", static_cast<int>(id));
  return name;
}

// Puts `cursor` on the level it stands on in a tree of the level's own, when the
// level was read apart; that tree, which must outlive the cursor, or null.
std::unique_ptr<JDocument> ReadApart(JReader& cursor) {
  const ExportPart* part = cursor.document().PartOf(cursor.currentElement());
  if (part == nullptr) return nullptr;
  std::unique_ptr<JDocument> tree = cursor.document().ReadPart(*part);
  cursor = JReader(*tree);
  cursor.NextElement(Missing::kQuiet);
  return tree;
}

// Converts the level `level` stands on into its file; the cursors' reports go to
// `sink` when given.
void ConvertLevelAt(const LevelRun& run, JReader& level, ReportSink* sink) {
  if (sink != nullptr) level.ReportTo(*sink);
  level.EnterElement();
  int32_t id = level.GetInt("id", Missing::kQuiet);
  OutputFile file;
  OpenDesignFile(run.folder, file, LevelFileName(id));
  WriteLevelFile(run, level, id, file);
}

// Converts the level `element` stands on into its file; the cursors' reports go to
// `sink` when given.
void ConvertElement(const LevelRun& run, const JReader& element, ReportSink* sink) {
  JReader level(element);
  std::unique_ptr<JDocument> tree = ReadApart(level);
  ConvertLevelAt(run, level, sink);
}

// Converts the level whose tree, read apart, is `tree` into its file; the cursors'
// reports go to `sink`.
void ConvertTree(const LevelRun& run, JDocument& tree, ReportSink* sink) {
  JReader level(tree);
  level.NextElement(Missing::kQuiet);
  ConvertLevelAt(run, level, sink);
}

}  // namespace

KeptLevel::KeptLevel(const LevelRun& run, const JReader& element) : pass_(run.console, run.folder) {
  pass_.Run([&](const DesignFolder& folder, Console& console) {
    ConvertElement(LevelRun{folder, console, run.artMap, run.items, table_, 1}, element, &pass_);
  });
}

KeptLevel::KeptLevel(const LevelRun& run, std::unique_ptr<JDocument> tree)
    : pass_(run.console, run.folder) {
  pass_.Run([&](const DesignFolder& folder, Console& console) {
    ConvertTree(LevelRun{folder, console, run.artMap, run.items, table_, 1}, *tree, &pass_);
  });
}

KeptLevel::KeptLevel(const LevelRun& run, const PartSource& source, const ExportPart& part)
    : pass_(run.console, run.folder) {
  pass_.Run([&](const DesignFolder& folder, Console& console) {
    ConvertTree(LevelRun{folder, console, run.artMap, run.items, table_, 1}, *source.ReadPart(part),
                &pass_);
  });
}

void KeptLevel::HandOver(const LevelRun& run, OutputFile* errorLog) {
  for (LevelTableEntry& entry : table_) run.levelTable.push_back(std::move(entry));
  pass_.HandOver(run.console, errorLog, run.folder.failures);
}

namespace {

// Levels converted at once: the one whose turn it is and those ahead of it. Each holds
// its tree while it is converted, so when a level's part of the export is large
// (`largest` bytes) they are converted one by one. Six at once are about as fast as
// eight, with less memory and CPU time; four are slower.
unsigned LevelsAtOnce(unsigned threads, uint64_t largest) {
  constexpr uint64_t kLargestAhead = uint64_t{32} << 20;
  constexpr unsigned kMostAtOnce = 6;
  if (largest > kLargestAhead) return 1;
  unsigned most = threads > 0 ? threads : std::thread::hardware_concurrency();
  return std::clamp(most, 1u, kMostAtOnce);
}

}  // namespace

void ConvertLevels(const LevelRun& run, JReader& levels, LevelsConvertedAhead* ahead) {
  // The levels are converted side by side and handed over in their order, so that
  // the files, the console and the log are as if each came after the one before.
  // A level that could not be kept as it was converted ahead is converted again in
  // its turn, and the rest one by one (RunInOrder).
  std::vector<JReader> elements;
  uint64_t largest = 0;
  levels.ForEachElement([&] {
    elements.push_back(levels);
    const ExportPart* part = levels.document().PartOf(levels.currentElement());
    if (part != nullptr) largest = std::max(largest, part->length);
  });
  OutputFile* errorLog = levels.document().errorLog();
  RunInOrder<std::unique_ptr<KeptLevel>>(
      elements.size(), LevelsAtOnce(run.threads, largest),
      [&](size_t i, bool inTurn) -> std::unique_ptr<KeptLevel> {
        if (ahead != nullptr) {
          const JReader& element = elements[i];
          std::unique_ptr<KeptLevel> kept =
              ahead->TakeResult(element.document().ListOf(element.currentElement()));
          // Work in turn is handed over as it is: a result to be redone is dropped.
          if (kept != nullptr && !(inTurn && kept->redo())) return kept;
        }
        if (inTurn) {
          ConvertElement(run, elements[i], nullptr);
          return nullptr;
        }
        return std::make_unique<KeptLevel>(run, elements[i]);
      },
      [&](size_t, std::unique_ptr<KeptLevel> kept) {
        if (kept == nullptr) return true;  // converted in its turn
        if (kept->redo()) return false;
        kept->HandOver(run, errorLog);
        return true;
      });
}

}  // namespace zanthor
