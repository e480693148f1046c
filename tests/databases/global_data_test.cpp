// Tests of GlobalData.txt: the fixture file, the start position, missing keys, no file.
#include "databases/global_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/fatal_error.h"
#include "databases/database_run.h"

namespace zanthor {
namespace {

using testing::DatabaseRun;
using testing::LineEnds;
using testing::Report;

// Level 2 holds entry point 1 twice, the second time with its facing in capitals. By the rules
// that FindsTheStartPosition checks, looking up that entry gives (6, 7) from the second match and
// facing 3 kept from West, so the order of the entries matters.
LevelTable FixtureLevels() {
  return {
      {1, {{1, "North", 9, 9}}},
      {2, {{0, "East", 1, 1}, {1, "West", 4, 5}, {1, "NORTH", 6, 7}}},
  };
}

TEST(GlobalDataTest, WritesTheFixtureFile) {
  DatabaseRun run;
  run.ParseFixture("global.json");
  run.levels = FixtureLevels();
  JReader global = run.InObject("global");
  ConvertGlobalData(run.design, run.levels, global);
  global.Leave();
  // Written raw: bare line feeds, and no line feed after the closing brace.
  EXPECT_TRUE(
      MatchesFixture(run.folder.path() / "GlobalData.txt", "GlobalData.txt", LineEnds::kLf));
  EXPECT_EQ(run.Output(), Report("Cannot find data named special_item_012", 2) +
                              Report("Cannot find data named special_key_008", 2));
}

TEST(GlobalDataTest, FindsTheStartPosition) {
  struct Case {
    const char* description;
    LevelTable levels;
    int32_t level, entryPoint;
    StartPosition want;
  };
  // Facings are numbered north 0, east 1, south 2, west 3. A facing that matches none of them
  // changes nothing: alone it leaves the initial 0, which looks the same as north, and after a
  // West match it leaves 3. Position and facing can therefore come from different entries, as in
  // {6, 7, 3}.
  const Case cases[] = {
      {"facing west", {{2, {{1, "West", 4, 5}}}}, 2, 1, {4, 5, 3}},
      {"facing east", {{2, {{1, "East", 4, 5}}}}, 2, 1, {4, 5, 1}},
      {"facing south", {{2, {{1, "South", 4, 5}}}}, 2, 1, {4, 5, 2}},
      {"facing north", {{2, {{1, "North", 4, 5}}}}, 2, 1, {4, 5, 0}},
      {"capitals match no facing", {{2, {{1, "NORTH", 4, 5}}}}, 2, 1, {4, 5, 0}},
      {"an unknown facing keeps the earlier match's",
       {{2, {{1, "West", 4, 5}, {1, "NORTH", 6, 7}}}},
       2,
       1,
       {6, 7, 3}},
      {"the last match wins",
       {{2, {{1, "East", 4, 5}, {2, "South", 8, 8}, {1, "South", 6, 7}}}},
       2,
       1,
       {6, 7, 2}},
      {"every level of the number is searched",
       {{2, {{1, "East", 4, 5}}}, {3, {{1, "West", 1, 1}}}, {2, {{1, "South", 9, 3}}}},
       2,
       1,
       {9, 3, 2}},
      {"no such level", {{1, {{1, "West", 4, 5}}}}, 2, 1, {0, 0, 0}},
      {"no such entry point", {{2, {{0, "West", 4, 5}}}}, 2, 1, {0, 0, 0}},
      {"no levels at all", {}, 0, 0, {0, 0, 0}},
      {"negative numbers", {{-1, {{-5, "South", -2, -3}}}}, -1, -5, {-2, -3, 2}},
  };
  for (const Case& c : cases) {
    StartPosition start = FindStartPosition(c.levels, c.level, c.entryPoint);
    EXPECT_EQ(start.x, c.want.x) << c.description;
    EXPECT_EQ(start.y, c.want.y) << c.description;
    EXPECT_EQ(start.facing, c.want.facing) << c.description;
  }
}

// What the file says about the start, for a "global" object of the given members.
std::string StartOf(const std::string& members, const LevelTable& levels, std::string* output) {
  DatabaseRun run;
  // The members go in as raw JSON, so the caller supplies their quotes and commas.
  run.Parse("{\"global\": {" + members + "}}");
  run.levels = levels;
  JReader global = run.InObject("global");
  ConvertGlobalData(run.design, run.levels, global);
  std::string file = run.File("GlobalData.txt");
  *output = run.Output();
  std::string summary;
  // The summary lists the keys in this order whatever their order in the file, so the comparison
  // says nothing about the latter.
  for (const char* key : {"\"startLevel\"", "\"startXY\"", "\"startFacing\"", "\"defaultLevel\""}) {
    size_t at = file.find(key);
    EXPECT_NE(at, std::string::npos) << key;
    // EXPECT_NE does not stop the function, and substr would throw with npos as its start.
    if (at == std::string::npos) continue;
    // The cut ends before the line feed but keeps a trailing comma, which is why the expected
    // texts hold "startXY":[2,3], with one.
    summary += file.substr(at, file.find('\n', at) - at) + "\n";
  }
  return summary;
}

TEST(GlobalDataTest, StartsNowhereWithoutBothNumbers) {
  // Entry point 0 of level 0 lies away from the origin. A missing number merely read as 0 would
  // thus show up as [4,5] with facing 3 instead of [0,0] with facing 0.
  const LevelTable levels = {{0, {{0, "West", 4, 5}, {1, "East", 2, 3}}}};
  struct Case {
    const char* description;
    std::string members;
    std::string want;
    std::string reports;
  };
  // Presence of a key decides, not its content: "first" counts as level 0, and entry point 0 there
  // gives [4,5]. A missing start_level is expected twice because the converter looks it up twice.
  const Case cases[] = {
      {"both present", R"("start_level": "0", "start_entrypoint": "1")",
       "\"startLevel\":\"0\",\n\"startXY\":[2,3],\n\"startFacing\":\"1\",\n"
       "\"defaultLevel\":\"0\",\n",
       ""},
      {"no level", R"("start_entrypoint": "0")",
       "\"startLevel\":\"0\",\n\"startXY\":[0,0],\n\"startFacing\":\"0\",\n"
       "\"defaultLevel\":\"0\",\n",
       Report("Cannot find data named start_level", 1) +
           Report("Cannot find data named start_level", 1)},
      {"no entry point", R"("start_level": "0")",
       "\"startLevel\":\"0\",\n\"startXY\":[0,0],\n\"startFacing\":\"0\",\n"
       "\"defaultLevel\":\"0\",\n",
       Report("Cannot find data named start_entrypoint", 1)},
      {"a level that holds no number", R"("start_level": "first", "start_entrypoint": "0")",
       "\"startLevel\":\"0\",\n\"startXY\":[4,5],\n\"startFacing\":\"3\",\n"
       "\"defaultLevel\":\"0\",\n",
       ""},
  };
  for (const Case& c : cases) {
    std::string output;
    std::string summary = StartOf(c.members, levels, &output);
    EXPECT_EQ(summary, c.want) << c.description;
    // Of the keys looked up, only the ones about the start matter here.
    std::string reports;
    for (const char* key : {"start_level", "start_entrypoint"}) {
      std::string report = Report(std::string("Cannot find data named ") + key, 1);
      // Moving on by one character after a hit finds repeated reports too. They are collected key
      // by key, so the comparison checks their number and not how the two keys interleave.
      for (size_t at = output.find(report); at != std::string::npos;
           at = output.find(report, at + 1)) {
        reports += report;
      }
    }
    EXPECT_EQ(reports, c.reports) << c.description;
  }
}

TEST(GlobalDataTest, ReportsEveryMissingKeyInOrder) {
  DatabaseRun run;
  // The line feed puts the object on the second line of the input, hence the 2 in the expected
  // reports; the one-line inputs above expect 1.
  run.Parse("{\n\"global\": {}}");
  JReader global = run.InObject("global");
  ConvertGlobalData(run.design, run.levels, global);
  std::string want;
  for (const char* key : {"design_name", "start_level", "start_entrypoint", "start_experience",
                          "start_platinum", "start_gem", "start_jewelry"}) {
    want += Report(std::string("Cannot find data named ") + key, 2);
  }
  char key[32];
  for (int i = 1; i <= 12; ++i) {
    std::snprintf(key, sizeof key, "special_item_%03d", i);
    want += Report(std::string("Cannot find data named ") + key, 2);
  }
  for (int i = 1; i <= 8; ++i) {
    std::snprintf(key, sizeof key, "special_key_%03d", i);
    want += Report(std::string("Cannot find data named ") + key, 2);
  }
  // The second lookup of the level comes after the special keys, which puts its report last.
  want += Report("Cannot find data named start_level", 2);
  EXPECT_EQ(run.Output(), want);
}

TEST(GlobalDataTest, EndsTheRunWhenTheFileCannotBeCreated) {
  DatabaseRun run;
  // A directory that already bears the file's name makes opening it for writing fail, without any
  // change to permissions.
  std::filesystem::create_directory(run.folder.path() / "GlobalData.txt");
  run.Parse(R"({"global": {}})");
  JReader global = run.InObject("global");
  try {
    ConvertGlobalData(run.design, run.levels, global);
    ADD_FAILURE() << "no fatal error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.kind, FatalError::Kind::kReported);
    EXPECT_EQ(error.message, "Cannot open output file 'GlobalData.txt'");
  }
  // The empty object would cause a report for its first missing key, so empty output shows that
  // the file is opened before any key is looked up.
  EXPECT_EQ(run.Output(), "");
}

}  // namespace
}  // namespace zanthor
