// Tests of the design preview: a section per level file, problems, the page and status.
#include "preview/design_preview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "preview/svg_parse.h"
#include "support/test_support.h"

namespace zanthor {
namespace {

using testing::ParseSvgElements;
using testing::SvgElement;
using testing::TempFolder;

// Three small levels; the second is where the party starts, and its name would be
// markup if it were not escaped. Level 1's event chains to an event it lacks.
constexpr std::string_view kLevel1 = R"({
"level":"1",
"levelInfo":{"width":"2","height":"1","name":"Hall","entryPoints":[]},
"levelData":{"map_grid":[],"events":[
{"general":{"eventType":"Combat","eventID":"1","xy":[0,0],"chainEventHappen":"9"}}
]}
})";
constexpr std::string_view kLevel2 = R"({
"level":"2",
"levelInfo":{"width":"3","height":"3","name":"<img src=x onerror=alert(1)> & Co",
"entryPoints":[{"index":"1","facing":"North","xy":[1,1]}]},
"levelData":{"map_grid":[],"events":[
{"general":{"eventType":"Shop","eventID":"1","xy":[1,1]}},
{"general":{"eventType":"Camp","eventID":"2","xy":[2,2]}},
{"general":{"eventType":"Vault","eventID":"3","xy":[-1,-1]}}
]}
})";
constexpr std::string_view kLevel10 = R"({
"level":"10",
"levelInfo":{"width":"1","height":"1","name":"Pit","entryPoints":[]},
"levelData":{"events":[]}
})";
constexpr std::string_view kGlobalData = R"({
"designName":"Test & Trial",
"startLevel":"2",
"startXY":[1,1],
"startFacing":"0"
})";

void WriteDesign(const TempFolder& folder) {
  folder.Write("Level001.txt", kLevel1);
  folder.Write("Level002.txt", kLevel2);
  folder.Write("Level010.txt", kLevel10);
  folder.Write("GlobalData.txt", kGlobalData);
}

std::set<std::string> Listing(const TempFolder& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    names.insert(entry.path().filename().string() + " " +
                 std::to_string(std::filesystem::file_size(entry.path())));
  }
  return names;
}

// The texts of the elements with `tag` whose nearest enclosing section is the
// `index`-th section of the page (from 0), or of the page's top when `index` is -1.
std::vector<std::string> TextsIn(const std::vector<SvgElement>& elements, int index,
                                 const std::string& tag) {
  std::vector<std::string> texts;
  int section = -1;
  for (const SvgElement& e : elements) {
    if (e.tag == "section") ++section;
    if (e.tag == tag && section == index) texts.push_back(e.text);
  }
  return texts;
}

// How many elements of class `cls` (or, for "svg", of that tag) the `index`-th
// section holds.
size_t CountIn(const std::vector<SvgElement>& elements, int index, const std::string& cls) {
  size_t count = 0;
  int section = -1;
  for (const SvgElement& e : elements) {
    if (e.tag == "section") ++section;
    if ((cls == "svg" ? e.tag == cls : e.Get("class") == cls) && section == index) ++count;
  }
  return count;
}

TEST(DesignPreviewTest, OneSectionPerLevelFileInNameOrder) {
  TempFolder folder;
  WriteDesign(folder);
  const PreviewResult result = PreviewDesignFolder(folder.prefix());
  EXPECT_EQ(result.levelFiles, 3u);
  EXPECT_TRUE(result.failures.empty());
  const auto elements = ParseSvgElements(result.page);
  EXPECT_EQ(TextsIn(elements, -1, "h1"), std::vector<std::string>{"Preview of Test &amp; Trial"});
  EXPECT_EQ(TextsIn(elements, 0, "h2"), std::vector<std::string>{"Level 1: Hall"});
  EXPECT_EQ(TextsIn(elements, 1, "h2"),
            std::vector<std::string>{"Level 2: &lt;img src=x onerror=alert(1)&gt; &amp; Co"});
  EXPECT_EQ(TextsIn(elements, 2, "h2"), std::vector<std::string>{"Level 10: Pit"});
  EXPECT_EQ(TextsIn(elements, 0, "p")[0], "2 x 1 cells, 1 event, Level001.txt");
  EXPECT_EQ(TextsIn(elements, 1, "p")[0], "3 x 3 cells, 3 events, Level002.txt");
  EXPECT_EQ(TextsIn(elements, 2, "p")[0], "1 x 1 cells, 0 events, Level010.txt");
  for (int level = 0; level < 3; ++level) EXPECT_EQ(CountIn(elements, level, "svg"), 1u);
  // The marks: level 2 holds the start and two events on the map.
  const size_t kEvents[] = {1, 2, 0};
  const size_t kStarts[] = {0, 1, 0};
  for (int level = 0; level < 3; ++level) {
    EXPECT_EQ(CountIn(elements, level, "event"), kEvents[level]) << level;
    EXPECT_EQ(CountIn(elements, level, "start"), kStarts[level]) << level;
  }
  EXPECT_EQ(result.page.find("<img"), std::string::npos);
  // Nothing is fetched: no link, script or source of another file; every link leads
  // into the page, and the one script is inline.
  for (std::string_view outside : {"<link", "src=\"", "@import", "url(http", "<iframe"}) {
    EXPECT_EQ(result.page.find(outside), std::string::npos) << outside;
  }
  size_t scripts = 0;
  for (const SvgElement& e : elements) {
    if (e.attributes.count("href")) EXPECT_EQ(e.Get("href").substr(0, 1), "#") << e.Get("href");
    if (e.tag == "script") {
      ++scripts;
      EXPECT_TRUE(e.attributes.empty());
    }
  }
  EXPECT_EQ(scripts, 1u);
}

