// Tests of the design check: a clean design, planted problems, their counts, file names.
#include "check/design_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "support/test_support.h"

namespace zanthor {
namespace {

using testing::TempFolder;

// A small design that checks clean: two levels, each reference resolving once.
constexpr std::string_view kMonsters =
    "// Monster database file\r\n"
    "\r\n"
    "\\(BEGIN)\r\n"
    "name = Goblin\r\n"
    "\\(END)\r\n";
// The two daggers share a name and are told apart by what follows the bar. A reference to plain
// "Dagger" therefore matches neither record, and the check answers with both full names. "Rope"
// has no such ending and is found as it is. The quotes in the last name stand bare here but are
// escaped in a level file, so finding it shows that the JSON string is unescaped before the
// comparison.
constexpr std::string_view kItems =
    "// Item database file\r\n"
    "\\(BEGIN)\r\nname = Dagger|3\r\n\\(END)\r\n"
    "\\(BEGIN)\r\nname = Dagger|7\r\n\\(END)\r\n"
    "\\(BEGIN)\r\nname = Rope\r\n\\(END)\r\n"
    "\\(BEGIN)\r\nname = Rope \"long\"\r\n\\(END)\r\n";
// The whole text with its bars is the record's name: a reference that differs in the last number
// alone does not match.
constexpr std::string_view kSpells = "\\(BEGIN)\r\nname = Bless|cleric|1\r\n\\(END)\r\n";
// Neither level refers to this class. The file is in the design because a missing database is a
// problem by itself.
constexpr std::string_view kClasses = "\\(BEGIN)\r\nname = Fighter\r\n\\(END)\r\n";
constexpr std::string_view kLevel1 =
    R"json({
   "level":"1",
   "levelInfo":{
      "width":"3",
      "height":"2",
      "stepSound":"",
      "entryPoints":[
         {"index":"1","facing":"South","xy":[1,0]}
      ]
   },
   "levelData":{
      "map_grid":[
         {"xy":[0,0],"zone":"1"}
      ],
      "zones":[
         {"id":"1","campArt":{"picType":[SmallPicDib],"filename":"camp.png"},"restEvent":{"restEvent":"0"}}
      ],
      "events":[
         {
            "general":{"eventType":"Combat","eventID":"1","xy":[0,0],
               "control":{"facing":"Any/All Side(s)"},
               "chainEventHappen":"2"},
            "particular":{"deathSound":"die.wav",
               "monsters":[{"type":"MONSTER","name":"GOBLIN"},{"type":"NPC","name":"Tom"}]}
         },
         {
            "general":{"eventType":"Give Treasure","eventID":"2","xy":[-1,-1],"control":{}},
            "particular":{"items":[{"key":"1","itemID":"Rope"},{"key":"2","itemID":"none"}]}
         },
         {
            "general":{"eventType":"Temple","eventID":"3","xy":[-1,-1],"control":{}},
            "particular":{"donationChain":"0","spellbook":{"spellList":[{"name":"Bless|cleric|1"}]}}
         },
         {
            "general":{"eventType":"Transfer Module","eventID":"4","xy":[-1,-1],"control":{}},
            "particular":{"transferLocation":{"executeEventAtDestination":"false",
               "entryPoint":"1","level":"2","xy":[0,1],"facing":"North"}}
         }
      ],
      "stepEvents":[{"id":"1","event":"3","steps":"10","triggers":[0,0]}],
      "walls":[{"wallFile":"wall.png","doorFile":"","soundFile":""}]
   }
})json";
// The destination of level 1's transfer: its entry point 1 and its 2 x 2 map make that transfer
// valid, with cells from 0,0 to 1,1. It holds events 1 and 2 alone, so a small town that names
// event 3 is a problem here although level 1 has an event 3: ids count within their own level.
constexpr std::string_view kLevel2 =
    R"json({
   "level":"2",
   "levelInfo":{"width":"2","height":"2",
      "entryPoints":[{"index":"1","facing":"North","xy":[0,1]}]},
   "levelData":{
      "events":[
         {"general":{"eventType":"Sounds","eventID":"1","xy":[-1,-1],"control":{}},
          "particular":{"sounds":["die.wav"]}},
         {"general":{"eventType":"Small Town","eventID":"2","xy":[-1,-1],"control":{}},
          "particular":{"chains":{"temple":"1"}}}
      ]
   }
})json";
// The start position has to be the place of an entry point in the start level. 1,0 is that of
// entry point 1 in level 1.
constexpr std::string_view kGlobalData =
    R"json({
   "designName":"Test",
   "startLevel":"1",
   "startXY":[1,0],
   "defaultLevel":"1"
})json";

