#include "levels/level_file.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "events/event.h"
#include "events/event_section.h"
#include "json/fatal_error.h"
#include "json/reader.h"
#include "json/writer.h"
#include "levels/map_grid.h"
#include "levels/zones.h"
#include "platform/console.h"
#include "platform/files.h"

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
  auto list = writer.List("entryPoints");
  // The element's object is begun before the element is entered, so that a file
  // cut short by a bad element still holds it. An entry point may leave any of its
  // keys out.
  if (listed)
    points.ForEachElement([&] {
      EntryPoint point;
      auto line = writer.OneLineElementObject();
      points.EnterElement();
      point.id = points.GetInt("id", Missing::kQuiet);
      writer.WriteInt("index", point.id);
      point.facing = points.GetString("facing", Missing::kQuiet);
      if (!point.facing.empty()) point.facing[0] = UpperCaseAscii(point.facing[0]);
      writer.WriteString("facing", point.facing);
      point.x = points.GetInt("x", Missing::kQuiet);
      point.y = points.GetInt("y", Missing::kQuiet);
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
  map.width = info.GetInt("map_width", Missing::kReport);
  map.height = info.GetInt("map_height", Missing::kReport);
  writer.WriteInt("width", map.width);
  writer.WriteInt("height", map.height);
  if (map.width > kMaxMapSize || map.height > kMaxMapSize) ReportFatal("Map too large");
  overland = info.GetInt("is_overland", Missing::kReport);
  writer.WriteInt("overland", overland);
  writer.WriteString("avStyle", "AnyView");
  writer.WriteString("name", info.GetString("name", Missing::kReport));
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
  config.EnterObject("config", Missing::kReport);

  SkipLevelStrings(level);
  std::vector<RestSetting> restSettings = ReadRestSettings(config);

  int32_t overland = 0;
  WriteLevelInfo(*map, config, entry, overland, writer);

  auto levelData = writer.Object("levelData");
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

// A level converted ahead of its turn: what it printed, logged and wrote, in the
// order it did, until its turn comes; from then on, what it prints, logs and
// writes goes straight through.
class LevelAhead : public ReportSink, public FlushKeeper {
 public:
  std::string fileName;
  std::string printed;  // the level's console text not yet passed on
  Console console{&printed};
  LevelTable table;
  std::exception_ptr error;
  // Without a thread of its own, the level is converted here when its turn comes.
  std::function<void()> convertInTurn;

  // A report of the reader, printed and logged as the document would.
  void Report(std::string_view message, std::string_view lineReport) override {
    console.Write(message);
    console.Put('\n');
    console.Write(lineReport);
    std::string logged(message);
    logged += '\n';
    logged.append(lineReport);
    Pass(true, logged);
  }
  // A flush of the level's file, which may come from the file's destructor: running
  // out of memory here ends the run once the level's turn comes.
  void Keep(std::string_view bytes) override {
    try {
      Pass(false, bytes);
    } catch (const std::bad_alloc&) {
      if (!error) error = std::current_exception();
    }
  }

  // The run ends before the level's turn: it goes on to its end, and nothing of it
  // is kept.
  void Drop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      dropped_ = true;
      std::vector<Piece>().swap(pieces_);
    }
    turn_.notify_all();
  }

  // The level's turn: what it did so far is printed, logged and written as a level
  // converted in its turn would have, the rest as it comes; then the run ends as
  // the level's error did. `worker` converts the level, unless it has no thread.
  void Commit(const LevelRun& run, OutputFile* errorLog, std::thread& worker) {
    OutputFile file;
    OpenDesignFile(run.folder, file, fileName);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      target_ = Target{&run.console, &file, errorLog};
      for (Piece& piece : pieces_) PassOn(piece.printed, piece.logged, piece.bytes);
      std::vector<Piece>().swap(pieces_);
    }
    turn_.notify_all();
    if (worker.joinable()) {
      worker.join();
    } else if (convertInTurn) {
      convertInTurn();
    }
    run.console.Write(printed);
    file.Close();
    for (LevelTableEntry& entry : table) run.levelTable.push_back(std::move(entry));
    if (error) std::rethrow_exception(error);
  }

 private:
  struct Piece {
    std::string printed;  // console text that came before it
    bool logged;          // a line of the error log, or bytes of the level file
    std::string bytes;
  };
  struct Target {
    Console* console = nullptr;
    OutputFile* file = nullptr;
    OutputFile* errorLog = nullptr;
  };

  // Called by the converting thread only. A level far ahead of its turn waits for
  // it, so that the levels ahead hold little.
  void Pass(bool logged, std::string_view bytes) {
    console.Flush();
    std::unique_lock<std::mutex> lock(mutex_);
    if (target_.console == nullptr && !dropped_) {
      held_ += printed.size() + bytes.size();
      pieces_.push_back(Piece{printed, logged, std::string(bytes)});
      turn_.wait(lock,
                 [this] { return target_.console != nullptr || dropped_ || held_ < kMostHeld; });
    } else if (target_.console != nullptr) {
      PassOn(printed, logged, bytes);
    }
    printed.clear();
  }
  void PassOn(std::string_view text, bool logged, std::string_view bytes) {
    target_.console->Write(text);
    if (!logged) {
      target_.file->WriteFlush(bytes);
    } else if (target_.errorLog != nullptr && target_.errorLog->IsOpen()) {
      target_.errorLog->Write(bytes);
    }
  }

  static constexpr size_t kMostHeld = size_t{4} << 20;
  std::mutex mutex_;
  std::condition_variable turn_;
  Target target_;         // set when the level's turn comes
  bool dropped_ = false;  // the run ended before its turn: what it does is lost
  std::vector<Piece> pieces_;
  size_t held_ = 0;
};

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

