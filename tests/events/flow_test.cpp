// Tests of Chain, Random and Guided Tour: trigger conditions, chance slots, tour steps.
#include "events/flow.h"

#include <gtest/gtest.h>

#include <string>

#include "base/fatal_error.h"
#include "events/event_fixture.h"
#include "events/particular.h"

namespace zanthor {
namespace {

using testing::EventFixture;
using testing::EventOnLine2;
using testing::OneEvent;
using testing::ParticularOf;
using testing::Report;

// A Chain's "trigger_data" can replace the trigger the element itself names. Here the element says
// "always", yet "special key 2" yields "Party has Special Key" with key 2. The chained id 8
// appears as "chainEventHappen" and again as "chain", so dropping either source changes the
// output.
TEST(ChainTest, ASpecialKeyConditionChangesTheTrigger) {
  // The chained id is written twice: by the element in "general", by "details" in
  // "particular".
  EventFixture f(
      OneEvent(R"("id": 7, "type": "Chain", "trigger": "always", "chained_event_id": 8,)"
               R"( "details": {"chained_event_id": 8, "trigger_data": "special key 2"})"));
  // The whole block is compared, so member order, indentation and the place of each comma are part
  // of what is tested. The position is [-1,-1] because no map cell was added for event 7.
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"1\",\n"
            "            \"eventType\":\"Chain\",\n"
            "            \"eventID\":\"7\",\n"
            "            \"xy\":[-1,-1],\n"
            "            \"control\":{\n"
            "               \"eventTrigger\":\"Party has Special Key\",\n"
            "               \"facing\":\"Any/All Side(s)\",\n"
            "               \"specialKey\":\"2\"\n"
            "            },\n"
            "            \"chainEventHappen\":\"8\"\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"chain\":\"8\"\n"
            "         }\n"
            "      }\n"
            "   ]");
  // Printed() is read after Events(), since it is expected to hold what that call reported. An
  // empty string means that a valid trigger change is silent.
  EXPECT_EQ(f.Printed(), "");
}

// Each row gives the element's trigger, the "trigger_data" text and the exact "control" members
// expected. Key and item numbers are written after "facing", whereas "quest" comes before it, so
// the member order depends on the condition.
TEST(ChainTest, ConditionsOfTheTriggerData) {
  struct Case {
    const char* trigger;
    const char* triggerData;
    const char* control;  // the members of "control", each line ending in a line feed
  };
  // The number is read after the prefix and one separator. For "special item   12th" the first
  // blank is the separator, the other two are skipped, 12 is read and "th" is ignored. For
  // "special keys" the "s" takes the separator's place and no digits follow, so no "specialKey"
  // line is written. Prefixes match by exact case: "Special key 3" leaves "Nighttime" in place. An
  // "always" trigger that is left alone writes no "eventTrigger" line at all.
  const Case cases[] = {
      {"always", "special key 3",
       "               \"eventTrigger\":\"Party has Special Key\",\n"
       "               \"facing\":\"Any/All Side(s)\",\n"
       "               \"specialKey\":\"3\"\n"},
      {"always", "special item 5",
       "               \"eventTrigger\":\"Party has Special Item\",\n"
       "               \"facing\":\"Any/All Side(s)\",\n"
       "               \"specialItem\":\"5\"\n"},
      {"always", "special quest 2",
       "               \"eventTrigger\":\"Quest in Progress\",\n"
       "               \"quest\":\"2\",\n"
       "               \"facing\":\"Any/All Side(s)\"\n"},
      // The type changes even when no number follows the prefix.
      {"always", "special key",
       "               \"eventTrigger\":\"Party has Special Key\",\n"
       "               \"facing\":\"Any/All Side(s)\"\n"},
      {"always", "special item ",
       "               \"eventTrigger\":\"Party has Special Item\",\n"
       "               \"facing\":\"Any/All Side(s)\"\n"},
      {"always", "special keys",
       "               \"eventTrigger\":\"Party has Special Key\",\n"
       "               \"facing\":\"Any/All Side(s)\"\n"},
      // One character after the prefix is a separator; blanks after it are skipped.
      {"always", "special key:9",
       "               \"eventTrigger\":\"Party has Special Key\",\n"
       "               \"facing\":\"Any/All Side(s)\",\n"
       "               \"specialKey\":\"9\"\n"},
      {"always", "special item   12th",
       "               \"eventTrigger\":\"Party has Special Item\",\n"
       "               \"facing\":\"Any/All Side(s)\",\n"
       "               \"specialItem\":\"12\"\n"},
      // A negative quest is no quest.
      {"always", "special quest -1",
       "               \"eventTrigger\":\"Quest in Progress\",\n"
       "               \"facing\":\"Any/All Side(s)\"\n"},
      // Anything else leaves the element's trigger as it was.
      {"night time", "Special key 3",
       "               \"eventTrigger\":\"Nighttime\",\n"
       "               \"facing\":\"Any/All Side(s)\"\n"},
      {"always", "", "               \"facing\":\"Any/All Side(s)\"\n"},
  };
  for (const Case& c : cases) {
    // The chained id is given only inside "details" here. With no id on the element, "control"
    // stays the last member of "general", which the expected text below relies on.
    EventFixture f(OneEvent(std::string(R"("id": 7, "type": "Chain", "trigger": ")") + c.trigger +
                            R"(", "details": {"chained_event_id": 3, "trigger_data": ")" +
                            c.triggerData + R"("})"));
    // The opening line and the closing brace are included, so an extra or missing member fails the
    // match. The brace has no comma after it; giving the element its own "chained_event_id" would
    // add "chainEventHappen" after it and break every row.
    std::string want = std::string("            \"control\":{\n") + c.control + "            }\n";
    std::string written = f.Events();
    EXPECT_NE(written.find(want), std::string::npos) << c.triggerData << "\n" << written;
    EXPECT_EQ(f.Printed(), "") << c.triggerData;
  }
}

// A slot is written only when its chain and its chance are both nonzero, and a missing member
// counts as zero: {"chain": 4} has no chance and vanishes without a report. The same key is
// repeated for each slot, and the "note" between two slots does not stop the reading.
TEST(RandomEventTest, WritesTheSlotsThatHaveBothAChanceAndAChain) {
  EventFixture f(OneEvent(
      R"("id": 8, "type": "Random", "trigger": "always", "details": {)"
      R"("possibleChain": {"chain": 5, "chance": 50}, "possibleChain": {"chain": 0, "chance": 20},)"
      R"( "note": "between", "possibleChain": {"chain": 7, "chance": 0},)"
      R"( "possibleChain": {"chain": 9, "chance": 300}, "possibleChain": {"chance": 10, "chain": -1},)"
      R"( "possibleChain": {"chain": 4}})"));
  // Three of the six slots remain, in input order, with "chain" written first even where the input
  // has "chance" first. A chance keeps only its low eight bits, so 300 becomes 300 - 256 = 44. The
  // chain is an unsigned 32-bit number, so -1 becomes 4294967295 and, being nonzero, is kept.
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"1\",\n"
            "            \"eventType\":\"Random Event\",\n"
            "            \"eventID\":\"8\",\n"
            "            \"xy\":[-1,-1],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            }\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"possibleChain\":{\"chain\":\"5\",\"chance\":\"50\"},\n"
            "            \"possibleChain\":{\"chain\":\"9\",\"chance\":\"44\"},\n"
            "            \"possibleChain\":{\"chain\":\"4294967295\",\"chance\":\"10\"}\n"
            "         }\n"
            "      }\n"
            "   ]");
  EXPECT_EQ(f.Printed(), "");
}

TEST(RandomEventTest, OnlyThirteenSlotsAreRead) {
  // Thirteen slots chaining to 1 ... 13, then a fourteenth member, which is not
  // even entered: that it is no object does not matter.
  std::string details;
  for (int s = 1; s <= 13; ++s) {
    details += "\"possibleChain\": {\"chain\": " + std::to_string(s) + ", \"chance\": 7}, ";
  }
  // If this fourteenth member were entered it would raise the "Expected an open Brace" error that
  // the next test checks. Getting normal output therefore proves that reading stopped after
  // thirteen, not merely that the extra slot was filtered out.
  details += "\"possibleChain\": 99";
  EventFixture f(EventOnLine2("Random", details));
  std::string want = "\"particular\":{\n";
  for (int s = 1; s <= 13; ++s) {
    // Slots are separated by a comma and a line feed, and the last one, 13, has no comma. The loop
    // must use the same limit as the one that builds the input.
    want += "            \"possibleChain\":{\"chain\":\"" + std::to_string(s) +
            "\",\"chance\":\"7\"}" + (s < 13 ? ",\n" : "\n");
  }
  want += "         }";
  EXPECT_EQ(ParticularOf(f), want);
  EXPECT_EQ(f.Printed(), "");
}

// An array in place of a slot object is not skipped like an empty slot: it throws a FatalError, so
// nothing is written for the event. The first slot is valid, which shows that the check applies to
// later slots too.
TEST(RandomEventTest, ASlotThatIsNotAnObjectEndsTheRunAsAReaderError) {
  EventFixture f(EventOnLine2("Random", R"("possibleChain": {"chain": 2, "chance": 5},)"
                                        R"( "possibleChain": [3, 5], "other": 1)"));
  try {
    f.Events();
    // Reached only if Events() returns normally. Without this line the test would pass when no
    // error is thrown, because the checks in the handler would never run.
    ADD_FAILURE() << "no error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.kind, FatalError::Kind::kReaderError);
    EXPECT_EQ(error.message, "Expected an open Brace");
    EXPECT_EQ(error.line, 3u);
  }
}

// Texts count steps from 1 while the output counts from 0, so a text for step 2 lands in "stepNum"
// 1. Texts 1 and 5 both name step 2 and the later one replaces the earlier. Step numbers 1 to 24
// are accepted: 0 and 25 are dropped, and 24 becomes "stepNum" 23.
TEST(GuidedTourTest, PlacesEachTextAtTheStepItNames) {
  EventFixture f(OneEvent(
      R"("id": 1, "type": "Guided Tour", "trigger": "always", "details": {)"
      R"("start_facing": 2, "start_loc_use": 1, "dest_event_execute": 0, "start_loc_x": 1,)"
      R"( "start_loc_y": 6, "step_01_action": "Forward", "step_02_action": "Left",)"
      R"( "step_03_action": "Right", "step_04_action": "Pause", "step_05_action": "none",)"
      R"( "step_06_action": "forward",)"
      R"( "text_1_displayed_before_step": 2, "text_1": "Up the stair.",)"
      R"( "text_2_displayed_before_step": 5, "text_2": "A window.",)"
      R"( "text_3_displayed_before_step": 25, "text_3": "Beyond the last step",)"
      R"( "text_4_displayed_before_step": 0, "text_4": "Before the first step",)"
      R"( "text_5_displayed_before_step": 2, "text_5": "A later text wins.",)"
      R"( "text_6": "Names no step",)"
      R"( "text_7_displayed_before_step": 24, "text_7": "The end."})"));
  // This gives event 1 its place on the map and so fills "xy" in "general". The "xy" in
  // "particular" comes from "start_loc_x" and "start_loc_y", which happen to hold the same 1 and
  // 6.
  f.level.cells.Add(1, 1, 6);
  // A step is listed only if it has an action or a text, so the numbers jump from 4 to 23. Step 5
  // has the action "none" but keeps its place through "A window.". Step 6 is missing because
  // "forward" in lower case is not a known action and no text names it.
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"1\",\n"
            "            \"eventType\":\"Guided Tour\",\n"
            "            \"eventID\":\"1\",\n"
            "            \"xy\":[1,6],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            }\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"xy\":[1,6],\n"
            "            \"facing\":\"2\",\n"
            "            \"useStartLocation\":\"true\",\n"
            "            \"executeEvent\":\"false\",\n"
            "            \"steps\":[\n"
            "               {\"stepNum\":\"0\",\"text\":\"\",\"step\":\"Forward\"},\n"
            "               {\"stepNum\":\"1\",\"text\":\"A later text wins.\",\"step\":\"Turn "
            "Left\"},\n"
            "               {\"stepNum\":\"2\",\"text\":\"\",\"step\":\"Turn Right\"},\n"
            "               {\"stepNum\":\"3\",\"text\":\"\",\"step\":\"Pause\"},\n"
            "               {\"stepNum\":\"4\",\"text\":\"A window.\",\"step\":\"No Action\"},\n"
            "               {\"stepNum\":\"23\",\"text\":\"The end.\",\"step\":\"No Action\"}\n"
            "            ]\n"
            "         }\n"
            "      }\n"
            "   ]");
  EXPECT_EQ(f.Printed(), "");
}

