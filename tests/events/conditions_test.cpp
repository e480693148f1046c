// Tests of Who Tries, Who Pays and Utilities, of item targets and special item lists.
#include "events/conditions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/event_fixture.h"

namespace zanthor {
namespace {

using testing::EventFixture;
using testing::OneEvent;
using testing::Report;

// The common start of an event's output, up to its "control" object, for an event
// with no picture, no text and no cell.
std::string GeneralStart(int line, const char* type, int id) {
  // The text begins at the "events" key and stops right after the brace that closes "control",
  // without a comma or line break. The caller therefore adds ",\n" when text members follow, or
  // just "\n" when "general" ends there. The comparisons are exact, so each blank of indentation
  // counts.
  return "\"events\":[\n"
         "      {\n"
         "         \"general\":{\"json Line Number\":\"" +
         std::to_string(line) +
         "\",\n"
         "            \"eventType\":\"" +
         type +
         "\",\n"
         "            \"eventID\":\"" +
         std::to_string(id) +
         "\",\n"
         "            \"xy\":[-1,-1],\n"
         "            \"control\":{\n"
         "               \"facing\":\"Any/All Side(s)\"\n"
         "            }";
}

// The number of times `part` occurs in `text`.
size_t Count(const std::string& text, const std::string& part) {
  // The search resumes one character after the last hit, so overlapping occurrences count too:
  // "aa" occurs twice in "aaa". An empty part would match at every position, giving the length of
  // the text plus one.
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Neither destination has a key of its own in the details, so both fall back to the same defaults.
// They are written whatever the two actions are, here a chain on success and a teleport on
// failure.
TEST(WhoTriesTest, ConvertsACheckWithBothDestinationsInTheLevel) {
  // The event opens on the second line of this text, which is where the 2 passed to GeneralStart
  // comes from. Moving the line breaks changes the expected line number.
  EventFixture f(
      "{\"events\": [\n"
      " {\"id\": \"7\", \"type\": \"Who Tries\", \"trigger\": \"always\",\n"
      "  \"details\": {\"check_operation\": \"compare constitution\", \"check_value\": \"300\",\n"
      "   \"num_attempts_allowed\": \"3\", \"success_action\": \"Chain Event\",\n"
      "   \"success_event\": \"8\", \"fail_action\": \"Teleport\", \"fail_event\": \"0\",\n"
      "   \"text\": \"Lift the lid?\", \"success_text\": \"It moves.\",\n"
      "   \"fail_text\": \"It will not budge.\", \"picture\": \"\"}}\n"
      "]}");
  // This has to be set before the conversion runs. With no destination level in the details, the
  // current index is used, and it is written counting from 1, so index 1 appears as level "2".
  f.level.levelIndex = 1;
  // One string serves for both transfers because they are nested equally deep. Its first line has
  // no indentation, as it follows the key on the same line.
  const std::string destination =
      "{\n"
      "               \"executeEventAtDestination\":\"false\",\n"
      "               \"level\":\"2\",\n"
      "               \"xy\":[0,0],\n"
      "               \"facing\":\"Unchanged\"\n"
      "            }";
  // The check value 300 does not fit in eight bits and comes out as 300 - 256 = 44. compareToDie
  // and dieSides have no key in the details and are written as "true" and "12" all the same. The
  // constitution flag is expected under the key cedckCon, spelled exactly so.
  EXPECT_EQ(f.Events(), GeneralStart(2, "Who Tries", 7) +
                            ",\n"
                            "            \"text\":\"Lift the lid?\",\n"
                            "            \"text2\":\"It moves.\",\n"
                            "            \"text3\":\"It will not budge.\"\n"
                            "         },\n"
                            "         \"particular\":{\n"
                            "            \"alwaysSucceeds\":\"false\",\n"
                            "            \"alwaysFails\":\"false\",\n"
                            "            \"checkStr\":\"false\",\n"
                            "            \"checkInt\":\"false\",\n"
                            "            \"checkWis\":\"false\",\n"
                            "            \"checkDex\":\"false\",\n"
                            "            \"cedckCon\":\"true\",\n"
                            "            \"checkCha\":\"false\",\n"
                            "            \"checkPP\":\"false\",\n"
                            "            \"checkOL\":\"false\",\n"
                            "            \"checkFT\":\"false\",\n"
                            "            \"checkMS\":\"false\",\n"
                            "            \"checkHS\":\"false\",\n"
                            "            \"checkHN\":\"false\",\n"
                            "            \"checkCW\":\"false\",\n"
                            "            \"checkRL\":\"false\",\n"
                            "            \"strBonus\":\"44\",\n"
                            "            \"compareToDie\":\"true\",\n"
                            "            \"dieSides\":\"12\",\n"
                            "            \"numberOfTries\":\"3\",\n"
                            "            \"successAction\":\"Chain Event\",\n"
                            "            \"successChain\":\"8\",\n"
                            "            \"failAction\":\"Teleport\",\n"
                            "            \"failChain\":\"0\",\n"
                            "            \"successTransfer\":" +
                            destination +
                            ",\n"
                            "            \"failTransfer\":" +
                            destination +
                            "\n"
                            "         }\n"
                            "      }\n"
                            "   ]");
  // Silence here covers two things: an empty picture name counts as present, and the absent
  // destination keys are not reported for this event type.
  EXPECT_EQ(f.Printed(), "");
}

// With an empty details object each lookup fails, so the printed text shows both which keys are
// read and in what order. The order matters because the whole output is compared as one string.
TEST(WhoTriesTest, EveryKeyIsReportedAndAnUnknownCheckRightAfterItsOwn) {
  EventFixture f(
      "{\"events\": [\n"
      " {\"id\": \"7\", \"type\": \"Who Tries\", \"trigger\": \"always\",\n"
      "  \"details\": {}}\n"
      "]}");
  // The reports are produced while the event is converted, so Events has to run before Printed is
  // looked at.
  std::string written = f.Events();
  // A missing check_operation yields two reports: one for the key, and one because the resulting
  // value matches no known operation. The second comes before the next key is read, so it cannot
  // be moved to the end of the expected text.
  std::string expected = Report("Cannot find data named check_operation", 3) +
                         Report("Cannot determine WHO TRIES operation", 3);
  // These keys are listed in the order they are read. Reordering the list, or the reads, breaks
  // the comparison even if the same keys are involved.
  for (const char* key :
       {"check_value", "num_attempts_allowed", "success_action", "success_event", "fail_action",
        "fail_event", "text", "success_text", "fail_text", "picture"}) {
    expected += Report("Cannot find data named " + std::string(key), 3);
  }
  EXPECT_EQ(f.Printed(), expected);
  // Missing numbers become 0 and missing actions become "No Action". The members are matched as
  // one run, so their order and indentation are checked along with the values.
  EXPECT_NE(written.find("\"strBonus\":\"0\",\n"
                         "            \"compareToDie\":\"true\",\n"
                         "            \"dieSides\":\"12\",\n"
                         "            \"numberOfTries\":\"0\",\n"
                         "            \"successAction\":\"No Action\",\n"
                         "            \"successChain\":\"0\",\n"
                         "            \"failAction\":\"No Action\",\n"
                         "            \"failChain\":\"0\""),
            std::string::npos)
      << written;
  // Only compareToDie is true: no check flag is set.
  EXPECT_EQ(Count(written, "\"true\""), 1u) << written;
}

// Besides the chosen flag, compareToDie is always "true" in this output. A known operation must
// therefore give two true values and an unknown one exactly one, which also catches a second flag
// set by mistake.
TEST(WhoTriesTest, TheCheckOperationSetsOneFlagOrIsReported) {
  struct Case {
    const char* operation;
    const char* flag;  // null: none, and reported
  };
  // The operation must match exactly: a capital letter, a doubled blank, a slash between words or
  // an empty string all count as unknown. The constitution row again uses the key cedckCon.
  const Case cases[] = {
      {"always succeed", "alwaysSucceeds"},
      {"always fail", "alwaysFails"},
      {"compare strength", "checkStr"},
      {"compare constitution", "cedckCon"},
      {"compare charisma", "checkCha"},
      {"compare thief find remove trap", "checkFT"},
      {"compare thief read language", "checkRL"},
      {"Compare strength", nullptr},
      {"compare  strength", nullptr},
      {"compare thief find/remove trap", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    // The operation is spliced in between the quotes that end the first raw string and begin the
    // next. All other keys are supplied, so that a report about the operation is the only one that
    // can appear.
    EventFixture f(OneEvent(
        R"("id": "1", "type": "Who Tries", "trigger": "always", "details": {"check_operation": ")" +
        std::string(c.operation) +
        R"(", "check_value": "1", "num_attempts_allowed": "1", "success_action": "No Action",)"
        R"( "success_event": "0", "fail_action": "No Action", "fail_event": "0", "text": "",)"
        R"( "success_text": "", "fail_text": "", "picture": ""})"));
    std::string written = f.Events();
    if (c.flag == nullptr) {
      // The comparison is with the full output, so an unknown operation must give this one report
      // and no other. An empty operation is reported in the same way as a wrong one.
      EXPECT_EQ(f.Printed(), Report("Cannot determine WHO TRIES operation", 1)) << c.operation;
      EXPECT_EQ(Count(written, "\"true\""), 1u) << c.operation << "\n" << written;
    } else {
      EXPECT_EQ(f.Printed(), "") << c.operation;
      EXPECT_NE(written.find("\"" + std::string(c.flag) + "\":\"true\""), std::string::npos)
          << c.operation << "\n"
          << written;
      // One of the two is compareToDie and the other is the flag found just above. The search
      // includes the quotes, so longer words that contain true are not counted.
      EXPECT_EQ(Count(written, "\"true\""), 2u) << c.operation << "\n" << written;
    }
  }
}

// The value is first read as a number and then cut to the range 0 to 255, without a limit at
// either end: too large a value wraps round instead of stopping at 255.
TEST(WhoTriesTest, TheCheckValueKeepsItsLowEightBits) {
  struct Case {
    const char* value;
    const char* written;
  };
  // Worked through modulo 256: -1 gives 255, 300 gives 44 and 256 gives 0. 4294967295 has all of
  // its low eight bits set, so it gives 255 as well. Text that is no number, and an object in
  // place of a value, both give 0.
  const Case cases[] = {
      {"12", "12"},          {"-1", "255"}, {"300", "44"},       {"256", "0"},
      {"4294967295", "255"}, {"abc", "0"},  {"{\"a\": 1}", "0"},
  };
  for (const Case& c : cases) {
    // A value that begins with a brace goes in bare, so that the reader meets a real JSON object.
    // The rest are wrapped in quotes and reach it as strings.
    std::string value = c.value[0] == '{' ? c.value : "\"" + std::string(c.value) + "\"";
    // The other keys of the event are left out, which causes reports. They do not matter here, as
    // the test looks at the written text alone.
    EventFixture f(OneEvent(
        R"("id": "1", "type": "Who Tries", "trigger": "always", "details": {"check_value": )" +
        value + "}"));
    std::string written = f.Events();
    // Including the closing quote keeps a short number from matching the start of a longer one:
    // "4" would not be found in "44".
    EXPECT_NE(written.find("\"strBonus\":\"" + std::string(c.written) + "\""), std::string::npos)
        << c.value << "\n"
        << written;
  }
}

// The success destination mixes two key families: its execute flag is read from
// teleport_dest_event_execute, but its position and facing come from dest_x, dest_y and
// dest_facing.
TEST(WhoPaysTest, ConvertsAPriceInGemsWithATeleportOnSuccess) {
  EventFixture f(
      "{\"events\": [\n"
      " {\"id\": \"9\", \"type\": \"Who Pays\", \"trigger\": \"always\",\n"
      "  \"details\": {\"success_event\": \"0\", \"success_action\": \"Teleport\",\n"
      "   \"teleport_dest_event_execute\": \"1\", \"dest_x\": \"3\", \"dest_y\": \"9\",\n"
      "   \"dest_facing\": \"north\", \"success_check\": \"sufficient gems\",\n"
      "   \"success_amount\": \"7\", \"text\": \"Pay the toll?\", \"success_text\": \"Pass.\",\n"
      "   \"fail_text\": \"Begone.\"}}\n"
      "]}");
  // The amount goes to the one currency named by success_check, so gems is 7 and the others stay
  // 0. moneyType is "Platinum" even so. A teleport object follows an action only when that action
  // is Teleport, which is why there is a successTeleport and no failTeleport.
  EXPECT_EQ(f.Events(), GeneralStart(2, "Who Pays", 9) +
                            ",\n"
                            "            \"text\":\"Pay the toll?\",\n"
                            "            \"text2\":\"Pass.\",\n"
                            "            \"text3\":\"Begone.\"\n"
                            "         },\n"
                            "         \"particular\":{\n"
                            "            \"possible\":\"true\",\n"
                            "            \"gems\":\"7\",\n"
                            "            \"jewels\":\"0\",\n"
                            "            \"platinum\":\"0\",\n"
                            "            \"successChain\":\"0\",\n"
                            "            \"successAction\":\"Teleport\",\n"
                            "            \"successTeleport\":{\n"
                            "               \"executeEventAtDestination\":\"true\",\n"
                            "               \"level\":\"1\",\n"
                            "               \"xy\":[3,9],\n"
                            "               \"facing\":\"North\"\n"
                            "            },\n"
                            "            \"failChain\":\"0\",\n"
                            "            \"failAction\":\"No Action\",\n"
                            "            \"moneyType\":\"Platinum\"\n"
                            "         }\n"
                            "      }\n"
                            "   ]");
  // Everything after the success destination's execute flag is silent.
  EXPECT_EQ(f.Printed(), "");
}

// Here the failure side teleports instead. It takes its execute flag from dest_event_execute but
// shares dest_x, dest_y and dest_facing with the success side, so one event cannot give the two
// sides different cells.
TEST(WhoPaysTest, OnlyTheKeysUpToTheSuccessDestinationAreReported) {
  EventFixture f(
      "{\"events\": [\n"
      " {\"id\": \"9\", \"type\": \"Who Pays\", \"trigger\": \"always\",\n"
      "  \"details\": {\"fail_action\": \"Teleport\", \"dest_event_execute\": \"1\",\n"
      "   \"dest_x\": \"2\", \"dest_y\": \"1\", \"dest_facing\": \"west\"}}\n"
      "]}");
  std::string written = f.Events();
  // success_check, success_amount and the three texts are absent too, yet produce no report. The
  // third line shows that the success destination is read even though there is no success action
  // that would use it.
  EXPECT_EQ(f.Printed(), Report("Cannot find data named success_event", 3) +
                             Report("Cannot find data named success_action", 3) +
                             Report("Cannot find data named teleport_dest_event_execute", 3));
  // Matching successAction directly followed by failChain proves that no successTeleport object
  // stands between them. The failTeleport object comes in the same place after its own action.
  EXPECT_NE(written.find("\"successChain\":\"0\",\n"
                         "            \"successAction\":\"No Action\",\n"
                         "            \"failChain\":\"0\",\n"
                         "            \"failAction\":\"Teleport\",\n"
                         "            \"failTeleport\":{\n"
                         "               \"executeEventAtDestination\":\"true\",\n"
                         "               \"level\":\"1\",\n"
                         "               \"xy\":[2,1],\n"
                         "               \"facing\":\"West\"\n"
                         "            },\n"
                         "            \"moneyType\":\"Platinum\""),
            std::string::npos)
      << written;
}

// Each row gives the same amount, 25, so the column in which it turns up shows which currency the
// payment kind selected.
TEST(WhoPaysTest, ThePaymentKindSetsOneAmount) {
  struct Case {
    const char* kind;
    const char* gems;
    const char* jewels;
    const char* platinum;
  };
  // An impossible payment is expressed as a price of 99999999 platinum: the given amount is
  // ignored and "possible" stays "true". A kind that is not listed, including one that differs
  // only by a capital, leaves all three amounts at 0.
  const Case cases[] = {
      {"impossible", "0", "0", "99999999"},   {"sufficient gems", "25", "0", "0"},
      {"sufficient jewelry", "0", "25", "0"}, {"sufficient platinum", "0", "0", "25"},
      {"Impossible", "0", "0", "0"},          {"sufficient coins", "0", "0", "0"},
  };
  for (const Case& c : cases) {
    EventFixture f(OneEvent(
        R"("id": "1", "type": "Who Pays", "trigger": "always", "details": {"success_check": ")" +
        std::string(c.kind) + R"(", "success_amount": "25"})"));
    std::string written = f.Events();
    // The four members are matched together, so a row fails if the amount lands in the wrong
    // currency and also if it lands in more than one.
    EXPECT_NE(written.find("\"possible\":\"true\",\n"
                           "            \"gems\":\"" +
                           std::string(c.gems) +
                           "\",\n"
                           "            \"jewels\":\"" +
                           c.jewels +
                           "\",\n"
                           "            \"platinum\":\"" +
                           c.platinum + "\""),
              std::string::npos)
        << c.kind << "\n"
        << written;
  }
}

// The operand -1 is kept in sixteen bits and so is written as 65535. The details name no special
// items, but the list still has six entries, each with empty words and zero numbers.
TEST(UtilitiesTest, ConvertsTheArithmeticAndSixEmptySpecialItems) {
  EventFixture f(
      "{\"events\": [\n"
      " {\"id\": \"8\", \"type\": \"Utilities\", \"trigger\": \"always\",\n"
      "  \"details\": {\"single_item_operation\": \"subtract from\", \"force_game_exit\": \"1\",\n"
      "   \"multi_item_check\": \"one or more present\", \"single_item_operand\": \"-1\",\n"
      "   \"multi_item_target\": \"special key 4\"}}\n"
      "]}");
  // The entry ends without a comma or line break, so that the expected text below can join six
  // copies with ",\n" and close the last one with "\n".
  std::string entry =
      "               {\n"
      "                  \"index\":\"0\",\n"
      "                  \"type\":\"\",\n"
      "                  \"operation\":\"\",\n"
      "                  \"itemID\":\"0\"\n"
      "               }";
  // This event has no text members, so "general" closes straight after "control", with a line
  // break in place of the comma seen in the other event types. "special key 4" fills both item
  // pairs, as kind "Key" and index 4.
  EXPECT_EQ(f.Events(), GeneralStart(2, "Utilities", 8) +
                            "\n"
                            "         },\n"
                            "         \"particular\":{\n"
                            "            \"endPlay\":\"true\",\n"
                            "            \"operation\":\"Subtracted From\",\n"
                            "            \"itemCheck\":\"At Least 1 Item\",\n"
                            "            \"mathAmount\":\"65535\",\n"
                            "            \"mathItemType\":[\"Key\"],\n"
                            "            \"mathItemIndex\":\"4\",\n"
                            "            \"resultItemType\":[\"Key\"],\n"
                            "            \"resultItemIndex\":\"4\",\n"
                            "            \"specialItems\":[\n" +
                            entry + ",\n" + entry + ",\n" + entry + ",\n" + entry + ",\n" + entry +
                            ",\n" + entry +
                            "\n"
                            "            ]\n"
                            "         }\n"
                            "      }\n"
                            "   ]");
  // Without a target of its own, the math item is the multi item target.
  EXPECT_EQ(f.Printed(), Report("Cannot find data named single_item_target", 3));
}

// An absent word acts like an unknown one and selects the first name of its table: "No Operation"
// and "No Check". An item target that names no kind is written as [""] with index 0.
TEST(UtilitiesTest, EveryKeyIsReportedAndUnknownWordsGiveTheFirstNames) {
  EventFixture f(
      "{\"events\": [\n"
      " {\"id\": \"8\", \"type\": \"Utilities\", \"trigger\": \"always\",\n"
      "  \"details\": {}}\n"
      "]}");
  std::string written = f.Events();
  std::string expected;
  // The order is that of the reads, with single_item_target last.
  for (const char* key : {"single_item_operation", "force_game_exit", "multi_item_check",
                          "single_item_operand", "multi_item_target", "single_item_target"}) {
    expected += Report("Cannot find data named " + std::string(key), 3);
  }
  // Six reports and nothing more: unlike the check operation of Who Tries, a word that matches
  // nothing here gets no report of its own.
  EXPECT_EQ(f.Printed(), expected);
  EXPECT_NE(written.find("\"endPlay\":\"false\",\n"
                         "            \"operation\":\"No Operation\",\n"
                         "            \"itemCheck\":\"No Check\",\n"
                         "            \"mathAmount\":\"0\",\n"
                         "            \"mathItemType\":[\"\"],\n"
                         "            \"mathItemIndex\":\"0\",\n"
                         "            \"resultItemType\":[\"\"],\n"
                         "            \"resultItemIndex\":\"0\",\n"),
            std::string::npos)
      << written;
}

// Each row sets just the keys it is about and looks for the resulting members, so the reports
// about the other keys are left unchecked.
TEST(UtilitiesTest, WordsAndNumbersOfTheArithmetic) {
  struct Case {
    const char* details;
    const char* want;
  };
  // The operand keeps its low sixteen bits: 70000 - 65536 = 4464, and 65536 itself becomes 0.
  // Words are case-sensitive, though "None" cannot show it, because an unknown check and "none"
  // give the same name. The last row has both targets, and then each pair keeps its own value
  // instead of the math item copying the other.
  const Case cases[] = {
      {R"("single_item_operation": "store in")", "\"operation\":\"Stored In\""},
      {R"("single_item_operation": "add to")", "\"operation\":\"Added To\""},
      {R"("single_item_operation": "Add to")", "\"operation\":\"No Operation\""},
      {R"("multi_item_check": "all present")", "\"itemCheck\":\"All Items\""},
      {R"("multi_item_check": "none")", "\"itemCheck\":\"No Check\""},
      {R"("multi_item_check": "None")", "\"itemCheck\":\"No Check\""},
      {R"("single_item_operand": "70000")", "\"mathAmount\":\"4464\""},
      {R"("single_item_operand": "65536")", "\"mathAmount\":\"0\""},
      {R"("single_item_operand": "x")", "\"mathAmount\":\"0\""},
      {R"("force_game_exit": "0")", "\"endPlay\":\"false\""},
      {R"("single_item_target": "special quest 3", "multi_item_target": "special item 2")",
       "\"mathItemType\":[\"Quest\"],\n"
       "            \"mathItemIndex\":\"3\",\n"
       "            \"resultItemType\":[\"Item\"],\n"
       "            \"resultItemIndex\":\"2\""},
  };
  for (const Case& c : cases) {
    EventFixture f(OneEvent(R"("id": "1", "type": "Utilities", "trigger": "always", "details": {)" +
                            std::string(c.details) + "}"));
    std::string written = f.Events();
    EXPECT_NE(written.find(c.want), std::string::npos) << c.details << "\n" << written;
  }
}

// Parsing has three steps: match a lower-case prefix, skip one character whatever it is, and read
// a number from the rest. A text without a known prefix is unset with index 0, even if it holds a
// number.
TEST(ParseItemTargetTest, ThePrefixGivesTheKindAndTheNumberAfterItsSeparatorTheIndex) {
  using Kind = ItemTarget::Kind;
  struct Case {
    const char* text;
    Kind kind;
    int32_t index;
  };
  // Since the separator is skipped unseen, "special item17" loses its 1 and gives 7. Reading stops
  // at the first character that is not part of the number, so "7b" gives 7, and no digits at all
  // gives 0. 4294967297 is 2^32 + 1, which wraps to 1.
  const Case cases[] = {
      {"special item 7", Kind::kItem, 7},
      {"special key 3", Kind::kKey, 3},
      {"special quest 12", Kind::kQuest, 12},
      {"special item  9", Kind::kItem, 9},  // blanks before the number are skipped
      {"special item -2", Kind::kItem, -2},
      {"special item 4294967297", Kind::kItem, 1},  // wraps at 32 bits
      {"special item 7b", Kind::kItem, 7},
      {"special item x", Kind::kItem, 0},
      {"special item ", Kind::kItem, 0},
      {"special key", Kind::kKey, 0},
      {"special item7", Kind::kItem, 0},  // the separator is the 7
      {"special item17", Kind::kItem, 7},
      {"Special item 7", Kind::kUnset, 0},
      {"item 7", Kind::kUnset, 0},
      {"", Kind::kUnset, 0},
  };
  for (const Case& c : cases) {
    // A target always comes back, whatever the text. A caller can tell an unusable text by kUnset,
    // but not by the index, which is 0 for "special item x" too.
    ItemTarget target = ParseItemTarget(c.text);
    EXPECT_EQ(target.kind, c.kind) << c.text;
    EXPECT_EQ(target.index, c.index) << c.text;
  }
}

// The numbers are written as quoted strings and the kind and operation as lower-case words.
TEST(SpecialItemsWriterTest, WritesEachEntryAsAnObjectOfFourMembers) {
  using Entry = SpecialItemEntry;
  // The fields are given as kind, operation, index and item id, while the output starts with the
  // index. The distinct numbers 12 and 1 would show the two being swapped, and -1 shows that the
  // index is written with its sign.
  const Entry entries[] = {
      {Entry::Kind::kItem, Entry::Operation::kTake, 12, 1},
      {Entry::Kind::kKey, Entry::Operation::kGive, -1, 0},
  };
  EXPECT_EQ(testing::WrittenInRoot([&](JWriter& w) { WriteSpecialItems(w, entries); }),
            "{\n"
            "   \"specialItems\":[\n"
            "      {\n"
            "         \"index\":\"12\",\n"
            "         \"type\":\"item\",\n"
            "         \"operation\":\"take\",\n"
            "         \"itemID\":\"1\"\n"
            "      },\n"
            "      {\n"
            "         \"index\":\"-1\",\n"
            "         \"type\":\"key\",\n"
            "         \"operation\":\"give\",\n"
            "         \"itemID\":\"0\"\n"
            "      }\n"
            "   ]\n"
            "}");
  // An empty list still writes its key, with both brackets on one line instead of a line break
  // between them.
  EXPECT_EQ(testing::WrittenInRoot([&](JWriter& w) { WriteSpecialItems(w, {}); }),
            "{\n"
            "   \"specialItems\":[]\n"
            "}");
}

}  // namespace
}  // namespace zanthor
