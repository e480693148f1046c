// Tests of files and folders named in any script: written, read, listed, told apart.
#include "platform/folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/test_support.h"

namespace zanthor {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::Utf8String;

// A folder and a file in it under each name, through the program's UTF-8 paths; the
// names the system shows for them are checked through its own paths.
TEST(FolderTest, FilesAndFoldersNamedInAnyScript) {
  const std::u8string kNames[] = {u8"Подземелье", u8"Ωμέγα", u8"日本語", u8"Drache 🐉"};
  TempFolder temp;
  for (const std::u8string& name : kNames) {
    const std::u8string fileName = name + u8".txt";
    std::filesystem::create_directory(temp.path() / name);
    const std::string folder = Utf8String((temp.path() / name / "").u8string());
    const std::string path = folder + Utf8String(fileName);
    const std::string label = Utf8String(name);

    OutputFile out;
    ASSERT_TRUE(out.Create(path, OutputFile::Mode::kText)) << label;
    out.Write("one\ntwo");
    out.Close();
    EXPECT_EQ(ReadFile(temp.path() / name / fileName), "one\r\ntwo") << label;

    InputFile in;
    ASSERT_TRUE(in.Open(path)) << label;
    EXPECT_EQ(in.Size(), 8u) << label;
    EXPECT_EQ(in.ReadAll(), "one\r\ntwo") << label;
    in.Close();

    EXPECT_TRUE(IsFolder(folder)) << label;
    EXPECT_TRUE(IsFolder(Utf8String((temp.path() / name).u8string()))) << label;
    EXPECT_FALSE(IsFolder(path)) << label;
    // A folder is neither read nor written as a file.
    EXPECT_FALSE(in.Open(Utf8String((temp.path() / name).u8string()))) << label;

    std::vector<std::string> names;
    EXPECT_TRUE(ListFolderFiles(folder, names)) << label;
    EXPECT_EQ(names, std::vector<std::string>{Utf8String(fileName)}) << label;
  }
  // The folders themselves are not among the files of the folder above them.
  std::vector<std::string> names;
  EXPECT_TRUE(ListFolderFiles(temp.prefix(), names));
  EXPECT_EQ(names, std::vector<std::string>{});
}

}  // namespace
}  // namespace zanthor
