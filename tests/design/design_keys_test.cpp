// Tests of the key names that --check and --preview read back: each is written by a writer.
#include "design/design_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "check/design_check.h"
#include "design/design_reader.h"
#include "events/event_fixture.h"
#include "events/trigger.h"
#include "support/test_support.h"

namespace zanthor {
namespace {

using testing::TempFolder;

// What the written files hold: the names of their members, their string values, and
// the settings of the text databases.
struct Written {
  std::set<std::string, std::less<>> keys;
  std::set<std::string, std::less<>> values;
  std::set<std::string, std::less<>> settings;

  void AddDesignFile(const std::string& name, std::string_view text) {
    DesignDocument doc;
    ASSERT_TRUE(doc.Parse(text)) << name << ":" << doc.error().line << ": " << doc.error().message;
    std::vector<uint32_t> stack{doc.root()};
    while (!stack.empty()) {
      const DesignNode& node = doc.node(stack.back());
      stack.pop_back();
      if (!node.key.empty()) keys.emplace(node.key);
      if (node.kind == DesignKind::kString) values.emplace(node.text);
      for (uint32_t c = node.first; c != kNoDesignNode; c = doc.node(c).next) stack.push_back(c);
    }
  }

  // The "key = value" lines of a text database; a setting with an empty value ends
  // in " =".
  void AddTextDatabase(std::string_view text) {
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      start = end + 1;
      if (line.ends_with('\r')) line.remove_suffix(1);
      size_t equals = line.find(" =");
      if (equals != std::string_view::npos && !line.starts_with("//")) {
        settings.emplace(line.substr(0, equals));
      }
    }
  }
};

// Each name the header declares, with its text. Every quoted text of the header is
// one such declaration: a list of keys is made of the names above it.
struct Declared {
  std::string name;
  std::string text;
};

// The header's declarations, read as pieces between the semicolons and braces with
// comments left out and blanks outside quotes made one.
std::vector<Declared> DeclaredKeys(std::string& error) {
  const std::string header = testing::ReadFile(std::filesystem::path(ZANTHOR_SOURCE_DIR) / "src" /
                                               "design" / "design_keys.h");
  std::vector<std::string> pieces(1);
  bool quoted = false;
  for (size_t i = 0; i < header.size(); ++i) {
    const char c = header[i];
    std::string& piece = pieces.back();
    if (quoted) {
      piece += c;
      quoted = c != '"';
    } else if (header.compare(i, 2, "//") == 0) {
      i = std::min(header.find('\n', i), header.size()) - 1;
    } else if (c == ';' || c == '{' || c == '}') {
      pieces.emplace_back();
    } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      if (!piece.empty() && piece.back() != ' ') piece += ' ';
    } else {
      piece += c;
      quoted = c == '"';
    }
  }
  constexpr std::string_view kForm = "inline constexpr std::string_view k";
  std::vector<Declared> declared;
  for (std::string_view piece : pieces) {
    if (piece.ends_with(' ')) piece.remove_suffix(1);
    if (piece.find('"') == std::string_view::npos) continue;
    const size_t equals = piece.find(" = \"");
    if (!piece.starts_with(kForm) || equals == std::string_view::npos || !piece.ends_with('"') ||
        piece.find('"', equals + 4) != piece.size() - 1) {
      error += "not one name and its text: " + std::string(piece) + "\n";
      continue;
    }
    const std::string_view name = piece.substr(kForm.size() - 1, equals - kForm.size() + 1);
    declared.push_back(
        {std::string(name), std::string(piece.substr(equals + 4, piece.size() - equals - 5))});
  }
  if (declared.empty()) error += "no name declared\n";
  return declared;
}

// The sample design converts with every key of the table but a few, whose values it
// leaves empty; a copy of it fills them in. No export names a trigger's item or
// spell: the trigger's writer writes them on its own.
TEST(DesignKeysTest, EveryKeyThatTheCheckOrThePreviewReadsIsWritten) {
  TempFolder folder;
  const std::filesystem::path examples = std::filesystem::path(ZANTHOR_SOURCE_DIR) / "examples";
  folder.Write("QELTArtMap.txt", testing::ReadFile(examples / "QELTArtMap.txt"));
  std::string exported = testing::ReadFile(examples / "design.json");
  struct Filling {
    std::string_view find;
    std::string_view replace;
  };
  constexpr Filling kFillings[] = {
      {R"("turnUdeadSound": "")", R"("turnUdeadSound": "sound_Scream.wav")"},  // a combat's
      {R"("sound": "")", R"("sound": "sound_Scream.wav")"},  // Gain Experience's sound
      {R"("no_event": 0)", R"("no_event": 5)"},              // the no answer's chain
      {R"("chained_event_follow": "if happens")",  // a chain when the event does not happen
       R"("chained_event_follow": "if does not happen")"},
  };
  for (const Filling& filling : kFillings) {
    size_t at = exported.find(filling.find);
    ASSERT_NE(at, std::string::npos) << filling.find;
    exported.replace(at, filling.find.size(), filling.replace);
  }
  folder.Write("design.json", exported);
  auto run = testing::RunZanthor(folder.path(), {folder.prefix() + "design.json"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;

  Written written;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    if (IsLevelFileName(name) || name == "GlobalData.txt") {
      written.AddDesignFile(name, folder.Read(name));
    } else if (name == "monsters.txt" || name == "items.txt" || name == "spells.txt" ||
               name == "Classes.txt") {
      written.AddTextDatabase(folder.Read(name));
    }
  }
  EventTrigger trigger;
  trigger.item = "Rope";
  trigger.spell = "Light";
  written.AddDesignFile("the trigger",
                        testing::WrittenInRoot([&](JWriter& w) { WriteTrigger(w, trigger); }));

  std::string error;
  const std::vector<Declared> declared = DeclaredKeys(error);
  EXPECT_EQ(error, "");
  for (const Declared& key : declared) {
    if (key.name.ends_with("Suffix")) {
      EXPECT_TRUE(std::any_of(written.keys.begin(), written.keys.end(),
                              [&](const std::string& k) {
                                return k.size() > key.text.size() && k.ends_with(key.text);
                              }))
          << key.name << ": no key ends in \"" << key.text << "\"";
    } else if (key.name.ends_with("Value")) {
      EXPECT_TRUE(written.values.count(key.text))
          << key.name << ": no value \"" << key.text << "\"";
    } else if (key.name.ends_with("Setting")) {
      EXPECT_TRUE(written.settings.count(key.text))
          << key.name << ": no setting \"" << key.text << "\"";
    } else {
      EXPECT_TRUE(written.keys.count(key.text)) << key.name << ": no key \"" << key.text << "\"";
    }
  }
}

}  // namespace
}  // namespace zanthor
