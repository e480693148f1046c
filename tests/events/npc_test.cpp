// Tests of Add NPC, Remove NPC and NPC Says: their keys, distances, pictures, defaults.
#include "events/npc.h"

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

// The text comes from "details" but is written under "general", while the other values go to
// "particular". The empty picture leaves out "picture1", and the trigger "always" adds nothing to
// "control" beside the facing. "UseOriginal" is written as false without a key of that name in the
// event.
TEST(AddNpcTest, ConvertsItsKeys) {
  EventFixture f(OneEvent(
      R"("id": 3, "type": "Add NPC", "trigger": "always", "details": {"picture_distance": "Nearby", )"
      R"("npc": "Gwen the Bold", "npc_added_with_pcnt_of_max_hitpoints": 75, "text": "Gwen joins you.", )"
      R"("picture": ""})"));
  // The cell is tied to the event by its id: 3 is the event, and 2 and 5 become its "xy". It has
  // to be in place before Events converts the level. An event without a cell gets [-1,-1], as in
  // the tests below.
  f.level.cells.Add(3, 2, 5);
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"1\",\n"
            "            \"eventType\":\"Add NPC\",\n"
            "            \"eventID\":\"3\",\n"
            "            \"xy\":[2,5],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            },\n"
            "            \"text\":\"Gwen joins you.\"\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"distance\":\"Nearby\",\n"
            "            \"character\":\"Gwen the Bold\",\n"
            "            \"HitPointModification\":\"75\",\n"
            "            \"UseOriginal\":\"false\"\n"
            "         }\n"
            "      }\n"
            "   ]");
  EXPECT_EQ(f.Printed(), "");
}

// Both character keys are present with different names, so the output shows which one is used.
// "Someone Else" must not appear, and the unused "npc" key is passed over without a report.
TEST(RemoveNpcTest, TakesItsCharacterFromTheInPartyKey) {
  EventFixture f(OneEvent(
      R"("id": 9, "type": "Remove NPC", "trigger": "always", "details": {"picture_distance": "Far Away", )"
      R"("picture": "", "if_npc_in_party": "Brother Tomas", "npc": "Someone Else", "text": "Tomas bows."})"));
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"1\",\n"
            "            \"eventType\":\"Remove NPC\",\n"
            "            \"eventID\":\"9\",\n"
            "            \"xy\":[-1,-1],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            },\n"
            "            \"text\":\"Tomas bows.\"\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"distance\":\"Far Away\",\n"
            "            \"character\":\"Brother Tomas\"\n"
            "         }\n"
            "      }\n"
            "   ]");
  EXPECT_EQ(f.Printed(), "");
}

// The element has a text of its own, so the expected output also proves that "text_1" replaces it.
// The second and third text get numbered keys, the first does not. The highlight is given as the
// number 1 and written as true, just like the return flag that is given as a real true.
TEST(NpcSaysTest, ItsThreeTextsAndItsPictureGoToGeneral) {
  EventFixture f(OneEvent(
      R"("id": 16, "type": "NPC Says", "trigger": "always", "text": "From the element", )"
      R"("details": {"if_npc_in_party": "Brother Tomas", "picture_distance": "Far Away", )"
      R"("picture": "Brother Tomas", "sound": "chant.wav", "text_1_press_return": true, )"
      R"("text_1_highlight": 1, "text_1": "Peace be with you.", "text_2": "The chief keeps the key.", )"
      R"("text_3": "Go now."})"));
  // The event names a picture and the art map supplies the file to write for it. The two strings
  // differ here, so writing the name straight through would fail the test.
  f.artMap.Add({"Brother Tomas", "pic_BrotherTomas.png"});
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"1\",\n"
            "            \"eventType\":\"NPC Says\",\n"
            "            \"eventID\":\"16\",\n"
            "            \"xy\":[-1,-1],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            },\n"
            "            \"picture1\":{\n"
            "               \"picType\":[SmallPicDib],\n"
            "               \"filename\":\"pic_BrotherTomas.png\",\n"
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
            "            \"text\":\"Peace be with you.\",\n"
            "            \"text2\":\"The chief keeps the key.\",\n"
            "            \"text3\":\"Go now.\"\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"characterID\":\"Brother Tomas\",\n"
            "            \"distance\":\"Far Away\",\n"
            "            \"sound\":\"chant.wav\",\n"
            "            \"mustHitReturn\":\"true\",\n"
            "            \"highlight\":\"true\"\n"
            "         }\n"
            "      }\n"
            "   ]");
  EXPECT_EQ(f.Printed(), "");
}

