// Tests of the text databases: setting lines, headers, files that fail, records read back.
#include "design/text_database.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>

#include "base/fatal_error.h"
#include "databases/classes.h"
#include "databases/database_run.h"
#include "databases/items.h"
#include "databases/monsters.h"
#include "databases/spells.h"

namespace zanthor {
namespace {

using testing::DatabaseRun;
using testing::Report;

// The bytes a few line writes leave in a fresh text file.
std::string Written(const std::function<void(OutputFile&)>& write) {
  // The folder is declared before the file and so destroyed after it, which keeps the file's
  // folder in place for as long as the file object lives.
  testing::TempFolder folder;
  OutputFile file;
  EXPECT_TRUE(file.Create(folder.prefix() + "db.txt", OutputFile::Mode::kText));
  write(file);
  // Closing comes before reading, so that the bytes read back are the finished file.
  file.Close();
  return folder.Read("db.txt");
}

// A setting must stay on one line, so each CR and each LF in a value turns into one blank:
// "a\r\nb\n" becomes "a  b " with two blanks in the middle. Nothing else is changed, so quotes,
// backslashes, outer blanks and a second " = " reach the file as they are.
TEST(TextDatabaseTest, WritesSettingLinesWithCrLf) {
  struct Case {
    const char* description;
    std::string_view key;
    std::string_view value;
    std::string_view want;
  };
  // The texts with a NUL give their length, because a string_view made from a plain literal would
  // stop at that byte. The wanted line has 12 bytes: 7 for "name = ", 3 for the value and 2 for CR
  // LF.
  const Case cases[] = {
      {"plain", "name", "Orc", "name = Orc\r\n"},
      {"empty value ends in the blank", "hit sound", "", "hit sound = \r\n"},
      {"separator inside the value is kept", "name", "Ghoul = Lord", "name = Ghoul = Lord\r\n"},
      {"line feed becomes a blank", "name", "two\nlines", "name = two lines\r\n"},
      {"carriage return becomes a blank", "name", "a\rb", "name = a b\r\n"},
      {"CR LF becomes two blanks", "name", "a\r\nb\n", "name = a  b \r\n"},
      {"NUL is an ordinary byte", "name", std::string_view("a\0b", 3),
       std::string_view("name = a\0b\r\n", 12)},
      {"no quoting or trimming", "Special Ability", "  \"x\" \\ ",
       "Special Ability =   \"x\" \\ \r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Written([&](OutputFile& f) { WriteSetting(f, c.key, c.value); }), c.want)
        << c.description;
  }
}

TEST(TextDatabaseTest, WritesIntegersInDecimal) {
  struct Case {
    int32_t value;
    std::string_view want;
  };
  // INT_MIN stands in for the smallest value because 2147483648 does not fit an int, so the
  // literal with a minus sign would have a wider type and be narrowed in the braces.
  const Case cases[] = {{0, "cost = 0\r\n"},
                        {-5, "cost = -5\r\n"},
                        {2147483647, "cost = 2147483647\r\n"},
                        {INT_MIN, "cost = -2147483648\r\n"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Written([&](OutputFile& f) { WriteSettingInt(f, "cost", c.value); }), c.want)
        << c.value;
  }
}

// Writing to a file that was never created is no error and does not open it; the calls simply
// return.
TEST(TextDatabaseTest, WritesNothingToAFileThatIsNotOpen) {
  OutputFile closed;
  WriteSetting(closed, "name", "Orc");
  WriteSettingInt(closed, "Key", 3);
  WriteDatabaseText(closed, kRecordBegin);
  EXPECT_FALSE(closed.IsOpen());
}

// A database pass on a run's section.
using DatabasePassFn = std::function<void(DatabaseRun&, JReader&)>;
// These wrappers give the database passes one signature, so that a table of cases can hold them
// and run each on a section of its own DatabaseRun.
const DatabasePassFn kMonsters = [](DatabaseRun& run, JReader& section) {
  ConvertMonsters(run.design, run.console, section);
};
const DatabasePassFn kSpells = [](DatabaseRun& run, JReader& section) {
  ConvertSpells(run.design, run.console, section);
};
// Unlike the others, the items pass also fills a list, run.items, which later look-ups such as
// ItemNameExists search.
const DatabasePassFn kItems = [](DatabaseRun& run, JReader& section) {
  ConvertItems(run.design, run.console, section, run.items);
};
const DatabasePassFn kClasses = [](DatabaseRun& run, JReader& section) {
  ConvertClasses(run.design, run.console, section);
};

// Each database with an empty section holds only its header.
TEST(TextDatabaseTest, WritesTheHeaderOfEachFile) {
  struct Case {
    const char* fileName;
    DatabasePassFn pass;
    const char* section;
    std::string_view want;
  };
  const Case cases[] = {
      {"monsters.txt", kMonsters, "monsters",
       "// Monster database file\r\n"
       "// The line above **must** be the first line of the monsters file!!!\r\n"
       "\r\n"
       "// QELT Export Version May  6 2024:07:08:09\r\n"
       "// Zanthr version " ZANTHOR_VERSION "\r\n"},
      {"spells.txt", kSpells, "spells",
       "// Spell database file\r\n"
       "// The line above **must** be the first line of the spells file!!!\r\n"
       "\r\n"
       "// QELT Export Version May  6 2024:07:08:09\r\n"
       "// Zanthr version " ZANTHOR_VERSION "\r\n"},
      {"items.txt", kItems, "items",
       "// Item database file\r\n"
       "// The line above **must** be the first line of the items file!!!\r\n"
       "\r\n"
       "// QELT Export Version May  6 2024:07:08:09\r\n"
       "// Zanthr version " ZANTHOR_VERSION "\r\n"},
      {"Classes.txt", kClasses, nullptr,
       "// Class database file\r\n"
       "// The line above **must** be the first line of the classes file!!!\r\n"
       "// QELT Export Version May  6 2024:07:08:09\r\n"
       "// Zanthor version " ZANTHOR_VERSION "\r\n"},
  };
  for (const Case& c : cases) {
    // A fresh run for each case gives each pass its own folder and output. The date and time
    // wanted in the headers are those a DatabaseRun starts with, not the moment this test was
    // built.
    DatabaseRun run;
    run.Parse(R"({"monsters": [], "spells": [], "items": [], "global": {}})");
    JReader cursor = c.section ? run.InList(c.section) : run.InObject("global");
    c.pass(run, cursor);
    std::string file = run.File(c.fileName);
    // The header is compared as a prefix, since the classes file may go on after it.
    EXPECT_EQ(file.substr(0, c.want.size()), c.want) << c.fileName;
    // An empty list has no records, so these files must end where the header ends.
    if (c.section) {
      EXPECT_EQ(file.size(), c.want.size()) << c.fileName;
    }
  }
}

// The date and time are joined by a colon, and each line break in them becomes a blank: "May\n6"
// and "07\r\n08" give "May 6:07  08". Without this the header would break into lines that do not
// begin with the comment marks.
TEST(TextDatabaseTest, KeepsTheBuildDateAndTimeOnTheirLine) {
  DatabaseRun run;
  run.design.buildDate = "May\n6";
  run.design.buildTime = "07\r\n08";
  run.Parse(R"({"monsters": []})");
  JReader monsters = run.InList("monsters");
  ConvertMonsters(run.design, run.console, monsters);
  EXPECT_NE(run.File("monsters.txt").find("// QELT Export Version May 6:07  08\r\n"),
            std::string::npos);
}

// A database that cannot be created is reported; the pass still reads its whole
// section (so every missing key is reported) and the next pass runs as usual.
TEST(TextDatabaseTest, ReadsTheSectionWhenTheFileCannotBeCreated) {
  struct Case {
    const char* fileName;
    DatabasePassFn pass;
    const char* section;
  };
  const Case cases[] = {{"monsters.txt", kMonsters, "monsters"},
                        {"spells.txt", kSpells, "spells"},
                        {"items.txt", kItems, "items"}};
  for (const Case& c : cases) {
    DatabaseRun run;
    // A folder that already bears the file's name makes the creation fail, with no need to change
    // access rights. It has to be there before the pass runs.
    std::filesystem::create_directory(run.folder.path() / c.fileName);
    run.Parse("{\"monsters\": [{}], \"spells\": [{}], \"items\": [{}]}");
    JReader cursor = run.InList(c.section);
    c.pass(run, cursor);
    std::string output = run.Output();
    std::string want = std::string("Cannot open file ") + c.fileName + " for writing\n";
    // The failure to create the file must be the first thing reported, ahead of what the records
    // cause.
    EXPECT_EQ(output.substr(0, want.size()), want) << c.fileName;
    // The record {} has no name, so this report can appear only if the pass went on into the list
    // after the file failed.
    EXPECT_NE(output.find(Report("Cannot find data named name", 1)), std::string::npos)
        << c.fileName;
    // The folder in the way must still be there: a failed creation may not replace it.
    EXPECT_TRUE(std::filesystem::is_directory(run.folder.path() / c.fileName)) << c.fileName;
  }
}

TEST(TextDatabaseTest, ItemsThatCannotBeWrittenAreStillKept) {
  DatabaseRun run;
  std::filesystem::create_directory(run.folder.path() / "items.txt");
  run.Parse(R"({"items": [{"identified_name": "Rope"}]})");
  JReader items = run.InList("items");
  ConvertItems(run.design, run.console, items, run.items);
  // Filling the list does not hang on the file, so later parts of a run can still look up Rope by
  // name although items.txt was never written.
  EXPECT_TRUE(ItemNameExists(run.items, "Rope"));
}

// This pass stops at once when its file fails, unlike the other three. The whole output is
// compared, so a report about a key missing from the empty object would fail the test.
TEST(TextDatabaseTest, ClassesThatCannotBeCreatedAreReportedWithoutReading) {
  DatabaseRun run;
  std::filesystem::create_directory(run.folder.path() / "Classes.txt");
  run.Parse(R"({"global": {}})");
  JReader global = run.InObject("global");
  ConvertClasses(run.design, run.console, global);
  EXPECT_EQ(run.Output(), "Cannot open file Classes.txt for writing\n");
}

// A fatal error inside a pass leaves every byte written so far in its file.
TEST(TextDatabaseTest, KeepsTheBytesWrittenBeforeAFatalError) {
  DatabaseRun run;
  // The second element is a string where an object is needed, which stops the pass after one
  // complete record.
  run.Parse(R"({"monsters": [{"name": "Orc"}, "not an object"]})");
  JReader monsters = run.InList("monsters");
  EXPECT_THROW(ConvertMonsters(run.design, run.console, monsters), FatalError);
  std::string file = run.File("monsters.txt");
  // The wanted tail holds the end of Orc's record and the opening marker of the next: the marker
  // is written before the bad element is entered, so it is already in the file when the error
  // comes.
  const std::string tail = "Undead = \r\n\\(END)\r\n\r\n\\(BEGIN)\r\n";
  // The size is checked first because the subtraction below is unsigned and would wrap round for a
  // file shorter than the tail.
  ASSERT_GE(file.size(), tail.size());
  EXPECT_EQ(file.substr(file.size() - tail.size()), tail);
}

}  // namespace
}  // namespace zanthor

namespace zanthor {
namespace {

// The two records differ in their line ends, CR LF in the first and LF alone in the second, and
// both must be read. A record's line is that of its begin marker: 3 and 9 here, counting the
// comment and the blank lines. A key such as "id name" is not taken for "name", and a setting with
// an empty value is still a setting.
TEST(TextDatabaseTest, ReadsTheNamesOfTheRecordsBack) {
  const std::string_view text =
      "// Item database file\r\n"
      "\r\n"
      "\\(BEGIN)\r\n"
      "name = Dagger|12\r\n"
      "id name = Dagger\r\n"
      "miss sound = \r\n"
      "\\(END)\r\n"
      "\n"
      "\\(BEGIN)\n"
      "cost = 5\n"
      "name = a = b\n"
      "name = second\n"
      "\\(END)\n";
  std::vector<TextRecord> records;
  TextDatabaseError error;
  ASSERT_TRUE(ReadTextDatabase(text, records, error)) << error.message;
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].name, "Dagger|12");
  EXPECT_EQ(records[0].line, 3u);
  EXPECT_EQ(records[1].name, "a = b");  // the first " = " divides, the first name counts
  EXPECT_EQ(records[1].line, 9u);
}

TEST(TextDatabaseTest, SaysWhereATextBreaksTheLineFormat) {
  struct Case {
    const char* description;
    std::string_view text;
    uint32_t line;
    std::string_view message;
  };
  const Case cases[] = {
      {"a setting before any record", "// x\r\nname = a\r\n", 2, "a setting outside a record"},
      {"a marker twice", "\\(BEGIN)\n\\(BEGIN)\n", 2,
       "a record begins before the one above it ends"},
      {"an end without a begin", "\\(BEGIN)\n\\(END)\n\\(END)\n", 3,
       "a record ends that did not begin"},
      {"a line of no kind", "\\(BEGIN)\nname: a\n\\(END)\n", 2,
       "a line that is not a \"key = value\" setting"},
      {"a record left open", "\n\\(BEGIN)\nname = a\n", 2, "this record has no end marker"},
  };
  for (const Case& c : cases) {
    std::vector<TextRecord> records;
    TextDatabaseError error;
    EXPECT_FALSE(ReadTextDatabase(c.text, records, error)) << c.description;
    EXPECT_EQ(error.line, c.line) << c.description;
    EXPECT_EQ(error.message, c.message) << c.description;
  }
}

}  // namespace
}  // namespace zanthor
