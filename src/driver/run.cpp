// A whole run: the options, the passes in their order, and the one path of every fatal error.
#include "driver/run.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "artmap/art_map.h"
#include "base/fatal_error.h"
#include "check/design_check.h"
#include "databases/classes.h"
#include "databases/global_data.h"
#include "databases/items.h"
#include "databases/kept_pass.h"
#include "databases/monsters.h"
#include "databases/spells.h"
#include "driver/conversion.h"
#include "export/document.h"
#include "export/reader.h"
#include "levels/level_file.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/folder.h"
#include "platform/message_box.h"
#include "platform/threads.h"
#include "preview/design_preview.h"

namespace zanthor {

namespace {

constexpr std::string_view kUsage =
    "Usage: zanthor path/to/export.json\n"
    "       zanthor --check FOLDER\n"
    "       zanthor --preview FOLDER\n"
    "\n"
    "Converts a design export into the engine's design files, written into the\n"
    "export's folder: monsters.txt, spells.txt, items.txt, Classes.txt, one\n"
    "LevelNNN.txt per level, GlobalData.txt and the report log JReaderErrors.txt.\n"
    "The art map QELTArtMap.txt must lie in the same folder as the export.\n"
    "\n"
    "  -q, --quiet     print none of the reports that leave the conversion going:\n"
    "                  JReaderErrors.txt gets them all (the art map's too), and one\n"
    "                  line at the end counts the files written and the reports\n"
    "  --no-pause      wait for Enter nowhere: neither at the end nor after the art\n"
    "                  map's first unterminated string\n"
    "  --              the end of the options: what follows is the export's path,\n"
    "                  even when it begins with -\n"
    "  --check FOLDER  read the design files in FOLDER (or in the folder of the file\n"
    "                  named) and list, as File:line: message, every event id,\n"
    "                  monster, item, spell, destination, start position, image and\n"
    "                  sound that does not resolve; writes nothing\n"
    "  --preview FOLDER\n"
    "                  draw every level of the design files in FOLDER (or in the\n"
    "                  folder of the file named) into one page for a browser,\n"
    "                  FOLDER/DesignPreview.html: walls, doors, blocked sides, zones,\n"
    "                  events, entry points, the start and what --check finds;\n"
    "                  writes nothing else\n"
    "                  (--check=FOLDER and --preview=FOLDER say the same)\n"
    "  -h, --help      show this text\n"
    "  -V, --version   show the version\n"
    "\n"
    "Exit status: 0 when the conversion ran to its end and wrote every file whole;\n"
    "1 when a fatal error stopped it, or when a file could not be created or written.\n"
    "With --check: 0 when nothing was found, 1 otherwise. With --preview: 0 when the\n"
    "page was written with every level drawn, 1 otherwise. 2 for a command line that\n"
    "is not understood and for a FOLDER that is not there; 128 + the signal (130 for\n"
    "Ctrl-C) when a signal interrupted the run.\n";

// The line that follows the reason of a command line that is not understood.
constexpr std::string_view kUsageLine =
    "Usage: zanthor [-q] [--no-pause] EXPORT | --check FOLDER | --preview FOLDER\n";

// Why a parse stopped early; empty for a parse that read the whole export.
std::string_view StopReason(ParseStatus status) {
  switch (status) {
    case ParseStatus::kOk:
      return {};
    case ParseStatus::kEndOfInput:
      return "the file ends too early";
    case ParseStatus::kUnexpectedToken:
      return "unexpected punctuation";
    case ParseStatus::kMissingColon:
      return "a member name is not followed by a colon";
    case ParseStatus::kLineFeedInString:
      return "a quoted string runs into a line end";
  }
  return {};
}

void ShowFatal(Console& console, std::string_view message) {
  console.Write(kBanner);
  console.Put('\n');
  console.Flush();
  ShowErrorBox(message);
}

// The folder part of the export's path, separator included: empty for a bare file
// name, which names a file in the current folder.
std::string ExportFolderOf(std::string_view path) {
  size_t cut = path.find_last_of("\\/");
  if (cut == std::string_view::npos) return {};
  return std::string(path.substr(0, cut + 1));
}

// Walks a list of objects whose contents no pass uses, which checks its shape.
void WalkList(JReader& cursor, std::string_view key) {
  cursor.EnterList(key, Missing::kReport);
  cursor.ForEachObject([] {});
}

// A cursor on the list of a database read apart into `tree`; its reports go to `sink`
// when given.
JReader ListOfPart(JDocument& tree, ReportSink* sink) {
  JReader in(tree);
  if (sink != nullptr) in.ReportTo(*sink);
  in.NextElement(Missing::kQuiet);
  in.EnterElementList();
  return in;
}

// Converts the database `cursor` stands in, with convert(cursor): in a tree of its own
// when it was read apart, which goes when the pass is done. The reports of that tree's
// cursor go to `sink` when given.
template <typename Convert>
void ConvertDatabase(const JReader& cursor, ReportSink* sink, Convert&& convert) {
  const ExportPart* part = cursor.document().PartOf(cursor.currentNode());
  if (part == nullptr) {
    JReader in(cursor);
    convert(in);
    return;
  }
  std::unique_ptr<JDocument> tree = cursor.document().ReadPart(*part);
  JReader in = ListOfPart(*tree, sink);
  convert(in);
}

// The databases, in their order: each is a list of the export's that its pass reads.
enum class Database { kMonsters, kSpells, kItems };
constexpr std::pair<Database, std::string_view> kDatabases[] = {
    {Database::kMonsters, "monsters"}, {Database::kSpells, "spells"}, {Database::kItems, "items"}};

// Converts the database `database` from `in`, a cursor on its list, into `folder` with
// `console`; the items fill `items`.
void ConvertDatabaseList(Database database, const DesignFolder& folder, Console& console,
                         JReader& in, ItemTable& items) {
  switch (database) {
    case Database::kMonsters:
      ConvertMonsters(folder, console, in);
      break;
    case Database::kSpells:
      ConvertSpells(folder, console, in);
      break;
    case Database::kItems:
      ConvertItems(folder, console, in, items);
      break;
  }
}

// Converts the database `which`, the export's list under `exportCursor`, into
// `folder` with `console`; the items fill `items`. The cursors' reports go to `sink`
// when given.
void ConvertOneDatabase(size_t which, const JReader& exportCursor, const DesignFolder& folder,
                        Console& console, ReportSink* sink, ItemTable& items) {
  const Database database = kDatabases[which].first;
  JReader cursor(exportCursor);
  if (sink != nullptr) cursor.ReportTo(*sink);
  cursor.EnterList(kDatabases[which].second, Missing::kReport);
  ConvertDatabase(cursor, sink,
                  [&](JReader& in) { ConvertDatabaseList(database, folder, console, in, items); });
  cursor.Leave();  // after a missing section this is what ends the run
}

// A database converted ahead of its turn (KeptPass), and the item table it fills.
struct KeptDatabase {
  KeptDatabase(const Console& console, const DesignFolder& folder) : pass(console, folder) {}
  ItemTable items;
  KeptPass pass;
};

// The stamp of the export as its first bytes show it: "Build Date" and "Build Time" of
// the first object of "QELTExport", read as the conversion reads them; false when they
// do not show it.
bool StampOfExportStart(const std::string& path, std::string& date, std::string& time) {
  constexpr size_t kStartBytes = size_t{1} << 16;
  InputFile file;
  if (!file.Open(path)) return false;
  std::string start(kStartBytes, '\0');
  start.resize(file.Read(start.data(), start.size()));
  std::string printed;
  Console console(&printed);
  JDocument doc(console, nullptr);
  try {
    doc.ParseText(start);  // what the first bytes hold, up to where they are cut
  } catch (const FatalError&) {
    return false;
  }
  JReader cursor(doc);
  cursor.ResetToRoot();
  if (!cursor.EnterList("QELTExport", Missing::kQuiet) || !cursor.NextElement(Missing::kQuiet)) {
    return false;
  }
  cursor.EnterElement();
  return cursor.ReadString("Build Date", Missing::kQuiet, date) &&
         cursor.ReadString("Build Time", Missing::kQuiet, time);
}

// The databases, and the levels after them, converted while the first read of the
// export goes on (PartTaker), each ahead of its turn, with the stamp the export's first
// bytes show, on a few threads, one part after the other. The thread that converts a
// part reads its tree, while the first read waits to go on after it, so that the tree
// is made and freed in that thread's heap; a part not in the plain form is checked by
// the first read and read by its thread meanwhile. Nothing is handed over before the
// passes in their order come to it: they take a result when it is the one of the part
// they convert, and when the stamp they read is the one it was converted with
// (Confirm); else it is dropped, with its files.
class ConvertedWhileRead final : public PartTaker, public LevelsConvertedAhead {
 public:
  // For the export at `exportPath`, whose parts it reads from `source`.
  ConvertedWhileRead(Conversion& conversion, const PartSource& source,
                     const std::string& exportPath)
      : conversion_(conversion), source_(source), folder_(conversion.folder) {
    dropped_ = !StampOfExportStart(exportPath, folder_.buildDate, folder_.buildTime);
  }
  ConvertedWhileRead(const ConvertedWhileRead&) = delete;
  ConvertedWhileRead& operator=(const ConvertedWhileRead&) = delete;
  ~ConvertedWhileRead() override { DropAll(); }

