// Tests of Vault, Temple and Training Hall: keys, the temple's spells, the classes trained.
#include "events/town_services.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "events/event_fixture.h"

namespace zanthor {
namespace {

using testing::EventFixture;
using testing::OneEvent;
using testing::Report;

// The "vault_id" of 7 has no effect: the vault is written as 0, and the key draws no report. Only
// "force_backup_one_step" is left out, so its default and its report are checked here as well.
TEST(VaultTest, ConvertsItsKeysAndAlwaysWritesVaultZero) {
  EventFixture f(OneEvent(
      R"("id": "3", "type": "Vault", "trigger": "always", "details": {"text": "Your vault", "picture": "Sasha", "vault_id": "7"})"));
  // No graphic is mapped for "Sasha", so the picture keeps that name as its filename and a message
  // says so. The message is expected after the report of the missing key, since the order of the
  // printed text is compared too.
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"1\",\n"
            "            \"eventType\":\"Vault\",\n"
            "            \"eventID\":\"3\",\n"
            "            \"xy\":[-1,-1],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            },\n"
            "            \"picture1\":{\n"
            "               \"picType\":[SmallPicDib],\n"
            "               \"filename\":\"Sasha\",\n"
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
            "            \"text\":\"Your vault\"\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"forceBackup\":\"false\",\n"
            "            \"vaultID\":\"0\"\n"
            "         }\n"
            "      }\n"
            "   ]");
  // Every key of the vault is reported when missing, on the line of "details".
  EXPECT_EQ(f.Printed(), Report("Cannot find data named force_backup_one_step", 1) +
                             "Unable to map graphic for picture 'Sasha'\n");
}

// The event has a picture of its own, "Tree", beside "details". The empty name inside "details"
// wins over it, so an empty text here means no picture and not "leave the picture as it is".
TEST(VaultTest, AnEmptyPictureNameTakesThePictureAway) {
  EventFixture f(
      OneEvent(R"("id": "3", "type": "Vault", "trigger": "always", "picture": "Tree",)"
               R"( "details": {"force_backup_one_step": "1", "text": "", "picture": ""})"));
  std::string written = f.Events();
  // The search is for the member's name alone, so a "picture1" with any content would fail,
  // whether it held "Tree" or an empty filename.
  EXPECT_EQ(written.find("picture1"), std::string::npos) << written;
  EXPECT_NE(written.find("\"forceBackup\":\"true\""), std::string::npos) << written;
  // The three vault keys are present, two of them empty, so none is reported. There is no message
  // about mapping "Tree" either, though the fixture is given no graphic for it.
  EXPECT_EQ(f.Printed(), "");
}

// The "general" object of an event on line `line` that no cell holds, with the
// default trigger and no picture, as the level file holds it.
std::string PlainGeneral(const std::string& line, const std::string& type, const std::string& id) {
  // `line` is the line on which the event opens, not that of its "details", which the reports use.
  // In the first temple test these are 2 and 3. The text ends with a comma, ready for "particular"
  // to follow.
  return "         \"general\":{\"json Line Number\":\"" + line +
         "\",\n"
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

TEST(TempleTest, ReportsEveryMissingKeyAndOffersTwelveSpellsUpToLevelSeven) {
  // Each absent flag is read as false and the absent cost as "Free", but an absent
  // highest spell level keeps 7.
  EventFixture f(
      "{\"events\": [\n"
      " {\"id\": \"6\", \"type\": \"Temple\", \"trigger\": \"always\",\n"
      "  \"details\": {\n"
      "  }}\n"
      "]}");
  // "Cure Disease" is expected twice in a row: both entries belong to the twelve, and dropping the
  // duplicate would leave eleven. Names split over two literals, such as "Cure " and "Blindness",
  // are joined by the compiler, so the written line has no break there.
  EXPECT_EQ(
      f.Events(),
      "\"events\":[\n"
      "      {\n" +
          PlainGeneral("2", "Temple", "6") +
          "         \"particular\":{\n"
          "            \"forceExit\":\"false\",\n"
          "            \"allowDonations\":\"false\",\n"
          "            \"costFactor\":\"Free\",\n"
          "            \"maxLevel\":\"7\",\n"
          "            \"donationTrigger\":\"0\",\n"
          "            \"donationChain\":\"0\",\n"
          "            \"totalDonation\":\"0\",\n"
          "            \"spellbook\":{\n"
          "               \"useLimits\":\"true\",\n"
          "               \"spellList\":[\n"
          "                  {\"name\":\"Cure Light "
          "Wounds|cleric|1\",\"memorized\":\"0\",\"level\":\"1\",\"selected\":\"0\"},\n"
          "                  {\"name\":\"Cure "
          "Blindness|cleric|3\",\"memorized\":\"0\",\"level\":\"3\",\"selected\":\"0\"},\n"
          "                  {\"name\":\"Cure "
          "Disease|cleric|3\",\"memorized\":\"0\",\"level\":\"3\",\"selected\":\"0\"},\n"
          "                  {\"name\":\"Cure "
          "Disease|cleric|3\",\"memorized\":\"0\",\"level\":\"3\",\"selected\":\"0\"},\n"
          "                  {\"name\":\"Neutralize "
          "Poison|cleric|4\",\"memorized\":\"0\",\"level\":\"4\",\"selected\":\"0\"},\n"
          "                  {\"name\":\"Cure Serious "
          "Wounds|cleric|4\",\"memorized\":\"0\",\"level\":\"4\",\"selected\":\"0\"},\n"
          "                  {\"name\":\"Cure Critical "
          "Wounds|cleric|5\",\"memorized\":\"0\",\"level\":\"5\",\"selected\":\"0\"},\n"
          "                  {\"name\":\"Raise "
          "Dead|cleric|5\",\"memorized\":\"0\",\"level\":\"5\",\"selected\":\"0\"},\n"
          "                  {\"name\":\"Stone To "
          "Flesh|magic-user|6\",\"memorized\":\"0\",\"level\":\"6\",\"selected\":\"0\"},\n"
          "                  "
          "{\"name\":\"Heal|cleric|6\",\"memorized\":\"0\",\"level\":\"6\",\"selected\":\"0\"},\n"
          "                  "
          "{\"name\":\"Restoration|cleric|7\",\"memorized\":\"0\",\"level\":\"7\",\"selected\":"
          "\"0\"},\n"
          "                  "
          "{\"name\":\"Resurrection|cleric|7\",\"memorized\":\"0\",\"level\":\"7\",\"selected\":"
          "\"0\"}\n"
          "               ]\n"
          "            }\n"
          "         }\n"
          "      }\n"
          "   ]");
  // The donation trigger is looked for twice, once for the total.
  EXPECT_EQ(f.Printed(),
            Report("Cannot find data named force_backup_one_step", 3) +
                Report("Cannot find data named allow_donations", 3) +
                Report("Cannot find data named cost_modifier", 3) +
                Report("Cannot find data named highest_spell_level_offered", 3) +
                Report("Cannot find data named chain_event_donation_trigger_platinum", 3) +
                Report("Cannot find data named chain_event_donations", 3) +
                Report("Cannot find data named chain_event_donation_trigger_platinum", 3) +
                Report("Cannot find data named text_1", 3) +
                Report("Cannot find data named text_2", 3) +
                Report("Cannot find data named picture", 3));
}

// The chain of -1 is written as an unsigned 32-bit number, so it wraps to 2^32 - 1 = 4294967295.
// "text_1" replaces the event's own text, "header", and "text_2" becomes "text2".
TEST(TempleTest, ConvertsItsKeys) {
  // The cost modifier is compared exactly, so "normal" is not "Normal"; the total
  // donation repeats the trigger amount.
  EventFixture f(OneEvent(
      R"("id": "6", "type": "Temple", "trigger": "always", "text": "header", "details": {)"
      R"("force_backup_one_step": "1", "allow_donations": "true", "cost_modifier": "normal",)"
      R"( "highest_spell_level_offered": "2", "chain_event_donation_trigger_platinum": "500",)"
      R"( "chain_event_donations": "-1", "text_1": "Shrine", "text_2": "Give", "picture": "Priest"})"));
  // The graphic is added after the fixture is built but before Events() is called, and the
  // expected filename is the mapped one. The mapping must therefore be in place before Events(),
  // not before the constructor.
  f.artMap.Add({"Priest", "pic_Priest.png"});
  // A highest level of 2 leaves a single spell, the one of level 1, while the limit itself is
  // still written as 2. The amount of 500 appears both as the trigger and as the total.
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"1\",\n"
            "            \"eventType\":\"Temple\",\n"
            "            \"eventID\":\"6\",\n"
            "            \"xy\":[-1,-1],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            },\n"
            "            \"picture1\":{\n"
            "               \"picType\":[SmallPicDib],\n"
            "               \"filename\":\"pic_Priest.png\",\n"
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
            "            \"text\":\"Shrine\",\n"
            "            \"text2\":\"Give\"\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"forceExit\":\"true\",\n"
            "            \"allowDonations\":\"true\",\n"
            "            \"costFactor\":\"Free\",\n"
            "            \"maxLevel\":\"2\",\n"
            "            \"donationTrigger\":\"500\",\n"
            "            \"donationChain\":\"4294967295\",\n"
            "            \"totalDonation\":\"500\",\n"
            "            \"spellbook\":{\n"
            "               \"useLimits\":\"true\",\n"
            "               \"spellList\":[\n"
            "                  {\"name\":\"Cure Light "
            "Wounds|cleric|1\",\"memorized\":\"0\",\"level\":\"1\",\"selected\":\"0\"}\n"
            "               ]\n"
            "            }\n"
            "         }\n"
            "      }\n"
            "   ]");
  // With the picture mapped and each key of the temple given, neither kind of message is printed.
  // The unknown modifier "normal" turns into "Free" silently.
  EXPECT_EQ(f.Printed(), "");
}

// An accepted name is written back unchanged, and the other texts tried give "Free". Case and a
// trailing space matter, and a bare number such as "10" is not taken as a factor. The "Free" row
// alone cannot tell a match from the fallback, as both write the same word.
TEST(TempleTest, ReadsTheCostModifierByItsExactName) {
  struct Case {
    const char* modifier;
    const char* written;
  };
  const Case cases[] = {
      {"Normal", "Normal"}, {"Div 1.5", "Div 1.5"}, {"Mult 100", "Mult 100"},
      {"Free", "Free"},     {"normal", "Free"},     {"Normal ", "Free"},
      {"", "Free"},         {"10", "Free"},
  };
  // Each modifier gets its own fixture, so no output is carried over from the row before. The
  // remaining temple keys are absent, and their reports are left uncompared.
  for (const Case& c : cases) {
    EventFixture f(
        OneEvent(std::string(R"("id": "1", "type": "Temple", "details": {"cost_modifier": ")") +
                 c.modifier + "\"}"));
    std::string written = f.Events();
    // Both quotes around the value are searched for, so "Normal" with a trailing space would not
    // pass for "Normal". On failure the modifier is shown first, which tells the rows apart.
    EXPECT_NE(written.find(std::string("\"costFactor\":\"") + c.written + "\""), std::string::npos)
        << c.modifier << "\n"
        << written;
  }
}

// AddTempleSpells is called directly, without an event. A level brings in its own spells and those
// of the levels below it, so the counts add up: 1 at level 1, 3 more at level 3, then 2 more at
// each of levels 4 to 7, which makes 12.
TEST(TempleTest, OffersTheSpellsOfEachLevelReached) {
  struct Case {
    int32_t maxLevel;
    // This is the total for the limit, lower levels included, not the number of spells of that one
    // level. Adding a spell to the temple changes this count for its level and for the higher
    // limits.
    size_t spells;
    const char* last;  // the name of the last spell offered
  };
  // The rows run past both ends of the spell levels. Zero and negative limits offer nothing, and
  // limits above 7 offer the same twelve as 7. INT_MIN and INT_MAX would show up arithmetic on the
  // limit that overflows.
  const Case cases[] = {
      {INT_MIN, 0, ""},
      {-1, 0, ""},
      {0, 0, ""},
      {1, 1, "Cure Light Wounds|cleric|1"},
      {2, 1, "Cure Light Wounds|cleric|1"},  // no spell starts at level 2
      {3, 4, "Cure Disease|cleric|3"},
      {4, 6, "Cure Serious Wounds|cleric|4"},
      {5, 8, "Raise Dead|cleric|5"},
      {6, 10, "Heal|cleric|6"},
      {7, 12, "Resurrection|cleric|7"},
      {8, 12, "Resurrection|cleric|7"},
      {INT_MAX, 12, "Resurrection|cleric|7"},
  };
  for (const Case& c : cases) {
    // The book must be new for each row, because spells left from the row before would be counted
    // again.
    SpellBook book;
    AddTempleSpells(book, c.maxLevel);
    // An ASSERT is used because it ends the test on a wrong count. The call to back() below then
    // runs only on a book known to hold spells.
    ASSERT_EQ(book.spells.size(), c.spells) << c.maxLevel;
    // Calling back() on an empty container is undefined, so the rows without spells stop here and
    // their empty `last` is not compared.
    if (c.spells == 0) continue;
    EXPECT_EQ(book.spells.back().name, c.last) << c.maxLevel;
  }
  // Spells are appended to what the book holds.
  SpellBook book;
  AddTempleSpells(book, 1);
  AddTempleSpells(book, 1);
  // The same level 1 spell is now held twice, 1 + 1 = 2: the function neither clears the book nor
  // looks for duplicates. A caller that wants one set of spells has to start from an empty book.
  EXPECT_EQ(book.spells.size(), 2u);
}

TEST(TrainingHallTest, ReportsEveryMissingKeyAndTrainsNoClass) {
  EventFixture f(
      "{\"events\": [\n"
      " {\"id\": \"4\", \"type\": \"Training Hall\", \"trigger\": \"always\", \"details\": {}}\n"
      "]}");
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n" +
                PlainGeneral("2", "Training Hall", "4") +
                "         \"particular\":{\n"
                "            \"forceExit\":\"false\",\n"
                "            \"cost\":\"0\",\n"
                "            \"baseclasses\":[]\n"
                "         }\n"
                "      }\n"
                "   ]");
  std::string printed;
  // This is the order in which the reports must appear: the general settings first, then the six
  // classes from cleric to thief.
  for (const char* key :
       {"force_backup_one_step", "cost", "text", "picture", "train_cleric", "train_fighter",
        "train_mage", "train_paladin", "train_ranger", "train_thief"}) {
    printed += Report(std::string("Cannot find data named ") + key, 2);
  }
  // The whole text is compared, so a key that is looked up twice would fail here, as would one
  // looked up in a different order.
  EXPECT_EQ(f.Printed(), printed);
}

