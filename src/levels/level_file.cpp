// Writes the level files in order, levels ahead of their turn converted on other threads.
#include "levels/level_file.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

#include "base/fatal_error.h"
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
  auto map = std::make_unique<LevelMap>();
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

// Converts a level in its turn, straight into its file, as a run on one thread does.
void ConvertInTurn(const LevelRun& run, const JReader& level, int32_t id,
                   std::string_view fileName) {
  OutputFile file;
  OpenDesignFile(run.folder, file, fileName);
  WriteLevelFile(run, level, id, file);
}

bool IsOutOfMemory(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return true;
  } catch (...) {
    return false;
  }
}

// A level converted on a thread of its own, ahead of its turn: what it prints, logs
// and writes is kept, in the order it comes, until its turn; then the thread itself
// writes what it kept, and from then on writes straight through, while the thread
// whose turn it was waits for it. A level that runs out of memory before its turn
// keeps nothing and is converted again in its turn, as on one thread.
class LevelAhead : public ReportSink, public FlushKeeper, public Console::ReportTaker {
 public:
  LevelAhead(const JReader& level, int32_t id, std::string fileName)
      : level_(level), id_(id), fileName_(std::move(fileName)) {}

  // Starts the conversion on a thread; without one, it waits for the level's turn.
  void Start(const LevelRun& run) {
    if (run.console.quiet()) console_.SendReportsTo(this);
    if (!worker_.Start([this, &run] { Convert(run); })) convertInTurn_ = true;
  }

  // A report of the reader, printed and logged as the document would.
  void Report(std::string_view message, std::string_view lineReport) override {
    if (!console_.quiet()) {
      console_.Write(message);
      console_.Put('\n');
      console_.Write(lineReport);
    }
    std::string logged(message);
    logged += '\n';
    logged.append(lineReport);
    Pass(true, logged);
  }
  // On a quiet run (--quiet), the art map's reports, which are not printed, are kept
  // for the log in their place among the reader's.
  void Take(std::string_view report) override { Pass(true, report); }
  // A flush of the level's file, which may come from the file's destructor, so
  // running out of memory here is only recorded.
  void Keep(std::string_view bytes) override {
    try {
      Pass(false, bytes);
    } catch (const std::bad_alloc&) {
      Fail(std::current_exception());
    }
  }

  // The run ends before the level's turn: the level goes on to its end, and nothing
  // of it is kept.
  void Drop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      dropped_ = true;
      std::vector<Piece>().swap(pieces_);
    }
    turn_.notify_all();
  }

  // The level's turn, on the thread whose turn it is: the level's file is created,
  // what the level did so far is printed, logged and written as a level converted
  // in its turn would have, the rest as it comes; then the run ends as the level's
  // error did. True when the level ran out of memory ahead and was converted again.
  bool Commit(const LevelRun& run, OutputFile* errorLog) {
    OutputFile file;
    OpenDesignFile(run.folder, file, fileName_);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      target_ = Target{&run.console, &file, errorLog};
    }
    turn_.notify_all();
    if (convertInTurn_) Convert(run);
    worker_.Join();
    bool lost;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      lost = lost_;
      if (!lost) PassOnKept();  // the level ended before its turn came
    }
    if (lost) {
      WriteLevelFile(run, level_, id_, file);
      return true;
    }
    run.console.Write(printed_);
    file.Close();
    for (LevelTableEntry& entry : table_) run.levelTable.push_back(std::move(entry));
    if (error_) std::rethrow_exception(error_);
    return false;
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

  void Convert(const LevelRun& run) {
    try {
      JReader level(level_);
      level.ReportTo(*this);
      OutputFile file;
      file.KeepInMemory(*this, OutputFile::Mode::kRaw);
      WriteLevelFile(LevelRun{run.folder, console_, run.artMap, run.items, table_, 1}, level, id_,
                     file);
      console_.Flush();
    } catch (...) {
      Fail(std::current_exception());
      try {
        console_.Flush();
      } catch (const std::bad_alloc&) {
      }
    }
  }

  // The error that ends the level's conversion. Running out of memory before
  // anything was passed on loses the level, which is then converted again in turn.
  void Fail(std::exception_ptr error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (lost_ || error_) return;
    if (!passedOn_ && !dropped_ && IsOutOfMemory(error)) {
      lost_ = true;
      std::vector<Piece>().swap(pieces_);
      return;
    }
    error_ = std::move(error);
  }

  // Called by the converting thread only. A level far ahead of its turn waits for
  // it, so that the levels ahead hold little.
  void Pass(bool logged, std::string_view bytes) {
    console_.Flush();
    std::unique_lock<std::mutex> lock(mutex_);
    if (lost_ || dropped_) {
      printed_.clear();
      return;
    }
    if (target_.console == nullptr) {
      held_ += printed_.size() + bytes.size();
      pieces_.push_back(Piece{printed_, logged, std::string(bytes)});
      printed_.clear();
      turn_.wait(lock,
                 [this] { return target_.console != nullptr || dropped_ || held_ < kMostHeld; });
      if (target_.console != nullptr && !dropped_) PassOnKept();
      return;
    }
    PassOnKept();
    PassOn(printed_, logged, bytes);
    printed_.clear();
  }
  // What the level kept before its turn, written once its turn has come.
  void PassOnKept() {
    if (passedOn_) return;
    passedOn_ = true;
    for (Piece& piece : pieces_) PassOn(piece.printed, piece.logged, piece.bytes);
    std::vector<Piece>().swap(pieces_);
  }
  void PassOn(std::string_view text, bool logged, std::string_view bytes) {
    target_.console->Write(text);
    if (!logged) {
      target_.file->WriteFlush(bytes);
    } else if (target_.console->quiet()) {
      target_.console->Report({bytes});  // its taker logs it, as every report of a quiet run
    } else if (target_.errorLog != nullptr && target_.errorLog->IsOpen()) {
      target_.errorLog->Write(bytes);
    }
  }

  static constexpr size_t kMostHeld = size_t{4} << 20;
  const JReader level_;  // reports to the document, for a conversion in turn
  const int32_t id_;
  const std::string fileName_;
  std::string printed_;  // the level's console text not yet passed on
  Console console_{&printed_};
  LevelTable table_;
  std::exception_ptr error_;
  bool convertInTurn_ = false;  // no thread could be had

  std::mutex mutex_;
  std::condition_variable turn_;
  Target target_;          // set when the level's turn comes
  bool passedOn_ = false;  // what the level kept has been written
  bool lost_ = false;      // it ran out of memory before its turn: converted again
  bool dropped_ = false;   // the run ended before its turn: what it does is lost
  std::vector<Piece> pieces_;
  size_t held_ = 0;
  // Last, so that the thread is joined before anything it uses goes.
  WorkerThread worker_;
};