// With nothing in "details", each type reports the keys it needs on the line of
// "details", stays silent about the others, and writes its defaults.
TEST(NpcEventsTest, EmptyDetailsReportTheNeededKeysAndWriteTheDefaults) {
  // The printed text is a std::string because it is joined from several reports; the other fields
  // are plain literals.
  struct Case {
    const char* type;
    std::string printed;
    const char* particular;
  };
  // Reports are compared as one text, so the order in which a converter reads its keys is part of
  // what is tested. Remove NPC, for example, asks for the picture before the character, and Add
  // NPC asks for it last. Reordering two reads breaks the test even when the written event stays
  // the same.
  const Case cases[] = {
      {"Add NPC",
       Report("Cannot find data named picture_distance", 3) +
           Report("Cannot find data named npc", 3) +
           Report("Cannot find data named npc_added_with_pcnt_of_max_hitpoints", 3) +
           Report("Cannot find data named text", 3) + Report("Cannot find data named picture", 3),
       "\"particular\":{\n"
       "            \"distance\":\"Up Close\",\n"
       "            \"character\":\"\",\n"
       "            \"HitPointModification\":\"100\",\n"
       "            \"UseOriginal\":\"false\"\n"
       "         }"},
      {"Remove NPC",
       Report("Cannot find data named picture_distance", 3) +
           Report("Cannot find data named picture", 3) +
           Report("Cannot find data named if_npc_in_party", 3) +
           Report("Cannot find data named text", 3),
       "\"particular\":{\n"
       "            \"distance\":\"Up Close\",\n"
       "            \"character\":\"\"\n"
       "         }"},
      // From "sound" on, what the character says is silent.
      {"NPC Says",
       Report("Cannot find data named if_npc_in_party", 3) +
           Report("Cannot find data named picture_distance", 3) +
           Report("Cannot find data named picture", 3),
       "\"particular\":{\n"
       "            \"characterID\":\"\",\n"
       "            \"distance\":\"Up Close\",\n"
       "            \"mustHitReturn\":\"false\",\n"
       "            \"highlight\":\"false\"\n"
       "         }"},
  };
  for (const Case& c : cases) {
    EventFixture f(EventOnLine2(c.type, ""));
    // This call has to come before the check of the printed text, because the reports are made
    // while the event is converted. A "sound" that is missing is left out of NPC Says altogether,
    // whereas a missing character is written as an empty string.
    EXPECT_EQ(ParticularOf(f), c.particular) << c.type;
    EXPECT_EQ(f.Printed(), c.printed) << c.type;
  }
}

// The comparison respects case: "nearby" and "far away" are no known distances and become "Up
// Close", as does the empty text. None of these replacements is reported, since the key itself is
// there.
TEST(NpcEventsTest, TheDistanceIsOneOfTheTablesOwnNames) {
  struct Case {
    const char* distance;
    const char* written;
  };
  const Case cases[] = {
      {"Nearby", "Nearby"},     {"nearby", "Up Close"},   {"Far Away", "Far Away"},
      {"far away", "Up Close"}, {"Up Close", "Up Close"}, {"", "Up Close"},
  };
  // Six distances are run through three event types, 18 documents in all, because each type
  // converts its own details and could treat the distance differently.
  for (const char* type : {"Add NPC", "Remove NPC", "NPC Says"}) {
    for (const Case& c : cases) {
      // The details carry the needed keys of the three types at once, so one text serves them all
      // and no report of a missing key can appear. Keys that a type does not use are ignored
      // silently.
      EventFixture f(EventOnLine2(
          type, std::string(R"("picture_distance": ")") + c.distance +
                    R"(", "npc": "", "npc_added_with_pcnt_of_max_hitpoints": 0, "text": "",)"
                    R"( "picture": "", "if_npc_in_party": "")"));
      std::string written = ParticularOf(f);
      // Just the distance is searched for, because the rest of "particular" differs from type to
      // type. The closing quote in the search keeps a longer name from matching.
      EXPECT_NE(written.find(std::string("\"distance\":\"") + c.written + "\""), std::string::npos)
          << type << " / " << c.distance << "\n"
          << written;
      EXPECT_EQ(f.Printed(), "") << type << " / " << c.distance;
    }
  }
}