// A number outside the tour, or a value that is no number at all, drops the text without a report.
// The only action is "none", so a text placed on any step by mistake would show up as an entry in
// the empty "steps" list.
TEST(GuidedTourTest, TextsNamingNoStepAreIgnored) {
  struct Case {
    // Inserted into the input unquoted, so a row can supply a number, a quoted string or an array.
    const char* step;
  };
  // 25 is the first number past the end. The two long values are the limits of a signed 32-bit
  // integer: converting -2147483648 to a count from 0 by subtracting one would not fit in that
  // type.
  const Case cases[] = {{"-1"}, {"25"}, {"2147483647"}, {"-2147483648"}, {"\"third\""}, {"[3]"}};
  for (const Case& c : cases) {
    EventFixture f(EventOnLine2(
        "Guided Tour", std::string(R"("start_facing": 0, "start_loc_use": 0,)") +
                           R"( "dest_event_execute": 1, "start_loc_x": 0, "start_loc_y": 0,)" +
                           R"( "step_01_action": "none", "text_1_displayed_before_step": )" +
                           c.step + R"(, "text_1": "Nowhere")"));
    EXPECT_EQ(ParticularOf(f),
              "\"particular\":{\n"
              "            \"xy\":[0,0],\n"
              "            \"facing\":\"0\",\n"
              "            \"useStartLocation\":\"false\",\n"
              "            \"executeEvent\":\"true\",\n"
              "            \"steps\":[]\n"
              "         }")
        << c.step;
    EXPECT_EQ(f.Printed(), "") << c.step;
  }
}

