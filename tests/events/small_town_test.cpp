// Tests of small towns: services written before the town, their ids, fees and defaults.
#include "events/small_town.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "base/fatal_error.h"
#include "events/event_fixture.h"

namespace zanthor {
namespace {

using testing::EventFixture;
using testing::Report;

// "picture1" of a small picture whose file is `file`, as a member of "general".
std::string Picture1(const std::string& file) {
  // The text ends at the closing brace, with neither comma nor line break. The caller adds them,
  // because a service's picture is the last member of "general" while the full town's is followed
  // by its text.
  return "            \"picture1\":{\n"
         "               \"picType\":[SmallPicDib],\n"
         "               \"filename\":\"" +
         file +
         "\",\n"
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
         "            }";
}

// "general" of a service event that a town on line 2 made: no cell, the default
// trigger, the service's own picture.
std::string ServiceGeneral(const std::string& type, const std::string& id,
                           const std::string& file) {
  // The result ends with a comma because "particular" follows. Services are written with the line
  // of their town, as they have no JSON object of their own.
  return "         \"general\":{\"json Line Number\":\"2\",\n"
         "            \"eventType\":\"" +
         type +
         "\",\n"
         "            \"eventID\":\"" +
         id +
         "\",\n"
         "            \"xy\":[-1,-1],\n"
         "            \"control\":{\n"
         "               \"facing\":\"Any/All Side(s)\"\n"
         "            },\n" +
         Picture1(file) +
         "\n"
         "         },\n";
}

// A level whose only event is a town on line 2 with the given details, standing in
// cell (2, 3).
EventFixture Town(const std::string& details) {
  return EventFixture(
      "{\"events\": [\n"
      " {\"id\": \"7\", \"type\": \"Small Town\", \"trigger\": \"always\", \"details\": {\n" +
      details + "}}\n]}");
}

// The values mix the accepted spellings "true" and "1" with "false", "0" and "yes", which do not
// count. Torch has no quantity, so its default shows up next to Rope's 10. The line breaks are
// added between the raw strings, which hold none themselves.
const char kFullTown[] =
    R"(  "has_inn": "true", "has_shop": "1", "has_tavern": "true", "has_temple": "true",)"
    "\n"
    R"(  "has_traininghall": "true", "has_vault": "true", "text": "Welcome", "tavern_tale": "A tale",)"
    "\n"
    R"(  "picture": "Gate", "traininghall_temple_cost_modifier": "Div 1.5", "shop_cost_modifier": "Mult 2",)"
    "\n"
    R"(  "can_cleric_train": "true", "can_fighter_train": "false", "can_mage_train": "true",)"
    "\n"
    R"(  "can_paladin_train": "0", "can_ranger_train": "1", "can_thief_train": "yes",)"
    "\n"
    R"(  "highest_spell_level_offered": "4",)"
    "\n"
    R"(  "shop_items": [{"id": "3", "name": "Rope", "quantity": "10"}, {"id": "9", "name": "Torch"}])";

// The services are events of their own, and the town refers to them by id, so their ids must be
// fixed before the town is written. The town's settings end up in different services: "Div 1.5" is
// the temple's cost factor and also turns the hall's 1000 into 666, and a highest level of 4 lists
// the cures of levels 1, 3 and 4. Shop items use their own ids, 3 and 9, as keys and are written
// by name alone, with 0 charges, unlike those of a Shop event.
TEST(SmallTownTest, WritesEveryServiceBeforeTheTownThatChainsThem) {
  EventFixture f = Town(kFullTown);
  // Only the town has a cell; its services keep [-1,-1].
  f.level.cells.Add(7, 2, 3);
  // The rows map the fixed picture names that the services use, and "Gate" for the town. The
  // vault's "Sasha" has no row on purpose, so that name is written as it is and gives the one
  // printed line below.
  f.artMap = ArtMap({{"Gate", "gate.png"},
                     {"Bartender", "bar.png"},
                     {"Temple Priest", "priest.png"},
                     {"Arms Master", "arms.png"},
                     {"Shopkeeper", "shop.png"},
                     {"Camp 3", "inn.png"}});
  // The level's ids run to 7, so the services take 8 to 13 in the order they are
  // written; "chains" names them in an order of its own. "has_shop" "1" counts,
  // "can_thief_train" "yes" does not, and "can_mage_train" trains the magic-user.
  EXPECT_EQ(
      f.Events(),
      "\"events\":[\n"
      "      {\n" +
          ServiceGeneral("Tavern", "8", "bar.png") +
          "         \"particular\":{\n"
          "            \"forceExit\":\"false\",\n"
          "            \"inflation\":\"0\",\n"
          "            \"barkeep\":\"0\",\n"
          "            \"allowFights\":\"false\",\n"
          "            \"allowDrinks\":\"false\",\n"
          "            \"fightChain\":\"0\",\n"
          "            \"drinkChain\":\"0\",\n"
          "            \"drinkPointTrigger\":\"0\",\n"
          "            \"taleOrder\":\"In Order\",\n"
          "            \"eachTaleOnlyOnce\":\"false\",\n"
          "            \"tales\":[\n"
          "               {\"index\":\"0\",\"count\":\"999\",\"text\":\"A tale\"}\n"
          "            ],\n"
          "            \"drinks\":[]\n"
          "         }\n"
          "      },\n"
          "      {\n" +
          ServiceGeneral("Temple", "9", "priest.png") +
          "         \"particular\":{\n"
          "            \"forceExit\":\"true\",\n"
          "            \"allowDonations\":\"true\",\n"
          "            \"costFactor\":\"Div 1.5\",\n"
          "            \"maxLevel\":\"4\",\n"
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
          "Wounds|cleric|4\",\"memorized\":\"0\",\"level\":\"4\",\"selected\":\"0\"}\n"
          "               ]\n"
          "            }\n"
          "         }\n"
          "      },\n"
          "      {\n" +
          ServiceGeneral("Training Hall", "10", "arms.png") +
          "         \"particular\":{\n"
          "            \"forceExit\":\"false\",\n"
          "            \"cost\":\"666\",\n"
          "            \"baseclasses\":[\n"
          "               "
          "{\"id\":\"cleric\",\"minLevel\":\"1\",\"maxLevel\":\"40\",\"whatever\":\"\"},\n"
          "               "
          "{\"id\":\"magic-user\",\"minLevel\":\"1\",\"maxLevel\":\"40\",\"whatever\":\"\"},\n"
          "               "
          "{\"id\":\"ranger\",\"minLevel\":\"1\",\"maxLevel\":\"40\",\"whatever\":\"\"}\n"
          "            ]\n"
          "         }\n"
          "      },\n"
          "      {\n" +
          ServiceGeneral("Shop", "11", "shop.png") +
          "         \"particular\":{\n"
          "            \"forceExit\":\"false\",\n"
          "            \"costFactor\":\"Mult 2\",\n"
          "            \"costToID\":\"20\",\n"
          "            \"buybackPercentage\":\"0\",\n"
          "            \"buyItemsSoldOnly\":\"false\",\n"
          "            \"sellPrice\":\"0\",\n"
          "            \"canID\":\"true\",\n"
          "            \"canAppraiseGems\":\"true\",\n"
          "            \"canAppraiseJewels\":\"true\",\n"
          "            \"inventory\":[\n"
          "               {\n"
          "                  \"key\":\"3\",\n"
          "                  \"itemID\":\"Rope\",\n"
          "                  \"ready\":\"0\",\n"
          "                  \"quantity\":\"10\",\n"
          "                  \"identified\":\"0\",\n"
          "                  \"charges\":\"0\",\n"
          "                  \"cursed\":\"0\",\n"
          "                  \"paid\":\"0\"\n"
          "               },\n"
          "               {\n"
          "                  \"key\":\"9\",\n"
          "                  \"itemID\":\"Torch\",\n"
          "                  \"ready\":\"0\",\n"
          "                  \"quantity\":\"0\",\n"
          "                  \"identified\":\"0\",\n"
          "                  \"charges\":\"0\",\n"
          "                  \"cursed\":\"0\",\n"
          "                  \"paid\":\"0\"\n"
          "               }\n"
          "            ]\n"
          "         }\n"
          "      },\n"
          "      {\n" +
          ServiceGeneral("Camp", "12", "inn.png") +
          "         \"particular\":{\n"
          "            \"forceExit\":\"false\"\n"
          "         }\n"
          "      },\n"
          "      {\n" +
          ServiceGeneral("Vault", "13", "Sasha") +
          "         \"particular\":{\n"
          "            \"forceBackup\":\"false\",\n"
          "            \"vaultID\":\"0\"\n"
          "         }\n"
          "      },\n"
          "      {\n"
          "         \"general\":{\"json Line Number\":\"2\",\n"
          "            \"eventType\":\"Small Town\",\n"
          "            \"eventID\":\"7\",\n"
          "            \"xy\":[2,3],\n"
          "            \"control\":{\n"
          "               \"facing\":\"Any/All Side(s)\"\n"
          "            },\n" +
          Picture1("gate.png") +
          ",\n"
          "            \"text\":\"Welcome\"\n"
          "         },\n"
          "         \"particular\":{\n"
          "            "
          "\"chains\":{\"temple\":\"9\",\"train\":\"10\",\"shop\":\"11\",\"inn\":\"12\",\"tavern\":"
          "\"8\",\"vault\":\"13\"}\n"
          "         }\n"
          "      }\n"
          "   ]");
  // The full town gives the keys it is asked for, and Torch's missing quantity is not reported, so
  // only the vault's picture remains.
  EXPECT_EQ(f.Printed(), "Unable to map graphic for picture 'Sasha'\n");
  // Six services took 8 to 13, which leaves 14 as the next free id.
  EXPECT_EQ(f.level.nextEventId, 14);
}

// The highest id in the level is the town's 16, so the temple becomes 17 and "chains" names it
// alone.
TEST(SmallTownTest, ATownWithOnlyATempleTakesTheNextIdAndReportsItsMissingKeys) {
  // Without a shop's item list the temple's keys are reported too; an absent highest
  // spell level offers no spell.
  EventFixture f(
      "{\"events\": [\n"
      " {\"id\": \"16\", \"type\": \"Small Town\", \"trigger\": \"always\",\n"
      "  \"details\": {\"has_temple\": \"true\"}}\n"
      "]}");
  // Only the temple needs a row: the town has no picture, so its "general" has no "picture1" and
  // nothing is printed about an unmapped one.
  f.artMap = ArtMap(std::vector<ArtRow>{{"Temple Priest", "priest.png"}});
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n" +
                ServiceGeneral("Temple", "17", "priest.png") +
                "         \"particular\":{\n"
                "            \"forceExit\":\"true\",\n"
                "            \"allowDonations\":\"true\",\n"
                "            \"costFactor\":\"Normal\",\n"
                "            \"maxLevel\":\"0\",\n"
                "            \"donationTrigger\":\"0\",\n"
                "            \"donationChain\":\"0\",\n"
                "            \"totalDonation\":\"0\",\n"
                "            \"spellbook\":{\n"
                "               \"useLimits\":\"true\",\n"
                "               \"spellList\":[]\n"
                "            }\n"
                "         }\n"
                "      },\n"
                "      {\n"
                "         \"general\":{\"json Line Number\":\"2\",\n"
                "            \"eventType\":\"Small Town\",\n"
                "            \"eventID\":\"16\",\n"
                "            \"xy\":[-1,-1],\n"
                "            \"control\":{\n"
                "               \"facing\":\"Any/All Side(s)\"\n"
                "            }\n"
                "         },\n"
                "         \"particular\":{\n"
                "            \"chains\":{\"temple\":\"17\"}\n"
                "         }\n"
                "      }\n"
                "   ]");
  // One service was made, so the counter moves from 17 to 18.
  EXPECT_EQ(f.level.nextEventId, 18);
  std::string printed;
  // The shared cost modifier stands here twice: it is looked for first with the town's other keys
  // and again when the temple is set up. There is no third report because no training hall is
  // made. The highest spell level is looked for only by the temple's set-up, hence its place at
  // the end. "shop_items" is missing as well, but without a shop nobody asks for it.
  for (const char* key :
       {"has_inn", "has_shop", "has_tavern", "has_traininghall", "has_vault", "text", "tavern_tale",
        "picture", "traininghall_temple_cost_modifier", "shop_cost_modifier", "can_cleric_train",
        "can_fighter_train", "can_mage_train", "can_paladin_train", "can_ranger_train",
        "can_thief_train", "traininghall_temple_cost_modifier", "highest_spell_level_offered"}) {
    printed += Report(std::string("Cannot find data named ") + key, 3);
  }
  EXPECT_EQ(f.Printed(), printed);
}

// None of the service values is "true" or "1", so no service is made, and the "can_..." keys have
// no effect without a training hall. Empty strings count as present: nothing is reported, yet an
// empty text or picture adds no member to the town.
TEST(SmallTownTest, WithoutServicesWritesOnlyTheTownWithEmptyChains) {
  EventFixture f =
      Town(R"("has_inn": "yes", "has_shop": "True", "has_tavern": "2", "has_temple": "",)"
           R"( "has_traininghall": "false", "has_vault": "0", "text": "", "tavern_tale": "",)"
           R"( "picture": "", "traininghall_temple_cost_modifier": "", "shop_cost_modifier": "",)"
           R"( "can_cleric_train": "1", "can_fighter_train": "1", "can_mage_train": "1",)"
           R"( "can_paladin_train": "1", "can_ranger_train": "1", "can_thief_train": "1")");
  // "chains" is still written when it has no entries.
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"2\",\n"
            "            \"eventType\":\"Small Town\",\n"
            "            \"eventID\":\"7\",\n"
            "            \"xy\":[-1,-1],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            }\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"chains\":{}\n"
            "         }\n"
            "      }\n"
            "   ]");
  // No service took an id, so the counter stays one past the town's 7.
  EXPECT_EQ(f.level.nextEventId, 8);
  // The details have no "highest_spell_level_offered" either; that stays quiet because no temple
  // is set up.
  EXPECT_EQ(f.Printed(), "");
}

