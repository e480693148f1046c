// Robustness over public JSON parsing test files: the reader either builds a tree,
// stops quietly or raises its own error, and a cursor can walk whatever it built.
// The files are others' data kept outside the project: this test is its own program,
// run by `make corpus` on the folder named by the ZANTHOR_CORPUS environment variable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/fatal_error.h"
#include "export/document.h"
#include "export/reader.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace zanthor {
namespace {

// Reads every member of every object under the cursor, depth first.
void WalkAll(JReader& cursor, int depth) {
  if (depth > 50) return;
  const JDocument& doc = cursor.document();
  ListId list = doc.ListOf(cursor.currentNode());
  if (list == kNoList) return;
  for (NodeId n : doc.Items(list)) {
    std::string name(doc.Name(n));
    cursor.GetInt(name, Missing::kQuiet);
    cursor.GetDouble(name, Missing::kQuiet);
    cursor.GetBool(name, Missing::kQuiet);
    if (doc.Members(n) != kNoList && cursor.EnterObject(name, Missing::kQuiet)) {
      WalkAll(cursor, depth + 1);
      cursor.Leave();
    }
  }
}

TEST(CorpusTest, EveryParsingFileIsReadWithoutCrashing) {
  const char* named = std::getenv("ZANTHOR_CORPUS");
  ASSERT_TRUE(named != nullptr && *named != '\0')
      << "ZANTHOR_CORPUS must name the folder of parsing files (make corpus CORPUS=DIR sets it)";
  const std::filesystem::path folder(named);
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder << " is not a folder";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::string text = testing::ReadFile(entry.path());
    for (const std::string& input : {text, "{\"wrapped\": " + text + "}"}) {
      std::string out;
      Console console(&out);
      JDocument doc(console, nullptr);
      try {
        int status = static_cast<int>(doc.ParseText(input));
        EXPECT_GE(status, static_cast<int>(ParseStatus::kOk)) << entry.path();
        EXPECT_LE(status, static_cast<int>(ParseStatus::kLineFeedInString)) << entry.path();
        JReader cursor(doc);
        WalkAll(cursor, 0);
      } catch (const FatalError& e) {
        EXPECT_EQ(e.kind, FatalError::Kind::kReaderError) << entry.path();
      }
      doc.Free();
    }
    ++files;
  }
  EXPECT_GT(files, 0) << "no files in " << folder;
}

}  // namespace
}  // namespace zanthor
