// The manual page, zanthor.1 (release/zanthor.1.in with the version put in by the
// build): its options, exit statuses and files are those `zanthor --help` names, and
// it names no option the program does not have.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_support.h"

namespace zanthor {
namespace {

using testing::ReadFile;
using testing::RunZanthor;
using testing::TempFolder;

using Lines = std::vector<std::string>;
using Words = std::set<std::string>;

Lines SplitLines(std::string_view text) {
  Lines lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(at, end - at));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// A line of the page as it reads: a request loses its name (".B zanthor" is
// "zanthor") and the quotes of its arguments, a comment is nothing, and the font
// changes and the escaped characters the page uses become what they show.
std::string Plain(std::string line) {
  if (line.rfind(".\\\"", 0) == 0) return {};
  if (!line.empty() && line[0] == '.') {
    size_t space = line.find(' ');
    line = space == std::string::npos ? std::string() : line.substr(space + 1);
    ReplaceAll(line, "\"", "");
  }
  for (const char* font : {"\\fB", "\\fI", "\\fR", "\\fP"}) ReplaceAll(line, font, "");
  ReplaceAll(line, "\\-", "-");
  ReplaceAll(line, "\\(aq", "'");
  ReplaceAll(line, "\\&", "");
  return line;
}

// The page's sections by their names, each its lines as they are.
std::map<std::string, Lines> Sections(const Lines& page) {
  std::map<std::string, Lines> sections;
  Lines* current = nullptr;
  for (const std::string& line : page) {
    if (line.rfind(".SH ", 0) == 0) {
      std::string name = line.substr(4);
      ReplaceAll(name, "\"", "");
      current = &sections[name];
    } else if (current != nullptr) {
      current->push_back(line);
    }
  }
  return sections;
}

std::string PlainText(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += Plain(line) + "\n";
  return text;
}

// The tag of each .TP paragraph: the line after it.
Lines Tags(const Lines& lines) {
  Lines tags;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i] == ".TP") tags.push_back(Plain(lines[i + 1]));
  }
  return tags;
}

// "-q, --quiet" is "-q" and "--quiet".
Words Spellings(std::string_view tag) {
  Words words;
  for (size_t at = 0;;) {
    size_t comma = tag.find(", ", at);
    words.emplace(tag.substr(at, comma - at));
    if (comma == std::string_view::npos) return words;
    at = comma + 2;
  }
}

// The name of an option as written: "--check=FOLDER" and "--check FOLDER" are
// "--check"; empty for a word that is not an option ("-draft.json", "--").
std::string OptionName(std::string word) {
  word = word.substr(0, word.find_first_of(" ="));
  auto letters = [&](size_t from) {
    if (from >= word.size() || !std::isalpha(static_cast<unsigned char>(word[from]))) return false;
    for (size_t i = from; i < word.size(); ++i) {
      if (!std::isalpha(static_cast<unsigned char>(word[i])) && word[i] != '-') return false;
    }
    return true;
  };
  if (word.size() == 2 && word[0] == '-' && letters(1)) return word;
  if (word.rfind("--", 0) == 0 && letters(2)) return word;
  return {};
}

