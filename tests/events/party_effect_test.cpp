// Tests of Gain Experience, Damage, HealParty and Pass Time: keys, words, low bits.
#include "events/party_effect.h"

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

// The header of an event on line 1 with id 8, no cell, the trigger "always" and
// `text`, up to the opening of "particular".
std::string GeneralWithText(const char* type, const char* text) {
  // The first literal is wrapped in a std::string because two character pointers cannot be added.
  // The text stops right after the line that closes "general", so a test appends its "particular"
  // lines directly, starting with their nine blanks.
  return std::string(
             "\"events\":[\n"
             "      {\n"
             "         \"general\":{\"json Line Number\":\"1\",\n"
             "            \"eventType\":\"") +
         type +
         "\",\n"
         "            \"eventID\":\"8\",\n"
         "            \"xy\":[-1,-1],\n"
         "            \"control\":{\n"
         "               \"facing\":\"Any/All Side(s)\"\n"
         "            },\n"
         "            \"text\":\"" +
         text +
         "\"\n"
         "         },\n";
}

// Closes "particular", the event and the list, in this order. The last line a test puts before it
// must end in a line break and carry no comma. There is no line break at the end, since Events
// returns none there either.
constexpr const char* kEnd =
    "         }\n"
    "      }\n"
    "   ]";

// The target asks for a chance per member, yet no key in the details supplies a percentage, and
// 100 is written regardless. The text moves to "general" and the empty picture writes nothing.
TEST(GainExperienceTest, AlwaysWritesAChanceOf100) {
  EventFixture f(OneEvent(
      R"("id": 8, "type": "Gain Experience", "trigger": "always", "details": {"experience_given": 150,)"
      R"( "sound": "fanfare.wav", "experience_given_to": "percent chance per party member",)"
      R"( "picture": "", "text": "You feel wiser."})"));
  EXPECT_EQ(f.Events(), GeneralWithText("Gain Experience", "You feel wiser.") +
                            "         \"particular\":{\n"
                            "            \"experience\":\"150\",\n"
                            "            \"sound\":\"fanfare.wav\",\n"
                            "            \"chance\":\"100\",\n"
                            "            \"who\":\"Chance on each Char\"\n" +
                            kEnd);
  EXPECT_EQ(f.Printed(), "");
}

// Three separate keys are joined into one text: 2 dice, 6 sides and a bonus of 1 give "2d6+1". The
// values differ, so a swapped pair would show. The words for the save, its kind and the target are
// translated, for instance "breath" to "Breath Weapon", while the distance keeps its spelling.
TEST(DamageTest, ConvertsItsKeysWithTheDiceInTheirOrder) {
  EventFixture f(OneEvent(
      R"("id": 8, "type": "Damage", "trigger": "always", "details": {"num_attacks": 1,)"
      R"( "percent_chance_per_party_member": 100, "num_dice": 2, "num_dice_sides": 6,)"
      R"( "dmg_bonus_per_attack": 1, "saving_throw_bonus": -1, "attack_THAC0": 12,)"
      R"( "saving_throw": "save for half damage", "save_vs": "breath", "target": "entire party",)"
      R"( "text": "Jets of flame burst from the floor!", "picture_distance": "Nearby", "picture": ""})"));
  EXPECT_EQ(f.Events(), GeneralWithText("Damage", "Jets of flame burst from the floor!") +
                            "         \"particular\":{\n"
                            "            \"numberOfAttacks\":\"1\",\n"
                            "            \"chancePerAttack\":\"100\",\n"
                            "            \"damageDice\":\"2d6+1\",\n"
                            "            \"saveBonus\":\"-1\",\n"
                            "            \"attackTHAC0\":\"12\",\n"
                            "            \"eventSave\":\"Save for Half\",\n"
                            "            \"spellSave\":\"Breath Weapon\",\n"
                            "            \"affects\":\"Entire Party\",\n"
                            "            \"distance\":\"Nearby\"\n" +
                            kEnd);
  EXPECT_EQ(f.Printed(), "");
}