  bool ReadsPart(ListId list, std::string_view member, const ExportPart& part,
                 PartEnd& end) override {
    {
      // While few parts are being converted, the first read checks the part, which is
      // quicker, and its thread reads it meanwhile (Checked).
      std::lock_guard<std::mutex> lock(mutex_);
      if (running_ < kBusy) return false;
    }
    Work* work = Begin(list, member, part, true);
    if (work == nullptr) return false;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return work->read; });
    // A part not in the plain form is checked by the first read (Checked).
    if (!work->treeRead) return false;
    end = work->end;
    return true;
  }

  void Checked(ListId list, std::string_view member, const ExportPart& part) override {
    if (Work* work = Find(list, part.isList); work != nullptr) {
      // Its thread reads it now that it has been checked.
      std::lock_guard<std::mutex> lock(mutex_);
      work->part = part;
      work->checked = true;
      changed_.notify_all();
      return;
    }
    Begin(list, member, part, false);
  }

  void DropAll() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ending_ = true;
      changed_.notify_all();
    }
    for (WorkerThread& thread : threads_) thread.Join();
    threads_.clear();
    parts_.clear();
    waiting_.clear();
    dropped_ = true;
  }

  std::unique_ptr<KeptLevel> TakeResult(ListId list) override {
    Work* work = Find(list, false);
    if (work == nullptr) return nullptr;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return work->done; });
    // Levels converted with items that are to be converted again are dropped too.
    return itemsSound_ ? std::move(work->level) : nullptr;
  }

  // The database of the root's list `list`, converted ahead; null when it is not.
  std::unique_ptr<KeptDatabase> TakeDatabase(ListId list) {
    Work* work = Find(list, true);
    if (work == nullptr) return nullptr;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return work->done; });
    return std::move(work->kept);
  }

  // The stamp the conversion reads is `folder`'s: what was converted with another goes.
  void Confirm(const DesignFolder& folder) {
    if (folder.buildDate != folder_.buildDate || folder.buildTime != folder_.buildTime) DropAll();
  }

 private:
  // A part being converted, or converted, ahead: a database or a level.
  struct Work {
    ListId list = kNoList;
    ExportPart part;          // its place, and once checked all of it
    Database database{};      // which one, for a database
    bool readsFirst = false;  // its thread reads its tree while the first read waits
    bool read = false;        // that read is over (set under the lock)
    bool treeRead = false;    // and found the part in the plain form
    PartEnd end;              // what it found
    bool checked = false;     // else the first read has checked it (set under the lock)
    std::unique_ptr<KeptLevel> level;
    std::unique_ptr<KeptDatabase> kept;  // a database's
    bool done = false;                   // converted, or not to be (set under the lock)
  };
  // Levels converted ahead and kept until their turn, at most: the files they write
  // ahead are recorded for an interruption (FileStep), which has room for a few more.
  static constexpr size_t kMostLevels = 40;
  // Parts converted at once, and the bytes of their parts while more than one is.
  static constexpr unsigned kMostAtOnce = 6;
  static constexpr uint64_t kMostBytesAtOnce = uint64_t{6} * (uint64_t{32} << 20);
  // Parts being converted from which on their thread reads a part while the first read
  // waits: fewer, and the first read checks it, which is quicker.
  static constexpr unsigned kBusy = 2;

  // The work of converting the part `part` of the root's member `member` ahead, begun:
  // the first list of each database's name, and the levels once the items have begun;
  // null for a part that is not. The first read waits while as many parts as pay are
  // being converted.
  Work* Begin(ListId list, std::string_view member, const ExportPart& part, bool readsFirst) {
    if (dropped_) return nullptr;
    Database database{};
    if (part.isList) {
      size_t i = 0;
      while (i < std::size(kDatabases) && member != kDatabases[i].second) ++i;
      if (i == std::size(kDatabases) || begun_[i]) return nullptr;
      database = kDatabases[i].first;
    } else if (!begun_[static_cast<size_t>(Database::kItems)] || levels_ >= kMostLevels) {
      return nullptr;
    }
    try {
      auto work = std::make_unique<Work>();
      work->list = list;
      work->part = part;
      work->database = database;
      work->readsFirst = readsFirst;
      if (threads_.size() < kMostAtOnce) {
        threads_.reserve(kMostAtOnce);
        if (!threads_.emplace_back().Start([this] { ConvertInTurn(); })) {
          threads_.pop_back();
          if (threads_.empty()) {
            dropped_ = true;
            return nullptr;
          }
        }
      }
      parts_.push_back(std::move(work));
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] {
        return running_ == 0 ||
               (running_ < kMostAtOnce && bytesRunning_ + part.length <= kMostBytesAtOnce);
      });
      try {
        waiting_.push_back(parts_.back().get());
      } catch (...) {
        parts_.pop_back();  // never begun
        throw;
      }
      ++running_;
      bytesRunning_ += part.length;
      changed_.notify_all();
    } catch (const std::bad_alloc&) {
      // This part and every one after it are converted in their turn.
      dropped_ = true;
      return nullptr;
    }
    if (part.isList) {
      begun_[static_cast<size_t>(database)] = true;
    } else {
      ++levels_;
    }
    return parts_.back().get();
  }

  Work* Find(ListId list, bool isDatabase) {
    for (std::unique_ptr<Work>& work : parts_) {
      if (work->list == list && work->part.isList == isDatabase) return work.get();
    }
    return nullptr;
  }

  // A thread's work: the parts begun, one after the other, until the end. A level waits
  // for the items, whose table it reads.
  void ConvertInTurn() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return ending_ || !waiting_.empty(); });
      if (ending_) return;
      Work& work = *waiting_.front();
      waiting_.pop_front();
      std::unique_ptr<JDocument> tree;
      if (work.readsFirst) {
        lock.unlock();
        PartEnd end;
        try {
          tree = source_.ReadPlainPart(work.part, valueBytes_, end);
        } catch (...) {
          tree.reset();  // the first read checks the part, and finds what is wrong
        }
        if (tree != nullptr) valueBytes_ = end.textBytes;
        lock.lock();
        work.read = true;
        work.treeRead = tree != nullptr;
        work.end = end;
        changed_.notify_all();
        if (tree == nullptr) {
          changed_.wait(lock, [&] { return ending_ || work.checked; });
          if (ending_) return;
        }
      }
      if (!work.part.isList) {
        changed_.wait(lock, [&] { return ending_ || itemsDone_; });
        if (ending_) return;
      }
      const bool convert = work.part.isList || itemsSound_;
      lock.unlock();
      bool sound = false;
      try {
        if (!convert) {
          // Converted in its turn, after the items.
        } else if (work.part.isList) {
          sound = ConvertDatabaseAhead(work, std::move(tree));
        } else {
          const LevelRun run{folder_,         conversion_.console,    conversion_.artMap,
                             itemsForLevels_, conversion_.levelTable, 1};
          work.level = tree != nullptr ? std::make_unique<KeptLevel>(run, std::move(tree))
                                       : std::make_unique<KeptLevel>(run, source_, work.part);
        }
      } catch (...) {
        work.level.reset();  // converted in its turn
        work.kept.reset();
        sound = false;
      }
      tree.reset();
      lock.lock();
      work.done = true;
      if (work.part.isList && work.database == Database::kItems) {
        itemsDone_ = true;
        itemsSound_ = sound;
      }
      --running_;
      bytesRunning_ -= work.part.length;
      changed_.notify_all();
    }
  }

  // Converts the database of `work`, from `tree` or read now; whether it was converted
  // whole, so that the items' table may serve the levels.
  bool ConvertDatabaseAhead(Work& work, std::unique_ptr<JDocument> tree) {
    auto kept = std::make_unique<KeptDatabase>(conversion_.console, folder_);
    kept->pass.Run([&](const DesignFolder& aheadFolder, Console& keptConsole) {
      if (tree == nullptr) tree = source_.ReadPart(work.part);
      JReader in = ListOfPart(*tree, &kept->pass);
      ConvertDatabaseList(work.database, aheadFolder, keptConsole, in, kept->items);
    });
    const bool sound = !kept->pass.redo();
    if (sound && work.database == Database::kItems) itemsForLevels_ = kept->items;
    work.kept = std::move(kept);
    return sound;
  }

  Conversion& conversion_;
  const PartSource& source_;
  DesignFolder folder_;   // the run's, with the stamp of the export's first bytes
  bool dropped_ = false;  // nothing more is converted ahead
  bool begun_[std::size(kDatabases)] = {};
  size_t levels_ = 0;         // begun
  ItemTable itemsForLevels_;  // the items' table, for the levels converted ahead
  std::vector<std::unique_ptr<Work>> parts_;
  std::vector<WorkerThread> threads_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Work*> waiting_;  // parts begun and not yet taken by a thread
  bool ending_ = false;
  bool itemsDone_ = false;
  bool itemsSound_ = false;  // converted whole: the levels may use their table
  unsigned running_ = 0;     // parts begun and not yet converted
  uint64_t bytesRunning_ = 0;
  // The bytes the values of a part's tree take, as the last tree read showed: each
  // thread's trees then ask for blocks of about one size.
  std::atomic<uint64_t> valueBytes_{0};
};

