// Tests of Tavern and Tavern Tales: settings, tales and drinks by number, tale order.
#include "events/tavern.h"

#include <gtest/gtest.h>

#include <string>

#include "events/event_fixture.h"

namespace zanthor {
namespace {

using testing::EventFixture;
using testing::OneEvent;
using testing::Report;

// The "general" object of an event on line 1 that no cell holds, with the default
// trigger and no picture.
std::string PlainGeneral(const std::string& type, const std::string& id) {
  // The text ends with the comma after "general", so a caller appends the "particular" object
  // straight to it. The line number is fixed at 1, so it fits only an event that opens on the
  // first line of the JSON.
  return "         \"general\":{\"json Line Number\":\"1\",\n"
         "            \"eventType\":\"" +
         type +
         "\",\n"
         "            \"eventID\":\"" +
         id +
         "\",\n"
         "            \"xy\":[-1,-1],\n"
         "            \"control\":{\n"
         "               \"facing\":\"Any/All Side(s)\"\n"
         "            }\n"
         "         },\n";
}

// The tale and drink keys; "tale_0", "tale_21" and "drink_6_name" are beyond
// the slots and never read. The third drink has no points.
constexpr const char* kSlotKeys =
    R"("tale_0": "zero", "tale_2": "Two", "tale_5": "Five", "tale_21": "late",)"
    R"( "drink_3_name": "Ale", "drink_5_name": "Rum", "drink_5_points": "8",)"
    R"( "drink_6_name": "Gin", "drink_6_points": "9")";

TEST(TavernTest, ReportsTheMissingSettingsButNeverTheTalesOrDrinks) {
  EventFixture f(
      "{\"events\": [{\"id\": \"2\", \"type\": \"Tavern\", \"trigger\": \"always\",\n"
      " \"details\": {}}]}");
  std::string printed;
  // The keys stand in the order their reports are expected, because the printed text is compared
  // as a whole: a moved, doubled or extra report fails the test. "inflation" and "barkeep" are
  // absent too, but must print nothing.
  for (const char* key :
       {"force_backup_one_step", "allow_fights", "allow_drinks", "chain_event_fight",
        "chain_event_drunk", "chain_event_drunk_trigger_points", "picture", "tale_order", "text"}) {
    printed += Report(std::string("Cannot find data named ") + key, 2);
  }
  // Without "tale_order" the tales are told at random.
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n" +
                PlainGeneral("Tavern", "2") +
                "         \"particular\":{\n"
                "            \"forceExit\":\"false\",\n"
                "            \"inflation\":\"0\",\n"
                "            \"barkeep\":\"0\",\n"
                "            \"allowFights\":\"false\",\n"
                "            \"allowDrinks\":\"false\",\n"
                "            \"fightChain\":\"0\",\n"
                "            \"drinkChain\":\"0\",\n"
                "            \"drinkPointTrigger\":\"0\",\n"
                "            \"taleOrder\":\"Random\",\n"
                "            \"eachTaleOnlyOnce\":\"false\",\n"
                "            \"tales\":[],\n"
                "            \"drinks\":[]\n"
                "         }\n"
                "      }\n"
                "   ]");
  EXPECT_EQ(f.Printed(), printed);
}

// The index is the key's number less one: "tale_2" and "tale_5" are written at 1 and 4,
// "drink_3_name" and "drink_5_name" at 2 and 4. Unused slots are skipped without closing the gap.
TEST(TavernTest, ConvertsItsSettingsAndIndexesTalesAndDrinksByTheirNumber) {
  // kSlotKeys has no comma at either end, so the text before it ends with one and the brace after
  // it closes "details". The first literal is made a std::string so that the pieces can be joined
  // with +.
  EventFixture f(OneEvent(
      std::string(R"("id": "2", "type": "Tavern", "trigger": "always", "details": {)") +
      R"("force_backup_one_step": "1", "allow_fights": "true", "allow_drinks": "2",)"
      R"( "chain_event_fight": "5", "chain_event_drunk": "6",)"
      R"( "chain_event_drunk_trigger_points": "10", "picture": "", "tale_order": "in order",)"
      R"( "text": "The Rat", "inflation": "5", "barkeep": "3", )" +
      kSlotKeys + "}"));
  // "inflation" and "barkeep" are given as 5 and 3 yet written as 0, and "2" counts as true for
  // "allow_drinks". The text goes into "general", so PlainGeneral does not fit here.
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"1\",\n"
            "            \"eventType\":\"Tavern\",\n"
            "            \"eventID\":\"2\",\n"
            "            \"xy\":[-1,-1],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            },\n"
            "            \"text\":\"The Rat\"\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"forceExit\":\"true\",\n"
            "            \"inflation\":\"0\",\n"
            "            \"barkeep\":\"0\",\n"
            "            \"allowFights\":\"true\",\n"
            "            \"allowDrinks\":\"true\",\n"
            "            \"fightChain\":\"5\",\n"
            "            \"drinkChain\":\"6\",\n"
            "            \"drinkPointTrigger\":\"10\",\n"
            "            \"taleOrder\":\"In Order\",\n"
            "            \"eachTaleOnlyOnce\":\"false\",\n"
            "            \"tales\":[\n"
            "               {\"index\":\"1\",\"count\":\"0\",\"text\":\"Two\"},\n"
            "               {\"index\":\"4\",\"count\":\"0\",\"text\":\"Five\"}\n"
            "            ],\n"
            "            \"drinks\":[\n"
            "               {\"index\":\"2\",\"points\":\"0\",\"name\":\"Ale\"},\n"
            "               {\"index\":\"4\",\"points\":\"8\",\"name\":\"Rum\"}\n"
            "            ]\n"
            "         }\n"
            "      }\n"
            "   ]");
  // Nothing is printed although "picture" is empty and the third drink lacks points: an empty text
  // counts as found, and absent points are not reported.
  EXPECT_EQ(f.Printed(), "");
}

