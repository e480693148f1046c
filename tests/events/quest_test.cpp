// Tests of Quest Stage, Enter Password and Journal: quest numbers, actions, destinations.
#include "events/quest.h"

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

// The whole events block is compared, so key order and indentation are pinned along with the
// values. The text moves up into the general part, and the empty picture leaves no line there.
TEST(QuestStageTest, ConvertsItsKeys) {
  EventFixture f(
      OneEvent(R"("id": 14, "type": "Quest Stage", "trigger": "always", "details": {)"
               R"("quest_accepted_on": "yes or no", "quest_fails_on_reject": true,)"
               R"( "quest_completes_on_accept": 0, "special_item_key_quest": "special quest 12",)"
               R"( "accept_event": 15, "reject_event": 0, "stage": -1,)"
               R"( "text": "A dying scout begs you to find the key.", "picture": ""})"));
  // Three values change form on the way: "yes or no" becomes "On Yes or No", "special quest 12" is
  // cut down to 12, and stage -1 is kept in 16 bits, which gives 65536 - 1 = 65535.
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"1\",\n"
            "            \"eventType\":\"Quest Stage\",\n"
            "            \"eventID\":\"14\",\n"
            "            \"xy\":[-1,-1],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            },\n"
            "            \"text\":\"A dying scout begs you to find the key.\"\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"acceptType\":\"On Yes or No\",\n"
            "            \"failOnReject\":\"true\",\n"
            "            \"completeOnAccept\":\"false\",\n"
            "            \"questNum\":\"12\",\n"
            "            \"questStage\":\"65535\",\n"
            "            \"acceptChain\":\"15\",\n"
            "            \"rejectChain\":\"0\"\n"
            "         }\n"
            "      }\n"
            "   ]");
  // Nothing is reported because all nine keys that the converter looks for are given. The picture
  // has to stay in the input although it is empty: an absent key is reported, an empty one is not.
  EXPECT_EQ(f.Printed(), "");
}

// The particular object of a Quest Stage holding `accepted`, `quest` and `stage`.
std::string QuestStageOf(const std::string& accepted, const std::string& quest,
                         const std::string& stage) {
  // The stage is pasted in bare while the other two arguments go inside quotes, so a caller can
  // pass a number or, with its own quotes, a JSON string.
  EventFixture f(EventOnLine2(
      "Quest Stage", R"("quest_accepted_on": ")" + accepted +
                         R"(", "quest_fails_on_reject": 0, "quest_completes_on_accept": 1,)" +
                         R"( "special_item_key_quest": ")" + quest +
                         R"(", "accept_event": 2, "reject_event": 3, "stage": )" + stage +
                         R"(, "text": "", "picture": "")"));
  std::string particular = ParticularOf(f);
  // Checked here so that each table row also proves that unknown words and malformed numbers fall
  // back silently. A failure is reported at this line, without the row's text.
  EXPECT_EQ(f.Printed(), "");
  return particular;
}

std::string QuestStageParticular(const std::string& acceptType, const std::string& questNum,
                                 const std::string& questStage) {
  // The constants answer the fixed input of QuestStageOf: reject flag 0 is "false", accept flag 1
  // is "true", and the chains are 2 and 3. A change to one helper needs the same change in the
  // other.
  return "\"particular\":{\n"
         "            \"acceptType\":\"" +
         acceptType +
         "\",\n"
         "            \"failOnReject\":\"false\",\n"
         "            \"completeOnAccept\":\"true\",\n"
         "            \"questNum\":\"" +
         questNum +
         "\",\n"
         "            \"questStage\":\"" +
         questStage +
         "\",\n"
         "            \"acceptChain\":\"2\",\n"
         "            \"rejectChain\":\"3\"\n"
         "         }";
}

