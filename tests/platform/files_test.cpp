// Tests of output files: a failed write reported once, a file written whole, and a file
// that replaces the old one of its name only when it is closed.
#include "platform/files.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/console.h"
#include "support/test_support.h"

namespace zanthor {
namespace {

using testing::TempFolder;

#ifndef _WIN32
// While it lasts, the files the process writes are bounded to 4096 bytes, and a write
// past the bound fails, as on a full disk, rather than ending the process.
class FileSizeBound {
 public:
  FileSizeBound() {
    getrlimit(RLIMIT_FSIZE, &before_);
    rlimit bound = before_;
    bound.rlim_cur = 4096;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous_);
    setrlimit(RLIMIT_FSIZE, &bound);
  }
  ~FileSizeBound() {
    setrlimit(RLIMIT_FSIZE, &before_);
    sigaction(SIGXFSZ, &previous_, nullptr);
  }
  FileSizeBound(const FileSizeBound&) = delete;
  FileSizeBound& operator=(const FileSizeBound&) = delete;

 private:
  rlimit before_{};
  struct sigaction previous_ {};
};
#endif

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

// The names of the files in the folder, sorted.
std::vector<std::string> Names(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(OutputFileTest, TheOldFileStaysUntilTheNewOneIsClosed) {
  TempFolder folder;
  folder.Write("a.txt", "old");
  OutputFile file;
  ASSERT_TRUE(file.Create(folder.prefix() + "a.txt", OutputFile::Mode::kRaw));
  file.Write("new");
  file.Flush();
  EXPECT_EQ(folder.Read("a.txt"), "old");
  // The new bytes are in a file of their own in the same folder.
  const std::vector<std::string> writing = Names(folder);
  ASSERT_EQ(writing.size(), 2u);
  EXPECT_EQ(writing[1], "a.txt");
  EXPECT_NE(writing[0].find("a.txt"), std::string::npos) << writing[0];
  EXPECT_EQ(folder.Read(writing[0]), "new");
  file.Close();
  EXPECT_FALSE(file.failed());
  EXPECT_EQ(folder.Read("a.txt"), "new");
  EXPECT_EQ(Names(folder), std::vector<std::string>{"a.txt"});
}

// An error that unwinds past a file (the fatal path) leaves what was written so far
// under the file's name.
TEST(OutputFileTest, AFileLeftByAnErrorHoldsWhatWasWritten) {
  TempFolder folder;
  folder.Write("a.txt", "old");
  try {
    OutputFile file;
    ASSERT_TRUE(file.Create(folder.prefix() + "a.txt", OutputFile::Mode::kText));
    file.Write("cut\nshort");
    throw std::runtime_error("stop");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(folder.Read("a.txt"), "cut\r\nshort");
  EXPECT_EQ(Names(folder), std::vector<std::string>{"a.txt"});
}

// A write that fails (here at a bound on the size of a file, as on a full disk): the
// old file stays, and its replacement is removed.
TEST(OutputFileTest, AFailedWriteLeavesTheOldFile) {
#ifdef _WIN32
  GTEST_SKIP() << "a full disk is made by a bound on the size of a file, which Windows has not";
#else
  TempFolder folder;
  folder.Write("a.txt", "old");
  std::string out;
  Console console(&out);
  OutputFailures failures(console);
  {
    FileSizeBound bound;
    OutputFile file;
    ASSERT_TRUE(file.Create(folder.prefix() + "a.txt", OutputFile::Mode::kRaw, &failures, "a.txt"));
    const std::string line(1000, 'x');
    for (int i = 0; i < 1000; ++i) file.Write(line);
    file.Close();
    EXPECT_TRUE(file.failed());
  }
  console.Flush();
  EXPECT_EQ(out, "Cannot write file a.txt\n");
  EXPECT_EQ(folder.Read("a.txt"), "old");
  EXPECT_EQ(Names(folder), std::vector<std::string>{"a.txt"});
#endif
}

// A link of the file's name, to a file elsewhere or to nothing, is replaced by the
// file; nothing is written through it.
TEST(OutputFileTest, ALinkOfTheNameIsReplaced) {
  for (const bool dangling : {false, true}) {
    SCOPED_TRACE(dangling ? "a dangling link" : "a link to a file elsewhere");
    TempFolder elsewhere;
    const std::filesystem::path target = elsewhere.path() / "target.txt";
    if (!dangling) elsewhere.Write("target.txt", "elsewhere");
    TempFolder folder;
    std::error_code error;
    std::filesystem::create_symlink(target, folder.path() / "a.txt", error);
    if (error) GTEST_SKIP() << "no symbolic link can be made here: " << error.message();
    OutputFile file;
    ASSERT_TRUE(file.Create(folder.prefix() + "a.txt", OutputFile::Mode::kRaw));
    file.Write("new");
    file.Close();
    EXPECT_FALSE(std::filesystem::is_symlink(folder.path() / "a.txt"));
    EXPECT_EQ(folder.Read("a.txt"), "new");
    if (dangling) {
      EXPECT_FALSE(std::filesystem::exists(target));
    } else {
      EXPECT_EQ(elsewhere.Read("target.txt"), "elsewhere");
    }
  }
}

// A file its owner made read-only is not replaced, as it could not be written.
TEST(OutputFileTest, AReadOnlyFileIsNotReplaced) {
#ifndef _WIN32
  if (::geteuid() == 0) GTEST_SKIP() << "run as root, who writes read-only files anyway";
#endif
  TempFolder folder;
  folder.Write("a.txt", "old");
  std::filesystem::permissions(folder.path() / "a.txt",
                               std::filesystem::perms::owner_write |
                                   std::filesystem::perms::group_write |
                                   std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  OutputFile file;
  EXPECT_FALSE(file.Create(folder.prefix() + "a.txt", OutputFile::Mode::kRaw));
  file.Close();
  std::filesystem::permissions(folder.path() / "a.txt", std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  EXPECT_EQ(folder.Read("a.txt"), "old");
  EXPECT_EQ(Names(folder), std::vector<std::string>{"a.txt"});
}

// A file written ahead of its turn stays under its temporary name when it is closed,
// even when an error unwinds past it; it replaces the old file only when it takes its
// name, and two of one name take theirs in the order they were closed.
TEST(AheadFilesTest, FilesTakeTheirNamesOnlyInTheirTurn) {
  TempFolder folder;
  folder.Write("a.txt", "old");
  AheadFiles ahead;
  try {
    OutputFile first;
    ASSERT_TRUE(
        first.CreateAhead(folder.prefix() + "a.txt", OutputFile::Mode::kText, ahead, "a.txt"));
    first.Write("first\n");
    first.Close();
    OutputFile second;
    ASSERT_TRUE(
        second.CreateAhead(folder.prefix() + "a.txt", OutputFile::Mode::kRaw, ahead, "a.txt"));
    second.Write("second, cut short");
    throw std::runtime_error("stop");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(ahead.whole());
  EXPECT_EQ(folder.Read("a.txt"), "old");
  EXPECT_EQ(Names(folder).size(), 3u);
  ahead.BeginTurn();
  std::string out;
  Console console(&out);
  OutputFailures failures(console);
  ahead.TakeNames(&failures);
  EXPECT_EQ(folder.Read("a.txt"), "second, cut short");
  EXPECT_EQ(Names(folder), std::vector<std::string>{"a.txt"});
  EXPECT_FALSE(failures.any());
}

#if defined(__linux__)
// The descriptors the process has open.
size_t OpenDescriptors() {
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++count;
  }
  return count;
}

TEST(AheadFilesTest, AReplacedFileIsHeldUntilItIsLetGoOf) {
  TempFolder folder;
  folder.Write("a.txt", "old");
  const size_t before = OpenDescriptors();
  OldFiles old;
  for (bool turnComes : {true, false}) {
    {
      AheadFiles ahead;
      ahead.HoldOldFilesIn(&old);
      OutputFile file;
      ASSERT_TRUE(
          file.CreateAhead(folder.prefix() + "a.txt", OutputFile::Mode::kRaw, ahead, "a.txt"));
      file.Write("new");
      file.Close();
      EXPECT_EQ(OpenDescriptors(), before + 1);  // the old file, held
      if (turnComes) {
        ahead.BeginTurn();
        ahead.TakeNames(nullptr);
        EXPECT_EQ(folder.Read("a.txt"), "new");
      }
    }
    old.Wait();
    EXPECT_EQ(OpenDescriptors(), before) << turnComes;
    EXPECT_EQ(Names(folder), std::vector<std::string>{"a.txt"});
  }
  // A hold opens nothing: a pipe is not waited for.
  ASSERT_EQ(mkfifo((folder.prefix() + "pipe").c_str(), 0600), 0);
  const int hold = old.Hold(folder.prefix() + "pipe");
  EXPECT_GE(hold, 0);
  old.LetGo(hold);
  old.Wait();
  EXPECT_EQ(OpenDescriptors(), before);
}
#endif

// Work ahead whose turn never comes leaves the old files and no other.
TEST(AheadFilesTest, FilesThatNeverTakeTheirNamesLeaveTheOldOnes) {
  TempFolder folder;
  folder.Write("a.txt", "old");
  {
    AheadFiles ahead;
    OutputFile file;
    ASSERT_TRUE(
        file.CreateAhead(folder.prefix() + "a.txt", OutputFile::Mode::kRaw, ahead, "a.txt"));
    ASSERT_TRUE(
        file.CreateAhead(folder.prefix() + "b.txt", OutputFile::Mode::kRaw, ahead, "b.txt"));
    file.Write("new");
  }
  EXPECT_EQ(folder.Read("a.txt"), "old");
  EXPECT_EQ(Names(folder), std::vector<std::string>{"a.txt"});
}

// What cannot be written ahead as it would be in its turn is not: a folder, a device
// (a link to one too); the work is then not whole.
TEST(AheadFilesTest, AFolderOrADeviceIsNotWrittenAhead) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "folder");
  std::vector<std::string> names = {"folder"};
#ifndef _WIN32
  std::filesystem::create_symlink("/dev/null", folder.path() / "null");
  names.push_back("null");
#endif
  for (const std::string& name : names) {
    AheadFiles ahead;
    OutputFile file;
    EXPECT_FALSE(file.CreateAhead(folder.prefix() + name, OutputFile::Mode::kRaw, ahead, name))
        << name;
    EXPECT_FALSE(file.IsOpen()) << name;
    EXPECT_FALSE(ahead.whole()) << name;
  }
  EXPECT_EQ(Names(folder), names);
}

// A write ahead that fails (a bound on the size of a file, as a full disk) is reported
// to no one: the file is removed at once, and the work is not whole.
TEST(AheadFilesTest, AFailedWriteAheadLeavesTheOldFileUnreported) {
#ifdef _WIN32
  GTEST_SKIP() << "a full disk is made by a bound on the size of a file, which Windows has not";
#else
  TempFolder folder;
  folder.Write("a.txt", "old");
  AheadFiles ahead;
  {
    FileSizeBound bound;
    OutputFile file;
    ASSERT_TRUE(
        file.CreateAhead(folder.prefix() + "a.txt", OutputFile::Mode::kRaw, ahead, "a.txt"));
    file.Write(std::string(size_t{1} << 19, 'x'));
    file.Close();
    EXPECT_TRUE(file.failed());
  }
  EXPECT_FALSE(ahead.whole());
  EXPECT_EQ(Names(folder), std::vector<std::string>{"a.txt"});
  std::string out;
  Console console(&out);
  OutputFailures failures(console);
  ahead.TakeNames(&failures);
  EXPECT_FALSE(failures.any());
  EXPECT_EQ(folder.Read("a.txt"), "old");
#endif
}

}  // namespace
}  // namespace zanthor
