// Tests of Teleporter, Stairs and Transfer Module: their keys, texts, pictures, flags.
#include "events/transfer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/event_fixture.h"

namespace zanthor {
namespace {

using testing::EventFixture;
using testing::OneEvent;
using testing::Report;

// Feeds small JSON documents holding one event to the fixture and compares the "events" text that
// is written and the reports that are printed. The three source types are all written as "Transfer
// Module", so the tests concentrate on where they part: the spelling of their keys, and whether a
// text or picture of the event element survives when "details" has none. A test fills the art map,
// level index or cells it needs, then calls Events(), and reads Printed() last, because the
// reports arise during that conversion. Two table tests go through TransferWritten, which builds
// the document from fragments and hands back the written text alone.
TEST(TransferTest, TeleporterKeepsTheHeaderPictureAndTakesItsTextFromText1) {
  EventFixture f(
      "{\"events\": [\n"
      " {\"id\": \"3\", \"type\": \"Teleporter\", \"trigger\": \"always\", \"picture\": \"Gate\",\n"
      "  \"text\": \"Header\", \"text2\": \"Old\",\n"
      "  \"details\": {\"ask_yes_no\": \"1\", \"transfer_on_yes_no\": \"yes\",\n"
      "   \"text_2\": \"Away!\", \"dest_event_execute\": \"true\", \"dest_level\": \"2\",\n"
      "   \"dest_x\": \"4\", \"dest_y\": \"6\", \"dest_facing\": \"south\"}}\n"
      "]}");
  // The art map turns the picture name into the file name that is written: "Gate" in the event
  // element becomes "gate.png" in "picture1".
  f.artMap.Add({"Gate", "gate.png"});
  // An index of 4 would give level 5 by default, as the stairs test below shows. The expected "2"
  // therefore proves that "dest_level" wins over the level the event stands on.
  f.level.levelIndex = 4;
  // The arguments are the event number, x and y. Event 3 is thus placed at 2,5 and written as
  // "xy":[2,5]; an event that no cell names gets [-1,-1].
  f.level.cells.Add(3, 2, 5);
  // The whole text is compared, so member order and indentation count too. "Old" must give way to
  // "Away!" while "Header" stays, and the line number 2 is where the event element begins, not
  // where "details" does.
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"2\",\n"
            "            \"eventType\":\"Transfer Module\",\n"
            "            \"eventID\":\"3\",\n"
            "            \"xy\":[2,5],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            },\n"
            "            \"picture1\":{\n"
            "               \"picType\":[SmallPicDib],\n"
            "               \"filename\":\"gate.png\",\n"
            "               \"timeDelay\":\"0\",\n"
            "               \"numFrame\":\"0\",\n"
            "               \"width\":\"0\",\n"
            "               \"height\":\"0\",\n"
            "               \"flags\":\"4\",\n"
            "               \"maxLoops\":\"1\",\n"
            "               \"style\":\"0\",\n"
            "               \"allowCentering\":\"true\",\n"
            "               \"useAlpha\":\"false\",\n"
            "               \"alpha\":\"0\"\n"
            "            },\n"
            "            \"text\":\"Header\",\n"
            "            \"text2\":\"Away!\"\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"askYesNo\":\"true\",\n"
            "            \"transfer\":\"true\",\n"
            "            \"destroyDrow\":\"false\",\n"
            "            \"activateBeforeEntry\":\"true\",\n"
            "            \"transferLocation\":{\n"
            "               \"executeEventAtDestination\":\"true\",\n"
            "               \"level\":\"2\",\n"
            "               \"xy\":[4,6],\n"
            "               \"facing\":\"South\"\n"
            "            }\n"
            "         }\n"
            "      }\n"
            "   ]");
  // "text_1" is looked for twice; only the first look, before the destination, reports.
  EXPECT_EQ(f.Printed(), Report("Cannot find data named text_1", 4));
}

// Stairs treat the event element's texts the other way round from a Teleporter: "text" is lost
// when "text_ask" is missing, but "text2" stays when "text_enter" is missing. An empty "details"
// object also shows the default of every written member.
TEST(TransferTest, StairsWithoutDetailsLoseTheHeaderPictureAndText) {
  EventFixture f(
      "{\"events\": [\n"
      " {\"id\": \"5\", \"type\": \"Stairs\", \"trigger\": \"always\", \"picture\": \"Gate\",\n"
      "  \"text\": \"Header\", \"text2\": \"Kept\",\n"
      "  \"details\": {}}\n"
      "]}");
  // The default destination is the level the event is on, and levels are written counting from 1:
  // index 4 gives "level":"5" below.
  f.level.levelIndex = 4;
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"2\",\n"
            "            \"eventType\":\"Transfer Module\",\n"
            "            \"eventID\":\"5\",\n"
            "            \"xy\":[-1,-1],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            },\n"
            "            \"text2\":\"Kept\"\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"askYesNo\":\"false\",\n"
            "            \"transfer\":\"false\",\n"
            "            \"destroyDrow\":\"false\",\n"
            "            \"activateBeforeEntry\":\"true\",\n"
            "            \"transferLocation\":{\n"
            "               \"executeEventAtDestination\":\"false\",\n"
            "               \"level\":\"5\",\n"
            "               \"xy\":[0,0],\n"
            "               \"facing\":\"Unchanged\"\n"
            "            }\n"
            "         }\n"
            "      }\n"
            "   ]");
  EXPECT_EQ(f.Printed(), Report("Cannot find data named ask_yes_no", 4) +
                             Report("Cannot find data named transfer_on_yes_or_no", 4) +
                             Report("Cannot find data named text_ask", 4) +
                             Report("Cannot find data named dest_event_execute", 4));
}

