// Converts the bundled sample design with the real binary and reads every JSON
// file it wrote back through the export reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export/document.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace zanthor {
namespace {

using testing::TempFolder;

std::vector<std::string> MemberNames(const JDocument& doc, NodeId id) {
  std::vector<std::string> names;
  ListId list = doc.Members(id);
  if (list == kNoList) return names;
  for (NodeId n : doc.Items(list)) {
    names.emplace_back(doc.Name(n));
  }
  return names;
}

class SampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(ZANTHOR_SOURCE_DIR) / "examples")) {
      std::filesystem::copy(entry.path(), folder_.path() / entry.path().filename());
    }
    run_ = testing::RunZanthor(folder_.path(), {folder_.prefix() + "design.json"});
  }

  TempFolder folder_;
  testing::RunResult run_;
};

TEST_F(SampleTest, ConvertsToTheEnd) {
  EXPECT_EQ(run_.status, 0) << run_.err;
  EXPECT_EQ(run_.err, "");
  for (const char* name : {"monsters.txt", "spells.txt", "items.txt", "Classes.txt",
                           "GlobalData.txt", "JReaderErrors.txt", "Level001.txt", "Level002.txt"}) {
    EXPECT_TRUE(folder_.Exists(name)) << name;
  }
  EXPECT_NE(run_.out.find("Converting level 1\n"), std::string::npos);
  EXPECT_NE(run_.out.find("Converting level 2\n"), std::string::npos);
  const std::string end = "I am Zanthor version " ZANTHOR_VERSION "\nAll Done.  Press Enter -->";
  ASSERT_GE(run_.out.size(), end.size());
  EXPECT_EQ(run_.out.substr(run_.out.size() - end.size()), end);
}

TEST_F(SampleTest, LevelFilesReadBackWithTheirMembers) {
  for (const char* name : {"Level001.txt", "Level002.txt"}) {
    std::string text = folder_.Read(name);
    ASSERT_FALSE(text.empty()) << name;
    EXPECT_NE(text.back(), '\n') << name;  // no line feed after the last brace
    std::string out;
    Console console(&out);
    JDocument doc(console, nullptr);
    ASSERT_EQ(doc.ParseText(text), ParseStatus::kOk) << name;
    console.Flush();
    // Only the reader's progress lines, no report.
    std::string progress;
    for (uint32_t n = 1000; progress.size() < out.size(); n += 1000) {
      progress += std::to_string(n) + " lines\n";
    }
    EXPECT_EQ(out, progress) << name;
    EXPECT_EQ(MemberNames(doc, doc.root()),
              (std::vector<std::string>{"QELTExport Version", "Zanthr Version",
                                        "comment QELT json line number = ", "level", "levelInfo",
                                        "levelData"}))
        << name;
    EXPECT_EQ(
        MemberNames(doc, doc.FindMember(doc.root(), "levelInfo")),
        (std::vector<std::string>{"width", "height", "overland", "avStyle", "name", "stepSound",
                                  "bumpSound", "backgroundSounds", "entryPoints"}))
        << name;
    NodeId data = doc.FindMember(doc.root(), "levelData");
    EXPECT_EQ(MemberNames(doc, data),
              (std::vector<std::string>{"width", "height", "version", "prevZone", "map_grid",
                                        "zones", "specialKeys", "events", "avArt", "asl",
                                        "stepEvents", "walls", "backgroundSets"}))
        << name;
    ListId walls = doc.Elements(doc.FindMember(data, "walls"));
    ListId sets = doc.Elements(doc.FindMember(data, "backgroundSets"));
    ASSERT_NE(walls, kNoList);
    ASSERT_NE(sets, kNoList);
    EXPECT_EQ(doc.list(walls).count, 16u) << name;
    EXPECT_EQ(doc.list(sets).count, 5u) << name;
    NodeId width = doc.FindMember(data, "width");
    NodeId height = doc.FindMember(data, "height");
    ListId grid = doc.Elements(doc.FindMember(data, "map_grid"));
    ASSERT_NE(grid, kNoList);
    EXPECT_EQ(doc.list(grid).count,
              static_cast<uint32_t>(std::stoi(std::string(doc.Value(width))) *
                                    std::stoi(std::string(doc.Value(height)))))
        << name;
  }
}

TEST_F(SampleTest, GlobalDataReadsBack) {
  std::string out;
  Console console(&out);
  JDocument doc(console, nullptr);
  ASSERT_EQ(doc.ParseText(folder_.Read("GlobalData.txt")), ParseStatus::kOk);
  EXPECT_EQ(MemberNames(doc, doc.root()).size(), 68u);
}

