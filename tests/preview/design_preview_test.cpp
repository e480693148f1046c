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
// Three events, but the last lies at -1,-1, off the map: the heading counts 3 events while only
// two marks are drawn. No event leads anywhere, so the design check has nothing to report for this
// level.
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
// There is no "map_grid" here at all and the list of events is empty; the level must still get its
// section, its picture and a count of 0 events.
constexpr std::string_view kLevel10 = R"({
"level":"10",
"levelInfo":{"width":"1","height":"1","name":"Pit","entryPoints":[]},
"levelData":{"events":[]}
})";
// The start names one level, so exactly one picture may carry a start mark. The ampersand of the
// design's name must reach the page's title escaped.
constexpr std::string_view kGlobalData = R"({
"designName":"Test & Trial",
"startLevel":"2",
"startXY":[1,1],
"startFacing":"0"
})";

// Writes the levels and the global data but none of the databases (monsters, spells, items,
// classes), whose absence the check then lists at the top of the page. Tests call this first and
// afterwards add files or write over one of these.
void WriteDesign(const TempFolder& folder) {
  folder.Write("Level001.txt", kLevel1);
  folder.Write("Level002.txt", kLevel2);
  folder.Write("Level010.txt", kLevel10);
  folder.Write("GlobalData.txt", kGlobalData);
}

// Each entry is given as its name and size, so comparing two listings shows a file added, removed
// or changed in length, but not one rewritten at the same length. The folder must hold plain files
// only, since file_size has no portable answer for a directory.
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
    // Counts the sections begun so far instead of following parents, which relies on the elements
    // coming in document order. An index of -1 thus matches what stands before the first section,
    // and anything after the last section would count to that one.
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
    // The class attribute is compared as a whole, so an element with two classes, such as "side
    // wall", is not found by one of them.
    if ((cls == "svg" ? e.tag == cls : e.Get("class") == cls) && section == index) ++count;
  }
  return count;
}

TEST(DesignPreviewTest, OneSectionPerLevelFileInNameOrder) {
  TempFolder folder;
  WriteDesign(folder);
  // The page comes back as a string and no console is involved; the tests of RunDesignPreview
  // cover the file and the messages. The prefix is put straight before a file name, so it ends in
  // its separator.
  const PreviewResult result = PreviewDesignFolder(folder.prefix());
  EXPECT_EQ(result.levelFiles, 3u);
  // Level 1 has a chain to a missing event and the databases are absent, yet neither is a failure:
  // failures name only the levels that cannot be drawn.
  EXPECT_TRUE(result.failures.empty());
  const auto elements = ParseSvgElements(result.page);
  // The parser leaves entities as they are written, so the expected texts hold the escaped form.
  EXPECT_EQ(TextsIn(elements, -1, "h1"), std::vector<std::string>{"Preview of Test &amp; Trial"});
  EXPECT_EQ(TextsIn(elements, 0, "h2"), std::vector<std::string>{"Level 1: Hall"});
  EXPECT_EQ(TextsIn(elements, 1, "h2"),
            std::vector<std::string>{"Level 2: &lt;img src=x onerror=alert(1)&gt; &amp; Co"});
  EXPECT_EQ(TextsIn(elements, 2, "h2"), std::vector<std::string>{"Level 10: Pit"});
  // The first paragraph of a section gives the size, the number of events and the file. A count of
  // one takes the singular, while 0 and 3 take the plural.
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
  // Searches the whole page and not just the headings, because a level's name may also be written
  // elsewhere, as in the table of contents.
  EXPECT_EQ(result.page.find("<img"), std::string::npos);
  // Nothing is fetched: no link, script or source of another file; every link leads
  // into the page, and the one script is inline.
  for (std::string_view outside : {"<link", "src=\"", "@import", "url(http", "<iframe"}) {
    // The escaped name of level 2 still contains the letters src=x, which is why the pattern for a
    // source includes the opening quote.
    EXPECT_EQ(result.page.find(outside), std::string::npos) << outside;
  }
  size_t scripts = 0;
  for (const SvgElement& e : elements) {
    if (e.attributes.count("href")) {
      // An empty link gives an empty string here, which fails the comparison instead of throwing.
      EXPECT_EQ(e.Get("href").substr(0, 1), "#") << e.Get("href");
    }
    if (e.tag == "script") {
      ++scripts;
      // A script taken from another file would need an attribute to name it, so having none at all
      // proves it inline.
      EXPECT_TRUE(e.attributes.empty());
    }
  }
  EXPECT_EQ(scripts, 1u);
}