// This is the case with all the keys that the Transfer Module reports when missing, so nothing may
// be printed. It also covers "dest_entry_point", which is written between
// "executeEventAtDestination" and "level" and does not suppress the level or the coordinates.
TEST(TransferTest, TransferModuleReadsFlagsAndAnEntryPoint) {
  EventFixture f(OneEvent(
      R"("id": "2", "type": "Transfer Module", "trigger": "always", "picture": "Gate",)"
      R"( "details": {"ask_yes_no": "0", "transfer_on_yes_no": "yes", "text_1": "Go down?",)"
      R"( "text_2": "Down you go.", "transfer_when": "party in cell", "dest_event_execute": "0",)"
      R"( "dest_entry_point": "2", "dest_level": "1", "dest_x": "5", "dest_y": "4",)"
      R"( "dest_facing": "west"})"));
  // The two flags differ on purpose: "ask_yes_no" is "0" and gives false, "transfer_on_yes_no" is
  // "yes" and gives true, so a swap of the two would show. OneEvent puts the event on the first
  // line, hence the line number 1.
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"1\",\n"
            "            \"eventType\":\"Transfer Module\",\n"
            "            \"eventID\":\"2\",\n"
            "            \"xy\":[-1,-1],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            },\n"
            "            \"text\":\"Go down?\",\n"
            "            \"text2\":\"Down you go.\"\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"askYesNo\":\"false\",\n"
            "            \"transfer\":\"true\",\n"
            "            \"destroyDrow\":\"false\",\n"
            "            \"activateBeforeEntry\":\"false\",\n"
            "            \"transferLocation\":{\n"
            "               \"executeEventAtDestination\":\"false\",\n"
            "               \"entryPoint\":\"2\",\n"
            "               \"level\":\"1\",\n"
            "               \"xy\":[5,4],\n"
            "               \"facing\":\"West\"\n"
            "            }\n"
            "         }\n"
            "      }\n"
            "   ]");
  // An empty string means that nothing was reported, so all the keys whose absence is reported
  // were found under the expected spelling.
  EXPECT_EQ(f.Printed(), "");
}

// Pins the order in which each type looks for its keys, because reports are printed as the keys
// are missed. Adding a lookup, or moving one, changes this list even where the written event stays
// the same.
TEST(TransferTest, EachTypeReportsItsOwnKeysUpToTheDestination) {
  struct Case {
    const char* type;
    std::vector<const char*> reported;
  };
  const Case cases[] = {
      {"Teleporter",
       {"ask_yes_no", "transfer_on_yes_no", "text_1", "text_2", "dest_event_execute"}},
      {"Stairs", {"ask_yes_no", "transfer_on_yes_or_no", "text_ask", "dest_event_execute"}},
      {"Transfer Module",
       {"ask_yes_no", "transfer_on_yes_no", "text_1", "text_2", "transfer_when",
        "dest_event_execute"}},
  };
  for (const Case& c : cases) {
    // "dest_level" is the one key given. The coordinates, the facing and the picture are missing
    // too, yet they are not in the lists above, so a report for one of them fails the comparison.
    EventFixture f("{\"events\": [\n {\"id\": \"1\", \"type\": \"" + std::string(c.type) +
                   "\", \"trigger\": \"always\",\n  \"details\": {\"dest_level\": \"3\"}}\n]}");
    // The conversion has to run before Printed() is asked, as it is what prints the reports; its
    // text is kept for the checks further down.
    std::string written = f.Events();
    std::string expected;
    for (const char* key : c.reported)
      expected += Report("Cannot find data named " + std::string(key), 3);
    EXPECT_EQ(f.Printed(), expected) << c.type;
    // Whatever the source type was called, the written type is the same, so a reader of the output
    // cannot tell stairs from a teleporter by this member.
    EXPECT_NE(written.find("\"eventType\":\"Transfer Module\""), std::string::npos) << c.type;
    EXPECT_NE(written.find("\"destroyDrow\":\"false\""), std::string::npos) << c.type;
    EXPECT_NE(written.find("\"level\":\"3\""), std::string::npos) << c.type;
  }
}