TEST(DesignPreviewTest, DrawsTheFilesOfNegativeAndFourDigitIds) {
  TempFolder folder;
  WriteDesign(folder);
  folder.Write("Level-01.txt", R"({
"level":"-1",
"levelInfo":{"width":"1","height":"2","name":"Cellar","entryPoints":[]},
"levelData":{"events":[]}
})");
  folder.Write("Level1000.txt", R"({
"level":"1000",
"levelInfo":{"width":"2","height":"2","name":"Tower","entryPoints":[]},
"levelData":{"events":[{"general":{"eventType":"Camp","eventID":"1","xy":[1,0]}}]}
})");
  // Names the level pass never writes.
  for (std::string_view name : {"Level02.txt", "Level-1.txt", "Level+01.txt"}) {
    folder.Write(name, kLevel2);
  }
  std::string out;
  {
    Console console(&out);
    EXPECT_EQ(RunDesignPreview(folder.prefix(), console), 0);
  }
  const std::string page = folder.Read("DesignPreview.html");
  EXPECT_EQ(out, "Wrote " + folder.prefix() + "DesignPreview.html: 5 levels, " +
                     std::to_string(page.size()) + " bytes\n");
  // In the order of the file names, where the sign comes before every digit.
  const auto elements = ParseSvgElements(page);
  const char* const kTitles[] = {"Level -1: Cellar", "Level 1: Hall",
                                 "Level 2: &lt;img src=x onerror=alert(1)&gt; &amp; Co",
                                 "Level 10: Pit", "Level 1000: Tower"};
  const char* const kSizes[] = {
      "1 x 2 cells, 0 events, Level-01.txt", "2 x 1 cells, 1 event, Level001.txt",
      "3 x 3 cells, 3 events, Level002.txt", "1 x 1 cells, 0 events, Level010.txt",
      "2 x 2 cells, 1 event, Level1000.txt"};
  for (int level = 0; level < 5; ++level) {
    EXPECT_EQ(TextsIn(elements, level, "h2"), std::vector<std::string>{kTitles[level]});
    EXPECT_EQ(TextsIn(elements, level, "p")[0], kSizes[level]);
    EXPECT_EQ(CountIn(elements, level, "svg"), 1u) << level;
  }
  EXPECT_EQ(CountIn(elements, 4, "event"), 1u);
  EXPECT_EQ(TextsIn(elements, 5, "h2"), std::vector<std::string>{});
}

TEST(DesignPreviewTest, ListsTheCheckProblemsUnderTheirLevel) {
  TempFolder folder;
  WriteDesign(folder);
  const auto elements = ParseSvgElements(PreviewDesignFolder(folder.prefix()).page);
  EXPECT_EQ(TextsIn(elements, 0, "li"),
            std::vector<std::string>{"Level001.txt:5: &quot;chainEventHappen&quot; names event "
                                     "9, which this level does not hold"});
  EXPECT_EQ(TextsIn(elements, 1, "li"), std::vector<std::string>{});
  EXPECT_EQ(TextsIn(elements, 1, "p").back(), "The design check finds no problem in Level002.txt.");
  // The databases are not in the folder: listed at the top of the page.
  EXPECT_EQ(TextsIn(elements, -1, "li"),
            (std::vector<std::string>{"monsters.txt:1: the file is missing or cannot be read",
                                      "spells.txt:1: the file is missing or cannot be read",
                                      "items.txt:1: the file is missing or cannot be read",
                                      "Classes.txt:1: the file is missing or cannot be read"}));
}