// One file of the design. The views refer to the string constants above, so nothing is copied
// until the file is written.
struct DesignFile {
  std::string_view name;
  std::string_view text;
};
// The pictures and the sound are empty files. The design still checks clean, so the check asks for
// their presence and not for their contents.
constexpr DesignFile kDesign[] = {
    {"monsters.txt", kMonsters},
    {"items.txt", kItems},
    {"spells.txt", kSpells},
    {"Classes.txt", kClasses},
    {"Level001.txt", kLevel1},
    {"Level002.txt", kLevel2},
    {"GlobalData.txt", kGlobalData},
    {"camp.png", ""},
    {"wall.png", ""},
    {"die.wav", ""},
};

// The design with one change: in `file`, `find` replaced by `replace`; with an
// empty `find` the file is written as `replace`, or removed when that is empty too.
struct Change {
  // An empty name leaves the design as it is. The name need not be one of kDesign's: with an empty
  // `find`, a name such as Level003.txt adds a file to the design.
  std::string_view file;
  std::string_view find;
  std::string_view replace;
};

// Writes the whole design first and then applies the change on top. It returns void because
// ASSERT_NE needs that. When the text to replace is not found, the assertion leaves just this
// function: the test is marked as failed, but its caller goes on and checks the unchanged design.
void WriteDesign(const TempFolder& folder, const Change& change) {
  for (const DesignFile& file : kDesign) folder.Write(file.name, file.text);
  if (change.file.empty()) return;
  std::string text;
  if (!change.find.empty()) {
    text = folder.Read(change.file);
    size_t at = text.find(change.find);
    ASSERT_NE(at, std::string::npos) << change.find;
    text.replace(at, change.find.size(), change.replace);
  } else if (change.replace.empty()) {
    // Nothing to find and nothing to write: this is how the cases for a missing file are made.
    std::filesystem::remove(folder.path() / change.file);
    return;
  } else {
    text = change.replace;
  }
  folder.Write(change.file, text);
}

// What the check prints for the changed design, without the summary line.
std::string ProblemLines(const Change& change, std::string* summary = nullptr) {
  // A new folder for each call, so that no change carries over from one case to the next.
  TempFolder folder;
  WriteDesign(folder, change);
  std::string out;
  {
    Console console(&out);
    PrintCheckResult(CheckDesignFolder(folder.prefix()), console);
    console.Flush();
  }
  // The output ends in a line feed, so the search starts one character before it to find where the
  // last line begins. For "A\nS\n", of size 4, it starts at 2 and finds the line feed at 1: the
  // summary is "S\n" and the problem lines are "A\n". The summary is printed even for a clean
  // design, so there is a line to cut off.
  size_t last = out.rfind('\n', out.size() - 2);
  if (summary) *summary = out.substr(last == std::string::npos ? 0 : last + 1);
  // No earlier line feed means that the summary is the only line, so there are no problems to
  // return.
  return last == std::string::npos ? "" : out.substr(0, last + 1);
}

// The ground for the planted cases: a problem in the unchanged design would turn up in their
// output too.
TEST(DesignCheckTest, TheSmallDesignChecksClean) {
  std::string summary;
  EXPECT_EQ(ProblemLines({}, &summary), "");
  EXPECT_EQ(summary, "Checked 2 level files, GlobalData.txt and the four databases: no problems\n");
}