// The comparison is exact: "True" differs in case and "01" is not read as the number 1. The vault
// stands for the services here.
TEST(SmallTownTest, HasAServiceOnlyForTrueAndOne) {
  struct Case {
    const char* value;
    bool has;
  };
  // The "{}" entry stands for an object in place of a string.
  const Case cases[] = {{"true", true}, {"1", true}, {"yes", false}, {"True", false},
                        {"2", false},   {"", false}, {"01", false},  {"{}", false}};
  for (const Case& c : cases) {
    // The marker "{}" goes in without quotes, so the JSON value is a real object; the others
    // become strings. Comparing with a std::string compares the characters, where two plain
    // pointers would compare addresses.
    std::string value = c.value == std::string("{}") ? "{}" : std::string("\"") + c.value + "\"";
    EventFixture f = Town("\"has_vault\": " + value);
    std::string written = f.Events();
    // The event and the link to it are checked separately, because a service must have both or
    // neither.
    EXPECT_EQ(written.find("\"eventType\":\"Vault\"") != std::string::npos, c.has)
        << c.value << "\n"
        << written;
    // The vault is the only service, so it takes the first id after the town's 7.
    EXPECT_EQ(written.find("\"vault\":\"8\"") != std::string::npos, c.has) << c.value;
  }
}