// The chance keeps its low eight bits: 300 - 256 = 44. It is not limited to 100. The type is read
// as "HealParty" but written as "Heal Party" with a blank, and the text here comes from the
// element and not from the details. A 1 counts as true for "healCurse".
TEST(HealPartyTest, WritesItsTwoObjectsOnOneLineEach) {
  EventFixture f(
      OneEvent(R"("id": 8, "type": "HealParty", "trigger": "always", "text": "A warm light.",)"
               R"( "details": {"healHP": true, "healDrain": false, "healCurse": 1,)"
               R"( "affects": {"who": "One Char at Random", "chance": 300},)"
               R"( "adjustment": {"HP": 25, "adjustHP": "Add Percent of Max"}})"));
  EXPECT_EQ(f.Events(),
            GeneralWithText("Heal Party", "A warm light.") +
                "         \"particular\":{\n"
                "            \"healHP\":\"true\",\n"
                "            \"healDrain\":\"false\",\n"
                "            \"healCurse\":\"true\",\n"
                "            \"affects\":{\"who\":\"One Char at Random\",\"chance\":\"44\"},\n"
                "            \"adjustment\":{\"HP\":\"25\",\"adjustHP\":\"Add Percent of Max\"}\n" +
                kEnd);
  EXPECT_EQ(f.Printed(), "");
}

// The hours 300 wrap to 300 - 256 = 44, and the minutes -1 become 255, the same low eight bits
// read without a sign. A change to clamping would give other numbers and fail here. The three
// flags are not in the details and come out false.
TEST(PassTimeTest, KeepsTheLowEightBitsOfEachValue) {
  EventFixture f(OneEvent(
      R"("id": 8, "type": "Pass Time", "trigger": "always", "details": {"days": 1, "hours": 300,)"
      R"( "minutes": -1, "text": "You wait until dawn."})"));
  EXPECT_EQ(f.Events(), GeneralWithText("Pass Time", "You wait until dawn.") +
                            "         \"particular\":{\n"
                            "            \"days\":\"1\",\n"
                            "            \"hours\":\"44\",\n"
                            "            \"minutes\":\"255\",\n"
                            "            \"allowStop\":\"false\",\n"
                            "            \"setTime\":\"false\",\n"
                            "            \"passSilent\":\"false\"\n" +
                            kEnd);
  EXPECT_EQ(f.Printed(), "");
}