// Monsters, spells and items, side by side (they share nothing: only the items fill a
// table, which the levels read) and handed over in their order, as the levels are.
// They may have been converted while the export was first read (`ahead`).
void ConvertDatabases(Conversion& conversion, const JReader& exportCursor, unsigned threads,
                      ConvertedWhileRead* ahead) {
  const DesignFolder& folder = conversion.folder;
  Console& console = conversion.console;
  OutputFile* errorLog = exportCursor.document().errorLog();
  const unsigned atOnce = threads == 1 ? 1 : static_cast<unsigned>(std::size(kDatabases));
  RunInOrder<std::unique_ptr<KeptDatabase>>(
      std::size(kDatabases), atOnce,
      [&](size_t i, bool inTurn) -> std::unique_ptr<KeptDatabase> {
        if (ahead != nullptr) {
          JReader cursor(exportCursor);
          if (cursor.EnterList(kDatabases[i].second, Missing::kQuiet)) {
            std::unique_ptr<KeptDatabase> kept =
                ahead->TakeDatabase(cursor.document().ListOf(cursor.currentNode()));
            // Work in turn is handed over as it is: a result to be redone is dropped.
            if (kept != nullptr && !(inTurn && kept->pass.redo())) return kept;
          }
        }
        if (inTurn) {
          ConvertOneDatabase(i, exportCursor, folder, console, nullptr, conversion.itemTable);
          return nullptr;
        }
        auto kept = std::make_unique<KeptDatabase>(console, folder);
        kept->pass.Run([&](const DesignFolder& aheadFolder, Console& keptConsole) {
          ConvertOneDatabase(i, exportCursor, aheadFolder, keptConsole, &kept->pass, kept->items);
        });
        return kept;
      },
      [&](size_t i, std::unique_ptr<KeptDatabase> kept) {
        if (kept == nullptr) return true;  // converted in its turn
        if (kept->pass.redo()) return false;
        if (kDatabases[i].first == Database::kItems) conversion.itemTable = std::move(kept->items);
        kept->pass.HandOver(console, errorLog, folder.failures);
        return true;
      });
}

