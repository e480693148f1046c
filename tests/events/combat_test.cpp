// Tests of Combat, Pick One Combat and Monster events: mappings, groups, defaults.
#include "events/combat.h"

#include <gtest/gtest.h>

#include <string>

#include "artmap/art_map.h"
#include "base/fatal_error.h"
#include "events/event_fixture.h"

namespace zanthor {
namespace {

using testing::EventFixture;
using testing::OneEvent;
using testing::Report;

// A monster of a combat's slot as the level file holds it, at the depth of a
// combat's "monsters" list; `number` is the member's line, empty when not written.
std::string CombatMonster(const std::string& number, const std::string& name, bool friendly) {
  // The text runs from the opening brace to the closing one with no newline after it, so callers
  // put ",\n" between two monsters and "\n" after the last. `number` brings its own indent and
  // line end; an empty one therefore leaves no blank line behind.
  return "               {\n" + number +
         "                  \"type\":\"MONSTER\",\n"
         "                  \"name\":\"" +
         name +
         "\",\n"
         "                  \"friendly\":\"" +
         (friendly ? "true" : "false") +
         "\",\n"
         "                  \"moraleAdjustment\":\"0\",\n"
         "                  \"fixedNumberOfMonsters\":\"true\",\n"
         "                  \"money\":{\n"
         "                     \"gems\":[],\n"
         "                     \"jewels\":[]\n"
         "                  },\n"
         "                  \"possessions\":[]\n"
         "               }";
}

// Compares the whole written event, so member order, indentation and defaults count as much as
// values. Slot 2 is "none" and vanishes together with its count of 3, while slots 4 to 6 have no
// keys at all and still come out as nameless hostile groups without a number. Six slots thus give
// five entries.
TEST(CombatTest, ConvertsACombatWithEveryMapping) {
  // The details hold near misses on purpose: slot 3 has a count of 6 and a quantity of 2, and a
  // Combat takes the 6. The empty "moveSound" produces no member, and the text "Goblins!"
  // displaces the event's "Outside".
  EventFixture f(
      "{\"events\": [\n"
      "  {\"id\": \"2\", \"type\": \"Combat\", \"trigger\": \"always\", \"text\": \"Outside\",\n"
      "   \"details\": {\"deathSound\": \"Scream\", \"moveSound\": \"\", \"text\": \"Goblins!\",\n"
      "    \"start_distance\": \"far away\", \"surprise\": \"monster\", \"auto_approach\": true,\n"
      "    \"location\": \"outdoors\", \"no_treasure_from_monsters\": false,\n"
      "    \"party_never_dies\": 1, \"magic_disabled\": 0, \"monster_morale_modifier_pcnt\": -7,\n"
      "    \"turn_modifier\": \"difficult\",\n"
      "    \"monster_1_type\": \"goblin Chief\", \"monster_1_friendly\": false,\n"
      "    \"monster_1_count\": 1, \"monster_2_type\": \"none\", \"monster_2_count\": 3,\n"
      "    \"monster_3_type\": \"Giant Rat\", \"monster_3_friendly\": 1,\n"
      "    \"monster_3_count\": 6, \"monster_3_quantity\": 2, \"picture\": \"Goblin Chief\"}}\n"
      "]}");
  // The art map has to be filled before Events() runs, because the conversion looks up the picture
  // name "Goblin Chief" there to get the file name expected below.
  ParseArtMap("\"Goblin Chief\" \"pic_GoblinChief.png\"\n", f.artMap, f.console);
  // Puts event 2 on the map at 4, 0; this is where the "xy":[4,0] of the header comes from, as the
  // event's own JSON holds no position.
  f.level.cells.Add(2, 4, 0);
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"2\",\n"
            "            \"eventType\":\"Combat\",\n"
            "            \"eventID\":\"2\",\n"
            "            \"xy\":[4,0],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            },\n"
            "            \"picture1\":{\n"
            "               \"picType\":[SmallPicDib],\n"
            "               \"filename\":\"pic_GoblinChief.png\",\n"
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
            "            \"text\":\"Goblins!\"\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"deathSound\":\"Scream\",\n"
            "            \"distance\":\"Far Away\",\n"
            "            \"direction\":\"In Front Of\",\n"
            "            \"surprise\":\"Monster\",\n"
            "            \"autoApproach\":\"true\",\n"
            "            \"outdoors\":\"true\",\n"
            "            \"monsterTreasure\":\"true\",\n"
            "            \"partyNeverDies\":\"true\",\n"
            "            \"noMagic\":\"false\",\n"
            "            \"monsterMorale\":\"-7\",\n"
            "            \"turnModifier\":\"Difficult\",\n"
            "            \"randomMonster\":\"false\",\n"
            "            \"partyGainsExp\":\"true\",\n"
            "            \"sounds\":{\n"
            "               \"backgroundSounds\":{},\n"
            "               \"nightSounds\":{},\n"
            "               \"useNightMusic\":\"false\",\n"
            "               \"startTime\":\"1800\",\n"
            "               \"endTime\":\"600\"\n"
            "            },\n"
            "            \"monsters\":[\n" +
                CombatMonster("                  \"number\":\"1\",\n", "GOBLIN CHIEF", false) +
                ",\n" + CombatMonster("                  \"number\":\"6\",\n", "GIANT RAT", true) +
                ",\n" + CombatMonster("", "", false) + ",\n" + CombatMonster("", "", false) +
                ",\n" + CombatMonster("", "", false) +
                "\n"
                "            ]\n"
                "         }\n"
                "      }\n"
                "   ]");
  // Every key of a combat is silent.
  EXPECT_EQ(f.Printed(), "");
}

// Both kinds get the same details, with a quantity of 3 and a count of 9 for one group. The
// pick-one kind writes 3 and the plain kind 9, which shows that the event type decides which key
// is read.
TEST(CombatTest, PickOneCombatIsACombatOfOneGroupAtRandomCountedByQuantity) {
  struct Case {
    // The event type as it is put into the source JSON; the written type is "Combat" in both
    // cases.
    const char* type;
    const char* randomMonster;
    const char* number;
  };
  // In the output, "randomMonster" is what tells the two kinds apart, since their "eventType" is
  // the same.
  const Case cases[] = {
      {"Pick One Combat", "\"randomMonster\":\"true\"", "\"number\":\"3\""},
      {"Combat", "\"randomMonster\":\"false\"", "\"number\":\"9\""},
  };
  for (const Case& c : cases) {
    EventFixture f(OneEvent(std::string("\"id\": \"1\", \"type\": \"") + c.type +
                            "\", \"trigger\": \"always\", \"details\": {"
                            "\"monster_1_type\": \"Wolf\", \"monster_1_quantity\": 3, "
                            "\"monster_1_count\": 9}"));
    std::string written = f.Events();
    EXPECT_NE(written.find("\"eventType\":\"Combat\",\n"), std::string::npos) << c.type;
    EXPECT_NE(written.find(c.randomMonster), std::string::npos) << c.type;
    // Number, type and name are matched as one run of text, which ties the number to the wolf.
    // Searching for the number alone would also accept it in another group.
    EXPECT_NE(written.find(std::string(c.number) + ",\n                  \"type\":\"MONSTER\",\n"
                                                   "                  \"name\":\"WOLF\""),
              std::string::npos)
        << c.type << written;
  }
}

// The line the combat of `details` writes for the setting it is about.
struct SettingCase {
  // Appears only in failure messages, to tell which row of the table went wrong.
  const char* description;
  // May be empty, which gives "details": {} and so tests the default.
  const char* details;  // the members of "details"
  // Has to be a member that another one follows at the same depth, because ExpectSettings looks
  // for a comma and a line end right after it.
  const char* written;  // a member of "particular", as written
};

// Takes a half-open pointer range so that tables of different lengths can share it. Each row gets
// its own fixture, so nothing printed or parsed for one row can leak into the next.
void ExpectSettings(const SettingCase* begin, const SettingCase* end) {
  for (const SettingCase* c = begin; c != end; ++c) {
    EventFixture f(OneEvent(std::string(R"("id": "1", "type": "Combat", "trigger": "always",)") +
                            " \"details\": {" + c->details + "}"));
    std::string written = f.Events();
    // The line break and twelve blanks in front pin the match to the depth of "particular"; a
    // member of the same name inside a monster sits deeper and would not match.
    EXPECT_NE(written.find(std::string("\n            ") + c->written + ",\n"), std::string::npos)
        << c->description << "\n"
        << written;
    // Falling back to a default must be silent too: a text outside the mapping prints no warning.
    EXPECT_EQ(f.Printed(), "") << c->description;
  }
}

// Matching is exact, including case: "nearby" gives "Nearby", but "Nearby" is unknown and gives
// the first name, "Up Close". The first names for surprise and turning are "Neither" and "None".
TEST(CombatTest, TextsOutsideTheMappingsGiveTheFirstName) {
  // The location is no list of names but a yes or no: the exact text "outdoors" gives true and the
  // other texts tried give false. The treasure key is written inverted, so leaving it out means
  // that monsters do leave treasure.
  const SettingCase cases[] = {
      {"nearby", R"("start_distance": "nearby")", R"("distance":"Nearby")"},
      {"far away", R"("start_distance": "far away")", R"("distance":"Far Away")"},
      {"close is only an encounter's", R"("start_distance": "close")", R"("distance":"Up Close")"},
      {"distances are lower case", R"("start_distance": "Nearby")", R"("distance":"Up Close")"},
      {"no distance", "", R"("distance":"Up Close")"},
      {"party surprised", R"("surprise": "party")", R"("surprise":"Party")"},
      {"monster surprised", R"("surprise": "monster")", R"("surprise":"Monster")"},
      {"surprise in capitals", R"("surprise": "Monster")", R"("surprise":"Neither")"},
      {"outdoors", R"("location": "outdoors")", R"("outdoors":"true")"},
      {"indoors", R"("location": "indoors")", R"("outdoors":"false")"},
      {"another place", R"("location": "Outdoors")", R"("outdoors":"false")"},
      {"hard to turn", R"("turn_modifier": "hard")", R"("turnModifier":"Hard")"},
      {"impossible to turn", R"("turn_modifier": "impossible")", R"("turnModifier":"Impossible")"},
      {"turning in capitals", R"("turn_modifier": "Hard")", R"("turnModifier":"None")"},
      {"monsters leave treasure by default", "", R"("monsterTreasure":"true")"},
      {"no treasure", R"("no_treasure_from_monsters": true)", R"("monsterTreasure":"false")"},
      {"treasure", R"("no_treasure_from_monsters": 0)", R"("monsterTreasure":"true")"},
  };
  ExpectSettings(std::begin(cases), std::end(cases));
}

// Two keys with opposite meanings feed one member. When "magic_allowed" is present it decides
// alone and "noMagic" is its opposite; otherwise "magic_disabled" is taken as it stands; with
// neither, magic is off.
TEST(CombatTest, MagicIsOffUnlessAllowedOrNotDisabled) {
  // The last two rows give both keys in contradiction, to fix the order in which they are
  // consulted. They also show that a text can serve as the flag: "yes" counts as true and an empty
  // text as false.
  const SettingCase cases[] = {
      {"neither key", "", R"("noMagic":"true")"},
      {"allowed", R"("magic_allowed": true)", R"("noMagic":"false")"},
      {"not allowed", R"("magic_allowed": false)", R"("noMagic":"true")"},
      {"disabled", R"("magic_disabled": 1)", R"("noMagic":"true")"},
      {"not disabled", R"("magic_disabled": 0)", R"("noMagic":"false")"},
      {"allowed wins over disabled", R"("magic_allowed": "yes", "magic_disabled": 1)",
       R"("noMagic":"false")"},
      {"not allowed wins over not disabled", R"("magic_allowed": "", "magic_disabled": 0)",
       R"("noMagic":"true")"},
  };
  ExpectSettings(std::begin(cases), std::end(cases));
}

// What matters is whether the modifier is present, not its value. A modifier of 0 next to a
// percentage of 9 writes 0, so a test for non-zero would break the second row.
TEST(CombatTest, TheMoraleInPercentIsTakenOnlyWithoutTheModifier) {
  const SettingCase cases[] = {
      {"modifier", R"("monster_morale_modifier": 4, "monster_morale_modifier_pcnt": 9)",
       R"("monsterMorale":"4")"},
      {"a modifier of 0 still wins",
       R"("monster_morale_modifier": 0, "monster_morale_modifier_pcnt": 9)",
       R"("monsterMorale":"0")"},
      {"percent", R"("monster_morale_modifier_pcnt": -9)", R"("monsterMorale":"-9")"},
      {"neither", "", R"("monsterMorale":"0")"},
  };
  ExpectSettings(std::begin(cases), std::end(cases));
}

// Upper-casing touches the letters a to z and leaves digits, brackets and bytes outside ASCII
// alone. The check for "none" ignores case but compares the whole text, so "none " with a trailing
// blank is an ordinary name.
TEST(CombatTest, MonsterNamesAreUpperCasedAndNoneIsLeftOut) {
  struct Case {
    const char* description;
    const char* type;   // of slot 1; the other five are "none"
    const char* names;  // the "name" members written, one line each
  };
  // The two bytes \xc3\xa9 are one accented letter in UTF-8. They have to come through unchanged,
  // since altering either byte by itself would corrupt the letter.
  const Case cases[] = {
      {"lower case letters only", "giant Rat 2", "\"name\":\"GIANT RAT 2\"\n"},
      {"other bytes stay", "orc\xc3\xa9-[x]", "\"name\":\"ORC\xc3\xa9-[X]\"\n"},
      {"none in any case", "None", ""},
      {"a blank makes it a name", "none ", "\"name\":\"NONE \"\n"},
  };
  for (const Case& c : cases) {
    std::string details = std::string("\"monster_1_type\": \"") + c.type + "\"";
    // The other slots need an explicit "none": a slot without a type is still written with an
    // empty name and would add a line to the names collected below.
    for (int slot = 2; slot <= 6; ++slot) {
      details += ", \"monster_" + std::to_string(slot) + "_type\": \"none\"";
    }
    EventFixture f(OneEvent(R"("id": "1", "type": "Combat", "trigger": "always", "details": {)" +
                            details + "}"));
    std::string written = f.Events();
    std::string names;
    // Gathers the name members in output order. Searching on from at + 1 steps past the match just
    // handled, without which the loop would not end.
    for (size_t at = written.find("\"name\":"); at != std::string::npos;
         at = written.find("\"name\":", at + 1)) {
      // The length stops one short of the line end to drop the comma after the member, so
      // `"name":"NONE ",` is collected as `"name":"NONE "`.
      names += written.substr(at, written.find('\n', at) - at - 1) + "\n";
    }
    EXPECT_EQ(names, c.names) << c.description;
    // No names could also mean nameless output of another shape, so this checks that the list
    // itself is still written, empty and on one line.
    if (names.empty()) {
      EXPECT_NE(written.find("\"monsters\":[]\n"), std::string::npos) << written;
    }
  }
}

// "friendly" is a number: a word leaves the group as it starts, hostile.
TEST(CombatTest, AGroupIsFriendlyByANonZeroNumber) {
  // The first row is the surprising one: the JSON word true leaves the group hostile, while the
  // number 1 makes it friendly. A Monster event treats the same word differently and writes true
  // for it.
  const SettingCase cases[] = {
      {"true", R"("monster_1_friendly": true)", R"("friendly":"false")"},
      {"false", R"("monster_1_friendly": false)", R"("friendly":"false")"},
      {"a number", R"("monster_1_friendly": 1)", R"("friendly":"true")"},
      {"zero", R"("monster_1_friendly": 0)", R"("friendly":"false")"},
      {"absent", "", R"("friendly":"false")"},
  };
  // ExpectSettings cannot be used here, because "friendly" belongs to a monster and lies deeper
  // than the members of "particular".
  for (const SettingCase& c : cases) {
    EventFixture f(OneEvent(std::string(R"("id": "1", "type": "Combat", "trigger": "always",)") +
                            " \"details\": {\"monster_1_type\": \"Wolf\", " + c.details + "}"));
    std::string written = f.Events();
    // "friendly" directly follows the name, so starting the match at WOLF ties the answer to slot
    // 1. The nameless groups of the other slots also write false and could otherwise satisfy the
    // search.
    std::string wolf = "\"name\":\"WOLF\",\n                  ";
    EXPECT_NE(written.find(wolf + c.written), std::string::npos) << c.description << written;
  }
}

// Once "details" exists, text and picture are taken from it even if it has neither. The event's
// own "Old" values are then dropped instead of serving as a fallback.
TEST(CombatTest, TheDetailsTextAndPictureReplaceTheEventsOwn) {
  EventFixture f(OneEvent(
      R"("id": "1", "type": "Combat", "trigger": "always", "text": "Old", "picture": "Old",)"
      R"( "details": {"moveSound": "Howl"})"));
  std::string written = f.Events();
  EXPECT_EQ(written.find("\"text\""), std::string::npos) << written;
  EXPECT_EQ(written.find("picture1"), std::string::npos) << written;
  // A non-empty move sound is written, and comes ahead of the distance. With no death sound given
  // it is the first member of "particular".
  EXPECT_NE(written.find("\"particular\":{\n            \"moveSound\":\"Howl\",\n"
                         "            \"distance\""),
            std::string::npos)
      << written;
}

// With no "details" object the event itself stands in for it, so its text and "monster_1_type" are
// used. Unlike the defaults for single keys, this fallback is reported on the console.
TEST(CombatTest, WithoutDetailsTheKeysAreReadFromTheEvent) {
  EventFixture f(OneEvent(
      R"("id": "1", "type": "Combat", "trigger": "always", "text": "Here", "monster_1_type": "rat")"));
  std::string written = f.Events();
  EXPECT_NE(written.find("\"text\":\"Here\""), std::string::npos) << written;
  EXPECT_NE(written.find("\"name\":\"RAT\""), std::string::npos) << written;
  EXPECT_EQ(f.Printed(), Report("Cannot find data named details", 1));
}

TEST(CombatTest, ValuesOfTheWrongKindGiveTheDefaults) {
  // The count of 99999999999 is reduced modulo 2^32: 23 times 4294967296 is 98784247808, which
  // leaves 1215752191. For the types, an object gives an empty name, whereas the number 5 is taken
  // as the text "5".
  EventFixture f(OneEvent(
      R"("id": "1", "type": "Combat", "trigger": "always", "details": {"text": ["a"],)"
      R"( "start_distance": 2, "monster_morale_modifier": [7], "monster_1_type": {"a": "b"},)"
      R"( "monster_1_count": 99999999999, "monster_2_type": 5, "monster_2_count": "many"})"));
  std::string written = f.Events();
  EXPECT_NE(written.find("\"distance\":\"Up Close\""), std::string::npos) << written;
  EXPECT_NE(written.find("\"monsterMorale\":\"0\""), std::string::npos) << written;
  // The count wraps as the kit's reader does; a count without a number is 0.
  EXPECT_NE(written.find("\"number\":\"1215752191\",\n                  \"type\":\"MONSTER\",\n"
                         "                  \"name\":\"\""),
            std::string::npos)
      << written;
  // The type comes straight after the brace, which proves that the count of "many" left out the
  // "number" member instead of writing a 0.
  EXPECT_NE(written.find("               {\n                  \"type\":\"MONSTER\",\n"
                         "                  \"name\":\"5\""),
            std::string::npos)
      << written;
  // Wrong kinds of value are replaced without any message, the same as values that are absent.
  EXPECT_EQ(f.Printed(), "");
}

// Absent details are tolerated, but details of another kind are not: the reader expects a brace at
// that place, and the conversion stops with an exception.
TEST(CombatTest, DetailsThatAreNotAnObjectEndTheRun) {
  EventFixture f(OneEvent(R"("id": "1", "type": "Combat", "details": 7)"));
  // Caught by hand instead of with EXPECT_THROW so that the kind, message and line of the error
  // can be checked as well.
  try {
    f.Events();
    // Reached only if Events() returns normally; without it the test would pass when nothing is
    // thrown.
    ADD_FAILURE() << "no fatal error";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind, FatalError::Kind::kReaderError);
    EXPECT_EQ(e.message, "Expected an open Brace");
    EXPECT_EQ(e.line, 1u);
  }
}