TEST(PartyEffectEventsTest, EmptyDetailsReportTheNeededKeysAndWriteTheDefaults) {
  // Printed holds the reports in the order the keys are read; particular holds the object as
  // ParticularOf cuts it out, without a line break at its end.
  struct Case {
    const char* type;
    std::string printed;
    const char* particular;
  };
  // The types differ in what they insist on: Gain Experience reports one missing key, Damage
  // thirteen keys and the target. HealParty says nothing about a missing text, while Pass Time
  // does. A missing "sound" leaves its line out, but the missing objects of HealParty are still
  // written, filled with their defaults.
  const Case cases[] = {
      // From "sound" on, everything is silent.
      {"Gain Experience", Report("Cannot find data named experience_given", 3),
       "\"particular\":{\n"
       "            \"experience\":\"0\",\n"
       "            \"chance\":\"100\",\n"
       "            \"who\":\"None\"\n"
       "         }"},
      // The missing target is reported twice: as a key, then as a target.
      {"Damage",
       Report("Cannot find data named num_attacks", 3) +
           Report("Cannot find data named percent_chance_per_party_member", 3) +
           Report("Cannot find data named num_dice", 3) +
           Report("Cannot find data named num_dice_sides", 3) +
           Report("Cannot find data named dmg_bonus_per_attack", 3) +
           Report("Cannot find data named saving_throw_bonus", 3) +
           Report("Cannot find data named attack_THAC0", 3) +
           Report("Cannot find data named saving_throw", 3) +
           Report("Cannot find data named save_vs", 3) +
           Report("Cannot find data named target", 3) +
           Report("Cannont determine damage target", 3) + Report("Cannot find data named text", 3) +
           Report("Cannot find data named picture_distance", 3) +
           Report("Cannot find data named picture", 3),
       "\"particular\":{\n"
       "            \"numberOfAttacks\":\"0\",\n"
       "            \"chancePerAttack\":\"0\",\n"
       "            \"damageDice\":\"0d0+0\",\n"
       "            \"saveBonus\":\"0\",\n"
       "            \"attackTHAC0\":\"0\",\n"
       "            \"eventSave\":\"No Save\",\n"
       "            \"spellSave\":\"Paralysis/Poison/Death Magic\",\n"
       "            \"affects\":\"Active Char\",\n"
       "            \"distance\":\"Up Close\"\n"
       "         }"},
      // The two objects are silent, and so is what they hold.
      {"HealParty",
       Report("Cannot find data named healHP", 3) + Report("Cannot find data named healDrain", 3) +
           Report("Cannot find data named healCurse", 3),
       "\"particular\":{\n"
       "            \"healHP\":\"false\",\n"
       "            \"healDrain\":\"false\",\n"
       "            \"healCurse\":\"false\",\n"
       "            \"affects\":{\"who\":\"None\",\"chance\":\"100\"},\n"
       "            \"adjustment\":{\"HP\":\"0\",\"adjustHP\":\"Add to Current\"}\n"
       "         }"},
      {"Pass Time",
       Report("Cannot find data named days", 3) + Report("Cannot find data named hours", 3) +
           Report("Cannot find data named minutes", 3) + Report("Cannot find data named text", 3),
       "\"particular\":{\n"
       "            \"days\":\"0\",\n"
       "            \"hours\":\"0\",\n"
       "            \"minutes\":\"0\",\n"
       "            \"allowStop\":\"false\",\n"
       "            \"setTime\":\"false\",\n"
       "            \"passSilent\":\"false\"\n"
       "         }"},
  };
  for (const Case& c : cases) {
    EventFixture f(EventOnLine2(c.type, ""));
    // Converting comes first, since the reports checked on the next line are made during that
    // call.
    EXPECT_EQ(ParticularOf(f), c.particular) << c.type;
    EXPECT_EQ(f.Printed(), c.printed) << c.type;
  }
}

// Both events take who is affected from the same words; Gain Experience leaves an
// unknown one at "None", Damage makes it the active character and says so.
TEST(PartyEffectEventsTest, TargetWords) {
  // A null damageAffects marks a word that Damage does not know. It then expects two things at
  // once: the fallback "Active Char" and one report.
  struct Case {
    const char* target;
    const char* experienceWho;
    const char* damageAffects;
  };
  // The words are matched in full and with their case: "party" is too short, and "Entire Party",
  // which is the written form, is not accepted as input. "active party member" gives the same
  // output as the fallback in Damage, so there only the missing report shows that the word was
  // recognized.
  const Case cases[] = {
      {"entire party", "Entire Party", "Entire Party"},
      {"active party member", "Active Char", "Active Char"},
      {"random party member", "One Char at Random", "One Char at Random"},
      {"percent chance per party member", "Chance on each Char", "Chance on each Char"},
      {"party", "None", nullptr},
      {"Entire Party", "None", nullptr},
      {"", "None", nullptr},
  };
  for (const Case& c : cases) {
    // The document is put together from pieces: the raw string opens the quote around the target
    // and the last piece closes it. The chain starts with a std::string so that the additions
    // work.
    EventFixture experience(
        EventOnLine2("Gain Experience", std::string(R"("experience_given": 10, )") +
                                            R"("experience_given_to": ")" + c.target + "\""));
    EXPECT_NE(ParticularOf(experience).find(std::string("\"who\":\"") + c.experienceWho + "\""),
              std::string::npos)
        << c.target;
    // An unknown word stays silent in this event, so the output is empty for the last three cases
    // too.
    EXPECT_EQ(experience.Printed(), "") << c.target;

    // The other keys Damage needs are filled in, so the one report that can appear is that of the
    // target. The key is present even when its word is unknown or empty, which is why one report
    // is expected here and two when the key is missing.
    EventFixture damage(EventOnLine2(
        "Damage",
        std::string(R"("num_attacks": 1, "percent_chance_per_party_member": 50,)") +
            R"( "num_dice": 1, "num_dice_sides": 4, "dmg_bonus_per_attack": 0,)" +
            R"( "saving_throw_bonus": 0, "attack_THAC0": 10, "saving_throw": "use THAC0",)" +
            R"( "save_vs": "spell", "target": ")" + c.target +
            R"(", "text": "", "picture_distance": "Up Close", "picture": "")"));
    // Turns the null marker into the text that is written, so that one check serves known and
    // unknown words.
    std::string want = c.damageAffects != nullptr ? c.damageAffects : "Active Char";
    EXPECT_NE(ParticularOf(damage).find("\"affects\":\"" + want + "\""), std::string::npos)
        << c.target;
    EXPECT_EQ(damage.Printed(),
              c.damageAffects != nullptr ? "" : Report("Cannont determine damage target", 3))
        << c.target;
  }
}