// Levels converted at once: the one whose turn it is and those ahead of it.
size_t LevelsAtOnce(unsigned threads) {
  unsigned most = threads > 0 ? threads : std::thread::hardware_concurrency();
  return std::clamp(most, 1u, 3u);
}

std::string LevelFileName(int32_t id) {
  char name[32];
  std::snprintf(name, sizeof name, "Level%03d.txt", static_cast<int>(id));
  return name;
}

}  // namespace

void ConvertLevels(const LevelRun& run, JReader& levels) {
  // The levels are converted side by side and written in their order, so that the
  // files, the console and the log are as if each came after the one before. Once a
  // level has run out of memory ahead of its turn, the rest are converted one by one.
  const size_t window = LevelsAtOnce(run.threads);
  bool oneThread = window == 1;
  std::deque<std::unique_ptr<LevelAhead>> waiting;
  bool ended = false;  // a level ended the run: those after it are never written
  auto commitOldest = [&] {
    std::unique_ptr<LevelAhead> level = std::move(waiting.front());
    waiting.pop_front();
    try {
      if (level->Commit(run, levels.document().errorLog())) oneThread = true;
    } catch (...) {
      ended = true;
      level->Drop();  // its file could not be created, or it ended the run itself
      level.reset();
      for (auto& later : waiting) later->Drop();
      waiting.clear();
      throw;
    }
  };
  try {
    levels.ForEachObject([&] {
      if (!oneThread && waiting.size() == window) commitOldest();
      int32_t id = levels.GetInt("id", Missing::kQuiet);
      std::string fileName = LevelFileName(id);
      if (oneThread) {
        while (!waiting.empty()) commitOldest();
        ended = true;  // what ends the run now ends it in this level
        ConvertInTurn(run, levels, id, fileName);
        ended = false;
        return;
      }
      waiting.push_back(std::make_unique<LevelAhead>(levels, id, std::move(fileName)));
      waiting.back()->Start(run);
    });
  } catch (...) {
    if (ended) throw;
    // The list itself ended the run: the levels before that place come first, and
    // one of them may end it sooner.
    std::exception_ptr stop = std::current_exception();
    while (!waiting.empty()) commitOldest();
    std::rethrow_exception(stop);
  }
  while (!waiting.empty()) commitOldest();
}

}  // namespace zanthor