// Chain and Random accept empty details silently, while Guided Tour reports six keys, in the order
// in which they are looked up. All three still write a "particular" block, so a missing key never
// suppresses the event.
TEST(FlowEventsTest, EmptyDetailsReportTheNeededKeysAndWriteTheDefaults) {
  struct Case {
    const char* type;
    // A std::string, unlike its neighbours, because the expected reports are built at run time by
    // joining Report() results.
    std::string printed;
    const char* particular;
  };
  const Case cases[] = {
      {"Chain", "",
       "\"particular\":{\n"
       "            \"chain\":\"0\"\n"
       "         }"},
      {"Random", "", "\"particular\":{}"},
      // The start keys and the first step's action are reported; the texts and the
      // later actions are silent.
      {"Guided Tour",
       Report("Cannot find data named start_facing", 3) +
           Report("Cannot find data named start_loc_use", 3) +
           Report("Cannot find data named dest_event_execute", 3) +
           Report("Cannot find data named start_loc_x", 3) +
           Report("Cannot find data named start_loc_y", 3) +
           Report("Cannot find data named step_01_action", 3),
       "\"particular\":{\n"
       "            \"xy\":[0,0],\n"
       "            \"facing\":\"0\",\n"
       "            \"useStartLocation\":\"false\",\n"
       "            \"executeEvent\":\"false\",\n"
       "            \"steps\":[]\n"
       "         }"},
  };
  for (const Case& c : cases) {
    EventFixture f(EventOnLine2(c.type, ""));
    // ParticularOf() has to come before the Printed() check, since the reports compared there
    // arise while the event is converted.
    EXPECT_EQ(ParticularOf(f), c.particular) << c.type;
    EXPECT_EQ(f.Printed(), c.printed) << c.type;
  }
}

}  // namespace
}  // namespace zanthor
