// Builds DesignPreview.html: its style sheet, and each level's drawing, legend and problems.
#include "preview/design_preview.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "check/design_check.h"
#include "design/design_keys.h"
#include "design/design_reader.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/folder.h"
#include "preview/level_picture.h"

namespace zanthor {

namespace {

constexpr std::string_view kStyle = R"css(
body { font-family: sans-serif; margin: 1.5em; color: #222; }
h1 { font-size: 1.5em; }
section.level { margin: 2em 0; border-top: 1px solid #bbb; }
svg.level { display: block; margin: .6em 0; border: 1px solid #888; }
.ground { fill: #e8e8e8; }
.grid { fill: none; stroke: #00000022; stroke-width: .03; }
.hatch { fill: none; stroke: #00000030; stroke-width: .05; }
.side { fill: none; }
.wall { stroke: #222; stroke-width: .16; }
.door { stroke: #c05800; stroke-width: .16; stroke-dasharray: .22 .1; }
.blocked { stroke: #d01010; stroke-width: .08; stroke-dasharray: .07 .07; }
.entry path { fill: #1565c0; opacity: .65; }
.start path { fill: none; stroke: #1b8a2e; stroke-width: .1; }
.event circle { fill: #4a2c8a; stroke: #fff; stroke-width: .04; }
.event:hover circle { fill: #d08a00; }
.event text { fill: #fff; font-size: .3px; text-anchor: middle; dominant-baseline: central; }
.legend { font-size: .9em; line-height: 1.8; }
.legend span.key { display: inline-block; margin-right: 1.2em; }
.swatch { display: inline-block; width: 1.1em; height: .9em; vertical-align: middle;
          border: 1px solid #888; margin-right: .3em; }
.line { display: inline-block; width: 1.6em; vertical-align: middle; margin-right: .3em; }
.line.wall { border-top: 4px solid #222; }
.line.door { border-top: 4px dashed #c05800; }
.line.blocked { border-top: 2px dotted #d01010; }
.problems li { font-family: monospace; }
summary { font-weight: bold; margin: .8em 0; cursor: pointer; }
.failed { color: #b00000; font-weight: bold; }
)css";

// Lists of problems longer than this are folded.
constexpr size_t kOpenProblems = 10;

constexpr std::string_view kFacingNames[] = {"North", "East", "South", "West"};

void Append(std::string& out, std::string_view text) { out += text; }

void AppendText(std::string& out, std::string_view tag, std::string_view text,
                std::string_view cls = {}) {
  out += '<';
  out += tag;
  if (!cls.empty()) {
    out += " class=\"";
    out += cls;
    out += '"';
  }
  out += '>';
  AppendEscaped(out, text);
  out += "</";
  out += tag;
  out += ">\n";
}

void AppendProblems(std::string& out, const std::vector<const Problem*>& problems) {
  out += "<ul class=\"problems\">\n";
  for (const Problem* problem : problems) {
    out += "<li>";
    AppendEscaped(out,
                  problem->file + ":" + std::to_string(problem->line) + ": " + problem->message);
    out += "</li>\n";
  }
  out += "</ul>\n";
}

// The start of the design as GlobalData.txt gives it.
struct StartFacts {
  bool known = false;
  int64_t level = 0;
  MarkPicture mark;
  std::string designName;
};

StartFacts ReadStart(const std::string& folder) {
  StartFacts start;
  InputFile file;
  if (!file.Open(PathInFolder(folder, "GlobalData.txt"))) return start;
  std::string text = file.ReadAll();
  DesignDocument doc;
  if (!doc.Parse(text)) return start;
  const uint32_t root = doc.root();
  start.designName = UnescapeDesignText(doc.TextOf(root, design_keys::kDesignName));
  uint32_t xy = doc.Find(root, design_keys::kStartXy);
  if (!DesignTextToInt(doc.TextOf(root, design_keys::kStartLevel), start.level) ||
      xy == kNoDesignNode || doc.node(xy).kind != DesignKind::kList) {
    return start;
  }
  uint32_t first = doc.node(xy).first;
  uint32_t second = first == kNoDesignNode ? kNoDesignNode : doc.node(first).next;
  if (second == kNoDesignNode || !DesignTextToInt(doc.node(first).text, start.mark.x) ||
      !DesignTextToInt(doc.node(second).text, start.mark.y)) {
    return start;
  }
  int64_t facing = -1;
  if (DesignTextToInt(doc.TextOf(root, design_keys::kStartFacing), facing) && facing >= 0 &&
      facing < static_cast<int64_t>(std::size(kFacingNames))) {
    start.mark.facing = kFacingNames[facing];
  }
  start.known = true;
  return start;
}

void AppendLegend(std::string& out, const LevelPicture& picture) {
  std::set<int64_t> zonesUsed;
  std::set<int64_t> backdropsUsed;
  for (const CellPicture& cell : picture.cells) {
    if (cell.zone < 0) continue;
    zonesUsed.insert(cell.zone);
    if (cell.backdrop >= 0) backdropsUsed.insert(cell.backdrop);
  }
  out += "<div class=\"legend\">\n<div>Zones: ";
  for (int64_t zone : zonesUsed) {
    auto named = std::find_if(picture.zones.begin(), picture.zones.end(),
                              [&](const ZonePicture& z) { return z.id == zone; });
    out += "<span class=\"key zone-key\"><span class=\"swatch\" style=\"background:";
    out += ZoneColour(zone);
    out += "\"></span>";
    std::string label = std::to_string(zone);
    label += named == picture.zones.end() ? " (not in the zone list)"
                                          : (named->name.empty() ? "" : " " + named->name);
    AppendEscaped(out, label);
    out += "</span>";
  }
  if (zonesUsed.empty()) out += "none";
  out +=
      "</div>\n<div>Sides: <span class=\"key\"><span class=\"line wall\"></span>wall</span>"
      "<span class=\"key\"><span class=\"line door\"></span>door (open, locked, secret, "
      "false)</span><span class=\"key\"><span class=\"line blocked\"></span>blocked without "
      "a wall</span> Marks: <span class=\"key\">&#9679; event and its id</span>"
      "<span class=\"key\" style=\"color:#1565c0\">&#9650; entry point and its facing</span>"
      "<span class=\"key\" style=\"color:#1b8a2e\">&#9651; start position</span></div>\n";
  if (!backdropsUsed.empty()) {
    out += "<div>Backdrops (hatched): ";
    for (int64_t backdrop : backdropsUsed) {
      std::string label = std::to_string(backdrop);
      if (backdrop < static_cast<int64_t>(picture.backdropFiles.size()) &&
          !picture.backdropFiles[static_cast<size_t>(backdrop)].empty()) {
        label += " " + picture.backdropFiles[static_cast<size_t>(backdrop)];
      }
      out += "<span class=\"key\">";
      AppendEscaped(out, label);
      out += "</span>";
    }
    out += "</div>\n";
  }
  out += "</div>\n";
}

int CellPixelsFor(const LevelPicture& picture) {
  const int64_t side = std::max<int64_t>({picture.width, picture.height, 1});
  return static_cast<int>(std::clamp<int64_t>(800 / side, 8, 56));
}

class PreviewBuilder {
 public:
  explicit PreviewBuilder(const std::string& folder) : folder_(folder) {}
  PreviewResult Run();

 private:
  void AddLevel(const std::string& name, const std::vector<const Problem*>& problems, size_t index);
  void Fail(const std::string& name, uint32_t line, const std::string& message);

  std::string folder_;
  PreviewResult result_;
  StartFacts start_;
  DesignDocument document_;  // one for every level file, which reuses its memory
  std::string body_;
};

void PreviewBuilder::Fail(const std::string& name, uint32_t line, const std::string& message) {
  std::string where = name + ":" + std::to_string(line) + ": ";
  result_.failures.push_back(where + "the level cannot be drawn: " + message);
  AppendText(body_, "p", "The level cannot be drawn: " + where + message, "failed");
}

void PreviewBuilder::AddLevel(const std::string& name, const std::vector<const Problem*>& problems,
                              size_t index) {
  std::string& out = body_;
  out += "<section class=\"level\" id=\"file-";
  AppendEscaped(out, name);
  out += "\">\n";
  std::string text;
  InputFile file;
  LevelPicture picture;
  std::string error;
  bool drawn = false;
  if (!file.Open(PathInFolder(folder_, name))) {
    AppendText(out, "h2", name);
    Fail(name, 1, "the file cannot be read");
  } else if (text = file.ReadAll(), !document_.Parse(text)) {
    AppendText(out, "h2", name);
    Fail(name, document_.error().line,
         "not valid in the engine's grammar: " + document_.error().message);
  } else if (!ReadLevelPicture(document_, picture, error)) {
    AppendText(out, "h2", name);
    Fail(name, 1, "not a level file: " + error);
  } else {
    drawn = true;
  }
  if (drawn) {
    std::string title = "Level " + std::to_string(picture.id);
    if (!picture.name.empty()) title += ": " + picture.name;
    AppendText(out, "h2", title);
    AppendText(out, "p",
               std::to_string(picture.width) + " x " + std::to_string(picture.height) + " cells, " +
                   std::to_string(picture.events.size()) +
                   (picture.events.size() == 1 ? " event, " : " events, ") + name,
               "size");
    const MarkPicture* start = start_.known && start_.level == picture.id ? &start_.mark : nullptr;
    WriteLevelSvg(picture, start, CellPixelsFor(picture), "l" + std::to_string(index) + "-", out);
    AppendLegend(out, picture);
    std::string offMap;
    for (const EventPicture& event : picture.events) {
      if (event.x >= 0 && event.y >= 0 && event.x < picture.width && event.y < picture.height) {
        continue;
      }
      offMap += offMap.empty() ? "" : ", ";
      offMap += std::to_string(event.id) + " " + event.type;
    }
    if (!offMap.empty()) AppendText(out, "p", "Events on no cell of the map: " + offMap, "offmap");
  }
  if (problems.empty()) {
    AppendText(out, "p", "The design check finds no problem in " + name + ".", "clean");
  } else {
    // A long list stays folded until it is opened.
    out += problems.size() <= kOpenProblems ? "<details open>" : "<details>";
    AppendText(out, "summary",
               std::to_string(problems.size()) + (problems.size() == 1 ? " problem" : " problems") +
                   " the design check finds in " + name);
    AppendProblems(out, problems);
    out += "</details>\n";
  }
  out += "</section>\n";
}

PreviewResult PreviewBuilder::Run() {
  std::vector<std::string> names;
  ListFolderFiles(folder_, names);
  std::vector<std::string> levelFiles;
  for (const std::string& name : names) {
    if (IsLevelFileName(name)) levelFiles.push_back(name);
  }
  result_.levelFiles = levelFiles.size();
  if (levelFiles.empty()) return std::move(result_);

  start_ = ReadStart(folder_);
  const CheckResult check = CheckDesignFolder(folder_);
  std::map<std::string, std::vector<const Problem*>> byFile;
  std::vector<const Problem*> others;
  for (const Problem& problem : check.problems) {
    if (IsLevelFileName(problem.file)) {
      byFile[problem.file].push_back(&problem);
    } else {
      others.push_back(&problem);
    }
  }
  for (size_t i = 0; i < levelFiles.size(); ++i) {
    AddLevel(levelFiles[i], byFile[levelFiles[i]], i + 1);
  }

  std::string& page = result_.page;
  const std::string design = start_.designName.empty() ? "the design" : start_.designName;
  Append(page, "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>");
  AppendEscaped(page, "Preview of " + design);
  Append(page, "</title>\n<style>");
  Append(page, kStyle);
  Append(page, "</style>\n</head>\n<body>\n");
  AppendText(page, "h1", "Preview of " + design);
  std::string summary =
      std::to_string(levelFiles.size()) + (levelFiles.size() == 1 ? " level file" : " level files");
  if (start_.known) {
    summary += "; the party starts on level " + std::to_string(start_.level) + " at " +
               std::to_string(start_.mark.x) + "," + std::to_string(start_.mark.y);
    if (!start_.mark.facing.empty()) summary += ", facing " + start_.mark.facing;
  }
  summary += ". Hover over an event for its type and text.";
  AppendText(page, "p", summary, "summary");
  if (!others.empty()) {
    AppendText(page, "h2", "Problems the design check finds in the other files");
    AppendProblems(page, others);
  }
  page += body_;
  Append(page, "</body>\n</html>\n");
  return std::move(result_);
}

}  // namespace

PreviewResult PreviewDesignFolder(const std::string& folder) {
  return PreviewBuilder(folder).Run();
}

int RunDesignPreview(const std::string& path, Console& console) {
  std::string folder;
  if (!FindDesignFolder(path, folder)) return 2;
  const std::string shown = folder.empty() ? std::string("the current folder") : folder;
  PreviewResult result = PreviewDesignFolder(folder);
  if (result.levelFiles == 0) {
    console.Write("No level file (LevelNNN.txt) in " + shown + ": nothing to preview\n");
    console.Flush();
    return 1;
  }
  for (const std::string& failure : result.failures) {
    console.Write(failure);
    console.Put('\n');
  }
  const std::string target = PathInFolder(folder, kPreviewFileName);
  OutputFile file;
  if (!file.Create(target, OutputFile::Mode::kRaw)) {
    console.Write(std::string("Cannot open file ") + kPreviewFileName + " for writing\n");
    console.Flush();
    return 1;
  }
  file.Write(result.page);
  file.Close();
  if (file.failed()) {
    console.Write(std::string("Cannot write file ") + kPreviewFileName + "\n");
    console.Flush();
    return 1;
  }
  console.Write("Wrote " + target + ": " + std::to_string(result.levelFiles) +
                (result.levelFiles == 1 ? " level, " : " levels, ") +
                std::to_string(result.page.size()) + " bytes\n");
  console.Flush();
  return result.failures.empty() ? 0 : 1;
}

}  // namespace zanthor
