// The designer's README of the release archives: README.md's half for designers, cut
// from it at build time by cmake/designer_readme.cmake.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace zanthor {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;

const fs::path kSource = ZANTHOR_SOURCE_DIR;

// Runs the script on `readme`; true when it succeeded. (Not on Windows, where the
// tests skip.)
[[maybe_unused]] bool MakeReadme(const fs::path& readme, const fs::path& out, bool crlf) {
  const std::string command = "\"" ZANTHOR_CMAKE "\" -D \"README=" + readme.string() +
                              "\" -D \"OUT=" + out.string() +
                              "\" -D CRLF=" + (crlf ? "ON" : "OFF") + " -P \"" +
                              (kSource / "cmake" / "designer_readme.cmake").string() + "\" >\"" +
                              out.string() + ".log\" 2>&1";
  return std::system(command.c_str()) == 0;
}

TEST(DesignerReadmeTest, IsTheHalfForDesignersWithCrLfForWindows) {
#ifdef _WIN32
  GTEST_SKIP() << "the script runs on the build machine, with its cmake";
#else
  TempFolder folder;
  ASSERT_TRUE(MakeReadme(kSource / "README.md", folder.path() / "lf.md", false));
  ASSERT_TRUE(MakeReadme(kSource / "README.md", folder.path() / "crlf.md", true));
  const std::string lf = folder.Read("lf.md");
  const std::string crlf = folder.Read("crlf.md");

  // Everything a designer reads, and nothing of the developers' half.
  EXPECT_EQ(lf.rfind("# Zanthor\n\n", 0), 0u);
  for (const char* heading : {"\n## For designers\n", "\n### Running it\n", "\n### Options\n",
                              "\n### What the console tells you\n", "\n### When a run stops\n",
                              "\n### Exit status\n", "\n### Checking a converted design\n",
                              "\n### Previewing a converted design\n", "](docs/preview.png)"}) {
    EXPECT_NE(lf.find(heading), std::string::npos) << heading;
  }
  for (const char* developers : {"## For developers", "make test", "### Layout", "### Threads"}) {
    EXPECT_EQ(lf.find(developers), std::string::npos) << developers;
  }
  // README.md begins with it, and after it come only empty lines, then the developers'.
  const std::string whole = ReadFile(kSource / "README.md");
  ASSERT_EQ(whole.rfind(lf, 0), 0u);
  EXPECT_EQ(whole.substr(lf.size()).find_first_not_of('\n'),
            whole.find("## For developers\n") - lf.size());
  EXPECT_NE(lf.substr(lf.size() - 2), "\n\n");

  // The Windows zip's: every line end a CR LF, and the same text.
  std::string withCrLf;
  for (char c : lf) {
    if (c == '\n') withCrLf += '\r';
    withCrLf += c;
  }
  EXPECT_EQ(crlf, withCrLf);
  // The picture it shows is where the archive puts it.
  EXPECT_TRUE(fs::is_regular_file(kSource / "docs" / "preview.png"));
#endif
}

TEST(DesignerReadmeTest, StopsOnAReadmeItCannotCut) {
#ifdef _WIN32
  GTEST_SKIP() << "the script runs on the build machine, with its cmake";
#else
  TempFolder folder;
  folder.Write("no-halves.md", "# Zanthor\n\nText.\n");
  folder.Write("no-developers.md", "# Zanthor\n\n## For designers\n\nText.\n");
  folder.Write("missing-picture.md",
               "# Zanthor\n\n## For designers\n\n![A map](docs/none.png)\n\n## For developers\n");
  folder.Write("good.md",
               "# Zanthor\n\nIntro.\n\n## For designers\n\nRun it.\n\n\n"
               "## For developers\n\nmake test\n");
  for (const char* name : {"no-halves.md", "no-developers.md", "missing-picture.md"}) {
    EXPECT_FALSE(MakeReadme(folder.path() / name, folder.path() / "out.md", false)) << name;
    EXPECT_FALSE(folder.Exists("out.md")) << name;
  }
  ASSERT_TRUE(MakeReadme(folder.path() / "good.md", folder.path() / "out.md", true));
  EXPECT_EQ(folder.Read("out.md"),
            "# Zanthor\r\n\r\nIntro.\r\n\r\n## For designers\r\n\r\nRun it.\r\n");
#endif
}

}  // namespace
}  // namespace zanthor