// A pass at the end of the run, convert(folder, console, cursor), with the cursor
// `cursor` of `document`. On several threads it is first converted as a pass ahead of
// its turn would be, on this thread, so that its file need not wait for the old files
// replaced before it to be let go of; it is converted again in its turn, after that
// wait, when it cannot be kept so (its file not whole: a full disk, say).
template <typename Convert>
void ConvertLast(Conversion& conversion, JDocument& document, JReader& cursor, unsigned threads,
                 Convert&& convert) {
  if (threads != 1) {
    const JReader before(cursor);
    KeptPass kept(conversion.console, conversion.folder);
    cursor.ReportTo(kept);
    kept.Run(
        [&](const DesignFolder& folder, Console& console) { convert(folder, console, cursor); });
    cursor.ReportTo(document);
    if (!kept.redo()) {
      kept.HandOver(conversion.console, document.errorLog(), conversion.folder.failures);
      return;
    }
    cursor = before;
  }
  convert(conversion.folder, conversion.console, cursor);
}

// Steps 9 to 16: the conversion passes, in their fixed order; the items and levels
// `ahead` converted while the export was read are taken where they are the same.
void ConvertExport(Conversion& conversion, JDocument& document, unsigned threads,
                   ConvertedWhileRead* ahead) {
  JReader exportCursor(document);
  exportCursor.ResetToRoot();
  exportCursor.EnterList("QELTExport", Missing::kReport);
  exportCursor.NextElement(Missing::kReport);
  exportCursor.EnterElement();
  exportCursor.ReadString("Build Date", Missing::kReport, conversion.folder.buildDate);
  exportCursor.ReadString("Build Time", Missing::kReport, conversion.folder.buildTime);
  exportCursor.Leave();
  exportCursor.Leave();
  if (ahead != nullptr) ahead->Confirm(conversion.folder);

  JReader art(exportCursor);
  WalkList(art, "art");
  JReader sounds(document);
  WalkList(sounds, "sounds");

  ConvertDatabases(conversion, exportCursor, threads, ahead);
  const DesignFolder& folder = conversion.folder;
  Console& console = conversion.console;

  JReader levels(exportCursor);
  JReader global(exportCursor);
  levels.EnterList("levels", Missing::kReport);
  global.EnterObject("global", Missing::kReport);
  ConvertLevels(LevelRun{folder, console, conversion.artMap, conversion.itemTable,
                         conversion.levelTable, threads},
                levels, ahead);
  ConvertLast(conversion, document, global, threads,
              [&](const DesignFolder& passFolder, Console&, JReader& in) {
                ConvertGlobalData(passFolder, conversion.levelTable, in);
              });
  levels.Leave();
  global.Leave();

  JReader classes(exportCursor);
  classes.EnterObject("global", Missing::kReport);
  ConvertLast(conversion, document, classes, threads,
              [](const DesignFolder& passFolder, Console& passConsole, JReader& in) {
                ConvertClasses(passFolder, passConsole, in);
              });
  classes.Leave();
}

