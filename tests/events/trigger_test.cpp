// Tests of triggers: every trigger text, facings, quest and item numbers, the "control".
#include "events/trigger.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "base/fatal_error.h"
#include "events/event_fixture.h"

namespace zanthor {
namespace {

using testing::EnterFirstEvent;
using testing::EventFixture;
using testing::OneEvent;
using testing::Report;
using testing::WrittenInRoot;

// The trigger read from one event element holding `members`, and what was printed.
struct ReadResult {
  // Starts with the defaults of EventTrigger. ReadTrigger leaves what it does not find untouched,
  // so the tests can check for -1, 100 or an empty text where a key is missing or unusable.
  EventTrigger trigger;
  // Holds the reports as one string, empty if there were none, so comparing it with "" proves that
  // the read was silent.
  std::string printed;
};

ReadResult ReadFrom(std::string_view members) {
  EventFixture f(OneEvent(members));
  JReader element(f.doc);
  // The reader starts at the root of the document and has to be moved into the event first, as
  // ReadTrigger looks for its keys in the element it is given.
  EnterFirstEvent(element);
  ReadResult result;
  ReadTrigger(element, result.trigger);
  result.printed = f.Printed();
  return result;
}

// A root object holding only a "control" object with the given members.
std::string Control(std::initializer_list<std::string_view> members) {
  std::string text = "{\n   \"control\":{";
  // The first member is preceded by a line break alone and later ones by a comma as well, which
  // avoids a trailing comma. The six blanks match the writer's indentation two levels deep, as the
  // comparison is exact.
  const char* separator = "\n      ";
  for (std::string_view member : members) {
    text += separator;
    text += member;
    separator = ",\n      ";
  }
  // With no members the braces stay together: the result is "control":{} inside the root, with no
  // line break between them. The case with a facing outside its table needs this form.
  text += members.size() == 0 ? "}\n}" : "\n   }\n}";
  return text;
}

// Gives the trigger's text in the same frame that Control builds by hand, so the two can be
// compared directly. The lambda borrows the trigger and is used only during this call.
std::string WrittenControl(const EventTrigger& trigger) {
  return WrittenInRoot([&](JWriter& w) { WriteTrigger(w, trigger); });
}

const std::string kUnknownTrigger = Report("Unknown event trigger type", 1);
// Most expected results contain this member, because the facing is written even when it has its
// default value, unlike the chance, the quest or the special item.
constexpr std::string_view kAnySide = "\"facing\":\"Any/All Side(s)\"";

TEST(TriggerTest, MapsEveryTriggerText) {
  struct Case {
    const char* members;
    TriggerType want;
    bool reported;
  };
  // The facing and quest rows carry "trigger_data" although only the type is checked here: without
  // it they would print a report of their own and fail the check for silence. Matching is exact,
  // so a capital letter or a trailing blank is enough to make a text unknown.
  const Case cases[] = {
      {R"("trigger": "night time")", TriggerType::kNighttime, false},
      {R"("trigger": "day time")", TriggerType::kDaytime, false},
      {R"("trigger": "always")", TriggerType::kAlways, false},
      {R"("trigger": "party has special item")", TriggerType::kPartyHasSpecialItem, false},
      {R"("trigger": "party does not have special item")", TriggerType::kPartyNotHaveSpecialItem,
       false},
      {R"("trigger": "random percentage")", TriggerType::kRandomChance, false},
      {R"("trigger": "party is searching")", TriggerType::kPartySearching, false},
      {R"("trigger": "party is not searching")", TriggerType::kPartyNotSearching, false},
      {R"("trigger": "facing direction", "trigger_data": "North")", TriggerType::kFacingOnArrival,
       false},
      {R"("trigger": "special quest complete", "trigger_data": "special quest 1")",
       TriggerType::kQuestComplete, false},
      {R"("trigger": "special quest failed", "trigger_data": "special quest 1")",
       TriggerType::kQuestFailed, false},
      {R"("trigger": "special quest in progress", "trigger_data": "special quest 1")",
       TriggerType::kQuestInProgress, false},
      {R"("trigger": "party is detecting traps")", TriggerType::kPartyDetectingTraps, false},
      {R"("trigger": "party is not detecting traps")", TriggerType::kPartyNotDetectingTraps, false},
      {R"("trigger": "party can see invisible")", TriggerType::kPartySeesInvisible, false},
      {R"("trigger": "party cannot see invisible")", TriggerType::kPartyCannotSeeInvisible, false},
      {R"("trigger": "party has class")", TriggerType::kClassInParty, false},
      {R"("trigger": "party has race")", TriggerType::kRaceInParty, false},
      // Texts the kit never writes, and the key's absence, fall back to "Always".
      {R"("trigger": "Night Time")", TriggerType::kAlways, true},
      {R"("trigger": "night time ")", TriggerType::kAlways, true},
      {R"("trigger": "party has item")", TriggerType::kAlways, true},
      {R"("trigger": "")", TriggerType::kAlways, true},
      {R"("id": "1")", TriggerType::kAlways, true},
  };
  for (const Case& c : cases) {
    ReadResult r = ReadFrom(c.members);
    EXPECT_EQ(r.trigger.type, c.want) << c.members;
    // An unknown text is not an error that stops the reading. It yields kAlways, just like the
    // text "always", and the report is what tells the two apart.
    EXPECT_EQ(r.printed, c.reported ? kUnknownTrigger : "") << c.members;
  }
}

// "do_only_once" is read as a flag and stored as 0 or 1, so "2" gives 1. "chained_event_follow"
// must match exactly: "If happens" with a capital, or "if  happens" with two blanks, falls back to
// kAlways, and unlike an unknown trigger this is not reported.
TEST(TriggerTest, ReadsOnceOnlyAndChainFollow) {
  struct Case {
    const char* members;
    int32_t onceOnly;
    ChainMode chainMode;
  };
  const Case cases[] = {
      {R"("do_only_once": "true", "chained_event_follow": "always")", 1, ChainMode::kAlways},
      {R"("do_only_once": "yes", "chained_event_follow": "if happens")", 1, ChainMode::kIfHappens},
      {R"("do_only_once": "2", "chained_event_follow": "if does not happen")", 1,
       ChainMode::kIfNotHappens},
      {R"("do_only_once": "false", "chained_event_follow": "If happens")", 0, ChainMode::kAlways},
      {R"("do_only_once": "0", "chained_event_follow": "if  happens")", 0, ChainMode::kAlways},
      {R"("do_only_once": "", "chained_event_follow": "")", 0, ChainMode::kAlways},
      {R"("id": "1")", 0, ChainMode::kAlways},
  };
  for (const Case& c : cases) {
    // The valid trigger is added to each case because its absence alone would print a report and
    // hide whether the two keys under test were read silently.
    ReadResult r = ReadFrom(std::string(c.members) + R"(, "trigger": "always")");
    EXPECT_EQ(r.trigger.onceOnly, c.onceOnly) << c.members;
    EXPECT_EQ(r.trigger.chainMode, c.chainMode) << c.members;
    EXPECT_EQ(r.printed, "") << c.members;
  }
}

// Two fixed vocabularies meet here. The input lists directions in the order North, East, South,
// West, while the output names use other orders and in places two blanks after a comma: "East,
// South" becomes "South, East", and "East, West" becomes "East,  West". Tidying the blanks would
// change the names that are written.
TEST(TriggerTest, MapsTheKitsFacingListsToTheEnginesNames) {
  struct Case {
    const char* data;
    const char* want;  // the DirectionNames entry written
    bool reported;
  };
  // All four directions together and an unknown text both give "Any/All Side(s)", but only the
  // second is reported. So the report must depend on whether the text was recognised, not on the
  // resulting value.
  const Case cases[] = {
      {"North", "North", false},
      {"South", "South", false},
      {"East", "East", false},
      {"West", "West", false},
      {"North, South", "North, South", false},
      {"North, East", "North, East", false},
      {"North, West", "North, West", false},
      {"East, South", "South, East", false},
      {"South, West", "South, West", false},
      {"East, West", "East,  West", false},
      {"North, East, South", "North, South, East", false},
      {"North, South, West", "North, South, West", false},
      {"North, East, West", "North, West,  East", false},
      {"East, South, West", "West,  South, East", false},
      {"North, East, South, West", "Any/All Side(s)", false},
      // The engine's own spellings and other orders are not the kit's.
      {"South, East", "Any/All Side(s)", true},
      {"East,  West", "Any/All Side(s)", true},
      {"north", "Any/All Side(s)", true},
      {"", "Any/All Side(s)", true},
  };
  for (const Case& c : cases) {
    ReadResult r = ReadFrom(std::string(R"("trigger": "facing direction", "trigger_data": ")") +
                            c.data + "\"");
    const auto facing = static_cast<size_t>(r.trigger.facing);
    // Checked with ASSERT so that the test stops before the table is indexed with a value beyond
    // its end.
    ASSERT_LT(facing, DirectionNames.size()) << c.data;
    EXPECT_EQ(DirectionNames[facing], c.want) << c.data;
    EXPECT_EQ(r.printed, c.reported ? Report("Unrecognized trigger facing direction", 1) : "")
        << c.data;
  }
  // A missing "trigger_data" is handled like an unrecognised one: the default facing together with
  // the same report.
  ReadResult absent = ReadFrom(R"("trigger": "facing direction")");
  EXPECT_EQ(absent.trigger.facing, Direction::kAnyAllSides);
  EXPECT_EQ(absent.printed, Report("Unrecognized trigger facing direction", 1));
}

// A quest trigger looks for the prefix with its trailing blank at the very start of the text. The
// report depends on that prefix alone: "special quest x" has it, so the quest silently stays -1,
// while "special quest7" lacks the blank and is reported.
TEST(TriggerTest, ReadsTheQuestNumberAfterItsPrefix) {
  struct Case {
    const char* data;  // null: no "trigger_data"
    int32_t quest;
    bool reported;
  };
  // After the prefix, more blanks and a sign are accepted, and reading stops at the first
  // character that is no digit: "special quest 12 and more" gives 12.
  const Case cases[] = {
      {"special quest 7", 7, false},
      {"special quest 12 and more", 12, false},
      {"special quest -3", -3, false},
      {"special quest   4", 4, false},
      {"special quest x", -1, false},  // the prefix is there; no number keeps -1
      {"special quest ", -1, false},
      {"special quest", -1, true},  // the prefix holds its blank
      {"special quest7", -1, true},
      {"Special quest 7", -1, true},
      {"the special quest 7", -1, true},
      {"", -1, true},
      {nullptr, -1, true},
  };
  // The three quest states share one way of reading the number, so each of them runs through the
  // whole table.
  const char* const triggers[] = {"special quest complete", "special quest failed",
                                  "special quest in progress"};
  for (const char* trigger : triggers) {
    for (const Case& c : cases) {
      std::string members = std::string(R"("trigger": ")") + trigger + "\"";
      // A null entry leaves the key out altogether, which is a different input from an empty text,
      // although both end in -1 and a report.
      if (c.data != nullptr) members += std::string(R"(, "trigger_data": ")") + c.data + "\"";
      ReadResult r = ReadFrom(members);
      EXPECT_EQ(r.trigger.quest, c.quest) << members;
      EXPECT_EQ(r.printed, c.reported ? Report("Cannot determine special quest number", 1) : "")
          << members;
    }
  }
}

// The special item triggers choose the target member by the prefix of their data, so at most one
// of the three numbers leaves its -1. Even a quest can be set this way. Unlike a quest trigger,
// they report nothing when the data fits no prefix.
TEST(TriggerTest, ReadsSpecialItemKeyAndQuestNumbers) {
  struct Case {
    const char* data;  // null: no "trigger_data"
    int32_t specialItem;
    int32_t specialKey;
    int32_t quest;
  };
  // For "special item12" the prefix "special item" matches, the "1" is passed over as if it were
  // the blank, and 2 is read. Prefixes are case-sensitive, so "Special Key 3" sets nothing.
  const Case cases[] = {
      {"special key 3", -1, 3, -1},
      {"special item 12", 12, -1, -1},
      {"special quest 4", -1, -1, 4},
      {"special key", -1, -1, -1},
      {"special key ", -1, -1, -1},
      {"special key x", -1, -1, -1},
      {"special item12", 2, -1, -1},      // the character after the prefix is skipped
      {"special keyring 9", -1, -1, -1},  // "special key" matches; "ing 9" holds no number
      {"Special Key 3", -1, -1, -1},
      {"special thing 3", -1, -1, -1},
      {"", -1, -1, -1},
      {nullptr, -1, -1, -1},
  };
  const struct {
    const char* text;
    TriggerType type;
  } triggers[] = {{"party has special item", TriggerType::kPartyHasSpecialItem},
                  {"party does not have special item", TriggerType::kPartyNotHaveSpecialItem}};
  for (const auto& trigger : triggers) {
    for (const Case& c : cases) {
      std::string members = std::string(R"("trigger": ")") + trigger.text + "\"";
      if (c.data != nullptr) members += std::string(R"(, "trigger_data": ")") + c.data + "\"";
      ReadResult r = ReadFrom(members);
      EXPECT_EQ(r.trigger.type, trigger.type) << members;
      EXPECT_EQ(r.trigger.specialItem, c.specialItem) << members;
      EXPECT_EQ(r.trigger.specialKey, c.specialKey) << members;
      // Checked in every row because "special quest 4" must end up here and leave both the item
      // and the key at -1.
      EXPECT_EQ(r.trigger.quest, c.quest) << members;
      EXPECT_EQ(r.printed, "") << members;
    }
  }
}

// The same "trigger_data" goes to a different member depending on the type: a chance, a class name
// or a race. Types without use for it, such as "always" and "day time", leave all three at their
// defaults even if the value would fit.
TEST(TriggerTest, ReadsTriggerDataOnlyForTheTypesThatUseIt) {
  struct Case {
    const char* members;
    int32_t chance;
    const char* className;
    const char* race;
  };
  // A chance is read from the start of the text and is not limited to 0 to 100: "-7%" gives -7.
  // Without a number, as in "often", the default of 100 stays, and nothing is reported.
  const Case cases[] = {
      {R"("trigger": "random percentage", "trigger_data": "25")", 25, "", ""},
      {R"("trigger": "random percentage", "trigger_data": "-7%")", -7, "", ""},
      {R"("trigger": "random percentage", "trigger_data": "often")", 100, "", ""},
      {R"("trigger": "random percentage")", 100, "", ""},
      {R"("trigger": "party has class", "trigger_data": "Fighter")", 100, "Fighter", ""},
      {R"("trigger": "party has class")", 100, "", ""},
      {R"("trigger": "party has race", "trigger_data": "Elf")", 100, "", "Elf"},
      {R"("trigger": "party has race", "trigger_data": "")", 100, "", ""},
      {R"("trigger": "always", "trigger_data": "25")", 100, "", ""},
      {R"("trigger": "day time", "trigger_data": "Fighter")", 100, "", ""},
  };
  for (const Case& c : cases) {
    ReadResult r = ReadFrom(c.members);
    EXPECT_EQ(r.trigger.chance, c.chance) << c.members;
    EXPECT_EQ(r.trigger.className, c.className) << c.members;
    EXPECT_EQ(r.trigger.race, c.race) << c.members;
    // These two checks make sure that data meant for another type never spills into the quest or
    // the facing.
    EXPECT_EQ(r.trigger.quest, -1) << c.members;
    EXPECT_EQ(r.trigger.facing, Direction::kAnyAllSides) << c.members;
    EXPECT_EQ(r.printed, "") << c.members;
  }
}

TEST(TriggerTest, ReadsSpellsAndTextScripts) {
  // "vumoBinary" has to read as false for the script to be taken as text; a true value ends the
  // reading, as the next test shows.
  ReadResult r = ReadFrom(
      R"("trigger": "always", "spellClass": "2", "spellLevel": "5", "vumoBinary": "false",
         "vumoData": "x = 1")");
  EXPECT_EQ(r.trigger.spellClass, 2);
  EXPECT_EQ(r.trigger.spellLevel, 5);
  EXPECT_EQ(r.trigger.vumoData, "x = 1");
  EXPECT_EQ(r.printed, "");

  // Class and level default to 0, not to -1 as the quest and the special numbers do.
  ReadResult none = ReadFrom(R"("trigger": "always")");
  EXPECT_EQ(none.trigger.spellClass, 0);
  EXPECT_EQ(none.trigger.spellLevel, 0);
  EXPECT_EQ(none.trigger.vumoData, "");
}

// The flag alone decides. The second case has no "vumoData" at all and must still throw, so the
// check cannot wait until script data is found.
TEST(TriggerTest, ABinaryScriptEndsTheRun) {
  const char* const scripts[] = {
      R"("trigger": "always", "vumoBinary": "true", "vumoData": "0a0b")",
      R"("trigger": "always", "vumoBinary": "1")",
  };
  for (const char* members : scripts) {
    // The steps of ReadFrom are repeated here so that the try block holds just the ReadTrigger
    // call. A FatalError from building or entering the document would then not be taken for the
    // expected one.
    EventFixture f(OneEvent(members));
    JReader element(f.doc);
    EnterFirstEvent(element);
    EventTrigger trigger;
    try {
      ReadTrigger(element, trigger);
      // ReadTrigger returning normally is the failure in this test. Without this line the test
      // would pass when nothing is thrown.
      ADD_FAILURE() << "no fatal error for " << members;
    } catch (const FatalError& error) {
      EXPECT_EQ(error.kind, FatalError::Kind::kReported) << members;
      // The message is compared in full, so its spelling is part of what this test fixes.
      EXPECT_EQ(error.message, "Not Implemetned 3abd") << members;
    }
  }
}

// What the kit's trigger keys become in "control", read and written back.
TEST(TriggerTest, WritesWhatWasRead) {
  struct Case {
    const char* members;
    std::string want;
    std::string printed;
  };
  // The rows differ from the reading tests in showing what is left out. A type of kAlways writes
  // no "eventTrigger", a chance of 100 and a quest of -1 are not written, and an empty race gives
  // no "race". The facing sits between the quest and the special numbers, so "specialKey" follows
  // it.
  const Case cases[] = {
      {R"("id": "1")", Control({kAnySide}), kUnknownTrigger},
      {R"("trigger": "random percentage", "trigger_data": "25")",
       Control({R"("eventTrigger":"Random Chance")", R"("chance":"25")", kAnySide}), ""},
      {R"("trigger": "random percentage")",
       Control({R"("eventTrigger":"Random Chance")", kAnySide}), ""},
      {R"("trigger": "facing direction", "trigger_data": "East, South")",
       Control({R"("eventTrigger":"Facing dir, only when arrive")", R"("facing":"South, East")"}),
       ""},
      {R"("trigger": "facing direction", "trigger_data": "North, East, South, West")",
       Control({R"("eventTrigger":"Facing dir, only when arrive")", kAnySide}), ""},
      {R"("trigger": "special quest failed", "trigger_data": "special quest 7")",
       Control({R"("eventTrigger":"Quest failed")", R"("quest":"7")", kAnySide}), ""},
      {R"("trigger": "special quest failed", "trigger_data": "quest 7")",
       Control({R"("eventTrigger":"Quest failed")", kAnySide}),
       Report("Cannot determine special quest number", 1)},
      {R"("trigger": "party has special item", "trigger_data": "special key 3")",
       Control({R"("eventTrigger":"Party has Special Item")", kAnySide, R"("specialKey":"3")"}),
       ""},
      {R"("trigger": "party has special item", "trigger_data": "special item 12")",
       Control({R"("eventTrigger":"Party has Special Item")", kAnySide, R"("specialItem":"12")"}),
       ""},
      {R"("trigger": "party does not have special item", "trigger_data": "special item 5")",
       Control(
           {R"("eventTrigger":"Party NOT have Special Item")", kAnySide, R"("specialItem":"5")"}),
       ""},
      {R"("trigger": "party has class", "trigger_data": "Fighter")",
       Control({R"("eventTrigger":"Specific Class in Party")", R"("class":"Fighter")", kAnySide}),
       ""},
      {R"("trigger": "party has race", "trigger_data": "")",
       Control({R"("eventTrigger":"Specific Race in Party")", kAnySide}), ""},
      {R"("trigger": "party has race", "trigger_data": "Elf")",
       Control({R"("eventTrigger":"Specific Race in Party")", R"("race":"Elf")", kAnySide}), ""},
      {R"("trigger": "always", "chained_event_follow": "if happens")",
       Control({R"("chainTrigger":"If Event Happens")", kAnySide}), ""},
      {R"("trigger": "always", "chained_event_follow": "always")", Control({kAnySide}), ""},
      {R"("trigger": "always", "do_only_once": "true")", Control({R"("onceOnly":"1")", kAnySide}),
       ""},
  };
  for (const Case& c : cases) {
    // Reading and writing are chained without touching the trigger in between, so a wrong result
    // may come from either side. The tests before and after this one cover the two halves
    // separately.
    ReadResult r = ReadFrom(c.members);
    EXPECT_EQ(WrittenControl(r.trigger), c.want) << c.members;
    EXPECT_EQ(r.printed, c.printed) << c.members;
  }
}

// Starts each case from a default trigger and changes a few members directly, which reaches values
// that the reading tests never produce, such as a gender, a position or numbers outside their
// tables.
TEST(TriggerTest, WritesEachMemberOnlyWhenItsRuleSaysSo) {
  using Setup = std::function<void(EventTrigger&)>;
  struct Case {
    // Printed when a case fails, as a setup function has nothing readable to show.
    const char* description;
    Setup setup;
    std::string want;
  };
  // Each kind of member has its own rule for being left out. Texts are skipped when empty, the
  // spell numbers when 0, the quest when negative, the chance when it is exactly 100. That is why
  // quest 0, special item 0 and chance 0 are all written.
  const Case cases[] = {
      {"defaults", [](EventTrigger&) {}, Control({kAnySide})},
      {"once only keeps its value", [](EventTrigger& t) { t.onceOnly = 256; },
       Control({R"("onceOnly":"256")", kAnySide})},
      {"chain mode", [](EventTrigger& t) { t.chainMode = ChainMode::kIfNotHappens; },
       Control({R"("chainTrigger":"If Event does not happen")", kAnySide})},
      {"race with a race trigger",
       [](EventTrigger& t) {
         t.type = TriggerType::kRaceNotInParty;
         t.race = "Dwarf";
       },
       Control({R"("eventTrigger":"Specific Race NOT in Party")", R"("race":"Dwarf")", kAnySide})},
      {"race without a race trigger",
       [](EventTrigger& t) {
         // The race is filled in but the type asks for a class, so "race" is suppressed. No class
         // name is set either, so "class" is missing because it is empty, not because of the type.
         t.type = TriggerType::kClassInParty;
         t.race = "Dwarf";
       },
       Control({R"("eventTrigger":"Specific Class in Party")", kAnySide})},
      {"the five texts whatever the type",
       [](EventTrigger& t) {
         // These five depend only on being filled in: with the type still kAlways, which itself
         // writes nothing, all of them appear in this fixed order.
         t.className = "Cleric";
         t.baseclass = "priest";
         t.item = "Rope";
         t.character = "Sam";
         t.spell = "Light";
       },
       Control({R"("class":"Cleric")", R"("baseclass":"priest")", R"("item":"Rope")",
                R"("character":"Sam")", R"("spell":"Light")", kAnySide})},
      {"spell class and level unsigned",
       [](EventTrigger& t) {
         t.spellClass = 3;
         // The level is written as an unsigned 32-bit number, so -1 becomes 2 to the power of 32
         // minus 1, that is 4294967295. It is not treated as "none", since only 0 is left out.
         t.spellLevel = -1;
       },
       Control({R"("spellClass":"3")", R"("spellLevel":"4294967295")", kAnySide})},
      {"a text script", [](EventTrigger& t) { t.vumoData = "say \"hi\""; },
       Control({R"("vumoData":"say \"hi\"")", kAnySide})},
      {"gender with a gender trigger",
       [](EventTrigger& t) {
         t.type = TriggerType::kGenderInParty;
         t.gender = Gender::kFemale;
       },
       Control({R"("eventTrigger":"Gender in Party")", R"("gender":"Female")", kAnySide})},
      {"gender Male with the other gender trigger",
       [](EventTrigger& t) { t.type = TriggerType::kGenderNotInParty; },
       Control({R"("eventTrigger":"Gender is NOT in Party")", R"("gender":"Male")", kAnySide})},
      {"gender without a gender trigger", [](EventTrigger& t) { t.gender = Gender::kFemale; },
       Control({kAnySide})},
      {"gender outside its table",
       [](EventTrigger& t) {
         t.type = TriggerType::kGenderInParty;
         // A value without a name in its table loses its own member but nothing else:
         // "eventTrigger" is still written. An out-of-range facing, further down, behaves the same
         // and leaves an empty "control".
         t.gender = Gender{2};
       },
       Control({R"("eventTrigger":"Gender in Party")", kAnySide})},
      {"quest 0 is a quest", [](EventTrigger& t) { t.quest = 0; },
       Control({R"("quest":"0")", kAnySide})},
      {"a negative quest is none", [](EventTrigger& t) { t.quest = -5; }, Control({kAnySide})},
      {"chance other than 100", [](EventTrigger& t) { t.chance = 0; },
       Control({R"("chance":"0")", kAnySide})},
      {"facing with two blanks", [](EventTrigger& t) { t.facing = Direction::kEastWest; },
       Control({R"("facing":"East,  West")"})},
      {"facing In Front Of", [](EventTrigger& t) { t.facing = Direction::kInFrontOf; },
       Control({R"("facing":"In Front Of")"})},
      {"facing outside its table", [](EventTrigger& t) { t.facing = Direction{16}; }, Control({})},
      {"special item and key 0",
       [](EventTrigger& t) {
         t.specialItem = 0;
         t.specialKey = 0;
       },
       Control({kAnySide, R"("specialItem":"0")", R"("specialKey":"0")"})},
      {"special key set by a converter",
       [](EventTrigger& t) {
         t.type = TriggerType::kPartyHasSpecialKey;
         t.specialKey = 2;
       },
       Control({R"("eventTrigger":"Party has Special Key")", kAnySide, R"("specialKey":"2")"})},
      {"party position with its trigger",
       [](EventTrigger& t) {
         // The coordinates are written as one pair and only for this type. They may be negative,
         // so neither value can serve as a mark for "not set".
         t.type = TriggerType::kPartyAtXY;
         t.partyX = 4;
         t.partyY = -7;
       },
       Control({R"("eventTrigger":"Party at x,y")", kAnySide, R"("partyXY":[4,-7])"})},
      {"party position without its trigger",
       [](EventTrigger& t) {
         t.type = TriggerType::kSpellMemorized;
         t.partyX = 4;
       },
       Control({R"("eventTrigger":"Party has spell memorized")", kAnySide})},
  };
  for (const Case& c : cases) {
    EventTrigger trigger;
    c.setup(trigger);
    EXPECT_EQ(WrittenControl(trigger), c.want) << c.description;
  }
}

// Spells out the text by hand instead of using Control, which makes the order and the indentation
// visible and checks them independently of that helper. The members are assigned in the order in
// which they must appear.
TEST(TriggerTest, WritesEveryMemberInItsOrder) {
  EventTrigger t;
  t.onceOnly = 1;
  t.chainMode = ChainMode::kIfHappens;
  t.type = TriggerType::kRaceInParty;
  t.race = "Elf";
  // The type asks for a race, yet the class is written too, directly after it, because a class
  // name does not depend on the type.
  t.className = "Thief";
  t.spell = "Sleep";
  t.spellLevel = 2;
  t.vumoData = "go";
  t.quest = 3;
  t.chance = 50;
  // The written name is "North, West,  East", in another order than the input text "North, East,
  // West" and with two blanks before "East".
  t.facing = Direction::kNorthWestEast;
  t.specialItem = 4;
  t.specialKey = 5;
  EXPECT_EQ(WrittenControl(t),
            "{\n"
            "   \"control\":{\n"
            "      \"onceOnly\":\"1\",\n"
            "      \"chainTrigger\":\"If Event Happens\",\n"
            "      \"eventTrigger\":\"Specific Race in Party\",\n"
            "      \"race\":\"Elf\",\n"
            "      \"class\":\"Thief\",\n"
            "      \"spell\":\"Sleep\",\n"
            "      \"spellLevel\":\"2\",\n"
            "      \"vumoData\":\"go\",\n"
            "      \"quest\":\"3\",\n"
            "      \"chance\":\"50\",\n"
            "      \"facing\":\"North, West,  East\",\n"
            "      \"specialItem\":\"4\",\n"
            "      \"specialKey\":\"5\"\n"
            "   }\n"
            "}");
}

// The members that the test above cannot hold together: a gender trigger's
// gender between the script and the quest, a position after the special key.
TEST(TriggerTest, WritesGenderAndPositionInTheirPlaces) {
  EventTrigger gender;
  gender.type = TriggerType::kGenderNotInParty;
  gender.gender = Gender::kFemale;
  gender.spellClass = 1;
  gender.vumoData = "wait";
  // Zero is a valid quest number, so it must appear here between the gender and the chance,
  // although the same 0 in the spell level leaves that member out.
  gender.quest = 0;
  gender.chance = 1;
  gender.facing = Direction::kWest;
  EXPECT_EQ(WrittenControl(gender),
            "{\n"
            "   \"control\":{\n"
            "      \"eventTrigger\":\"Gender is NOT in Party\",\n"
            "      \"spellClass\":\"1\",\n"
            "      \"vumoData\":\"wait\",\n"
            "      \"gender\":\"Female\",\n"
            "      \"quest\":\"0\",\n"
            "      \"chance\":\"1\",\n"
            "      \"facing\":\"West\"\n"
            "   }\n"
            "}");

  // The type is what makes the coordinates appear, and they come last, after both special numbers.
  // The key of 0 is written, the untouched quest of -1 is not.
  EventTrigger position;
  position.type = TriggerType::kPartyAtXY;
  position.character = "Ann";
  position.specialItem = 2;
  position.specialKey = 0;
  // An x of -1 is written as it is; here it does not mean "none" as it does for the quest and the
  // special numbers.
  position.partyX = -1;
  position.partyY = 100;
  EXPECT_EQ(WrittenControl(position),
            "{\n"
            "   \"control\":{\n"
            "      \"eventTrigger\":\"Party at x,y\",\n"
            "      \"character\":\"Ann\",\n"
            "      \"facing\":\"Any/All Side(s)\",\n"
            "      \"specialItem\":\"2\",\n"
            "      \"specialKey\":\"0\",\n"
            "      \"partyXY\":[-1,100]\n"
            "   }\n"
            "}");
}

// Result and number are separate answers. True says that the prefix matched, and the number
// changes only if digits follow, so "special key" alone returns true and leaves 99 in place. A
// caller that needs a number has to set a start value it can recognise.
TEST(TriggerTest, ReadsANumberOneCharacterAfterAPrefix) {
  struct Case {
    const char* text;
    const char* prefix;
    bool matched;
    int32_t number;  // from a start of 99
  };
  // Exactly one character after the prefix is passed over, whatever it is, so ":3" gives 3 just as
  // " 3" does. In "special key  -8" the first blank is that character, and the second is skipped
  // as blank space before the number.
  const Case cases[] = {
      {"special key 3", "special key", true, 3},  {"special key:3", "special key", true, 3},
      {"special key", "special key", true, 99},   {"special key  -8", "special key", true, -8},
      {"special ke 3", "special key", false, 99}, {"", "special key", false, 99},
  };
  for (const Case& c : cases) {
    // Set anew for each case, so a number read in one row cannot make the next one look right. No
    // row holds 99 in its text, so 99 afterwards means untouched.
    int32_t number = 99;
    EXPECT_EQ(ReadNumberAfterPrefix(c.text, c.prefix, number), c.matched) << c.text;
    EXPECT_EQ(number, c.number) << c.text;
  }
}

}  // namespace
}  // namespace zanthor