// What counts is that the shop really reads a list, even an empty one. The written values are the
// same in the three cases; only the number of reports changes.
TEST(SmallTownTest, AShopsItemListMakesTheTempleAndTrainingHallKeysQuiet) {
  // The cost modifier is looked for once before the set-ups and, unless the shop
  // listed its items, reported again by each set-up that uses it.
  const std::string services =
      R"("has_inn": "0", "has_tavern": "0", "has_temple": "1", "has_traininghall": "1",)"
      R"( "has_vault": "0", "text": "", "tavern_tale": "", "picture": "", "shop_cost_modifier": "",)"
      R"( "can_cleric_train": "0", "can_fighter_train": "0", "can_mage_train": "0",)"
      R"( "can_paladin_train": "0", "can_ranger_train": "0", "can_thief_train": "0")";
  const std::string modifier =
      Report("Cannot find data named traininghall_temple_cost_modifier", 2);
  const std::string level = Report("Cannot find data named highest_spell_level_offered", 2);
  // The services' pictures, which no art map row maps, are said as they are written.
  const std::string pictures =
      "Unable to map graphic for picture 'Temple Priest'\n"
      "Unable to map graphic for picture 'Arms Master'\n";
  // The shop's message is kept apart because the case without a shop must not print it.
  const std::string shopPicture = "Unable to map graphic for picture 'Shopkeeper'\n";
  struct Case {
    const char* description;
    std::string details;
    std::string printed;
  };
  // With a list, the modifier is reported once, by the first look. With a shop but no list, the
  // first look is followed by the report for the list, then the modifier and level from the
  // temple, then the modifier from the training hall: three modifier reports in total. With no
  // shop, the list is present but has no effect, so the same reports appear without the one for
  // the list. The picture messages come last, temple before hall before shop.
  const Case cases[] = {
      {"an empty list of shop items", services + R"(, "has_shop": "1", "shop_items": [])",
       modifier + pictures + shopPicture},
      {"a shop without its list", services + R"(, "has_shop": "1")",
       modifier + Report("Cannot find data named shop_items", 2) + modifier + level + modifier +
           pictures + shopPicture},
      {"no shop", services + R"(, "has_shop": "0", "shop_items": [])",
       modifier + modifier + level + modifier + pictures},
  };
  for (const Case& c : cases) {
    EventFixture f = Town(c.details);
    std::string written = f.Events();
    EXPECT_EQ(f.Printed(), c.printed) << c.description;
    // Without a modifier the temple charges "Normal" and the hall the unchanged 1000. The hall
    // trains no class, since the "can_..." keys are "0".
    for (const char* member : {"\"costFactor\":\"Normal\"", "\"maxLevel\":\"0\"",
                               "\"spellList\":[]", "\"cost\":\"1000\"", "\"baseclasses\":[]"}) {
      EXPECT_NE(written.find(member), std::string::npos) << c.description << ": " << member;
    }
  }
}

