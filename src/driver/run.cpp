// A whole run: the options, the passes in their order, and the one path of every fatal error.
#include "driver/run.h"

#include <memory>
#include <new>
#include <string_view>

#include "artmap/art_map.h"
#include "base/fatal_error.h"
#include "check/design_check.h"
#include "databases/classes.h"
#include "databases/global_data.h"
#include "databases/items.h"
#include "databases/monsters.h"
#include "databases/spells.h"
#include "driver/conversion.h"
#include "export/document.h"
#include "export/reader.h"
#include "levels/level_file.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/message_box.h"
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
    "  -h, --help      show this text\n"
    "  --version       show the version\n"
    "\n"
    "Exit status: 0 when the conversion ran to its end and wrote every file whole;\n"
    "1 when a fatal error stopped it, or when a file could not be created or written.\n"
    "With --check: 0 when nothing was found, 1 otherwise. With --preview: 0 when the\n"
    "page was written with every level drawn, 1 otherwise.\n";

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

// Steps 9 to 16: the conversion passes, in their fixed order.
void ConvertExport(Conversion& conversion, JDocument& document, unsigned threads) {
  JReader exportCursor(document);
  exportCursor.ResetToRoot();
  exportCursor.EnterList("QELTExport", Missing::kReport);
  exportCursor.NextElement(Missing::kReport);
  exportCursor.EnterElement();
  exportCursor.ReadString("Build Date", Missing::kReport, conversion.folder.buildDate);
  exportCursor.ReadString("Build Time", Missing::kReport, conversion.folder.buildTime);
  exportCursor.Leave();
  exportCursor.Leave();

  JReader art(exportCursor);
  WalkList(art, "art");
  JReader sounds(document);
  WalkList(sounds, "sounds");

  const DesignFolder& folder = conversion.folder;
  Console& console = conversion.console;
  JReader monsters(exportCursor);
  monsters.EnterList("monsters", Missing::kReport);
  ConvertMonsters(folder, console, monsters);
  monsters.Leave();  // after a missing section this is what ends the run

  JReader spells(exportCursor);
  spells.EnterList("spells", Missing::kReport);
  ConvertSpells(folder, console, spells);
  spells.Leave();

  JReader items(exportCursor);
  items.EnterList("items", Missing::kReport);
  ConvertItems(folder, console, items, conversion.itemTable);
  items.Leave();

  JReader levels(exportCursor);
  JReader global(exportCursor);
  levels.EnterList("levels", Missing::kReport);
  global.EnterObject("global", Missing::kReport);
  ConvertLevels(LevelRun{folder, console, conversion.artMap, conversion.itemTable,
                         conversion.levelTable, threads},
                levels);
  ConvertGlobalData(folder, conversion.levelTable, global);
  levels.Leave();
  global.Leave();

  JReader classes(exportCursor);
  classes.EnterObject("global", Missing::kReport);
  ConvertClasses(folder, console, classes);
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
int ConvertDesign(const std::vector<std::string>& args, Console& console, unsigned threads);
}  // namespace

int RunConverter(const std::vector<std::string>& args, Console& console, unsigned threads) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    console.Write(kUsage);
    console.Flush();
    return 0;
  }
  if (!args.empty() && args[0] == "--check") {
    if (args.size() == 2) return RunDesignCheck(args[1], console);
    console.Write("Usage: zanthor --check FOLDER\n");
    console.Flush();
    return 1;
  }
  if (!args.empty() && args[0] == "--preview") {
    if (args.size() == 2) return RunDesignPreview(args[1], console);
    console.Write("Usage: zanthor --preview FOLDER\n");
    console.Flush();
    return 1;
  }
  if (args.size() == 1 && args[0] == "--version") {
    console.Write(kBanner);
    console.Put('\n');
    console.Flush();
    return 0;
  }

  try {
    return ConvertDesign(args, console, threads);
  } catch (const std::bad_alloc&) {
    // Not even the run's own objects could be made.
    console.Flush();
    WriteErrorDetail("JReader: Out of memory\n");
    return 1;
  }
}

namespace {

int ConvertDesign(const std::vector<std::string>& args, Console& console, unsigned threads) {
  Conversion conversion(console);
  std::unique_ptr<JDocument> document;
  try {
    console.Write(kBanner);
    console.Put('\n');
    if (args.size() != 1) ReportFatal("No input file specified");
    const std::string& exportPath = args[0];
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
    document = std::make_unique<JDocument>(console, &conversion.errorLog);

    console.Write("Reading QELT file.....");
    ParseStatus status = document->Parse(exportFile, ParseSplit{threads});
    exportFile.Close();
    if (status != ParseStatus::kOk) {
      std::string message = "Export file not fully read: ";
      message.append(StopReason(status));
      document->ReportError(message, document->errorLine());
    }

    ConvertExport(conversion, *document, threads);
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

  console.Write(kBanner);
  console.Put('\n');
  console.Write("All Done.  Press Enter -->");
  console.WaitForEnter();
  document->Free();
  console.Flush();
  return conversion.outputFailures.any() ? 1 : 0;
}

}  // namespace

}  // namespace zanthor