// The fatal handler's end of a run: once the export is being read, the tree is
// freed and "JReader error" shown; the log keeps every report made before.
void EndFatally(Conversion& conversion, JDocument* document) {
  conversion.errorLog.Close();
  if (document) {
    document->Free();
    ShowFatal(conversion.console, "JReader error");
  }
  conversion.console.Flush();
}

}  // namespace

namespace {

// What the command line asks for.
struct Options {
  enum class Mode { kConvert, kCheck, kPreview };
  Mode mode = Mode::kConvert;
  bool help = false;
  bool version = false;
  bool quiet = false;
  bool noPause = false;
  std::string folder;                 // of --check or --preview
  bool folderGiven = false;           // the word after --check or --preview, or its "="
  bool secondFolderOption = false;    // --check or --preview given again
  std::vector<std::string> operands;  // the words that are no option: the export
  std::string error;                  // why the command line is not understood
};

// "--check" and "--preview", alone (the folder is the next word) or with "=FOLDER".
Options::Mode FolderOption(std::string_view word, std::string_view& folder, bool& attached) {
  for (auto [name, mode] : {std::pair{std::string_view("--check"), Options::Mode::kCheck},
                            std::pair{std::string_view("--preview"), Options::Mode::kPreview}}) {
    if (!word.starts_with(name)) continue;
    std::string_view rest = word.substr(name.size());
    if (rest.empty() || rest.front() == '=') {
      attached = !rest.empty();
      folder = attached ? rest.substr(1) : std::string_view();
      return mode;
    }
  }
  return Options::Mode::kConvert;
}

// The options, in any order, until "--"; the first word that begins with "-" and is
// neither an option nor the name of something that exists makes the line not understood.
Options ReadOptions(const std::vector<std::string>& args) {
  Options options;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    std::string_view folder;
    bool attached = false;
    if (optionsEnded || !word.starts_with('-')) {
      options.operands.push_back(word);
    } else if (word == "--") {
      optionsEnded = true;
    } else if (word == "-h" || word == "--help") {
      options.help = true;
    } else if (word == "-V" || word == "--version") {
      options.version = true;
    } else if (word == "-q" || word == "--quiet") {
      options.quiet = true;
    } else if (word == "--no-pause") {
      options.noPause = true;
    } else if (Options::Mode mode = FolderOption(word, folder, attached);
               mode != Options::Mode::kConvert) {
      bool given = attached || i + 1 < args.size();
      if (!attached && given) folder = args[++i];
      if (options.mode != Options::Mode::kConvert) {
        options.secondFolderOption = true;
      } else {
        options.mode = mode;
        options.folder = folder;
        options.folderGiven = given;
      }
    } else if (std::string reason;
               KindOfPath(word, reason) != PathKind::kMissing && reason.empty()) {
      options.operands.push_back(word);  // a file whose name begins with "-"
    } else {
      options.error = word + ": unknown option";
      break;
    }
  }
  return options;
}