// The same missing key means different things: a town's temple takes it as level 0 and offers no
// spells, while a Temple event takes level 7.
TEST(SmallTownTest, ATownTempleWithoutAHighestLevelOffersNothingUnlikeATemple) {
  EventFixture f(
      "{\"events\": [\n"
      " {\"id\": \"1\", \"type\": \"Small Town\", \"trigger\": \"always\", \"details\": {\n"
      "  \"has_temple\": \"1\", \"has_shop\": \"1\", \"shop_items\": []}},\n"
      " {\"id\": \"2\", \"type\": \"Temple\", \"trigger\": \"always\", \"details\": {}}\n"
      "]}");
  std::string written = f.Events();
  // The events written for the town have the ids 3, 4 and 1, so the first "eventID" of 2 belongs
  // to the level's own temple and splits the output in two.
  size_t standalone = written.find("\"eventID\":\"2\"");
  // This must stop the test: substr() throws if it is asked to start at npos.
  ASSERT_NE(standalone, std::string::npos) << written;
  std::string town = written.substr(0, standalone);
  std::string temple = written.substr(standalone);
  EXPECT_NE(town.find("\"maxLevel\":\"0\""), std::string::npos) << town;
  EXPECT_NE(town.find("\"spellList\":[]"), std::string::npos) << town;
  // Level 7 is the default, and a level 7 spell in the list shows that the list reaches that far.
  EXPECT_NE(temple.find("\"maxLevel\":\"7\""), std::string::npos) << temple;
  EXPECT_NE(temple.find("Resurrection|cleric|7"), std::string::npos) << temple;
  // The town's temple took the first free id, 3, and the level's own temple kept 2.
  EXPECT_NE(town.find("\"chains\":{\"temple\":\"3\",\"shop\":\"4\"}"), std::string::npos) << town;
}