// The match is exact in case and spacing, and the other values tried fall back to random order.
// Even "In Order", the form that is written, is not accepted as input.
TEST(TavernTest, TellsTalesInOrderOnlyForTheKitsOwnWords) {
  struct Case {
    const char* order;
    const char* written;
  };
  const Case cases[] = {
      {"in order", "In Order"}, {"In Order", "Random"}, {"in order ", "Random"},
      {"random", "Random"},     {"", "Random"},         {"0", "Random"},
  };
  // A fresh fixture per row keeps the output of one order apart from the next. The other settings
  // are absent, and their reports are not compared here.
  for (const Case& c : cases) {
    EventFixture f(
        OneEvent(std::string(R"("id": "1", "type": "Tavern", "details": {"tale_order": ")") +
                 c.order + "\"}"));
    std::string written = f.Events();
    // The closing quote is part of the text searched for, so a longer value that merely begins
    // with the expected words does not pass.
    EXPECT_NE(written.find(std::string("\"taleOrder\":\"") + c.written + "\""), std::string::npos)
        << c.order << "\n"
        << written;
  }
}

// The empty "tale_1" takes position 0, so "Two" is written at 1 and "Five" at 2. A tavern gives
// "Five" index 4, because it goes by the key's number and not by the tales present.
TEST(TavernTalesTest, IndexesTalesByPositionAndReportsNothing) {
  // The same keys as the tavern's: tales 2 and 5 become the tales at 0 and 1. A tale
  // that is present but empty keeps its position and is not written.
  EventFixture f(OneEvent(
      std::string(R"("id": "3", "type": "Tavern Tales", "trigger": "always", "details": {)") +
      R"("tale_1": "", )" + kSlotKeys + "}"));
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n" +
                PlainGeneral("Tavern Tales", "3") +
                "         \"particular\":{\n"
                "            \"tales\":[\n"
                "               {\"index\":\"1\",\"count\":\"0\",\"tale\":\"Two\",\"flags\":[]},\n"
                "               {\"index\":\"2\",\"count\":\"0\",\"tale\":\"Five\",\"flags\":[]}\n"
                "            ],\n"
                "            \"flags\":[]\n"
                "         }\n"
                "      }\n"
                "   ]");
  EXPECT_EQ(f.Printed(), "");
}

TEST(TavernTalesTest, WithoutTalesWritesTwoEmptyLists) {
  EventFixture f(
      OneEvent(R"("id": "3", "type": "Tavern Tales", "trigger": "always", "details": {})"));
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n" +
                PlainGeneral("Tavern Tales", "3") +
                "         \"particular\":{\n"
                "            \"tales\":[],\n"
                "            \"flags\":[]\n"
                "         }\n"
                "      }\n"
                "   ]");
  // The same empty "details" makes a tavern print nine reports; here absent keys are silent.
  EXPECT_EQ(f.Printed(), "");
}

TEST(TavernTest, ValuesOfTheWrongKindGiveTheStatedDefaults) {
  // A tale or drink name that is an object reads as empty and is not written; a
  // drink whose points hold no number gets 0.
  EventFixture f(OneEvent(
      R"("id": "2", "type": "Tavern", "trigger": "always", "details": {)"
      R"("force_backup_one_step": [], "allow_fights": {}, "allow_drinks": [],)"
      R"( "chain_event_fight": "x", "chain_event_drunk": {}, "chain_event_drunk_trigger_points": [],)"
      R"( "picture": [], "tale_order": {}, "text": {}, "tale_1": {"text": "a"},)"
      R"( "drink_1_name": ["Ale"], "drink_2_name": "Mead", "drink_2_points": "lots"})"));
  std::string written = f.Events();
  // "Mead" comes from "drink_2_name", hence index 1. Its fragment ends with a line break and no
  // comma, which shows that it is the last drink written.
  for (const char* member :
       {"\"forceExit\":\"false\"", "\"allowFights\":\"false\"", "\"fightChain\":\"0\"",
        "\"drinkChain\":\"0\"", "\"taleOrder\":\"Random\"", "\"tales\":[]",
        "{\"index\":\"1\",\"points\":\"0\",\"name\":\"Mead\"}\n"}) {
    EXPECT_NE(written.find(member), std::string::npos) << member << "\n" << written;
  }
  // A key whose value is of the wrong kind still counts as present, so the defaults are taken
  // without a report.
  EXPECT_EQ(f.Printed(), "");
}

}  // namespace
}  // namespace zanthor