TEST(DamageTest, SavingThrowWordsAndDice) {
  // The first five fields go into the document and the last three are the texts expected from
  // them. The numbers are kept as int because they are inserted without quotes.
  struct Case {
    const char* savingThrow;
    const char* saveVs;
    int dice;
    int sides;
    int bonus;
    const char* eventSave;
    const char* spellSave;
    const char* damageDice;
  };
  // The plus sign is fixed and the bonus follows with its own sign, so 4, 4 and -2 give "4d4+-2".
  // Unequal numbers as in "3d8+0" reveal dice and sides that are swapped. The last two rows use
  // words close to known ones: "save for half" and "Use THAC0" fall back to "No Save", and
  // "Breath" to the first kind of save.
  const Case cases[] = {
      {"no save allowed", "poison", 3, 8, 0, "No Save", "Paralysis/Poison/Death Magic", "3d8+0"},
      {"save for no damage", "petrification", 1, 10, 2, "Save Negates", "Petrification/Polymorph",
       "1d10+2"},
      {"save for half damage", "wand", 4, 4, -2, "Save for Half", "Rod/Staff/Wand", "4d4+-2"},
      {"use THAC0", "spell", 6, 6, 6, "Use Player THAC0", "Spell", "6d6+6"},
      {"save for half", "breath", 1, 2, 3, "No Save", "Breath Weapon", "1d2+3"},
      {"Use THAC0", "Breath", 2, 3, 4, "No Save", "Paralysis/Poison/Death Magic", "2d3+4"},
  };
  for (const Case& c : cases) {
    // The target and the remaining keys are valid and the same in each case, so a difference in
    // the output can come only from the two words and the dice.
    EventFixture f(EventOnLine2(
        "Damage",
        std::string(R"("num_attacks": 2, "percent_chance_per_party_member": 75,)") +
            " \"num_dice\": " + std::to_string(c.dice) + ", \"num_dice_sides\": " +
            std::to_string(c.sides) + ", \"dmg_bonus_per_attack\": " + std::to_string(c.bonus) +
            R"(, "saving_throw_bonus": 1, "attack_THAC0": 15, "saving_throw": ")" + c.savingThrow +
            R"(", "save_vs": ")" + c.saveVs + R"(", "target": "active party member", "text": "",)" +
            R"( "picture_distance": "Far Away", "picture": "")"));
    // The object is compared whole, not searched for parts, so the order of the keys and the
    // absence of further ones are checked with each row.
    EXPECT_EQ(ParticularOf(f), std::string("\"particular\":{\n"
                                           "            \"numberOfAttacks\":\"2\",\n"
                                           "            \"chancePerAttack\":\"75\",\n"
                                           "            \"damageDice\":\"") +
                                   c.damageDice +
                                   "\",\n"
                                   "            \"saveBonus\":\"1\",\n"
                                   "            \"attackTHAC0\":\"15\",\n"
                                   "            \"eventSave\":\"" +
                                   c.eventSave +
                                   "\",\n"
                                   "            \"spellSave\":\"" +
                                   c.spellSave +
                                   "\",\n"
                                   "            \"affects\":\"Active Char\",\n"
                                   "            \"distance\":\"Far Away\"\n"
                                   "         }")
        << c.savingThrow << " / " << c.saveVs;
    // Unknown words for the save and its kind are replaced without a report, unlike an unknown
    // target.
    EXPECT_EQ(f.Printed(), "");
  }
}