TEST_F(SampleTest, TheMarketTownsServicesStandBeforeItInItsLevel) {
  for (const char* type :
       {"Small Town", "Temple", "Training Hall", "Vault", "Tavern", "Tavern Tales"}) {
    EXPECT_EQ(run_.out.find(std::string("Unknown event type '") + type + "'"), std::string::npos)
        << type;
  }
  std::string out;
  Console console(&out);
  JDocument doc(console, nullptr);
  ASSERT_EQ(doc.ParseText(folder_.Read("Level004.txt")), ParseStatus::kOk);
  NodeId data = doc.FindMember(doc.root(), "levelData");
  ListId events = doc.Elements(doc.FindMember(data, "events"));
  ASSERT_NE(events, kNoList);
  std::vector<std::string> types;
  for (NodeId e : doc.Items(events)) {
    NodeId general = doc.FindMember(e, "general");
    NodeId type = general == kNoNode ? kNoNode : doc.FindMember(general, "eventType");
    types.emplace_back(type == kNoNode ? "" : doc.Value(type));
  }
  // The town has a tavern, a temple and an inn; the level's own events follow it.
  EXPECT_EQ(types, (std::vector<std::string>{"Tavern", "Temple", "Camp", "Small Town", "Tavern",
                                             "Tavern Tales", "Training Hall", "Vault"}));
}

// The sample ships the names of its art and sounds, not the files: the check runs
// with an empty stand-in for each, as a designer's folder would hold the real ones.
// What is left is the cell of its rest entry (event 19 at 1,1 of level 1), which the
// level file writes as a bare "restEvent" without an id.
TEST_F(SampleTest, WithItsArtInTheFolderChecksCleanButForTheCellOfItsRestEntry) {
  std::vector<std::string> files = {"bigpic_Map.png", "sound_Scream.wav", "sound_WolfHowl.wav"};
  const std::string artMap = folder_.Read("QELTArtMap.txt");
  // Every quoted name of a line but the first is a file of the art.
  for (size_t start = 0; start < artMap.size();) {
    size_t end = artMap.find('\n', start);
    if (end == std::string::npos) end = artMap.size();
    std::string line = artMap.substr(start, end - start);
    start = end + 1;
    int quoted = 0;
    for (size_t open = line.find('"'); open != std::string::npos; open = line.find('"', open)) {
      size_t close = line.find('"', open + 1);
      if (close == std::string::npos) break;
      if (quoted++ > 0) files.push_back(line.substr(open + 1, close - open - 1));
      open = close + 1;
    }
  }
  for (const std::string& file : files) folder_.Write(file, "");

  auto check = testing::RunZanthor(folder_.path(), {"--check", folder_.prefix() + "design.json"});
  EXPECT_EQ(check.out,
            "Level001.txt:76: cell 1,1 names event 19, which this level does not hold\n"
            "Checked 4 level files, GlobalData.txt and the four databases: 1 problem (1 event "
            "id)\n");
  EXPECT_EQ(check.err, "");
  EXPECT_EQ(check.status, 1);
}

// Without them, each missing file is named once per level file, at its first line.
TEST_F(SampleTest, NamesTheArtThatIsNotInTheFolder) {
  auto check = testing::RunZanthor(folder_.path(), {"--check", folder_.prefix()});
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.out.find("Level001.txt:661: image \"pic_DarkStairs.png\" is not in the folder\n"),
            std::string::npos)
      << check.out;
  EXPECT_EQ(check.out.find("Level001.txt:661", check.out.find("Level001.txt:661") + 1),
            std::string::npos);
}

// The page of the sample: one drawing per level file, each with a mark for every
// event that stands on a cell of its map (those of the town's services and the
// transfers' own, written with no cell, have none; level 1's rest entry is marked
// where its cell names it).
TEST_F(SampleTest, PreviewDrawsEveryLevelWithItsEvents) {
  auto countFiles = [&] {
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
      files += entry.is_regular_file() ? 1 : 0;
    }
    return files;
  };
  const size_t files = countFiles();
  auto preview = testing::RunZanthor(folder_.path(), {"--preview", folder_.prefix()});
  EXPECT_EQ(preview.status, 0) << preview.out;
  EXPECT_EQ(preview.err, "");
  const std::string page = folder_.Read("DesignPreview.html");
  EXPECT_EQ(preview.out, "Wrote " + folder_.prefix() + "DesignPreview.html: 4 levels, " +
                             std::to_string(page.size()) + " bytes\n");
  EXPECT_EQ(countFiles(), files + 1);
  // Cells that name an event: 12, 12, 6 and 5 in the four level files.
  const size_t kMarks[] = {12, 12, 6, 5};
  size_t section = 0;
  for (size_t at = page.find("<section"); at != std::string::npos; ++section) {
    size_t end = page.find("<section", at + 1);
    std::string_view part(page.data() + at, (end == std::string::npos ? page.size() : end) - at);
    ASSERT_LT(section, std::size(kMarks));
    size_t marks = 0;
    for (size_t m = part.find("class=\"event\""); m != std::string::npos;
         m = part.find("class=\"event\"", m + 1)) {
      ++marks;
    }
    EXPECT_EQ(marks, kMarks[section]) << "section " << section;
    EXPECT_NE(part.find("<svg"), std::string_view::npos);
    at = end;
  }
  EXPECT_EQ(section, 4u);
}

}  // namespace
}  // namespace zanthor
