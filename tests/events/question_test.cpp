// Tests of Question Button, Question List and Question Yes No: buttons, answers, chains.
#include "events/question.h"

#include <gtest/gtest.h>

#include <string>

#include "events/event_fixture.h"
#include "events/particular.h"

namespace zanthor {
namespace {

using testing::EventFixture;
using testing::EventOnLine2;
using testing::OneEvent;
using testing::ParticularOf;
using testing::Report;

// The header of an event on line 1 with id 7, no cell, the trigger "always" and
// `text`, up to the opening of "particular".
std::string GeneralWithText(const char* type, const char* text) {
  // The first literal is made a std::string so that the + signs join text and not pointers. The
  // result ends with the comma and line break after the general part, and the caller goes on with
  // the particular object.
  return std::string(
             "\"events\":[\n"
             "      {\n"
             "         \"general\":{\"json Line Number\":\"1\",\n"
             "            \"eventType\":\"") +
         type +
         "\",\n"
         "            \"eventID\":\"7\",\n"
         "            \"xy\":[-1,-1],\n"
         "            \"control\":{\n"
         "               \"facing\":\"Any/All Side(s)\"\n"
         "            },\n"
         "            \"text\":\"" +
         text +
         "\"\n"
         "         },\n";
}

// Button 3 sets both flags and gets "Backup One Step"; button 2 sets only the return flag and gets
// "Return To Question". Button 4 is not present, yet its label, action and chain 14 are written,
// so a hidden button keeps its place in the list.
TEST(QuestionButtonTest, WritesAllFiveButtonsWithBackupWinningOverReturn) {
  // The keys are grouped by property and not by button, in the same order in which the
  // empty-details test below expects absent ones to be reported.
  EventFixture f(OneEvent(
      R"("id": 7, "type": "Question Button", "trigger": "always", "details": {)"
      R"("button_1_force_backup_one_step": 0, "button_2_force_backup_one_step": 0,)"
      R"( "button_3_force_backup_one_step": 1, "button_4_force_backup_one_step": true,)"
      R"( "button_5_force_backup_one_step": false,)"
      R"( "button_1_chain_event": 12, "button_2_chain_event": 13, "button_3_chain_event": 0,)"
      R"( "button_4_chain_event": 14, "button_5_chain_event": 0,)"
      R"( "button_1_label": "Fight", "button_2_label": "Talk", "button_3_label": "Flee",)"
      R"( "button_4_label": "Hidden", "button_5_label": "",)"
      R"( "button_1_present": 1, "button_2_present": 1, "button_3_present": 1,)"
      R"( "button_4_present": 0, "button_5_present": 0,)"
      R"( "button_1_return_to_questions": 0, "button_2_return_to_questions": 1,)"
      R"( "button_3_return_to_questions": 1, "button_4_return_to_questions": 0,)"
      R"( "button_5_return_to_questions": 0,)"
      R"( "text": "Halt! Who goes there?", "picture": ""})"));
  EXPECT_EQ(f.Events(),
            GeneralWithText("Question Button", "Halt! Who goes there?") +
                "         \"particular\":{\n"
                "            \"buttonList\":[\n"
                "               {\"present\":\"true\",\"label\":\"Fight\",\"postChainAction\":\"Do "
                "Nothing\",\"chain\":\"12\"},\n"
                "               {\"present\":\"true\",\"label\":\"Talk\",\"postChainAction\":"
                "\"Return To Question\",\"chain\":\"13\"},\n"
                "               {\"present\":\"true\",\"label\":\"Flee\",\"postChainAction\":"
                "\"Backup One Step\",\"chain\":\"0\"},\n"
                "               {\"present\":\"false\",\"label\":\"Hidden\",\"postChainAction\":"
                "\"Backup One Step\",\"chain\":\"14\"},\n"
                "               {\"present\":\"false\",\"label\":\"\",\"postChainAction\":\"Do "
                "Nothing\",\"chain\":\"0\"}\n"
                "            ]\n"
                "         }\n"
                "      }\n"
                "   ]");
  EXPECT_EQ(f.Printed(), "");
}

// The text inside the details becomes the title, while the event's own text goes to the general
// part. Answer 2 sets both flags and gets "Return To Question", the opposite of a button's
// priority, so the two event types cannot share one rule for the action.
TEST(QuestionListTest, TheTextIsTheTitleAndReturnWinsOverBackup) {
  // Answers have no present key: answer 4 counts as not present because its label is empty, and it
  // still keeps chain 7. Answer 5 gives 2 and "yes" as flags, neither of which counts as set, so
  // its action is "Do Nothing".
  EventFixture f(OneEvent(
      R"("id": 7, "type": "Question List", "trigger": "always", "text": "The event's own text",)"
      R"( "details": {"picture": "", "text": "Which way?",)"
      R"( "answer_1": "North", "answer_1_chain_event": 5, "answer_1_force_backup_one_step": 0,)"
      R"( "answer_1_return_to_question": 0,)"
      R"( "answer_2": "South", "answer_2_chain_event": 6, "answer_2_force_backup_one_step": "1",)"
      R"( "answer_2_return_to_question": true,)"
      R"( "answer_3": "Back", "answer_3_chain_event": 0, "answer_3_force_backup_one_step": true,)"
      R"( "answer_3_return_to_question": 0,)"
      R"( "answer_4": "", "answer_4_chain_event": 7, "answer_4_force_backup_one_step": 0,)"
      R"( "answer_4_return_to_question": 0,)"
      R"( "answer_5": "East", "answer_5_chain_event": 0, "answer_5_force_backup_one_step": 2,)"
      R"( "answer_5_return_to_question": "yes"})"));
  // numButton is 5 although four answers are present, because the empty one keeps its place. In
  // each entry label comes before present, the reverse of a button.
  EXPECT_EQ(f.Events(),
            GeneralWithText("Question List", "The event's own text") +
                "         \"particular\":{\n"
                "            \"title\":\"Which way?\",\n"
                "            \"numButton\":\"5\",\n"
                "            \"options\":[\n"
                "               {\"label\":\"North\",\"present\":\"true\",\"postChainAction\":\"Do "
                "Nothing\",\"chain\":\"5\"},\n"
                "               {\"label\":\"South\",\"present\":\"true\",\"postChainAction\":"
                "\"Return To Question\",\"chain\":\"6\"},\n"
                "               {\"label\":\"Back\",\"present\":\"true\",\"postChainAction\":"
                "\"Backup One Step\",\"chain\":\"0\"},\n"
                "               {\"label\":\"\",\"present\":\"false\",\"postChainAction\":\"Do "
                "Nothing\",\"chain\":\"7\"},\n"
                "               {\"label\":\"East\",\"present\":\"true\",\"postChainAction\":\"Do "
                "Nothing\",\"chain\":\"0\"}\n"
                "            ]\n"
                "         }\n"
                "      }\n"
                "   ]");
  EXPECT_EQ(f.Printed(), "");
}

// A chain id of 0 leaves its line out: yes_event 5 gives yesChain, no_event 0 gives no noChain,
// and noChainAction becomes the last line, without a comma. Buttons and answers do write their 0.
TEST(QuestionYesNoTest, WritesOnlyTheChainsThatAreSet) {
  EventFixture f(OneEvent(
      R"("id": 7, "type": "Question Yes No", "trigger": "always", "details": {)"
      R"("yes_action": "Return To Question", "yes_event": 5, "no_action": "Backup One Step",)"
      R"( "no_event": 0, "text": "Break the barrel open?", "yes_text": "The staves give way.",)"
      R"( "no_text": "You leave it.", "picture": ""})"));
  // GeneralWithText does not fit here, as it closes the general part after one text and this event
  // has three. The type also gains a slash on the way out.
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"1\",\n"
            "            \"eventType\":\"Question Yes/No\",\n"
            "            \"eventID\":\"7\",\n"
            "            \"xy\":[-1,-1],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            },\n"
            "            \"text\":\"Break the barrel open?\",\n"
            "            \"text2\":\"The staves give way.\",\n"
            "            \"text3\":\"You leave it.\"\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"yesChainAction\":\"Return To Question\",\n"
            "            \"yesChain\":\"5\",\n"
            "            \"noChainAction\":\"Backup One Step\"\n"
            "         }\n"
            "      }\n"
            "   ]");
  EXPECT_EQ(f.Printed(), "");
}

TEST(QuestionEventsTest, EmptyDetailsReportTheNeededKeysAndWriteTheDefaults) {
  std::string buttonReports;
  // Reports come property by property, with buttons 1 to 5 inside each, so the property is the
  // outer loop. That makes 5 * 5 = 25 reports, and text and picture bring them to 27.
  for (const char* group :
       {"force_backup_one_step", "chain_event", "label", "present", "return_to_questions"}) {
    for (int k = 1; k <= 5; ++k) {
      buttonReports += Report(
          "Cannot find data named button_" + std::to_string(k) + "_" + std::string(group), 3);
    }
  }
  buttonReports += Report("Cannot find data named text", 3);
  buttonReports += Report("Cannot find data named picture", 3);

  // For a list the picture is looked up before the text, the other way round from a button event.
  std::string listReports =
      Report("Cannot find data named picture", 3) + Report("Cannot find data named text", 3);
  // Answers are read one at a time, four keys each, which makes 2 + 5 * 4 = 22 reports. The
  // label's key is the bare answer_1, and the return key ends in "question", not "questions" as
  // for a button.
  for (int k = 1; k <= 5; ++k) {
    std::string answer = "Cannot find data named answer_" + std::to_string(k);
    listReports += Report(answer, 3) + Report(answer + "_chain_event", 3) +
                   Report(answer + "_force_backup_one_step", 3) +
                   Report(answer + "_return_to_question", 3);
  }

  // Without any keys a button is not present, has an empty label and does nothing. The comma and
  // line break are left to the user of this string, since the last entry takes no comma.
  const std::string emptyButton =
      "               {\"present\":\"false\",\"label\":\"\",\"postChainAction\":\"Do "
      "Nothing\",\"chain\":\"0\"}";
  const std::string emptyAnswer =
      "               {\"label\":\"\",\"present\":\"false\",\"postChainAction\":\"Do "
      "Nothing\",\"chain\":\"0\"}";

  struct Case {
    const char* type;
    std::string printed;
    std::string particular;
  };
  // Buttons and answers are written out in full from defaults, with numButton still 5, whereas a
  // Question Yes No without chain ids has no chain lines at all.
  const Case cases[] = {
      {"Question Button", buttonReports,
       "\"particular\":{\n"
       "            \"buttonList\":[\n" +
           emptyButton + ",\n" + emptyButton + ",\n" + emptyButton + ",\n" + emptyButton + ",\n" +
           emptyButton +
           "\n"
           "            ]\n"
           "         }"},
      {"Question List", listReports,
       "\"particular\":{\n"
       "            \"title\":\"\",\n"
       "            \"numButton\":\"5\",\n"
       "            \"options\":[\n" +
           emptyAnswer + ",\n" + emptyAnswer + ",\n" + emptyAnswer + ",\n" + emptyAnswer + ",\n" +
           emptyAnswer +
           "\n"
           "            ]\n"
           "         }"},
      // Everything after the yes action is silent.
      {"Question Yes No", Report("Cannot find data named yes_action", 3),
       "\"particular\":{\n"
       "            \"yesChainAction\":\"Do Nothing\",\n"
       "            \"noChainAction\":\"Do Nothing\"\n"
       "         }"},
  };
  for (const Case& c : cases) {
    EventFixture f(EventOnLine2(c.type, ""));
    // The output is taken before Printed() is read, so the reports made while converting are
    // already in it.
    EXPECT_EQ(ParticularOf(f), c.particular) << c.type;
    EXPECT_EQ(f.Printed(), c.printed) << c.type;
  }
}

// A button's flags are 32-bit flags (any text but "false", "0" and the empty one is
// set); an answer's are bytes, set only by "true" and "1".
TEST(QuestionEventsTest, ButtonAndAnswerFlagsReadTheirTextsDifferently) {
  // The flag is raw JSON, pasted in without added quotes, so that the rows can hold both the
  // number 1 and the string "1".
  struct Case {
    const char* flag;
    const char* button;
    const char* answer;
  };
  // The rows for 2, "yes" and "True" separate the two kinds: none is one of a button's three unset
  // texts, and none is exactly "true" or "1". Reading both kinds through one function would change
  // these rows.
  const Case cases[] = {
      {"true", "Return To Question", "Return To Question"},
      {"1", "Return To Question", "Return To Question"},
      {"\"1\"", "Return To Question", "Return To Question"},
      {"2", "Return To Question", "Do Nothing"},
      {"\"yes\"", "Return To Question", "Do Nothing"},
      {"\"True\"", "Return To Question", "Do Nothing"},
      {"false", "Do Nothing", "Do Nothing"},
      {"0", "Do Nothing", "Do Nothing"},
      {"\"\"", "Do Nothing", "Do Nothing"},
  };
  for (const Case& c : cases) {
    EventFixture button(OneEvent(
        std::string(R"("id": 7, "type": "Question Button", "details": {"button_1_label": "A", )") +
        R"("button_1_return_to_questions": )" + c.flag + "}"));
    std::string written = ParticularOf(button);
    // The label A singles out the first button: the other four have empty labels and "Do Nothing",
    // which a search for the action alone would also find. present is false here because a label
    // does not make a button present.
    EXPECT_NE(
        written.find(std::string("{\"present\":\"false\",\"label\":\"A\",\"postChainAction\":\"") +
                     c.button + "\""),
        std::string::npos)
        << c.flag << "\n"
        << written;

    EventFixture answer(
        OneEvent(std::string(R"("id": 7, "type": "Question List", "details": {"answer_1": "A", )") +
                 R"("answer_1_return_to_question": )" + c.flag + "}"));
    written = ParticularOf(answer);
    // For an answer the label alone is enough to make it present, hence "true" here.
    EXPECT_NE(
        written.find(std::string("{\"label\":\"A\",\"present\":\"true\",\"postChainAction\":\"") +
                     c.answer + "\""),
        std::string::npos)
        << c.flag << "\n"
        << written;
  }
}

TEST(QuestionYesNoTest, ActionsAreTheTablesOwnNames) {
  struct Case {
    const char* action;
    const char* written;
  };
  // Names match exactly, so the small t in "Return to Question" is enough to give "Do Nothing".
  // "backup one step", accepted as a password's success action, is unknown here.
  const Case cases[] = {
      {"Do Nothing", "Do Nothing"},           {"Return To Question", "Return To Question"},
      {"Backup One Step", "Backup One Step"}, {"backup one step", "Do Nothing"},
      {"Return to Question", "Do Nothing"},
  };
  for (const Case& c : cases) {
    // yes_event is left out and gives no yesChain line, while -1 is not 0, so noChain is written.
    // The same word goes to both actions, which recognise the same names.
    EventFixture f(OneEvent(std::string(R"("id": 7, "type": "Question Yes No", "details": {)") +
                            R"("yes_action": ")" + c.action + R"(", "no_action": ")" + c.action +
                            R"(", "no_event": -1})"));
    // A chain id of -1 is the unsigned id 4294967295.
    EXPECT_EQ(ParticularOf(f), std::string("\"particular\":{\n"
                                           "            \"yesChainAction\":\"") +
                                   c.written +
                                   "\",\n"
                                   "            \"noChainAction\":\"" +
                                   c.written +
                                   "\",\n"
                                   "            \"noChain\":\"4294967295\"\n"
                                   "         }")
        << c.action;
  }
}

}  // namespace
}  // namespace zanthor