TEST(DesignPreviewTest, ALevelFileThatCannotBeDrawnIsNamed) {
  struct Case {
    const char* text;
    const char* failure;
  };
  constexpr Case kCases[] = {
      {"{\n\"level\":\"2\",\n\"levelInfo\":[1 2]}",
       "Level002.txt:3: the level cannot be drawn: not valid in the engine's grammar: expected "
       "',' or ']' after an element"},
      {"",
       "Level002.txt:1: the level cannot be drawn: not valid in the engine's grammar: the "
       "file is empty"},
      {R"({"level":"2"})",
       "Level002.txt:1: the level cannot be drawn: not a level file: \"levelInfo\" is missing or "
       "not an object"},
  };
  for (const Case& c : kCases) {
    TempFolder folder;
    WriteDesign(folder);
    folder.Write("Level002.txt", c.text);
    const PreviewResult result = PreviewDesignFolder(folder.prefix());
    EXPECT_EQ(result.failures, std::vector<std::string>{c.failure});
    const auto elements = ParseSvgElements(result.page);
    EXPECT_EQ(TextsIn(elements, 1, "h2"), std::vector<std::string>{"Level002.txt"});
    EXPECT_EQ(CountIn(elements, 1, "svg"), 0u);
    // The other levels are drawn all the same.
    EXPECT_EQ(CountIn(elements, 0, "svg"), 1u);
    EXPECT_EQ(CountIn(elements, 2, "svg"), 1u);
  }
}

TEST(DesignPreviewTest, WritesItsPageAndNothingElse) {
  TempFolder folder;
  WriteDesign(folder);
  folder.Write("design.json", "{}");
  const std::set<std::string> before = Listing(folder);
  const std::string page = PreviewDesignFolder(folder.prefix()).page;
  // The folder itself, and the export standing for its folder.
  for (const std::string& path : {folder.prefix(), folder.prefix() + "design.json"}) {
    std::string out;
    {
      Console console(&out);
      EXPECT_EQ(RunDesignPreview(path, console), 0) << path;
    }
    EXPECT_EQ(out, "Wrote " + folder.prefix() + "DesignPreview.html: 3 levels, " +
                       std::to_string(page.size()) + " bytes\n");
    std::set<std::string> after = Listing(folder);
    after.erase("DesignPreview.html " + std::to_string(page.size()));
    EXPECT_EQ(after, before);
    EXPECT_EQ(folder.Read("DesignPreview.html"), page);
  }
}

TEST(DesignPreviewTest, AFolderWithoutLevelFilesSaysSo) {
  TempFolder folder;
  folder.Write("GlobalData.txt", kGlobalData);
  folder.Write("Level1.txt", kLevel1);  // not a name the level pass writes
  EXPECT_EQ(PreviewDesignFolder(folder.prefix()).levelFiles, 0u);
  std::string out;
  {
    Console console(&out);
    EXPECT_EQ(RunDesignPreview(folder.prefix(), console), 1);
  }
  EXPECT_EQ(out, "No level file (LevelNNN.txt) in " + folder.prefix() + ": nothing to preview\n");
  EXPECT_FALSE(folder.Exists("DesignPreview.html"));
}

TEST(DesignPreviewTest, ALevelNotDrawnEndsWithStatusOne) {
  TempFolder folder;
  WriteDesign(folder);
  folder.Write("Level010.txt", "{");
  std::string out;
  {
    Console console(&out);
    EXPECT_EQ(RunDesignPreview(folder.prefix(), console), 1);
  }
  EXPECT_EQ(out.substr(0, out.find('\n') + 1),
            "Level010.txt:1: the level cannot be drawn: not valid in the engine's grammar: the "
            "file ends inside an object\n");
  EXPECT_TRUE(folder.Exists("DesignPreview.html"));
}

TEST(DesignPreviewTest, APageThatCannotBeCreatedIsReported) {
  TempFolder folder;
  WriteDesign(folder);
  std::filesystem::create_directory(folder.path() / "DesignPreview.html");
  std::string out;
  {
    Console console(&out);
    EXPECT_EQ(RunDesignPreview(folder.prefix(), console), 1);
  }
  EXPECT_EQ(out, "Cannot open file DesignPreview.html for writing\n");
}

}  // namespace
}  // namespace zanthor