TEST(QuestStageTest, TheQuestNumberFollowsThePrefixAndItsBlank) {
  struct Case {
    const char* quest;
    const char* questNum;
  };
  // The number is read straight after the 14 characters of "special quest ", with an optional
  // sign, up to the first character that is no digit: "7b" gives 7. A prefix that differs, even by
  // one capital letter, gives 0. In the wrapping row, 4294967297 - 4294967296 = 1.
  const Case cases[] = {
      {"special quest 12", "12"},
      {"special quest 7b", "7"},
      {"special quest -3", "-3"},
      {"special quest +4", "4"},
      {"special quest 4294967297", "1"},  // wraps at 32 bits
      {"special quest", "0"},             // no blank after the prefix
      {"special quest ", "0"},
      {"special quest  12", "0"},  // no blanks are skipped
      {"special quest x", "0"},
      {"Special quest 3", "0"},
      {"special item 2", "0"},
      {"", "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuestStageOf("yes", c.quest, "1"), QuestStageParticular("On Yes", c.questNum, "1"))
        << c.quest;
  }
}

TEST(QuestStageTest, AcceptanceWordsAndTheSixteenBitStage) {
  struct Case {
    const char* accepted;
    const char* acceptType;
  };
  // The words are matched exactly, case included. "Yes" and even "On Yes", the spelling that is
  // written out, fall back to "Impossible", so in the output an unknown word looks the same as a
  // real "impossible".
  const Case accepted[] = {
      {"impossible", "Impossible"},
      {"yes", "On Yes"},
      {"no", "On No"},
      {"yes or no", "On Yes or No"},
      {"impossible no question", "Impossible (No Question)"},
      {"automatic no question", "Automatic (No Question)"},
      {"Yes", "Impossible"},
      {"On Yes", "Impossible"},
  };
  for (const Case& c : accepted) {
    EXPECT_EQ(QuestStageOf(c.accepted, "special quest 1", "2"),
              QuestStageParticular(c.acceptType, "1", "2"))
        << c.accepted;
  }

  struct StageCase {
    const char* stage;
    const char* questStage;
  };
  // The stage keeps its low 16 bits: 65535 still fits, 65536 becomes 0 and 70000 becomes 70000 -
  // 65536 = 4464. The last row carries its own quotes, so the JSON holds a string, and a text
  // without a number reads as 0.
  const StageCase stages[] = {
      {"-1", "65535"}, {"65535", "65535"}, {"65536", "0"}, {"70000", "4464"}, {"\"seven\"", "0"},
  };
  for (const StageCase& c : stages) {
    EXPECT_EQ(QuestStageOf("no", "special quest 1", c.stage),
              QuestStageParticular("On No", "1", c.questStage))
        << c.stage;
  }
}

// The success destination takes its cell, facing and execute flag from the teleport_ keys, the
// failure destination from the dest_ keys. The two sets differ in each of these values, so swapped
// destinations would show.
TEST(PasswordTest, ConvertsItsKeysAndBothDestinations) {
  EventFixture f(OneEvent(
      R"("id": 4, "type": "Enter Password", "trigger": "always", "details": {)"
      R"("password": "nightfall", "num_attempts_allowed": 3, "success_event": 0, "fail_event": 5,)"
      R"( "success_action": "teleport", "fail_action": "Chain Event",)"
      R"( "text": "A voice asks for the watchword.", "success_text": "The door opens.",)"
      R"( "fail_text": "Wrong!", "picture": "",)"
      R"( "teleport_dest_event_execute": true, "teleport_x": 5, "teleport_y": 1,)"
      R"( "teleport_dest_facing": "north", "dest_event_execute": false, "dest_x": 1, "dest_y": 6,)"
      R"( "dest_facing": "south", "dest_level": 2, "dest_entry_point": 1})"));
  // Set before the output is asked for, and equal to the input's dest_level; both destinations are
  // expected on level 2. The input has one dest_entry_point and no teleport_ counterpart, yet
  // entry point 1 appears in both.
  f.level.levelIndex = 2;
  // The texts for success and failure become text2 and text3 of the general part, not part of the
  // particular object. The success chain is written even though it is 0.
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"1\",\n"
            "            \"eventType\":\"Enter Password\",\n"
            "            \"eventID\":\"4\",\n"
            "            \"xy\":[-1,-1],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            },\n"
            "            \"text\":\"A voice asks for the watchword.\",\n"
            "            \"text2\":\"The door opens.\",\n"
            "            \"text3\":\"Wrong!\"\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"password\":\"nightfall\",\n"
            "            \"numberOfTries\":\"3\",\n"
            "            \"successChain\":\"0\",\n"
            "            \"failChain\":\"5\",\n"
            "            \"successAction\":\"Teleport\",\n"
            "            \"failAction\":\"Chain Event\",\n"
            "            \"matchCase\":\"false\",\n"
            "            \"successDestination\":{\n"
            "               \"executeEventAtDestination\":\"true\",\n"
            "               \"entryPoint\":\"1\",\n"
            "               \"level\":\"2\",\n"
            "               \"xy\":[5,1],\n"
            "               \"facing\":\"North\"\n"
            "            },\n"
            "            \"failDestination\":{\n"
            "               \"executeEventAtDestination\":\"false\",\n"
            "               \"entryPoint\":\"1\",\n"
            "               \"level\":\"2\",\n"
            "               \"xy\":[1,6],\n"
            "               \"facing\":\"South\"\n"
            "            }\n"
            "         }\n"
            "      }\n"
            "   ]");
  EXPECT_EQ(f.Printed(), "");
}

// Success and failure actions are looked up in different spellings although they are written in
// the same one, so each word goes to both keys at once. Sharing one lookup between them would turn
// recognised actions into "No Action".
TEST(PasswordTest, TheTwoActionKeysHaveTheirOwnSpellings) {
  struct Case {
    const char* action;
    const char* asSuccess;
    const char* asFail;
  };
  // The success key wants a lower-case first letter, the failure key a capital one. "chain event"
  // fits neither, since the E of Event counts as well. "No Action" gives the same result as an
  // unknown word.
  const Case cases[] = {
      {"chain Event", "Chain Event", "No Action"},
      {"Chain Event", "No Action", "Chain Event"},
      {"teleport", "Teleport", "No Action"},
      {"Teleport", "No Action", "Teleport"},
      {"backup one step", "Backup one step", "No Action"},
      {"Backup one step", "No Action", "Backup one step"},
      {"No Action", "No Action", "No Action"},
      {"chain event", "No Action", "No Action"},
  };
  for (const Case& c : cases) {
    EventFixture f(OneEvent(std::string(R"("id": 4, "type": "Enter Password", "details": {)") +
                            R"("success_action": ")" + c.action + R"(", "fail_action": ")" +
                            c.action + R"("})"));
    std::string written = ParticularOf(f);
    // Both lines are searched for as one piece, line break and indentation included, so this also
    // holds failAction directly below successAction.
    EXPECT_NE(written.find(std::string("\"successAction\":\"") + c.asSuccess +
                           "\",\n"
                           "            \"failAction\":\"" +
                           c.asFail + "\",\n"),
              std::string::npos)
        << c.action << "\n"
        << written;
  }
}