// A command line that is not understood: its reason and the usage on standard error.
int RejectCommandLine(Console& console, std::string_view reason) {
  console.Flush();
  std::string text = "zanthor: ";
  text.append(reason);
  text.push_back('\n');
  text.append(kUsageLine);
  WriteErrorDetail(text);
  return 2;
}

// "1,524": the digits in groups of three.
std::string Grouped(size_t n) {
  std::string digits = std::to_string(n);
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  return digits;
}

std::string Counted(size_t n, std::string_view one, std::string_view many) {
  std::string text = Grouped(n);
  text.push_back(' ');
  text.append(n == 1 ? one : many);
  return text;
}

// With --quiet, the reports the console does not print. Each goes into the log as it
// would have been printed and is counted for the summary at the end; a kind is the
// report's first line. The art map's reports, which come before the log is made,
// wait for it; a report that the log cannot take (it could not be made, or a write
// to it failed) is printed after all, so that none is lost.
class QuietLog final : public Console::ReportTaker {
 public:
  QuietLog(Console& console, OutputFile& log) : console_(console), log_(log) {}

  void Take(std::string_view report) override {
    ++reports_;
    kinds_.emplace(report.substr(0, report.find('\n')));
    if (!logMade_ && !logTried_) {
      waiting_.append(report);
      return;
    }
    Place(report);
  }
  // The log has been made, or could not be: the reports that waited for it go now.
  void LogTried() {
    logTried_ = true;
    logMade_ = log_.IsOpen();
    Place(waiting_);
    std::string().swap(waiting_);
  }