// A Monster event has no "general" or "particular" part: the members of the details go straight
// into the event object, and the event's text is dropped. The name keeps its case here, while a
// combat's groups are upper-cased.
TEST(MonsterEventTest, WritesTheMonsterStraightIntoTheEvent) {
  // Several inputs do not come out as given. With two dice of six sides "fixedNumberOfMonsters" is
  // written as false despite the true here, and the bonus of 0 is left out. The single gem entry
  // of value 2 becomes two gems of value 1, numbered 0 and 1.
  EventFixture f(
      "{\"events\": [\n"
      "  {\"id\": \"18\", \"type\": \"Monster\", \"text\": \"not written\",\n"
      "   \"details\": {\"number\": 2, \"type\": \"NPC\", \"name\": \"Brother Tomas\",\n"
      "    \"friendly\": true, \"moraleAdjustment\": -10, \"diceNumber\": 2, \"diceSides\": 6,\n"
      "    \"diceBonus\": 0, \"fixedNumberOfMonsters\": true,\n"
      "    \"money\": {\"coins\": [0, 25, 0, 0, 0, 0, 0, 0, 0, 0],\n"
      "              \"gems\": [{\"id\": 4, \"value\": 2}], \"jewels\": []},\n"
      "    \"possessions\": [{\"name\": \"Dagger\", \"id\": 13},\n"
      "                    {\"name\": \"Healing Salve\", \"id\": 99}]}}\n"
      "]}");
  // Only the dagger is made known, and this must happen before Events(). A known item is written
  // by name alone, while the salve gets its id appended as "Healing Salve|99". The possession keys
  // count from 1 and do not use the ids.
  f.items.Add("Dagger");
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"number\":\"2\",\n"
            "         \"type\":\"NPC\",\n"
            "         \"name\":\"Brother Tomas\",\n"
            "         \"friendly\":\"true\",\n"
            "         \"moraleAdjustment\":\"-10\",\n"
            "         \"diceSides\":\"6\",\n"
            "         \"diceNumber\":\"2\",\n"
            "         \"fixedNumberOfMonsters\":\"false\",\n"
            "         \"money\":{\n"
            "            \"coins\":[0,25,0,0,0,0,0,0,0,0],\n"
            "            \"gems\":[\n"
            "               {\"id\":\"0\",\"value\":\"1\"},\n"
            "               {\"id\":\"1\",\"value\":\"1\"}\n"
            "            ],\n"
            "            \"jewels\":[]\n"
            "         },\n"
            "         \"possessions\":[\n"
            "            {\n"
            "               \"key\":\"1\",\n"
            "               \"itemID\":\"Dagger\",\n"
            "               \"ready\":\"0\",\n"
            "               \"quantity\":\"1\",\n"
            "               \"identified\":\"0\",\n"
            "               \"charges\":\"1\",\n"
            "               \"cursed\":\"0\",\n"
            "               \"paid\":\"0\"\n"
            "            },\n"
            "            {\n"
            "               \"key\":\"2\",\n"
            "               \"itemID\":\"Healing Salve|99\",\n"
            "               \"ready\":\"0\",\n"
            "               \"quantity\":\"1\",\n"
            "               \"identified\":\"0\",\n"
            "               \"charges\":\"1\",\n"
            "               \"cursed\":\"0\",\n"
            "               \"paid\":\"0\"\n"
            "            }\n"
            "         ]\n"
            "      }\n"
            "   ]");
  // No header is read, so not even the missing trigger is reported.
  EXPECT_EQ(f.Printed(), "");
}