TEST(HealPartyTest, WhatItsObjectsLeaveOut) {
  struct Case {
    const char* objects;
    const char* affects;
    const char* adjustment;
  };
  // Each part left out gets its own default: "None", 100, 0 or "Add to Current". A chance of 256
  // has no low bits left and becomes 0, which differs from the 100 of a missing one. HP keeps its
  // sign, as the -5 shows. Here the words must have the spelling that is written, so "entire
  // party", which Damage accepts, gives "None".
  const Case cases[] = {
      {R"("affects": {}, "adjustment": {})", R"({"who":"None","chance":"100"})",
       R"({"HP":"0","adjustHP":"Add to Current"})"},
      {R"("affects": {"who": "Entire Party"}, "adjustment": {"HP": -5})",
       R"({"who":"Entire Party","chance":"100"})", R"({"HP":"-5","adjustHP":"Add to Current"})"},
      {R"("affects": {"who": "entire party", "chance": 256},)"
       R"( "adjustment": {"adjustHP": "Set to Percent of Max"})",
       R"({"who":"None","chance":"0"})", R"({"HP":"0","adjustHP":"Set to Percent of Max"})"},
      {R"("affects": {"chance": 30}, "adjustment": {"HP": 10, "adjustHP": "add to current"})",
       R"({"who":"None","chance":"30"})", R"({"HP":"10","adjustHP":"Add to Current"})"},
  };
  for (const Case& c : cases) {
    // The three heal flags are given because they are reported when missing; the cases vary just
    // the two objects. Given as 1, 1 and 0 they also show numbers read as true and false.
    EventFixture f(EventOnLine2(
        "HealParty", std::string(R"("healHP": 1, "healDrain": 1, "healCurse": 0, )") + c.objects));
    EXPECT_EQ(ParticularOf(f), std::string("\"particular\":{\n"
                                           "            \"healHP\":\"true\",\n"
                                           "            \"healDrain\":\"true\",\n"
                                           "            \"healCurse\":\"false\",\n"
                                           "            \"affects\":") +
                                   c.affects +
                                   ",\n"
                                   "            \"adjustment\":" +
                                   c.adjustment +
                                   "\n"
                                   "         }")
        << c.objects;
    // Nothing inside the two objects is reported, neither a missing key nor an unknown word.
    EXPECT_EQ(f.Printed(), "") << c.objects;
  }
}

// Leaving "affects" out is allowed, but when it is there it must be an object. The number 5 is not
// replaced by a default; it ends the conversion with an exception.
TEST(HealPartyTest, AnAffectsThatIsNotAnObjectEndsTheRunAsAReaderError) {
  EventFixture f(EventOnLine2(
      "HealParty",
      R"("healHP": 1, "healDrain": 1, "healCurse": 0, "affects": 5, "adjustment": {})"));
  try {
    f.Events();
    ADD_FAILURE() << "no error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.kind, FatalError::Kind::kReaderError);
    EXPECT_EQ(error.message, "Expected an open Brace");
    EXPECT_EQ(error.line, 3u);
  }
}

// A text, a list and an object each give 0, and neither the 3 in the list nor the 5 in the object
// is picked up. The keys exist, so no report is made, in contrast to empty details, where the same
// zeros come with a report for each key.
TEST(PassTimeTest, ValuesOfTheWrongKindGiveZero) {
  EventFixture f(EventOnLine2(
      "Pass Time", R"("days": "a week", "hours": [3], "minutes": {"m": 5}, "text": "")"));
  EXPECT_EQ(ParticularOf(f),
            "\"particular\":{\n"
            "            \"days\":\"0\",\n"
            "            \"hours\":\"0\",\n"
            "            \"minutes\":\"0\",\n"
            "            \"allowStop\":\"false\",\n"
            "            \"setTime\":\"false\",\n"
            "            \"passSilent\":\"false\"\n"
            "         }");
  EXPECT_EQ(f.Printed(), "");
}

}  // namespace
}  // namespace zanthor