TEST(DesignPreviewTest, DrawsTheFilesOfNegativeAndFourDigitIds) {
  TempFolder folder;
  WriteDesign(folder);
  // The number in a file name is filled with zeros to three characters, the sign included: -1
  // gives "-01" and 1 gives "001", while 1000 keeps its four digits.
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
    // The content is a valid level, so nothing but the name can keep these files out. If one were
    // accepted, the message below would count more than 5 levels.
    folder.Write(name, kLevel2);
  }
  std::string out;
  {
    // The console lives in a block of its own, so it is gone before its text is read and can add
    // nothing more to it.
    Console console(&out);
    // The status is 0 although the check finds a problem in level 1: problems are listed in the
    // page and do not make the run fail.
    EXPECT_EQ(RunDesignPreview(folder.prefix(), console), 0);
  }
  const std::string page = folder.Read("DesignPreview.html");
  // The number of bytes is taken from the file as read back, which ties the message to what was
  // really written.
  EXPECT_EQ(out, "Wrote " + folder.prefix() + "DesignPreview.html: 5 levels, " +
                     std::to_string(page.size()) + " bytes\n");
  // In the order of the file names, where the sign comes before every digit.
  const auto elements = ParseSvgElements(page);
  // The order is that of text and not of numbers. It looks numeric here, but a Level-02.txt would
  // follow Level-01.txt, putting -2 after -1.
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
  // A sixth section would have index 5. Finding no heading there shows that the three misnamed
  // files got no section.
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
  // The verdict of the check is the last paragraph of a section without problems; the first is the
  // line with the size.
  EXPECT_EQ(TextsIn(elements, 1, "p").back(), "The design check finds no problem in Level002.txt.");
  // The databases are not in the folder: listed at the top of the page.
  EXPECT_EQ(TextsIn(elements, -1, "li"),
            (std::vector<std::string>{"monsters.txt:1: the file is missing or cannot be read",
                                      "spells.txt:1: the file is missing or cannot be read",
                                      "items.txt:1: the file is missing or cannot be read",
                                      "Classes.txt:1: the file is missing or cannot be read"}));
}

// A level whose events lead elsewhere: a chain, a transfer to the other level and one
// to a level not converted, a town's service that the level lacks, a cell that names
// an event the level lacks, a zone's rest event and a step event. Each line is one
// line of the file, so that its problems fall on known lines.
constexpr std::string_view kLinkedLevel1 =
    "{\n"                 // 1
    "\"level\":\"1\",\n"  // 2
    "\"levelInfo\":{\"width\":\"3\",\"height\":\"2\",\"name\":\"Hall\","
    "\"entryPoints\":[{\"index\":\"1\",\"facing\":\"East\",\"xy\":[0,1]}]},\n"  // 3
    "\"levelData\":{\"map_grid\":[\n"                                           // 4
    "{\"xy\":[0,0],\"zone\":\"1\",\"comment EventID = \":\"1\"},\n"             // 5
    "{\"xy\":[1,0],\"zone\":\"1\",\"comment EventID = \":\"7\"},\n"             // 6
    "{\"xy\":[2,0],\"zone\":\"1\"}\n"                                           // 7
    "],\n"                                                                      // 8
    "\"zones\":[{\"id\":\"1\",\"zoneName\":\"Gate\",\"restEvent\":{\"restEvent\":\"3\"}}],\n"
    "\"events\":[\n"  // 10
    "{\"general\":{\"eventType\":\"Text Statement\",\"eventID\":\"1\",\"xy\":[0,0],"
    "\"control\":{\"onceOnly\":\"1\",\"chainTrigger\":\"If Event Happens\","
    "\"facing\":\"Any/All Side(s)\"},\"text\":\"Hello/n/bthere/w & <you>\","
    "\"chainEventHappen\":\"2\"}},\n"  // 11
    "{\"general\":{\"eventType\":\"Transfer Module\",\"eventID\":\"2\",\"xy\":[-1,-1],"
    "\"control\":{\"eventTrigger\":\"Random Chance\",\"chance\":\"25\",\"facing\":\"North\"}},\n"
    "\"particular\":{\"transferLocation\":{\"executeEventAtDestination\":\"false\","
    "\"entryPoint\":\"1\",\"level\":\"2\",\"xy\":[1,2],\"facing\":\"North\"},\n"  // 13
    "\"failTransfer\":{\"executeEventAtDestination\":\"false\",\"level\":\"5\","
    "\"xy\":[0,0],\"facing\":\"Unchanged\"}}},\n"  // 14
    "{\"general\":{\"eventType\":\"Small Town\",\"eventID\":\"3\",\"xy\":[2,0]},"
    "\"particular\":{\"chains\":{\"temple\":\"9\"}}}\n"  // 15
    "],\n"                                               // 16
    "\"stepEvents\":[{\"id\":\"1\",\"event\":\"3\",\"steps\":\"10\",\"triggers\":[1,0,1,0]}]\n"
    "}\n"   // 18
    "}\n";  // 19