// The fee starts from 1000 and is divided or multiplied by the number in the modifier. An unknown
// name leaves it at 1000.
TEST(SmallTownTest, TrainsForTheFeeItsCostModifierGives) {
  struct Case {
    const char* modifier;
    int32_t cost;
  };
  // Fractions are cut off, not rounded: 1000 / 1.5 gives 666 and 1000 / 3 gives 333. The last four
  // names are not exact matches, whether by case, a trailing space, an empty string or a missing
  // prefix, so they cost the normal 1000.
  const Case cases[] = {
      {"Free", 0},        {"Div 100", 10},    {"Div 50", 20},     {"Div 20", 50},
      {"Div 10", 100},    {"Div 5", 200},     {"Div 4", 250},     {"Div 3", 333},
      {"Div 2", 500},     {"Div 1.5", 666},   {"Normal", 1000},   {"Mult 1.5", 1500},
      {"Mult 2", 2000},   {"Mult 3", 3000},   {"Mult 4", 4000},   {"Mult 5", 5000},
      {"Mult 10", 10000}, {"Mult 20", 20000}, {"Mult 50", 50000}, {"Mult 100", 100000},
      {"normal", 1000},   {"Div 1.5 ", 1000}, {"", 1000},         {"100", 1000},
  };
  for (const Case& c : cases) {
    // The function needs only the modifier's name, so the table runs without a level.
    EXPECT_EQ(TownTrainingCost(c.modifier), c.cost) << c.modifier;
  }
  // The same modifier gives the town's temple a cost factor and its shop none.
  EventFixture f =
      Town(R"("has_temple": "1", "has_traininghall": "1", "has_shop": "1", "shop_items": [],)"
           R"( "traininghall_temple_cost_modifier": "Mult 50", "shop_cost_modifier": "Div 3")");
  std::string written = f.Events();
  // "Mult 50" reaches both the temple, as a cost factor, and the hall, as 1000 * 50 = 50000. "Div
  // 3" comes from the shop's own key, which shows that the two keys are not mixed up.
  for (const char* member :
       {"\"costFactor\":\"Mult 50\"", "\"cost\":\"50000\"", "\"costFactor\":\"Div 3\""}) {
    EXPECT_NE(written.find(member), std::string::npos) << member << "\n" << written;
  }
}