void ConvertAhead(const LevelRun& run, JReader level, int32_t id, LevelAhead& ahead) {
  try {
    level.ReportTo(ahead);
    OutputFile file;
    file.KeepInMemory(ahead, OutputFile::Mode::kRaw);
    WriteLevelFile(LevelRun{run.folder, ahead.console, run.artMap, run.items, ahead.table}, level,
                   id, file);
    ahead.console.Flush();
  } catch (...) {
    if (!ahead.error) ahead.error = std::current_exception();
    try {
      ahead.console.Flush();
    } catch (const std::bad_alloc&) {
    }
  }
}

// Levels converted at once: the one whose turn it is and those ahead of it.
size_t LevelsAtOnce() { return std::clamp(std::thread::hardware_concurrency(), 1u, 3u); }

}  // namespace

void ConvertLevels(const LevelRun& run, JReader& levels) {
  // From here on the tree and the art map are only read, by all the levels at once.
  levels.document().IndexLargeObjects();
  run.artMap.Index();

  // The levels are converted side by side and written in their order, so that the
  // files, the console and the log are as if each came after the one before.
  const size_t window = LevelsAtOnce();
  std::deque<std::unique_ptr<LevelAhead>> waiting;
  std::deque<std::thread> workers;
  bool ended = false;  // a level ended the run: those after it are never written
  auto joinAll = [&] {
    for (auto& level : waiting) level->Drop();
    for (std::thread& worker : workers) {
      if (worker.joinable()) worker.join();
    }
  };
  auto commitOldest = [&] {
    std::unique_ptr<LevelAhead> level = std::move(waiting.front());
    waiting.pop_front();
    try {
      level->Commit(run, levels.document().errorLog(), workers.front());
      workers.pop_front();
    } catch (...) {
      ended = true;
      level->Drop();  // its file could not be created, or it ended the run itself
      joinAll();
      throw;
    }
  };
  try {
    levels.ForEachObject([&] {
      if (waiting.size() == window) commitOldest();
      int32_t id = levels.GetInt("id", Missing::kQuiet);
      LevelAhead& level = *waiting.emplace_back(std::make_unique<LevelAhead>());
      char fileName[32];
      std::snprintf(fileName, sizeof fileName, "Level%03d.txt", static_cast<int>(id));
      level.fileName = fileName;
      try {
        workers.emplace_back(ConvertAhead, std::cref(run), JReader(levels), id, std::ref(level));
      } catch (const std::system_error&) {
        workers.emplace_back();  // no thread to be had
        level.convertInTurn = [&run, &level, cursor = JReader(levels), id] {
          ConvertAhead(run, cursor, id, level);
        };
      }
    });
  } catch (...) {
    if (ended) throw;
    if (waiting.size() > workers.size()) waiting.pop_back();  // never begun
    // The list itself ended the run: the levels before that place come first, and
    // one of them may end it sooner.
    std::exception_ptr stop = std::current_exception();
    while (!waiting.empty()) commitOldest();
    std::rethrow_exception(stop);
  }
  while (!waiting.empty()) commitOldest();
}

}  // namespace zanthor
