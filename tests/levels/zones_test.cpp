// Tests of zones and step events: listed and default zones, pictures, rest settings.
#include "levels/zones.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "design/writer.h"
#include "levels/level_test_support.h"
#include "levels/map_grid.h"

namespace zanthor {
namespace {

// A document whose root stands for a level's "config", and an art map to write
// its pictures with.
struct ConfigFixture {
  testing::TempFolder folder;
  // Members are built in the order declared: `console` is given the address of `out`, and `doc` is
  // given `console`, so moving `out` or `console` further down would hand over something not yet
  // built.
  std::string out;
  Console console{&out};
  ArtMap artMap;
  JDocument doc{console, nullptr};
  explicit ConfigFixture(std::string_view config) {
    // A failed parse is recorded as a test failure but the test goes on, as a fatal assertion
    // cannot be used in a constructor.
    EXPECT_EQ(doc.ParseText(config), ParseStatus::kOk);
  }
  // Runs `write` inside a root object and returns the file's bytes.
  std::string Write(const std::function<void(JWriter&)>& write) {
    {
      // The inner block ends the writer and closes the file before the bytes are read back; a file
      // takes its name when it is closed, so a read inside the block would not find it.
      OutputFile file;
      EXPECT_TRUE(file.Create(folder.prefix() + "out.txt", OutputFile::Mode::kRaw));
      JWriter writer(file);
      writer.BeginObject();
      write(writer);
      writer.EndObject();
    }
    return folder.Read("out.txt");
  }
  std::string Output() {
    // Flushed first so that `out` holds all that was reported up to this call; tests that expect
    // no report compare it with an empty string.
    console.Flush();
    return out;
  }
};

// The "id" values of the zones written, in order.
std::vector<std::string> ZoneIds(const std::string& file) {
  std::string out;
  Console console(&out);
  JDocument doc(console, nullptr);
  EXPECT_EQ(doc.ParseText(file), ParseStatus::kOk);
  std::vector<std::string> ids;
  NodeId zones = doc.FindMember(doc.root(), "zones");
  // With no "zones" member, or one without an element list, the result is empty, and the walk
  // below is not reached with an id that stands for nothing.
  if (zones == kNoNode || doc.Elements(zones) == kNoList) return ids;
  for (NodeId zone : doc.Items(doc.Elements(zones))) {
    // The value is copied into a string of its own, since `doc` ends with this function and the
    // ids are returned.
    ids.emplace_back(doc.Value(doc.FindMember(zone, "id")));
  }
  return ids;
}

TEST(ZonesTest, ListedZonesComeBeforeTheEightDefaultZones) {
  const std::vector<std::string> defaults = {"9", "10", "11", "12", "13", "14", "15", "16"};
  struct Case {
    const char* description;
    const char* zones;
    std::vector<std::string> listed;
  };
  // `listed` holds the ids expected ahead of the eight defaults. Zones 1 to 3 thus give eleven
  // ids, 1, 2, 3, 9 to 16. A listed zone 9 does not displace the default one: nine ids are
  // expected, with 9 twice. A zone without an id is written with "0".
  const Case cases[] = {
      {"no zones", R"([])", {}},
      {"zones 1 to 3", R"([{"id": "1"}, {"id": "2"}, {"id": "3"}])", {"1", "2", "3"}},
      {"a zone numbered like a default one", R"([{"id": "9"}])", {"9"}},
      {"a zone without id", R"([{"name": "x"}])", {"0"}},
  };
  for (const Case& c : cases) {
    ConfigFixture f(std::string(R"({"zones": )") + c.zones + "}");
    LevelArt art;
    std::string file = f.Write(
        [&](JWriter& writer) { WriteZones(f.artMap, f.console, JReader(f.doc), art, {}, writer); });
    std::vector<std::string> want = c.listed;
    want.insert(want.end(), defaults.begin(), defaults.end());
    EXPECT_EQ(ZoneIds(file), want) << c.description;
    // An empty list and a zone without an id are both accepted silently, unlike a list that is
    // missing altogether.
    EXPECT_EQ(f.Output(), "") << c.description;
  }
}

TEST(ZonesTest, ZonePicturesAppearOnlyWhenTheLevelNamesThem) {
  ConfigFixture f(R"({"zones": [{"id": "2", "message": "m"}]})");
  // The one row ties the name "T" to t.png. `art.treasure` names "T", so the zone's
  // treasurePicture must carry the filename t.png; no camp picture is named, so campArt must
  // appear nowhere in the file, default zones included.
  f.artMap = ArtMap(std::vector<ArtRow>{{"T", "t.png"}});
  LevelArt art;
  art.treasure = "T";
  std::string file = f.Write(
      [&](JWriter& writer) { WriteZones(f.artMap, f.console, JReader(f.doc), art, {}, writer); });
  EXPECT_EQ(file.find("campArt"), std::string::npos);
  // The zones list stands in the root object here, so a zone's members are at
  // depth 3.
  EXPECT_NE(file.find("         \"outdoorCombatArt\":\"combat_Wilderness.png\",\n"
                      "         \"sounds\":{\n"
                      "            \"useNightMusic\":\"false\",\n"
                      "            \"startTime\":\"1800\",\n"
                      "            \"endTime\":\"600\"\n"
                      "         },\n"
                      "         \"treasurePicture\":{\n"
                      "            \"picType\":[SmallPicDib],\n"
                      "            \"filename\":\"t.png\",\n"),
            std::string::npos);
  // The zone has an id and a message but no name, so its name is made from the id: "2" gives "Zone
  // 2".
  EXPECT_NE(file.find("\"zoneName\":\"Zone 2\""), std::string::npos);
  EXPECT_EQ(f.Output(), "");
}

TEST(ZonesTest, RestSettingsAreReadInOrderAndTheFirstMatchCounts) {
  ConfigFixture f(
      R"({"rest_events": [{"id": "2", "event_id": "7", "encounter_percent_chance": "40", "minute_interval": "15", "resting_allowed": "0"},
                          {"id": "2", "event_id": "8", "encounter_percent_chance": "1", "minute_interval": "1", "resting_allowed": "1"},
                          {"id": "5"}],
          "zones": [{"id": "5"}, {"id": "2"}, {"id": "3"}]})");
  // Both settings of zone 2 are kept, in document order; the choice between them is made later,
  // when WriteZones looks for a zone's setting.
  std::vector<RestSetting> settings = ReadRestSettings(JReader(f.doc));
  // Fatal, because the checks below index up to `settings[2]`.
  ASSERT_EQ(settings.size(), 3u);
  EXPECT_EQ(settings[0].eventId, 7);
  EXPECT_EQ(settings[1].eventId, 8);
  EXPECT_EQ(settings[2].id, 5);
  EXPECT_EQ(settings[2].eventId, 0);
  EXPECT_EQ(settings[2].restingAllowed, 0);