// A bad value spoils only its own member, not the item or the run. An id of "x" becomes 0, a name
// that is a list becomes empty, and a quantity that is an object becomes 0. A negative id is kept,
// and "2junk" gives the 2 it starts with.
TEST(SmallTownTest, ShopItemsOfTheWrongKindGiveTheStatedDefaults) {
  EventFixture f =
      Town(R"("has_shop": "1", "shop_items": [{"id": "x", "name": ["Rope"], "quantity": {}},)"
           R"( {}, {"id": "-4", "name": "Torch", "quantity": "2junk"}])");
  std::string written = f.Events();
  // Each search text spans neighbouring members, so it matches only if the values belong to the
  // same item. The line breaks and indentation are therefore part of the check.
  for (const char* member :
       {"\"key\":\"0\",\n                  \"itemID\":\"\",\n                  \"ready\":\"0\",\n"
        "                  \"quantity\":\"0\"",
        "\"key\":\"-4\",\n                  \"itemID\":\"Torch\",\n                  "
        "\"ready\":\"0\",\n"
        "                  \"quantity\":\"2\""}) {
    EXPECT_NE(written.find(member), std::string::npos) << member << "\n" << written;
  }
  // The empty element is an item too, with every default.
  size_t items = 0;
  // The search resumes one character past the last match; starting at the match itself would find
  // it again without end.
  for (size_t at = written.find("\"itemID\""); at != std::string::npos;
       at = written.find("\"itemID\"", at + 1)) {
    ++items;
  }
  // Three elements give three items, so the empty one is neither skipped nor merged with another.
  EXPECT_EQ(items, 3u) << written;
}