  // "Wrote 10 files; JReaderErrors.txt holds 17 reports of 12 kinds": `files` is every
  // file the run made, `failed` those of them not written whole.
  std::string Summary(size_t files, size_t failed) const {
    std::string line = "Wrote ";
    if (failed > 0) line += Grouped(files - std::min(failed, files)) + " of ";
    line += Counted(files, "file", "files");
    line += "; ";
    const bool allLogged = logMade_ && !printed_ && !log_.failed();
    if (reports_ == 0) {
      line += allLogged ? "JReaderErrors.txt holds no reports" : "no reports";
    } else {
      std::string counts =
          Counted(reports_, "report", "reports") + " of " + Counted(kinds_.size(), "kind", "kinds");
      line += allLogged ? "JReaderErrors.txt holds " + counts
                        : counts + ", not all of them in JReaderErrors.txt";
    }
    line.push_back('\n');
    return line;
  }

 private:
  void Place(std::string_view text) {
    if (text.empty()) return;
    if (log_.IsOpen() && !log_.failed()) {
      log_.Write(text);
      return;
    }
    printed_ = true;
    console_.Write(text);
  }

  Console& console_;
  OutputFile& log_;
  bool logTried_ = false;
  bool logMade_ = false;
  bool printed_ = false;  // a report went to the console after all
  std::string waiting_;
  size_t reports_ = 0;
  std::unordered_set<std::string> kinds_;
};

// The console as the options want it while a conversion lasts: its reports sent to a
// taker (--quiet), and no wait for Enter (--no-pause).
class ConsoleForRun {
 public:
  ConsoleForRun(Console& console, Console::ReportTaker* taker, bool waits) : console_(console) {
    console_.SendReportsTo(taker);
    console_.SetWaits(waits);
  }
  ConsoleForRun(const ConsoleForRun&) = delete;
  ConsoleForRun& operator=(const ConsoleForRun&) = delete;
  ~ConsoleForRun() {
    console_.SendReportsTo(nullptr);
    console_.SetWaits(true);
  }

 private:
  Console& console_;
};

int ConvertDesign(const Options& options, Console& console, unsigned threads);

}  // namespace