// Entry point 1 stands at 1,2 facing North, just what the transfer in level 1 asks for. That
// transfer therefore gives no problem, and only the one to level 5 does.
constexpr std::string_view kLinkedLevel2 = R"({
"level":"2",
"levelInfo":{"width":"2","height":"3","name":"Yard",
"entryPoints":[{"index":"1","facing":"North","xy":[1,2]}]},
"levelData":{"map_grid":[],"events":[]}
})";
// The start is cell 0,1 of level 1, the cell of that level's entry point, so the start itself adds
// no problem to the lists the tests compare.
constexpr std::string_view kLinkedGlobalData =
    R"({"designName":"Links","startLevel":"1","startXY":[0,1],"startFacing":"1"})";

// The page of the linked design, with `log` as its JReaderErrors.txt (none when empty).
std::string LinkedPage(std::string_view log = {}) {
  TempFolder folder;
  folder.Write("Level001.txt", kLinkedLevel1);
  folder.Write("Level002.txt", kLinkedLevel2);
  folder.Write("GlobalData.txt", kLinkedGlobalData);
  // With no log the file is not created at all, not even empty, so that the page's sentence about
  // a missing report file can be tested.
  if (!log.empty()) folder.Write("JReaderErrors.txt", log);
  return PreviewDesignFolder(folder.prefix()).page;
}

// The element of the page that begins with `start`, up to the end of its first line.
std::string LineOf(const std::string& page, std::string_view start) {
  size_t at = page.find(start);
  // Returning a sentence instead of an empty string lets a failed comparison print what was looked
  // for.
  if (at == std::string::npos) return "(not in the page: " + std::string(start) + ")";
  // When no line end follows, the count is npos less `at`, which is still past the end, and substr
  // cuts it to the rest of the page. With `at` 10 and a line end at 30 the result is 20
  // characters.
  return page.substr(at, page.find('\n', at) - at);
}