  LevelArt art;
  std::string file = f.Write([&](JWriter& writer) {
    WriteZones(f.artMap, f.console, JReader(f.doc), art, settings, writer);
  });
  // Builds the end of a zone as text, through the brace that closes it, so a match also proves
  // that restEvent is the zone's last member.
  auto restEvent = [](const char* allow, const char* event, const char* chance, const char* every,
                      const char* checked) {
    return std::string("\"restEvent\":{\n            \"allowResting\":\"") + allow +
           "\",\n            \"restEvent\":\"" + event + "\",\n            \"chance\":\"" + chance +
           "\",\n            \"everyMin\":\"" + every + "\",\n            \"prevMinChecked\":\"" +
           checked + "\"\n         }\n      }";
  };
  // Zone 5's setting has nothing but an id, so its values read as 0, yet it differs from having no
  // setting: allowResting is "0" and prevMinChecked "9", where zone 3 gets "1" and "0".
  size_t zone5 = file.find(restEvent("0", "0", "0", "0", "9"));
  size_t zone2 = file.find(restEvent("0", "7", "40", "15", "9"));
  size_t zone3 = file.find(restEvent("1", "0", "0", "0", "0"));
  EXPECT_NE(zone5, std::string::npos) << "a setting without members still matches";
  EXPECT_NE(zone2, std::string::npos) << "the first of two settings of zone 2";
  EXPECT_NE(zone3, std::string::npos) << "no setting";
  // The zones list runs 5, 2, 3 while the settings run 2, 2, 5; the output must follow the zones.
  EXPECT_LT(zone5, zone2);
  EXPECT_LT(zone2, zone3);
  EXPECT_EQ(f.Output(), "");
}

TEST(ZonesTest, StepEventsCopyTheirTextAndHaveSixteenTriggers) {
  // Text members are copied as they stand: "007" keeps its zeros and "12abc" its letters. Triggers
  // are written as numbers, enabled_zone_N in the Nth place: "-2" for zone 8 lands eighth, and
  // "x", like a missing member, gives 0.
  ConfigFixture f(
      R"({"step_events": [{"id": "007", "event_id": "12abc", "num_steps": "-3", "enabled_zone_1": "1", "enabled_zone_8": "-2", "enabled_zone_16": "x"},
                          {"enabled_zone_7": "5"}]})");
  std::string file = f.Write([&](JWriter& writer) { ConvertStepEvents(JReader(f.doc), writer); });
  EXPECT_EQ(file,
            "{\n"
            "   \"stepEvents\":[\n"
            "      {\n"
            "         \"id\":\"007\",\n"
            "         \"event\":\"12abc\",\n"
            "         \"steps\":\"-3\",\n"
            "         \"triggers\":[1,0,0,0,0,0,0,-2,0,0,0,0,0,0,0,0]\n"
            "      },\n"
            "      {\n"
            "         \"id\":\"\",\n"
            "         \"event\":\"\",\n"
            "         \"steps\":\"\",\n"
            "         \"triggers\":[0,0,0,0,0,0,5,0,0,0,0,0,0,0,0,0]\n"
            "      }\n"
            "   ]\n"
            "}");
  EXPECT_EQ(f.Output(), "");
}

TEST(ZonesTest, MissingListsAreReportedAndGiveOnlyDefaults) {
  ConfigFixture f(R"({"name": "x"})");
  LevelArt art;
  std::string file = f.Write([&](JWriter& writer) {
    // ReadRestSettings is an argument, so it runs before the body of WriteZones; that is why
    // rest_events is reported ahead of zones below.
    WriteZones(f.artMap, f.console, JReader(f.doc), art, ReadRestSettings(JReader(f.doc)), writer);
    ConvertStepEvents(JReader(f.doc), writer);
  });
  EXPECT_EQ(ZoneIds(file).size(), 8u);
  // A missing list still yields an empty stepEvents array, here the last member of the root.
  EXPECT_NE(file.find("\"stepEvents\":[]\n}"), std::string::npos);
  EXPECT_EQ(f.Output(),
            "Cannot find data named rest_events\n   Error occurred at line number 1\n\n"
            "Cannot find data named zones\n   Error occurred at line number 1\n\n"
            "Cannot find data named step_events\n   Error occurred at line number 1\n\n");
}

}  // namespace
}  // namespace zanthor