// Each case makes one change and compares the complete list of problems, so a surplus report fails
// as well as a missing one. An empty `want` says that the change must be accepted. Problems come
// in a fixed order: the databases first, then the level files by name, then GlobalData.txt.
TEST(DesignCheckTest, PrintsOneLinePerPlantedProblem) {
  struct Case {
    const char* description;
    Change change;
    std::string_view want;
  };
  const Case cases[] = {
      // Event ids that the level does not hold.
      {"a chained event",
       {"Level001.txt", R"("chainEventHappen":"2")", R"("chainEventHappen":"9")"},
       "Level001.txt:22: \"chainEventHappen\" names event 9, which this level does not hold\n"},
      {"the chain of an event that does not happen",
       {"Level001.txt", R"("chainEventHappen":"2")", R"("chainEventNotHappen":"9")"},
       "Level001.txt:22: \"chainEventNotHappen\" names event 9, which this level does not "
       "hold\n"},
      {"a chain of the particular object",
       {"Level001.txt", R"("donationChain":"0")", R"("donationChain":"5")"},
       "Level001.txt:32: \"donationChain\" names event 5, which this level does not hold\n"},
      {"the chain of an option",
       {"Level001.txt", R"("donationChain":"0")", R"("chain":"5")"},
       "Level001.txt:32: \"chain\" names event 5, which this level does not hold\n"},
      {"a service of a small town",
       {"Level002.txt", R"("temple":"1")", R"("temple":"3")"},
       "Level002.txt:10: \"temple\" names event 3, which this level does not hold\n"},
      {"a service of a small town, whatever its name",
       {"Level002.txt", R"("temple":"1")", R"("sound":"3")"},
       "Level002.txt:10: \"sound\" names event 3, which this level does not hold\n"},
      {"the next event of a step event",
       {"Level001.txt", R"("event":"3")", R"("event":"8")"},
       "Level001.txt:40: \"event\" names event 8, which this level does not hold\n"},
      {"the rest event of a zone",
       {"Level001.txt", R"({"restEvent":"0"})", R"({"restEvent":"6"})"},
       "Level001.txt:16: \"restEvent\" names event 6, which this level does not hold\n"},
      {"a cell naming an event the level lacks",
       {"Level001.txt", R"({"xy":[0,0],"zone":"1"})",
        R"({"xy":[0,0],"zone":"1","comment EventID = ":"7"})"},
       "Level001.txt:13: cell 0,0 names event 7, which this level does not hold\n"},
      {"a cell naming an event the level holds",
       {"Level001.txt", R"({"xy":[0,0],"zone":"1"})",
        R"({"xy":[0,0],"zone":"1","comment EventID = ":"4"})"},
       ""},
      {"a cell naming no event",
       {"Level001.txt", R"({"xy":[0,0],"zone":"1"})",
        R"({"xy":[0,0],"zone":"1","comment EventID = ":"0"})"},
       ""},
      {"cells on their own lines, one without its place",
       {"Level001.txt", R"({"xy":[0,0],"zone":"1"})",
        "{\"xy\":[2,1],\"comment EventID = \":\"5\"},\n{\"comment EventID = \":\"6\"}"},
       "Level001.txt:13: cell 2,1 names event 5, which this level does not hold\n"
       "Level001.txt:14: a cell names event 6, which this level does not hold\n"},
      {"an id given twice",
       {"Level001.txt", R"("eventID":"4")", R"("eventID":"3")"},
       "Level001.txt:35: event 3 again: the level holds an event 3 at line 31\n"},
      // Names that no record of the databases has.
      {"a monster",
       {"Level001.txt", R"("name":"GOBLIN")", R"("name":"ORC")"},
       "Level001.txt:24: monster \"ORC\" is not in monsters.txt\n"},
      {"an NPC is no monster", {"Level001.txt", R"("name":"Tom")", R"("name":"Nobody")"}, ""},
      {"an item",
       {"Level001.txt", R"("itemID":"Rope")", R"("itemID":"Rop")"},
       "Level001.txt:28: item \"Rop\" is not in items.txt\n"},
      {"an item whose name has duplicates",
       {"Level001.txt", R"("itemID":"Rope")", R"("itemID":"Dagger")"},
       "Level001.txt:28: item \"Dagger\" is not in items.txt, which names its items of that "
       "name \"Dagger|3\" and \"Dagger|7\"\n"},
      {"a duplicate by its extended name",
       {"Level001.txt", R"("itemID":"Rope")", R"("itemID":"Dagger|7")"},
       ""},
      {"an item name with a quote",
       {"Level001.txt", R"("itemID":"Rope")", R"("itemID":"Rope \"long\"")"},
       ""},
      {"the item of a trigger",
       {"Level001.txt", R"("control":{"facing")", R"("control":{"item":"Sword","facing")"},
       "Level001.txt:21: item \"Sword\" is not in items.txt\n"},
      {"a special item, named by its number",
       {"Level001.txt", R"("particular":{"items":[)",
        R"("particular":{"specialItems":[{"itemID":"7"}],"items":[)"},
       ""},
      {"a spell",
       {"Level001.txt", R"("name":"Bless|cleric|1")", R"("name":"Bless|cleric|2")"},
       "Level001.txt:32: spell \"Bless|cleric|2\" is not in spells.txt\n"},
      {"the spell of a trigger",
       {"Level001.txt", R"("control":{"facing")", R"("control":{"spell":"Light","facing")"},
       "Level001.txt:21: spell \"Light\" is not in spells.txt\n"},
      // Destinations.
      {"a level that was not converted",
       {"Level001.txt", R"("level":"2","xy")", R"("level":"5","xy")"},
       "Level001.txt:37: \"transferLocation\" goes to level 5, which was not converted\n"},
      {"an entry point that the level lacks",
       {"Level001.txt", R"("entryPoint":"1")", R"("entryPoint":"2")"},
       "Level001.txt:37: \"transferLocation\" goes to entry point 2 of level 2, which has no "
       "such entry point\n"},
      {"a cell outside the map",
       {"Level001.txt", R"("xy":[0,1],"facing")", R"("xy":[2,1],"facing")"},
       "Level001.txt:37: \"transferLocation\" goes to cell 2,1, outside the 2 x 2 map of "
       "level 2\n"},
      // The start of GlobalData.txt.
      {"a start level that was not converted",
       {"GlobalData.txt", R"("startLevel":"1")", R"("startLevel":"3")"},
       "GlobalData.txt:3: the start level 3 was not converted\n"},
      {"a start entry point that was not found",
       {"GlobalData.txt", R"("startXY":[1,0])", R"("startXY":[0,0])"},
       "GlobalData.txt:4: the start position 0,0 is no entry point of level 1: the start "
       "entry point was not found\n"},
      {"a default level that was not converted",
       {"GlobalData.txt", R"("defaultLevel":"1")", R"("defaultLevel":"4")"},
       "GlobalData.txt:5: the default level 4 was not converted\n"},
      // Files that are not in the folder.
      {"an image of a wall set",
       {"Level001.txt", R"("wall.png")", R"("walls.png")"},
       "Level001.txt:41: image \"walls.png\" is not in the folder\n"},
      {"a sound of a list",
       {"Level002.txt", R"(["die.wav"])", R"(["dies.wav"])"},
       "Level002.txt:8: sound \"dies.wav\" is not in the folder\n"},
      {"a sound of a combat",
       {"Level001.txt", R"("deathSound":"die.wav")", R"("deathSound":"scream.wav")"},
       "Level001.txt:23: sound \"scream.wav\" is not in the folder\n"},
      {"a list named for a sound",
       {"Level002.txt", R"("sounds":["die.wav"])", R"("soundFile":["dies.wav"])"},
       "Level002.txt:8: sound \"dies.wav\" is not in the folder\n"},
      {"an image is a member, not an element",
       {"Level002.txt", R"("sounds":["die.wav"])", R"("filename":["pic.png"])"},
       ""},
      {"a file named in another case", {"Level001.txt", R"("camp.png")", R"("Camp.PNG")"}, ""},
      // Files that cannot be read.
      {"a level file out of the grammar",
       {"Level002.txt", R"("temple":"1")", R"("temple":1)"},
       "Level001.txt:37: \"transferLocation\" goes to level 2, which was not converted\n"
       "Level002.txt:10: not valid in the engine's grammar: expected a value in quotes, an "
       "object or a list after ':'\n"},
      {"a level file without its level's info",
       {"Level002.txt", "", R"({"level":"2"})"},
       "Level001.txt:37: \"transferLocation\" goes to level 2, which was not converted\n"
       "Level002.txt:1: not a level file: \"levelInfo\" is missing or not an object\n"},
      {"a database out of its line format",
       {"monsters.txt", "\\(END)", "\\(ENDE)"},
       "monsters.txt:5: not a text database: a line that is not a \"key = value\" setting\n"},
      {"a missing database",
       {"spells.txt", "", ""},
       "spells.txt:1: the file is missing or cannot be read\n"
       "Level001.txt:32: spell \"Bless|cleric|1\" is not in spells.txt\n"},
      {"a missing global data file",
       {"GlobalData.txt", "", ""},
       "GlobalData.txt:1: the file is missing or cannot be read\n"},
      // Level ids.
      {"two files of one level",
       {"Level003.txt", "", kLevel2},
       "Level003.txt:2: level 2 again: Level002.txt holds it too\n"},
      {"a file named for another level",
       {"Level002.txt", R"("level":"2")", R"("level":"3")"},
       "Level001.txt:37: \"transferLocation\" goes to level 2, which was not converted\n"
       "Level002.txt:2: the file holds level 3, whose file is Level003.txt\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProblemLines(c.change), c.want) << c.description;
  }
}

// The cells of the map grid (line 13 of Level001.txt, which holds events 1 to 4) as
// they stand: each cell's first event id and first place, and only the grid's.
TEST(DesignCheckTest, ReadsTheEventsOfTheMapGridsCellsAsTheyStand) {
  constexpr std::string_view kCell = R"({"xy":[0,0],"zone":"1"})";
  // The whole member with its brackets, for the cases that change what kind of value the grid is.
  // Its line feeds and indentation must agree with kLevel1, or WriteDesign does not find it.
  constexpr std::string_view kGrid =
      "\"map_grid\":[\n         {\"xy\":[0,0],\"zone\":\"1\"}\n      ]";
  struct Case {
    const char* description;
    Change change;
    std::string_view want;
  };
  // The level has no event 7, so an empty `want` beside a "7" means that this id was not taken for
  // the cell's own. With two ids, 1 before 7 is silent and 7 before 1 is reported. "x7" is no
  // number and is passed over, while "-7" is one and is reported. A place that is not a pair of
  // numbers does not hide the problem; the message then says "a cell" without coordinates. In the
  // last case level 1 is lost as a whole, so GlobalData.txt's start level fails too.
  const Case cases[] = {
      // The event id.
      {"an event id that is not a number",
       {"Level001.txt", kCell, R"({"xy":[0,0],"comment EventID = ":"x7"})"},
       ""},
      {"an event id with a sign",
       {"Level001.txt", kCell, R"({"xy":[0,0],"comment EventID = ":"-7"})"},
       "Level001.txt:13: cell 0,0 names event -7, which this level does not hold\n"},
      {"an event id that is an object",
       {"Level001.txt", kCell, R"({"xy":[0,0],"comment EventID = ":{"id":"7"}})"},
       ""},
      {"an event id after one the level holds",
       {"Level001.txt", kCell, R"({"xy":[0,0],"comment EventID = ":"1","comment EventID = ":"7"})"},
       ""},
      {"an event id before one the level holds",
       {"Level001.txt", kCell, R"({"xy":[0,0],"comment EventID = ":"7","comment EventID = ":"1"})"},
       "Level001.txt:13: cell 0,0 names event 7, which this level does not hold\n"},
      {"an event id on a line of its own",
       {"Level001.txt", kCell, "{\"xy\":[0,0],\n\"comment EventID = \":\"7\"}"},
       "Level001.txt:14: cell 0,0 names event 7, which this level does not hold\n"},
      {"an event id of a cell's side is not the cell's",
       {"Level001.txt", kCell, R"({"xy":[0,0],"N":{"comment EventID = ":"7"}})"},
       ""},
      // The place.
      {"a place in quotes",
       {"Level001.txt", kCell, R"({"xy":["2","1"],"comment EventID = ":"7"})"},
       "Level001.txt:13: cell 2,1 names event 7, which this level does not hold\n"},
      {"a place of three numbers",
       {"Level001.txt", kCell, R"({"xy":[0,0,0],"comment EventID = ":"7"})"},
       "Level001.txt:13: a cell names event 7, which this level does not hold\n"},
      {"a place with a name in it",
       {"Level001.txt", kCell, R"({"xy":[a,1],"comment EventID = ":"7"})"},
       "Level001.txt:13: a cell names event 7, which this level does not hold\n"},
      {"a place that is a string before one that is a pair",
       {"Level001.txt", kCell, R"({"xy":"2,1","xy":[2,1],"comment EventID = ":"7"})"},
       "Level001.txt:13: a cell names event 7, which this level does not hold\n"},
      {"a place after the event id",
       {"Level001.txt", kCell, R"({"comment EventID = ":"7","xy":[2,1]})"},
       "Level001.txt:13: cell 2,1 names event 7, which this level does not hold\n"},
      // What is a cell, and which list is the grid.
      {"elements that are not objects",
       {"Level001.txt", kCell, R"([{"xy":[0,0],"comment EventID = ":"7"}],"7",x)"},
       ""},
      {"a map grid that is an object",
       {"Level001.txt", kGrid, R"("map_grid":{"cell":{"xy":[0,0],"comment EventID = ":"7"}})"},
       ""},
      {"a map grid that is a string", {"Level001.txt", kGrid, R"("map_grid":"7")"}, ""},
      {"a list after a first map grid that is not one",
       {"Level001.txt", kGrid,
        "\"map_grid\":\"none\",\n\"map_grid\":[{\"xy\":[0,0],\"comment EventID = \":\"7\"}]"},
       ""},
      {"a second map grid",
       {"Level001.txt", kGrid,
        "\"map_grid\":[{\"xy\":[0,0]}],\n\"map_grid\":[{\"xy\":[0,0],\"comment EventID = "
        "\":\"7\"}]"},
       ""},
      {"a map grid inside a cell",
       {"Level001.txt", kCell,
        R"({"xy":[0,0],"map_grid":[{"xy":[1,1],"comment EventID = ":"7"}]})"},
       ""},
      {"the chains and files of a cell are not looked at",
       {"Level001.txt", kCell, R"({"xy":[0,0],"chain":"8","filename":"gone.png"})"},
       ""},
      {"a list so named elsewhere is no map grid, and its strings are looked at",
       {"Level001.txt", R"("stepSound":"",)",
        R"("stepSound":"","map_grid":[{"xy":[0,0],"comment EventID = ":"7","chain":"8"}],)"},
       "Level001.txt:6: \"chain\" names event 8, which this level does not hold\n"},
      {"a map grid out of the grammar",
       {"Level001.txt", kCell, R"({"xy":[0 0]})"},
       "Level001.txt:13: not valid in the engine's grammar: expected ',' or ']' after an "
       "element\n"
       "GlobalData.txt:3: the start level 1 was not converted\n"},
  };
  // The comparison covers the whole output, so a cell that is wrongly passed to another part of
  // the check fails its case as well.
  for (const Case& c : cases) {
    EXPECT_EQ(ProblemLines(c.change), c.want) << c.description;
  }
}

// The renamed level gives two kinds of problem from one change: the file's name and its level
// disagree, and the transfer to level 2 leads nowhere. The summary names just the kinds that
// occurred, and uses the singular for a count of one.
TEST(DesignCheckTest, CountsTheProblemsByKind) {
  std::string summary;
  // The returned problem lines are ignored; the tests above compare those.
  ProblemLines({"Level002.txt", R"("level":"2")", R"("level":"3")"}, &summary);
  EXPECT_EQ(summary,
            "Checked 2 level files, GlobalData.txt and the four databases: 2 problems "
            "(1 destination, 1 level id)\n");
  ProblemLines({"Level001.txt", R"("event":"3")", R"("event":"8")"}, &summary);
  EXPECT_EQ(summary,
            "Checked 2 level files, GlobalData.txt and the four databases: 1 problem "
            "(1 event id)\n");
}

// The five problems are the four databases and GlobalData.txt. Having no level files is not a
// problem of its own, it just shows as a count of 0. The result 1 stands for a check that found
// problems.
TEST(DesignCheckTest, AnEmptyFolderListsEveryFileItNeeds) {
  TempFolder folder;
  std::string out;
  {
    // The inner block ends the console before `out` is compared, so no flush is needed here.
    Console console(&out);
    EXPECT_EQ(RunDesignCheck(folder.prefix(), console), 1);
  }
  EXPECT_EQ(out,
            "monsters.txt:1: the file is missing or cannot be read\n"
            "spells.txt:1: the file is missing or cannot be read\n"
            "items.txt:1: the file is missing or cannot be read\n"
            "Classes.txt:1: the file is missing or cannot be read\n"
            "GlobalData.txt:1: the file is missing or cannot be read\n"
            "Checked 0 level files, GlobalData.txt and the four databases: 5 problems "
            "(5 invalid files)\n");
}

// The number between "Level" and ".txt" takes at least three characters, and a minus sign counts
// as one of them: "-01" passes where "-1" and "01" do not. A plus sign, a blank or another
// character in the number rules the name out, and the case of the letters must match.
TEST(DesignCheckTest, LevelFileNamesAreThoseOfThreeDigitPaddedIds) {
  struct Case {
    const char* name;
    bool want;
  };
  constexpr Case kCases[] = {
      // Ids of zero and above: at least three digits.
      {"Level000.txt", true},
      {"Level007.txt", true},
      {"Level999.txt", true},
      {"Level1000.txt", true},
      {"Level2147483647.txt", true},  // the largest id
      {"Level0001.txt", true},        // never written, but read as it always was
      {"Level1.txt", false},
      {"Level01.txt", false},
      // Negative ids: the sign and at least two digits.
      {"Level-01.txt", true},
      {"Level-99.txt", true},
      {"Level-100.txt", true},
      {"Level-2147483648.txt", true},  // the smallest id
      {"Level-1.txt", false},
      {"Level--01.txt", false},
      {"Level-.txt", false},
      // Anything else around the number, or in it.
      {"Level+01.txt", false},
      {"Level 001.txt", false},
      {"Level00a.txt", false},
      {"Level001-.txt", false},
      {"Level.txt", false},
      {"level001.txt", false},
      {"Level001.TXT", false},
      {"Level001.txt.bak", false},
      {"OldLevel001.txt", false},
      {"", false},
  };
  for (const Case& c : kCases) EXPECT_EQ(IsLevelFileName(c.name), c.want) << c.name;
}

// Ties the name test to the format that makes the names, so that the two cannot drift apart. A
// width of 3 counts the sign and does not cut longer numbers: -1 gives "-01", 9 gives "009" and
// 1000 stays "1000".
TEST(DesignCheckTest, EveryNameTheLevelPassWritesIsALevelFileName) {
  // The ids lie on both sides of each point where the padding or the number of digits matters,
  // with the two ends of the 32-bit range.
  constexpr int32_t kIds[] = {
      INT32_MIN, INT32_MIN + 1, -1000, -101, -100, -99,      -10, -9, -1, 0, 1, 9, 10,
      99,        100,           101,   999,  1000, INT32_MAX};
  for (int32_t id : kIds) {
    // The longest name, "Level-2147483648.txt", takes 20 characters and the closing NUL, so it
    // fits.
    char name[32];
    std::snprintf(name, sizeof name, "Level%03d.txt", static_cast<int>(id));
    EXPECT_TRUE(IsLevelFileName(name)) << name;
  }
}

// Levels -1 and 1000 beside the small design, each with one way to the other that
// leads nowhere, and files whose names only look like level files.
constexpr std::string_view kLevelMinus1 =
    R"json({
   "level":"-1",
   "levelInfo":{"width":"2","height":"2",
      "entryPoints":[{"index":"1","facing":"North","xy":[0,0]}]},
   "levelData":{
      "events":[
         {"general":{"eventType":"Transfer Module","eventID":"1","xy":[-1,-1],"control":{}},
          "particular":{"transferLocation":{"executeEventAtDestination":"false",
             "entryPoint":"2","level":"1000","xy":[0,0],"facing":"North"}}}
      ]
   }
})json";
// Holds event 1 alone, so the chain to event 4 fails. The transfer gives no entry point and is
// judged by its cell: level -1 is 2 wide, so its columns are 0 and 1, and 2,0 lies outside.
// "level" and "xy" stand on lines of their own, 10 and 11, which shows that a bad cell is reported
// at the line of its "xy" and not where the transfer begins.
constexpr std::string_view kLevel1000 =
    R"json({
   "level":"1000",
   "levelInfo":{"width":"1","height":"1",
      "entryPoints":[{"index":"1","facing":"North","xy":[0,0]}]},
   "levelData":{
      "events":[
         {"general":{"eventType":"Transfer Module","eventID":"1","xy":[-1,-1],"control":{},
             "chainEventHappen":"4"},
          "particular":{"transferLocation":{"executeEventAtDestination":"false",
             "level":"-1",
             "xy":[2,0],"facing":"North"}}}
      ]
   }
})json";