// The expected reports are joined in the order in which the keys are looked up, so moving a lookup
// breaks the test even when the converted values stay the same.
TEST(QuestEventsTest, EmptyDetailsReportTheNeededKeysAndWriteTheDefaults) {
  // Stands for both destinations of an Enter Password event without details. It has no entryPoint
  // line, while the password test above, where dest_entry_point is 1, expects one.
  const std::string unchangedHere =
      "{\n"
      "               \"executeEventAtDestination\":\"false\",\n"
      "               \"level\":\"1\",\n"
      "               \"xy\":[0,0],\n"
      "               \"facing\":\"Unchanged\"\n"
      "            }";
  struct Case {
    const char* type;
    std::string printed;
    std::string particular;
  };
  // An absent key gives 0, "false", an empty string or the fallback word, and its line in the
  // particular object is still written. matchCase has a line but no report.
  const Case cases[] = {
      {"Quest Stage",
       Report("Cannot find data named quest_accepted_on", 3) +
           Report("Cannot find data named quest_fails_on_reject", 3) +
           Report("Cannot find data named quest_completes_on_accept", 3) +
           Report("Cannot find data named special_item_key_quest", 3) +
           Report("Cannot find data named accept_event", 3) +
           Report("Cannot find data named reject_event", 3) +
           Report("Cannot find data named stage", 3) + Report("Cannot find data named text", 3) +
           Report("Cannot find data named picture", 3),
       "\"particular\":{\n"
       "            \"acceptType\":\"Impossible\",\n"
       "            \"failOnReject\":\"false\",\n"
       "            \"completeOnAccept\":\"false\",\n"
       "            \"questNum\":\"0\",\n"
       "            \"questStage\":\"0\",\n"
       "            \"acceptChain\":\"0\",\n"
       "            \"rejectChain\":\"0\"\n"
       "         }"},
      // Only the first destination's execute key is reported; the cursor is
      // silent after it.
      {"Enter Password",
       Report("Cannot find data named password", 3) +
           Report("Cannot find data named num_attempts_allowed", 3) +
           Report("Cannot find data named success_event", 3) +
           Report("Cannot find data named fail_event", 3) +
           Report("Cannot find data named success_action", 3) +
           Report("Cannot find data named fail_action", 3) +
           Report("Cannot find data named text", 3) +
           Report("Cannot find data named success_text", 3) +
           Report("Cannot find data named fail_text", 3) +
           Report("Cannot find data named picture", 3) +
           Report("Cannot find data named teleport_dest_event_execute", 3),
       "\"particular\":{\n"
       "            \"password\":\"\",\n"
       "            \"numberOfTries\":\"0\",\n"
       "            \"successChain\":\"0\",\n"
       "            \"failChain\":\"0\",\n"
       "            \"successAction\":\"No Action\",\n"
       "            \"failAction\":\"No Action\",\n"
       "            \"matchCase\":\"false\",\n"
       "            \"successDestination\":" +
           unchangedHere +
           ",\n"
           "            \"failDestination\":" +
           unchangedHere +
           "\n"
           "         }"},
      {"Journal", Report("Cannot find data named journalEntry", 3),
       "\"particular\":{\n"
       "            \"journalEntry\":\"0\"\n"
       "         }"},
  };
  for (const Case& c : cases) {
    EventFixture f(EventOnLine2(c.type, ""));
    EXPECT_EQ(ParticularOf(f), c.particular) << c.type;
    EXPECT_EQ(f.Printed(), c.printed) << c.type;
  }
}

// The type is renamed on the way out, from Journal to Add To Journal, and the general part ends
// after control because the event has no text.
TEST(JournalTest, BecomesAnAddToJournalEvent) {
  EventFixture f(OneEvent(
      R"("id": 15, "type": "Journal", "trigger": "always", "details": {"journalEntry": 4})"));
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"1\",\n"
            "            \"eventType\":\"Add To Journal\",\n"
            "            \"eventID\":\"15\",\n"
            "            \"xy\":[-1,-1],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            }\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"journalEntry\":\"4\"\n"
            "         }\n"
            "      }\n"
            "   ]");
  // A Journal reports journalEntry alone when it is absent: neither text nor picture is given
  // here, and nothing is printed about them.
  EXPECT_EQ(f.Printed(), "");
}

}  // namespace
}  // namespace zanthor