// The details' "picture" replaces the element's when it is there, an empty one
// taking the picture away; without it the element's picture stays.
TEST(NpcEventsTest, TheDetailsPictureReplacesTheElementsWhenPresent) {
  // The filename is compared only where a picture is expected; the empty one in the second case is
  // never looked at.
  struct Case {
    const char* details;
    bool picture;
    const char* filename;
  };
  const Case cases[] = {
      {R"("picture": "Priestess")", true, "Priestess"},
      {R"("picture": "")", false, ""},
      {R"("other": 1)", true, "Tree"},
  };
  for (const char* type : {"Add NPC", "Remove NPC", "NPC Says"}) {
    for (const Case& c : cases) {
      EventFixture f(OneEvent(std::string(R"("id": 1, "type": ")") + type +
                              R"(", "trigger": "always", "picture": "Tree", "details": {)" +
                              c.details + "}"));
      // Each picture maps to its own name, so the filename in the output tells directly whether
      // the picture of the details or that of the element was used.
      f.artMap.Add({"Priestess", "Priestess"});
      f.artMap.Add({"Tree", "Tree"});
      // The whole event is needed here, since "picture1" stands under "general" and ParticularOf
      // would cut it away. The printed text is not checked, because these details leave out other
      // needed keys.
      std::string written = f.Events();
      // Both sides are truth values, so the check fails when a picture is missing as well as when
      // one is written that should have been taken away.
      EXPECT_EQ(written.find("\"picture1\"") != std::string::npos, c.picture)
          << type << " / " << c.details;
      if (c.picture) {
        EXPECT_NE(written.find(std::string("\"filename\":\"") + c.filename + "\""),
                  std::string::npos)
            << type << " / " << c.details << "\n"
            << written;
      }
    }
  }
}

TEST(NpcEventsTest, ValuesOfTheWrongKindGiveTheDefaults) {
  // A number that is no number leaves the 100 percent; a list or an object where a
  // text belongs reads as an empty text.
  EventFixture f(OneEvent(
      R"("id": 1, "type": "Add NPC", "trigger": "always", "details": {"picture_distance": ["Nearby"], )"
      R"("npc": {"name": "Gwen"}, "npc_added_with_pcnt_of_max_hitpoints": "lots", "text": "", "picture": ""})"));
  // The list around "Nearby" is not opened: it reads as an empty text, and that falls back to "Up
  // Close". The word "lots" keeps the default of 100 and does not become 0.
  EXPECT_EQ(ParticularOf(f),
            "\"particular\":{\n"
            "            \"distance\":\"Up Close\",\n"
            "            \"character\":\"\",\n"
            "            \"HitPointModification\":\"100\",\n"
            "            \"UseOriginal\":\"false\"\n"
            "         }");
  // A key with a value of the wrong kind counts as present, so nothing is reported. Missing data
  // is announced; unusable data is replaced in silence.
  EXPECT_EQ(f.Printed(), "");
}

// Wrong kinds are tolerated for the values inside "details", but "details" itself must be an
// object. The text "Hi" stops the conversion with an exception, and no event is produced with
// defaults. The line is 1 because OneEvent puts the event on the first line.
TEST(NpcEventsTest, DetailsThatAreNotAnObjectEndTheRunAsAReaderError) {
  EventFixture f(OneEvent(R"("id": 1, "type": "NPC Says", "trigger": "always", "details": "Hi")"));
  try {
    f.Events();
    // Reached only if Events returns, which would otherwise let the test pass without a single
    // check.
    ADD_FAILURE() << "no error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.kind, FatalError::Kind::kReaderError);
    EXPECT_EQ(error.message, "Expected an open Brace");
    EXPECT_EQ(error.line, 1u);
  }
}

}  // namespace
}  // namespace zanthor