// The two added levels lead to each other, so their problems can be reported as expected only if
// both files were found and read under their ids. The summary counts 4 level files, these two and
// the two of the small design.
TEST(DesignCheckTest, ReadsTheFilesOfNegativeAndFourDigitIds) {
  TempFolder folder;
  WriteDesign(folder, {});
  folder.Write("Level-01.txt", kLevelMinus1);
  folder.Write("Level1000.txt", kLevel1000);
  // Names that resemble level files but have too few digits or a plus sign. Taking one of them for
  // a level file would raise the count and add a problem line.
  for (std::string_view name : {"Level01.txt", "Level-1.txt", "Level+01.txt", "Level1.txt"}) {
    folder.Write(name, "{");  // read, it would be out of the grammar
  }
  std::string out;
  {
    Console console(&out);
    EXPECT_EQ(RunDesignCheck(folder.prefix(), console), 1);
  }
  // In name order: the sign comes before every digit.
  EXPECT_EQ(out,
            "Level-01.txt:9: \"transferLocation\" goes to entry point 2 of level 1000, which "
            "has no such entry point\n"
            "Level1000.txt:8: \"chainEventHappen\" names event 4, which this level does not "
            "hold\n"
            "Level1000.txt:11: \"transferLocation\" goes to cell 2,0, outside the 2 x 2 map of "
            "level -1\n"
            "Checked 4 level files, GlobalData.txt and the four databases: 3 problems "
            "(1 event id, 2 destinations)\n");
}

// The same design is reached by the folder with its separator, by the folder without it, and by a
// file inside the folder. The results must be equal: 0 for no problems, and the same summary.
TEST(DesignCheckTest, AFileStandsForItsFolder) {
  TempFolder folder;
  WriteDesign(folder, {});
  // A file that is not part of the design. It serves as a path to start from, and the clean result
  // shows that its presence raises no problem.
  folder.Write("design.json", "{}");
  for (std::string path :
       {folder.prefix(), folder.path().string(), folder.prefix() + "design.json"}) {
    std::string out;
    Console console(&out);
    EXPECT_EQ(RunDesignCheck(path, console), 0) << path;
    // The console is still alive and is not flushed here, so RunDesignCheck must have delivered
    // its text to `out` by the time it returns.
    EXPECT_EQ(out, "Checked 2 level files, GlobalData.txt and the four databases: no problems\n")
        << path;
  }
}

}  // namespace
}  // namespace zanthor