// What one event of `type` writes, with the given members of the event element and
// of its "details".
std::string TransferWritten(const std::string& type, const std::string& header,
                            const std::string& details) {
  // `header` is pasted directly behind the trigger value, so it must be empty or begin with a
  // comma. `details` goes between its own braces and must not begin with one. Reports are dropped
  // here, which lets callers leave out keys freely.
  EventFixture f(OneEvent("\"id\": \"1\", \"type\": \"" + type + "\", \"trigger\": \"always\"" +
                          header + ", \"details\": {" + details + "}"));
  // Both names have to be known before Events() runs. With distinct file names, the output tells
  // whether a picture came from the event element ("Gate") or from "details" ("Door").
  f.artMap.Add({"Gate", "gate.png"});
  f.artMap.Add({"Door", "door.png"});
  return f.Events();
}

// The same key follows two rules. A Teleporter compares its value with the exact word "yes", so
// "Yes", "true" and "1" all mean no; a Transfer Module reads a flag, for which both "yes" and
// "true" mean yes.
TEST(TransferTest, TheTransferFlagIsAWordForTheTeleporterAndAFlagForTheOthers) {
  struct Case {
    const char* type;
    const char* details;
    const char* want;
  };
  // The "transfer_when" rows show that "activateBeforeEntry" is true unless a Transfer Module
  // holds exactly "party in cell". A capital letter, another text, an empty one or a missing key
  // leaves it true, and the other two types ignore the key altogether.
  const Case cases[] = {
      {"Teleporter", R"("transfer_on_yes_no": "yes")", "\"transfer\":\"true\""},
      {"Teleporter", R"("transfer_on_yes_no": "no")", "\"transfer\":\"false\""},
      {"Teleporter", R"("transfer_on_yes_no": "Yes")", "\"transfer\":\"false\""},
      {"Teleporter", R"("transfer_on_yes_no": "true")", "\"transfer\":\"false\""},
      {"Teleporter", R"("transfer_on_yes_no": "1")", "\"transfer\":\"false\""},
      {"Transfer Module", R"("transfer_on_yes_no": "yes")", "\"transfer\":\"true\""},
      {"Transfer Module", R"("transfer_on_yes_no": "true")", "\"transfer\":\"true\""},
      {"Transfer Module", R"("transfer_on_yes_no": "false")", "\"transfer\":\"false\""},
      {"Transfer Module", R"("transfer_on_yes_no": "0")", "\"transfer\":\"false\""},
      {"Transfer Module", R"("transfer_on_yes_no": "")", "\"transfer\":\"false\""},
      // Stairs spell the key differently and do not know the others' spelling.
      {"Stairs", R"("transfer_on_yes_or_no": "1")", "\"transfer\":\"true\""},
      {"Stairs", R"("transfer_on_yes_no": "1")", "\"transfer\":\"false\""},
      {"Transfer Module", R"("transfer_when": "party in cell")",
       "\"activateBeforeEntry\":\"false\""},
      {"Transfer Module", R"("transfer_when": "Party in cell")",
       "\"activateBeforeEntry\":\"true\""},
      {"Transfer Module", R"("transfer_when": "party enters cell")",
       "\"activateBeforeEntry\":\"true\""},
      {"Transfer Module", R"("transfer_when": "")", "\"activateBeforeEntry\":\"true\""},
      {"Transfer Module", R"("ask_yes_no": "1")", "\"activateBeforeEntry\":\"true\""},
      {"Teleporter", R"("transfer_when": "party in cell")", "\"activateBeforeEntry\":\"true\""},
      {"Stairs", R"("transfer_when": "party in cell")", "\"activateBeforeEntry\":\"true\""},
  };
  for (const Case& c : cases) {
    std::string written = TransferWritten(c.type, "", c.details);
    // The fragments include the closing quote of the name, so "transfer": cannot be mistaken for
    // the start of "transferLocation".
    EXPECT_NE(written.find(c.want), std::string::npos) << c.type << " " << c.details << "\n"
                                                       << written;
  }
}