// Shows which members are optional: number, dice and coins disappear when not given, while gems,
// jewels and possessions are still written as empty lists.
TEST(MonsterEventTest, EmptyDetailsGiveAnUnknownMonsterOfFixedNumber) {
  EventFixture f(OneEvent(R"("id": "18", "type": "Monster", "details": {})"));
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"type\":\"UNKNOWN\",\n"
            "         \"name\":\"\",\n"
            "         \"friendly\":\"false\",\n"
            "         \"moraleAdjustment\":\"0\",\n"
            "         \"fixedNumberOfMonsters\":\"true\",\n"
            "         \"money\":{\n"
            "            \"gems\":[],\n"
            "            \"jewels\":[]\n"
            "         },\n"
            "         \"possessions\":[]\n"
            "      }\n"
            "   ]");
  // Neither the absent type nor the absent trigger causes a message.
  EXPECT_EQ(f.Printed(), "");
}

// A known type is passed through unchanged; anything else becomes "UNKNOWN". Case matters, so
// "monster" is not taken for "MONSTER", and an empty type is handled like an unknown one.
TEST(MonsterEventTest, TypesAreKnownByTheirExactNames) {
  struct Case {
    const char* type;
    const char* written;
  };
  const Case cases[] = {
      {"CHARACTER", "CHARACTER"},
      {"NPC", "NPC"},
      {"MONSTER", "MONSTER"},
      {"FAKE CHARACTER_TYPE", "FAKE CHARACTER_TYPE"},
      {"IN_PARTY", "IN_PARTY"},
      {"monster", "UNKNOWN"},
      {"", "UNKNOWN"},
  };
  for (const Case& c : cases) {
    // The event has no id either, which does no harm because a Monster event reads no header.
    EventFixture f(
        OneEvent(std::string(R"("type": "Monster", "details": {"type": ")") + c.type + "\"}"));
    std::string written = f.Events();
    // Starting at the brace with nine blanks of indent requires the type to be the first member of
    // the event object, which holds because no number is given.
    EXPECT_NE(written.find(std::string("{\n         \"type\":\"") + c.written + "\",\n"),
              std::string::npos)
        << c.type << written;
  }
}

}  // namespace
}  // namespace zanthor