int RunConverter(const std::vector<std::string>& args, Console& console, unsigned threads) {
  const Options options = ReadOptions(args);
  if (!options.error.empty()) return RejectCommandLine(console, options.error);
  if (options.help) {
    console.Write(kUsage);
    console.Flush();
    return 0;
  }
  if (options.version) {
    console.Write(kBanner);
    console.Put('\n');
    console.Flush();
    return 0;
  }
  if (options.mode != Options::Mode::kConvert) {
    const bool check = options.mode == Options::Mode::kCheck;
    if (options.folderGiven && !options.secondFolderOption && options.operands.empty()) {
      return check ? RunDesignCheck(options.folder, console)
                   : RunDesignPreview(options.folder, console);
    }
    console.Write(check ? "Usage: zanthor --check FOLDER\n" : "Usage: zanthor --preview FOLDER\n");
    console.Flush();
    return 1;
  }
  if (options.operands.size() > 1) return RejectCommandLine(console, "only one export at a time");

  try {
    return ConvertDesign(options, console, threads);
  } catch (const std::bad_alloc&) {
    // Not even the run's own objects could be made.
    console.Flush();
    WriteErrorDetail("JReader: Out of memory\n");
    return 1;
  }
}

namespace {

int ConvertDesign(const Options& options, Console& console, unsigned threads) {
  Conversion conversion(console);
  QuietLog quietLog(console, conversion.errorLog);
  ConsoleForRun consoleForRun(console, options.quiet ? &quietLog : nullptr, !options.noPause);
  std::unique_ptr<JDocument> document;
  std::unique_ptr<ConvertedWhileRead> ahead;  // goes first, as its threads read the rest
  try {
    console.Write(kBanner);
    console.Put('\n');
    if (options.operands.empty()) ReportFatal("No input file specified");
    const std::string& exportPath = options.operands.front();
    InputFile exportFile;
    if (!exportFile.Open(exportPath)) ReportFatal("Cannot open input file");
    conversion.folder.path = ExportFolderOf(exportPath);
    InputFile artMapFile;
    if (!artMapFile.Open(conversion.folder.PathOf("QELTArtMap.txt"))) {
      ReportFatal("Cannot open'QELTArtMap.txt' in the same folder as the 'json' file");
    }
    LoadArtMap(artMapFile, conversion.artMap, console);
    artMapFile.Close();

    // Without a log the reports still reach the console.
    if (!conversion.folder.Create(conversion.errorLog, "JReaderErrors.txt",
                                  OutputFile::Mode::kText)) {
      console.Write("Cannot open file JReaderErrors.txt for writing\n");
    }
    quietLog.LogTried();
    document = std::make_unique<JDocument>(console, &conversion.errorLog);

    console.Write("Reading QELT file.....");
    // Only a file is read again from its start: a pipe, say, is read once, whole.
    if (threads != 1 && exportFile.Size() > 0) {
      ahead = std::make_unique<ConvertedWhileRead>(conversion, document->partSource(), exportPath);
    }
    ParseStatus status = document->Parse(exportFile, Parts::kApart, threads, ahead.get());
    exportFile.Close();
    if (status != ParseStatus::kOk) {
      std::string message = "Export file not fully read: ";
      message.append(StopReason(status));
      document->ReportError(message, document->errorLine());
    }

    ConvertExport(conversion, *document, threads, ahead.get());
    // Nothing is logged after the passes; a log that cannot be written whole is
    // reported before the closing prompt rather than after it.
    conversion.errorLog.Close();
  } catch (const FatalError& error) {
    if (error.kind == FatalError::Kind::kReported) {
      ShowFatal(console, error.message);
    } else {
      console.Flush();
      WriteErrorDetail("JReader: " + error.message + " (line " + std::to_string(error.line) +
                       ")\n");
    }
    EndFatally(conversion, document.get());
    return 1;
  } catch (const std::bad_alloc&) {
    // An export too large for this machine: end like any other fatal error, with
    // everything written so far kept.
    console.Flush();
    WriteErrorDetail("JReader: Out of memory\n");
    EndFatally(conversion, document.get());
    return 1;
  }

  if (options.quiet) {
    // The four databases, GlobalData.txt, the log and the level files.
    const size_t files = 6 + conversion.levelTable.size();
    console.Write(quietLog.Summary(files, conversion.outputFailures.count()));
  }
  console.Write(kBanner);
  console.Put('\n');
  if (options.noPause) {
    // The freeing dots follow, and the line ends after them.
    console.Write("All Done.");
  } else {
    console.Write("All Done.  Press Enter -->");
    console.WaitForEnter();
  }
  document->Free();
  if (options.noPause) console.Put('\n');
  console.Flush();
  return conversion.outputFailures.any() ? 1 : 0;
}

}  // namespace

}  // namespace zanthor