// The types differ in what they fall back on. A Teleporter keeps the element's picture and "text"
// but not its "text2"; Stairs keep "text2" but neither of the others; a Transfer Module keeps none
// of the three.
TEST(TransferTest, EachTypeKeepsOrReplacesTheHeaderTextsAndPicture) {
  struct Case {
    const char* description;
    const char* type;
    const char* details;
    std::vector<const char*> present;
    std::vector<const char*> absent;
  };
  // The leading comma is needed by TransferWritten. Each value occurs nowhere else in the cases'
  // details, so finding "Header", "Second" or gate.png in the output proves that it came from the
  // event element.
  const char* header = R"(, "picture": "Gate", "text": "Header", "text2": "Second")";
  // A missing key and an empty value are different cases. For a Teleporter, no "text_1" leaves
  // "Header" in place, whereas an empty "text_1" replaces it with nothing, and the "text" member
  // is then not written at all. The picture behaves likewise.
  const Case cases[] = {
      {"a teleporter without text_1 keeps the header text",
       "Teleporter",
       R"("text_2": "B")",
       {"\"text\":\"Header\"", "\"text2\":\"B\"", "gate.png"},
       {}},
      {"a teleporter's text_1 replaces the header text",
       "Teleporter",
       R"("text_1": "A")",
       {"\"text\":\"A\""},
       {"Header"}},
      {"an empty text_1 takes the teleporter's text away",
       "Teleporter",
       R"("text_1": "")",
       {},
       {"\"text\":"}},
      {"a teleporter without text_2 has no second text",
       "Teleporter",
       R"("text_1": "A")",
       {},
       {"\"text2\":"}},
      {"a teleporter's picture replaces the header's",
       "Teleporter",
       R"("picture": "Door")",
       {"door.png"},
       {"gate.png"}},
      {"an empty picture takes the teleporter's away",
       "Teleporter",
       R"("picture": "")",
       {},
       {"picture1"}},
      {"stairs without a picture have none",
       "Stairs",
       R"("text_ask": "Up?")",
       {"\"text\":\"Up?\"", "\"text2\":\"Second\""},
       {"picture1"}},
      {"stairs take text2 from text_enter",
       "Stairs",
       R"("text_ask": "Up?", "text_enter": "You climb.", "picture": "Door")",
       {"\"text\":\"Up?\"", "\"text2\":\"You climb.\"", "door.png"},
       {}},
      {"stairs without text_ask have no text",
       "Stairs",
       R"("text_enter": "You climb.")",
       {"\"text2\":\"You climb.\""},
       {"\"text\":"}},
      {"a transfer module without texts has none",
       "Transfer Module",
       R"("picture": "Door")",
       {"door.png"},
       {"\"text\":", "\"text2\":"}},
      {"a transfer module without a picture has none",
       "Transfer Module",
       R"("text_1": "A", "text_2": "B")",
       {"\"text\":\"A\"", "\"text2\":\"B\""},
       {"picture1"}},
  };
  for (const Case& c : cases) {
    std::string written = TransferWritten(c.type, header, c.details);
    for (const char* want : c.present) {
      EXPECT_NE(written.find(want), std::string::npos) << c.description << "\n" << written;
    }
    // Fragments such as "text": end after the colon, so a "text2" member that is rightly there
    // does not count as a match.
    for (const char* unwanted : c.absent) {
      EXPECT_EQ(written.find(unwanted), std::string::npos) << c.description << "\n" << written;
    }
  }
}

// A key that holds an object or a list counts as present, so it is not reported, but its value
// reads as an empty text. Even ["yes"] and ["party in cell"], which contain the right words, have
// no effect.
TEST(TransferTest, ValuesOfTheWrongKindReadAsEmptyTexts) {
  EventFixture f(OneEvent(
      R"("id": "1", "type": "Transfer Module", "trigger": "always", "details": {)"
      R"("ask_yes_no": {"a": "1"}, "transfer_on_yes_no": ["yes"], "text_1": {}, "text_2": [],)"
      R"( "transfer_when": ["party in cell"], "dest_event_execute": [1], "dest_level": {},)"
      R"( "dest_x": ["4"], "dest_y": {"y": "2"}, "dest_facing": ["north"], "picture": []})"));
  std::string written = f.Events();
  // The fragment runs unbroken through the closing brace of the location, so it also shows that no
  // "entryPoint" is written when the key is missing.
  EXPECT_NE(written.find("\"particular\":{\n"
                         "            \"askYesNo\":\"false\",\n"
                         "            \"transfer\":\"false\",\n"
                         "            \"destroyDrow\":\"false\",\n"
                         "            \"activateBeforeEntry\":\"true\",\n"
                         "            \"transferLocation\":{\n"
                         "               \"executeEventAtDestination\":\"false\",\n"
                         "               \"level\":\"1\",\n"
                         "               \"xy\":[0,0],\n"
                         "               \"facing\":\"Unchanged\"\n"
                         "            }"),
            std::string::npos)
      << written;
  // The name is left open at its end so that one search covers both "text" and "text2".
  EXPECT_EQ(written.find("\"text"), std::string::npos) << written;
  EXPECT_EQ(written.find("picture1"), std::string::npos) << written;
  EXPECT_EQ(f.Printed(), "");
}

}  // namespace
}  // namespace zanthor