// "no" is none of the false forms, so "train_paladin" trains the paladin. "train_mage" is true in
// the plain way, while "0", the empty text and "false" leave out the other four classes.
TEST(TrainingHallTest, TrainsTheClassesWhoseKeyIsTrueByTheIntegerForm) {
  // The integer form: only "false", "0" and the empty text are false.
  EventFixture f(OneEvent(
      R"("id": "4", "type": "Training Hall", "trigger": "always", "details": {)"
      R"("force_backup_one_step": "true", "cost": "250", "text": "Train", "picture": "",)"
      R"( "train_cleric": "0", "train_fighter": "", "train_mage": "true", "train_paladin": "no",)"
      R"( "train_ranger": "false", "train_thief": "false"})"));
  // The two classes are listed in the order of their keys, mage before paladin. The keys say only
  // whether a class is trained; the levels 0 and 999 are the same for both.
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"1\",\n"
            "            \"eventType\":\"Training Hall\",\n"
            "            \"eventID\":\"4\",\n"
            "            \"xy\":[-1,-1],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            },\n"
            "            \"text\":\"Train\"\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"forceExit\":\"true\",\n"
            "            \"cost\":\"250\",\n"
            "            \"baseclasses\":[\n"
            "               "
            "{\"id\":\"mage\",\"minLevel\":\"0\",\"maxLevel\":\"999\",\"whatever\":\"\"},\n"
            "               "
            "{\"id\":\"paladin\",\"minLevel\":\"0\",\"maxLevel\":\"999\",\"whatever\":\"\"}\n"
            "            ]\n"
            "         }\n"
            "      }\n"
            "   ]");
  // "picture" and "train_fighter" are empty but present, so they are not reported: only an absent
  // key is.
  EXPECT_EQ(f.Printed(), "");
}