TEST(DesignPreviewTest, EachEventHasARowWithWhereItLeads) {
  const std::string page = LinkedPage();
  struct Case {
    const char* description;
    const char* row;
  };
  // A row's columns are the event's number, type, cell, trigger, text and what it leads to. In the
  // text, "/n" becomes a line break, "/b" opens the mark and "/w" closes it. The first event's
  // facing of any side is left out of its trigger, while North is written. Problems come last in
  // the row, each linked to its item in the level's list.
  constexpr Case kCases[] = {
      {"a chain, once only, its text's codes shown",
       R"(<tr id="l1-e1" data-x="0" data-y="0"><td>1</td><td>Text Statement</td><td>)"
       R"(<a href="#l1-map" data-x="0" data-y="0">0,0</a></td><td>Always, once</td><td>)"
       R"(Hello<br><mark>there</mark> &amp; &lt;you&gt;</td><td>then, If Event Happens, )"
       R"(<a href="#l1-e2">event 2</a></td></tr>)"},
      {"an event on no cell: a transfer to the other level, and one to a level not converted",
       R"(<tr id="l1-e2"><td>2</td><td>Transfer Module</td><td>no cell</td><td>Random Chance, )"
       R"(chance 25, facing North</td><td></td><td>transferLocation: <a href="#level-2" )"
       R"(data-x="1" data-y="2">level 2, cell 1,2</a>, entry point 1, facing North<br>)"
       R"(failTransfer: <span class="missing">level 5, cell 0,0, which is not drawn here</span>)"
       R"(, facing Unchanged<br><a href="#l1-p2" class="problem">&quot;failTransfer&quot; goes )"
       R"(to level 5, which was not converted</a></td></tr>)"},
      {"a town's service the level lacks",
       R"(<tr id="l1-e3" data-x="2" data-y="0"><td>3</td><td>Small Town</td><td>)"
       R"(<a href="#l1-map" data-x="2" data-y="0">2,0</a></td><td>Always</td><td></td><td>)"
       R"(temple <span class="missing">event 9, which this level does not hold</span><br>)"
       R"(<a href="#l1-p3" class="problem">&quot;temple&quot; names event 9, which this level )"
       R"(does not hold</a></td></tr>)"},
      {"an event only a cell names",
       R"(<tr id="l1-e7" data-x="1" data-y="0"><td>7</td><td><span class="missing">none: only )"
       R"(its cell names it</span></td><td><a href="#l1-map" data-x="1" data-y="0">1,0</a></td>)"
       R"(<td></td><td></td><td><a href="#l1-p1" class="problem">cell 1,0 names event 7, which )"
       R"(this level does not hold</a></td></tr>)"},
  };
  for (const Case& c : kCases) {
    const std::string_view row = c.row;
    // The row is found by its opening tag alone and then compared as a whole line, so an error
    // further along shows up as a difference between two rows and not as a row that is missing.
    EXPECT_EQ(LineOf(page, row.substr(0, row.find('>') + 1)), row) << c.description;
  }
  // This heading carries the id that the transfer's link in the row of event 2 points to.
  EXPECT_EQ(LineOf(page, "<h2 id=\"level-2\">"), "<h2 id=\"level-2\">Level 2: Yard</h2>");
  // The triggers 1,0,1,0 are shown as the positions of the ones, counted from 1: "1, 3". The row
  // has no id, so it is found by its first cells.
  EXPECT_EQ(LineOf(page, "<tr><td>1</td><td><a href=\"#l1-e3\">"),
            "<tr><td>1</td><td><a href=\"#l1-e3\">event 3</a></td><td>10</td><td>1, 3</td></tr>");
  // The text stands somewhere within a line, so it is only searched for and not compared as a
  // line.
  EXPECT_NE(page.find("1 Gate, a rest interrupted by <a href=\"#l1-e3\">event 3</a>"),
            std::string::npos);
}

TEST(DesignPreviewTest, AProblemIsMarkedOnItsCellAndLinkedBothWays) {
  const std::string page = LinkedPage();
  // In the order of their lines: the cell that names event 7, the transfer to level 5
  // (its event is on no cell) and the town's missing service.
  constexpr const char* kItems[] = {
      R"(<li id="l1-p1">Level001.txt:6: cell 1,0 names event 7, which this level does not hold)"
      R"(<span class="at"> (<a href="#l1-e7">event 7</a>, <a href="#l1-map" data-x="1" )"
      R"(data-y="0">cell 1,0</a>)</span></li>)",
      R"(<li id="l1-p2">Level001.txt:14: &quot;failTransfer&quot; goes to level 5, which was )"
      R"(not converted<span class="at"> (<a href="#l1-e2">event 2</a>)</span></li>)",
      R"(<li id="l1-p3">Level001.txt:15: &quot;temple&quot; names event 9, which this level )"
      R"(does not hold<span class="at"> (<a href="#l1-e3">event 3</a>, <a href="#l1-map" )"
      R"(data-x="2" data-y="0">cell 2,0</a>)</span></li>)",
  };
  // The items are numbered in the order of their lines, and the rows of the events and the flags
  // on the map link to the same ids. An item names its event and cell; the second names no cell,
  // because its event lies on none.
  for (const char* item : kItems) {
    const std::string_view want = item;
    EXPECT_EQ(LineOf(page, want.substr(0, want.find('>') + 1)), want);
  }
  // The flags on the map: each a frame inside its cell, linked to its problem.
  const auto elements = ParseSvgElements(page);
  std::vector<std::string> flags;
  for (const SvgElement& e : elements) {
    if (e.Get("class") != "flag") continue;
    // `parent` is an index into the full list of elements. The flag's parent is the link around
    // it, whose target tells which problem is flagged.
    flags.push_back(elements[e.parent].Get("href") + " " + e.Get("x") + " " + e.Get("y"));
  }
  // A flag starts 0.06 of a cell inside its cell: cell 1,0 gives 1.06 and 0.06. Problem 2 is
  // missing here because its event has no cell to mark.
  EXPECT_EQ(flags, (std::vector<std::string>{"#l1-p1 1.06 0.06", "#l1-p3 2.06 0.06"}));
}

TEST(DesignPreviewTest, TheContentsLinkEveryLevelWithItsCounts) {
  const std::string page = LinkedPage();
  // The events number 4 although the file lists three: event 7, which only a cell names, is
  // counted as well and has its own row.
  EXPECT_EQ(
      LineOf(page, "<tr><td><a href=\"#file-Level001.txt\">"),
      R"(<tr><td><a href="#file-Level001.txt">Level 1: Hall</a></td><td>3 x 2</td>)"
      R"(<td class="number">4</td><td class="number"><a href="#l1-problems">3</a></td></tr>)");
  // With no problems the count is plain text, not a link.
  EXPECT_EQ(LineOf(page, "<tr><td><a href=\"#file-Level002.txt\">"),
            R"(<tr><td><a href="#file-Level002.txt">Level 2: Yard</a></td><td>2 x 3</td>)"
            R"(<td class="number">0</td><td class="number">0</td></tr>)");
  // These two are the targets of the links in the row of level 1. The list of problems is open
  // from the start, so following its link shows the items at once.
  EXPECT_NE(page.find("<section class=\"level\" id=\"file-Level001.txt\">"), std::string::npos);
  EXPECT_NE(page.find("<details id=\"l1-problems\" open>"), std::string::npos);
}

TEST(DesignPreviewTest, TheConversionsReportsAreGroupedAtTheTop) {
  const std::string page = LinkedPage(
      "Cannot find data named text_1\r\n   Error occurred at line number 40\r\n\r\n"
      "Unknown event trigger type\r\n   Error occurred at line number 12\r\n\r\n"
      "Cannot find data named text_1\r\n   Error occurred at line number 55\r\n\r\n");
  const size_t reports = page.find("<div class=\"reports\" id=\"reports\">");
  ASSERT_NE(reports, std::string::npos);
  // Compared with the first section, so the reports stand above every level.
  EXPECT_LT(reports, page.find("<section"));
  EXPECT_EQ(LineOf(page, "<p>JReaderErrors.txt holds"),
            "<p>JReaderErrors.txt holds 3 reports of 2 kinds: keys the export lacked, values the "
            "conversion could not map. Each message once, the most frequent first, with the "
            "first lines of the export it came from.</p>");
  EXPECT_EQ(LineOf(page, "<tr><td class=\"number\">2</td>"),
            "<tr><td class=\"number\">2</td><td>Cannot find data named text_1</td><td>40, "
            "55</td></tr>");
  EXPECT_EQ(LineOf(page, "<tr><td class=\"number\">1</td>"),
            "<tr><td class=\"number\">1</td><td>Unknown event trigger type</td><td>12</td></tr>");
  // Called without a log, so the folder has no report file and the page says so.
  EXPECT_NE(LinkedPage().find("<p>The folder holds no JReaderErrors.txt.</p>"), std::string::npos);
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
    // Replaces the good level 2 that WriteDesign has just written, leaving a good level on either
    // side of it.
    folder.Write("Level002.txt", c.text);
    const PreviewResult result = PreviewDesignFolder(folder.prefix());
    EXPECT_EQ(result.failures, std::vector<std::string>{c.failure});
    const auto elements = ParseSvgElements(result.page);
    // The failed level keeps its place between the others, headed by its file name in place of a
    // title with number and name.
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
  // Must exist before the first listing is taken, or it would later look like a file that the
  // preview had added.
  folder.Write("design.json", "{}");
  const std::set<std::string> before = Listing(folder);
  // Made after the first listing, so a file left behind by this call would show up in the later
  // listings too.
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
    // The entry is removed by name and size together: a page of another length stays in the set
    // and fails the comparison. On the second pass the page of the first is written over.
    after.erase("DesignPreview.html " + std::to_string(page.size()));
    EXPECT_EQ(after, before);
    // Also holds on the second pass, when the folder already contains a page: its presence does
    // not change the new one.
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
    // Nothing to draw is status 1, and no page is written, unlike a design of which only some
    // levels fail.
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
  // Only the first line is compared. If the output had no line end, npos plus 1 would be 0 and the
  // empty text would fail the check.
  EXPECT_EQ(out.substr(0, out.find('\n') + 1),
            "Level010.txt:1: the level cannot be drawn: not valid in the engine's grammar: the "
            "file ends inside an object\n");
  // One bad level costs the status but not the page, which still shows the others.
  EXPECT_TRUE(folder.Exists("DesignPreview.html"));
}

TEST(DesignPreviewTest, APageThatCannotBeCreatedIsReported) {
  TempFolder folder;
  WriteDesign(folder);
  // A directory already holds the page's name, so opening a file of that name for writing has to
  // fail.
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
