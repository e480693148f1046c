// Tests of output files: a failed write reported once, a file written whole.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/console.h"
#include "support/test_support.h"

namespace zanthor {
namespace {

using testing::TempFolder;

// A file written through several fills of its buffer onto a full disk.
TEST(OutputFileTest, AFailedWriteIsReportedOnceAndTheFileTakesNoMore) {
#ifdef _WIN32
  GTEST_SKIP() << "a full disk is made by a link to /dev/full, which Windows has not";
#endif
  for (auto mode : {OutputFile::Mode::kRaw, OutputFile::Mode::kText}) {
    TempFolder folder;
    std::filesystem::create_symlink("/dev/full", folder.path() / "full.txt");
    std::string out;
    Console console(&out);
    OutputFailures failures(console);
    OutputFile file;
    ASSERT_TRUE(file.Create(folder.prefix() + "full.txt", mode, &failures, "full.txt"));
    const std::string line(1000, 'x');
    for (int i = 0; i < 1000; ++i) {
      file.Write(line);
      file.Put('\n');
    }
    file.Close();
    console.Flush();
    EXPECT_TRUE(file.failed());
    EXPECT_TRUE(failures.any());
    EXPECT_EQ(out, "Cannot write file full.txt\n");
  }
}

TEST(OutputFileTest, AFileWrittenWholeIsNoFailure) {
  TempFolder folder;
  std::string out;
  Console console(&out);
  OutputFailures failures(console);
  {
    OutputFile file;
    ASSERT_TRUE(
        file.Create(folder.prefix() + "a.txt", OutputFile::Mode::kText, &failures, "a.txt"));
    file.Write("one\ntwo");
  }  // closed when it goes
  console.Flush();
  EXPECT_EQ(folder.Read("a.txt"), "one\r\ntwo");
  EXPECT_FALSE(failures.any());
  EXPECT_EQ(out, "");
  // A file that cannot be created is for its creator to report.
  std::filesystem::create_directory(folder.path() / "b.txt");
  OutputFile folderFile;
  EXPECT_FALSE(
      folderFile.Create(folder.prefix() + "b.txt", OutputFile::Mode::kRaw, &failures, "b.txt"));
  folderFile.Write("lost");
  folderFile.Close();
  console.Flush();
  EXPECT_FALSE(folderFile.failed());
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace zanthor