// A list is not opened to find a text: ["1"] does not allow donations and ["Normal"] does not set
// the cost. The highest level, given as "x", stays at 7 and is not turned into 0.
TEST(TownServiceTest, ValuesOfTheWrongKindGiveTheStatedDefaults) {
  // Objects and lists where texts are wanted read as empty texts, and numbers
  // without digits leave their fields as they were.
  EventFixture f(OneEvent(
      R"("id": "6", "type": "Temple", "trigger": "always", "details": {)"
      R"("force_backup_one_step": {"a": "1"},)"
      R"( "allow_donations": ["1"], "cost_modifier": ["Normal"], "highest_spell_level_offered": "x",)"
      R"( "chain_event_donation_trigger_platinum": {}, "chain_event_donations": "",)"
      R"( "text_1": [], "text_2": {}, "picture": {"filename": "x"}})"));
  std::string written = f.Events();
  // "Resurrection" is a level 7 spell, so finding it shows that the retained limit of 7 also
  // reached the spell list and not just the "maxLevel" member.
  for (const char* member :
       {"\"forceExit\":\"false\"", "\"allowDonations\":\"false\"", "\"costFactor\":\"Free\"",
        "\"maxLevel\":\"7\"", "\"donationTrigger\":\"0\"", "\"donationChain\":\"0\"",
        "\"totalDonation\":\"0\"", "Resurrection"}) {
    EXPECT_NE(written.find(member), std::string::npos) << member << "\n" << written;
  }
  // The picture is an object with a "filename" inside, but that name is not looked at. It reads as
  // an empty text, which gives no picture.
  EXPECT_EQ(written.find("picture1"), std::string::npos) << written;
  // The keys are present, so none counts as missing, and falling back to a default is silent.
  EXPECT_EQ(f.Printed(), "");
}

}  // namespace
}  // namespace zanthor
