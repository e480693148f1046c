// Tests of the preview page's pieces: the conversion's reports folded by message, an event's text.
#include "preview/page_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zanthor {
namespace {

// Runs tables of cases through two text steps of the preview page: a conversion log grouped into
// messages with counts and line numbers, and engine text turned into HTML. Each test passes a
// case's input to one function and compares the result with the wanted value, naming the case on a
// mismatch. The tests share no state.
TEST(PagePartsTest, FoldsTheReportsByMessageMostFrequentFirst) {
  struct Case {
    const char* description;
    std::string log;
    size_t reports;
    std::vector<ReportGroup> want;
  };
  const std::string kLine = "   Error occurred at line number ";
  const Case kCases[] = {
      {"no report", "", 0, {}},
      {"one report, as the log writes it",
       "Cannot find data named text_1\r\n" + kLine + "40\r\n\r\n",
       1,
       {{"Cannot find data named text_1", 1, {40}}}},
      {"line feeds alone, and the more frequent message first",
       "A\n" + kLine + "3\n\nB\n" + kLine + "5\n\nB\n" + kLine + "9\n\n",
       3,
       {{"B", 2, {5, 9}}, {"A", 1, {3}}}},
      {"a tie in the order the messages first came",
       "B\n" + kLine + "1\n\nA\n" + kLine + "2\n\nA\n" + kLine + "3\n\nB\n" + kLine + "4\n\n",
       4,
       {{"B", 2, {1, 4}}, {"A", 2, {2, 3}}}},
      {"the first five lines of a frequent message",
       "X\n" + kLine + "1\n\nX\n" + kLine + "2\n\nX\n" + kLine + "3\n\nX\n" + kLine + "4\n\nX\n" +
           kLine + "5\n\nX\n" + kLine + "6\n\nX\n" + kLine + "7\n\n",
       7,
       {{"X", 7, {1, 2, 3, 4, 5}}}},
      {"a report of no export line, such as the art map's, and one cut short",
       "Cannot find art for Gate\r\nY\r\n" + kLine + "8\r\n\r\nZ",
       3,
       {{"Cannot find art for Gate", 1, {}}, {"Y", 1, {8}}, {"Z", 1, {}}}},
  };
  for (const Case& c : kCases) {
    // Starts at a value no case wants, so the empty log passes only if the call sets 0.
    size_t reports = 99;
    const std::vector<ReportGroup> groups = GroupReports(c.log, reports);
    EXPECT_EQ(reports, c.reports) << c.description;
    // Stops the test here, since the loop below indexes want by the size of groups.
    ASSERT_EQ(groups.size(), c.want.size()) << c.description;
    for (size_t i = 0; i < groups.size(); ++i) {
      EXPECT_EQ(groups[i].message, c.want[i].message) << c.description;
      EXPECT_EQ(groups[i].count, c.want[i].count) << c.description;
      EXPECT_EQ(groups[i].lines, c.want[i].lines) << c.description;
    }
  }
}

TEST(PagePartsTest, ShowsTheEngineCodesAsWhatTheyDo) {
  struct Case {
    const char* text;
    const char* want;
  };
  // Marks don't nest: a second /b opens nothing, a /w with none open vanishes, and the end of the
  // text closes an open one.
  constexpr Case kCases[] = {
      {"plain", "plain"},
      {"one/ntwo", "one<br>two"},
      {"/bLook!/w Then go.", "<mark>Look!</mark> Then go."},
      {"/bto the end", "<mark>to the end</mark>"},
      {"/b/bonce/w/w", "<mark>once</mark>"},
      {"/w off while off", " off while off"},
      {"a/x b/", "a/x b/"},
      {"<b> & \"q\"/n", "&lt;b&gt; &amp; &quot;q&quot;<br>"},
  };
  for (const Case& c : kCases) {
    std::string out;
    AppendEngineText(out, c.text);
    EXPECT_EQ(out, c.want) << c.text;
  }
}

}  // namespace
}  // namespace zanthor