// The town's id is one below the largest signed 32-bit value. The tavern takes 2147483647 and the
// next step wraps, so the vault's id is negative as a signed number but is written unsigned, as
// 2147483648.
TEST(SmallTownTest, ServiceIdsWrapAtTheLargestId) {
  EventFixture f(
      "{\"events\": [\n"
      " {\"id\": \"2147483646\", \"type\": \"Small Town\", \"trigger\": \"always\",\n"
      "  \"details\": {\"has_tavern\": \"1\", \"has_vault\": \"1\"}}\n"
      "]}");
  std::string written = f.Events();
  EXPECT_NE(written.find("\"chains\":{\"tavern\":\"2147483647\",\"vault\":\"2147483648\"}"),
            std::string::npos)
      << written;
  // The counter itself is signed: the vault took INT_MIN, which leaves INT_MIN + 1.
  EXPECT_EQ(f.level.nextEventId, INT_MIN + 1);
  // Without a tale the town's tavern tells none.
  EXPECT_NE(written.find("\"tales\":[]"), std::string::npos) << written;
}

// These texts are valid JSON, but a value has the wrong shape. Such a value is fatal for the item
// list, its elements and the details, whereas a wrong kind of value inside an item only gives a
// default.
TEST(SmallTownTest, ListsOfTheWrongShapeEndTheRunAsTheReaderDoes) {
  struct Case {
    const char* description;
    std::string text;
    const char* message;
  };
  // The level texts are written out in full because the last case replaces "details" itself, which
  // Town() would always make an object.
  const Case cases[] = {
      {"shop items that are not a list",
       R"({"events": [{"id": "1", "type": "Small Town", "details": {"has_shop": "1", "shop_items": {"id": "1"}}}]})",
       "Expected an open Bracket"},
      {"a shop item that is not an object",
       R"({"events": [{"id": "1", "type": "Small Town", "details": {"has_shop": "1", "shop_items": ["Rope"]}}]})",
       "Expected an open Brace"},
      {"details that are not an object",
       R"({"events": [{"id": "1", "type": "Small Town", "details": "town"}]})",
       "Expected an open Brace"},
  };
  for (const Case& c : cases) {
    // The fixture is made before the try block, so an error counts only if it comes from Events().
    EventFixture f(c.text);
    try {
      f.Events();
      // Reaching this line means that the wrong shape was accepted; the failure is recorded and
      // the loop goes on to the next case.
      ADD_FAILURE() << c.description << ": no error";
    } catch (const FatalError& e) {
      // The kind is checked as well as the message, so an error reported in some other way would
      // not pass.
      EXPECT_EQ(e.kind, FatalError::Kind::kReaderError) << c.description;
      EXPECT_EQ(e.message, c.message) << c.description;
    }
  }
}

}  // namespace
}  // namespace zanthor