// Every word of the text that is an option, with what surrounds it in the text
// ("[-q]", "--check:") taken off.
Words OptionsIn(std::string_view text) {
  Words names;
  for (size_t at = 0; at < text.size();) {
    size_t start = text.find_first_not_of(" \t\n", at);
    if (start == std::string_view::npos) break;
    size_t end = text.find_first_of(" \t\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string word(text.substr(start, end - start));
    size_t first = word.find_first_not_of("([|");
    size_t last = word.find_last_not_of(")]|,.;:");
    if (first != std::string::npos && last != std::string::npos && first <= last) {
      std::string name = OptionName(word.substr(first, last - first + 1));
      if (!name.empty()) names.insert(name);
    }
    at = end;
  }
  return names;
}

Words NumbersIn(std::string_view text) {
  Words numbers;
  for (size_t at = 0; (at = text.find_first_of("0123456789", at)) != std::string_view::npos;) {
    size_t end = text.find_first_not_of("0123456789", at);
    if (end == std::string_view::npos) end = text.size();
    numbers.emplace(text.substr(at, end - at));
    at = end;
  }
  return numbers;
}

// The names of the text files and pages the text names ("LevelNNN.txt",
// "FOLDER/DesignPreview.html" is "DesignPreview.html").
Words FilesIn(std::string_view text) {
  Words files;
  auto nameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.'; };
  for (size_t at = 0; at < text.size();) {
    if (!nameChar(text[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && nameChar(text[end])) ++end;
    std::string word(text.substr(at, end - at));
    while (!word.empty() && word.back() == '.') word.pop_back();
    for (std::string_view suffix : {".txt", ".html"}) {
      if (word.size() > suffix.size() &&
          word.compare(word.size() - suffix.size(), suffix.size(), suffix) == 0) {
        files.insert(word);
      }
    }
    at = end;
  }
  return files;
}

class ManPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TempFolder folder;
    auto run = RunZanthor(folder.path(), {"--help"});
    ASSERT_EQ(run.status, 0);
    help = SplitLines(run.out);
    page = SplitLines(ReadFile(ZANTHOR_MAN_PAGE));
    sections = Sections(page);
    for (const char* name :
         {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "FILES", "EXAMPLES"}) {
      ASSERT_FALSE(PlainText(sections[name]).find_first_not_of('\n') == std::string::npos)
          << "the page has no section " << name;
    }
  }

  // The help's option lines ("  -q, --quiet     print ..."), each up to the gap before
  // its description, and the forms with "=" that the help names anywhere.
  Words HelpSpellings() const {
    Words spellings;
    for (const std::string& line : help) {
      if (line.rfind("  -", 0) == 0) {
        size_t gap = line.find("  ", 2);
        for (const std::string& word : Spellings(line.substr(2, gap - 2))) spellings.insert(word);
      }
      for (size_t at = line.find("--"); at != std::string::npos; at = line.find("--", at + 2)) {
        size_t end = line.find_first_of(" )", at);
        std::string word = line.substr(at, end - at);
        if (word.find('=') != std::string::npos) spellings.insert(word);
      }
    }
    return spellings;
  }

  Lines help;
  Lines page;
  std::map<std::string, Lines> sections;
};

TEST_F(ManPageTest, ListsTheOptionsOfTheHelp) {
  Words pageSpellings;
  for (const std::string& tag : Tags(sections["OPTIONS"])) {
    for (const std::string& word : Spellings(tag)) pageSpellings.insert(word);
  }
  const Words helpSpellings = HelpSpellings();
  EXPECT_EQ(pageSpellings, helpSpellings);
  // The help has every form an option takes, with and without its value.
  for (const char* spelling :
       {"-q", "--quiet", "--no-pause", "--", "--check FOLDER", "--check=FOLDER", "--preview FOLDER",
        "--preview=FOLDER", "-h", "--help", "-V", "--version"}) {
    EXPECT_EQ(helpSpellings.count(spelling), 1u) << spelling;
  }
}

TEST_F(ManPageTest, NamesNoOptionTheProgramLacks) {
  Words helpNames;
  for (const std::string& spelling : HelpSpellings()) {
    std::string name = OptionName(spelling);
    if (!name.empty()) helpNames.insert(name);
  }
  std::string text;
  for (const auto& [name, lines] : sections) text += PlainText(lines);
  const Words pageNames = OptionsIn(text);
  for (const std::string& name : pageNames) EXPECT_EQ(helpNames.count(name), 1u) << name;
  // The synopsis, the options and the examples name options: the scan found them.
  EXPECT_EQ(pageNames.count("--no-pause"), 1u);
  EXPECT_EQ(pageNames.count("-V"), 1u);
}

TEST_F(ManPageTest, HasTheExitStatusesOfTheHelp) {
  std::string helpText;
  bool inStatus = false;
  for (const std::string& line : help) {
    if (line.rfind("Exit status:", 0) == 0) inStatus = true;
    if (inStatus) helpText += line + "\n";
  }
  ASSERT_FALSE(helpText.empty());
  const Words statuses = NumbersIn(PlainText(sections["EXIT STATUS"]));
  EXPECT_EQ(statuses, NumbersIn(helpText));
  EXPECT_EQ(statuses, (Words{"0", "1", "2", "128", "130"}));
  EXPECT_EQ(Tags(sections["EXIT STATUS"]), (Lines{"0", "1", "2", "128 + N"}));
}

TEST_F(ManPageTest, HasTheFilesOfTheHelp) {
  std::string helpText;
  for (const std::string& line : help) helpText += line + "\n";
  EXPECT_EQ(FilesIn(PlainText(sections["FILES"])), FilesIn(helpText));
  EXPECT_EQ(FilesIn(helpText).count("LevelNNN.txt"), 1u);
  EXPECT_EQ(FilesIn(helpText).count("DesignPreview.html"), 1u);
}

TEST_F(ManPageTest, NamesTheProgramsVersion) {
  Lines titles;
  for (const std::string& line : page) {
    if (line.rfind(".TH ", 0) == 0) titles.push_back(line);
  }
  EXPECT_EQ(titles,
            (Lines{".TH ZANTHOR 1 \"\" \"zanthor " ZANTHOR_VERSION "\" \"User Commands\""}));
}

}  // namespace
}  // namespace zanthor
