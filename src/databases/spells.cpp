// Spells: reads the export's "spells" list and writes spells.txt in the engine's words.
#include "databases/spells.h"

#include <charconv>
#include <initializer_list>
#include <string>
#include <string_view>

#include "design/design_keys.h"
#include "design/text_database.h"
#include "export/reader.h"

namespace zanthor {

namespace {

// WriteDatabaseHeader writes the leading text unchanged, so the line breaks here decide the
// layout: two comment lines, then a blank line before the version lines.
constexpr DatabaseHeader kSpellHeader = {
    "spells.txt",
    "// Spell database file\n"
    "// The line above **must** be the first line of the spells file!!!\n\n",
    "Zanthr"};

// The export's words on the left, the engine's on the right.
struct Mapping {
  // Compared whole and with case, so "Cleric" would not match "cleric".
  std::string_view from;
  std::string_view to;
};

// A word missing from this table is written as "none", the fallback that ConvertSpell passes to
// Map.
constexpr Mapping kSaveResults[] = {{"no_save_possible", "none"},
                                    {"save_negates", "negates"},
                                    {"save_for_half_dmg", "half damage"},
                                    {"special_save", "use THAC0"}};

// Druid spells are cast as clerics cast, devices as magic users.
constexpr Mapping kCasters[] = {{"cleric", "cleric"},
                                {"magic-user", "magicUser"},
                                {"druid", "cleric"},
                                {"device", "magicUser"}};

// A word missing here maps to an empty text, and ConvertSpell then leaves the "save versus" line
// out.
constexpr Mapping kSaveVersus[] = {{"save_vs_poison", "Par/Pois/DM"}, {"save_vs_spell", "spell"}};

// A word missing here also maps to an empty text, but the "targeting type" line is still written,
// with nothing after the equals sign.
constexpr Mapping kTargetTypes[] = {{"self", "self"},
                                    {"select_by_target_count", "selectByCount"},
                                    {"select_area_line_end", "arealinepickend"},
                                    {"select_area_cone", "areacone"},
                                    {"select_area_square", "areasquare"},
                                    {"select_area_circle", "areacircle"}};

// Returns a view of the table's own literal or of `otherwise`, never of `from`. Callers may
// therefore pass a temporary string as `from` and keep the result, but `otherwise` must outlive
// it.
template <size_t n>
std::string_view Map(const Mapping (&table)[n], std::string_view from,
                     std::string_view otherwise = {}) {
  for (const Mapping& row : table) {
    if (row.from == from) return row.to;
  }
  return otherwise;
}

// The longest int32_t, -2147483648, takes 11 characters, so the buffer always suffices and the
// error code needs no check. std::to_chars adds no terminating zero, hence the append up to
// result.ptr.
void AppendInt(std::string& text, int32_t value) {
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  text.append(buffer, result.ptr);
}

// "<base>+<perLevel>*level", the engine's formula of a value that grows with the
// caster's level.
std::string PerLevel(int32_t base, int32_t perLevel) {
  // A base of 3 and 2 per level give "3+2*level". The plus sign is fixed, so a negative step of -1
  // gives "3+-1*level", and a step of 0 still writes "+0*level".
  std::string formula;
  AppendInt(formula, base);
  formula.push_back('+');
  AppendInt(formula, perLevel);
  formula.append("*level");
  return formula;
}

void WriteEmpty(OutputFile& file, std::initializer_list<std::string_view> keys) {
  for (std::string_view key : keys) WriteSetting(file, key, "");
}

// Expects the reader to be inside the spell's object already, which ConvertSpells sees to.
// Settings reach the file in the order of the calls here, whatever the order of the members in the
// export.
void ConvertSpell(OutputFile& file, JReader& spell) {
  WriteSettingInt(file, "Key", spell.GetInt("id", Missing::kReport));

  // Joining book and level keeps spells of the same name apart.
  std::string name = spell.GetString("name", Missing::kReport);
  // A spell "Bless" of book "cleric" and level 1 is named "Bless|cleric|1". The level is read as
  // text here and again as a number for the "level" setting.
  name.push_back('|');
  name.append(spell.GetString("spell_book", Missing::kReport));
  name.push_back('|');
  name.append(spell.GetString("spell_level", Missing::kReport));
  WriteSetting(file, design_keys::kNameSetting, name);
  WriteSetting(file, "save result",
               Map(kSaveResults, spell.GetString("save_result", Missing::kReport), "none"));

  WriteSettingInt(file, "level", spell.GetInt("spell_level", Missing::kReport));
  // The export gives one side length, which serves as both width and height.
  const int32_t squareSize = spell.GetInt("target_area_square_size", Missing::kReport);
  WriteSettingInt(file, "target width", squareSize);
  WriteSettingInt(file, "target height", squareSize);
  const int32_t minCount = spell.GetInt("target_min_count", Missing::kReport);
  WriteSettingInt(file, "target number", minCount);
  WriteSettingInt(file, "target quantity", minCount);

  WriteSetting(file, "casting sound", "");
  WriteSetting(file, "Key", "0");
  WriteEmpty(
      file, {"cast msg", "missile sound", "coverage sound", "hit sound", "linger sound", "cast art",
             "missile art", "target cover art", "target hit art", "target linger art"});

  // The school keeps the export's own word while "cast by" takes the mapped one: "druid" gives
  // school "druid" but is cast by "cleric". A book missing from kCasters leaves "cast by" empty.
  const std::string book = spell.GetString("spell_book", Missing::kReport);
  WriteSetting(file, "school", book);
  WriteSetting(file, "cast by", Map(kCasters, book));
  WriteSetting(file, "can target friend", spell.GetYesNo("target_friendly", Missing::kReport));
  WriteEmpty(file, {"cumulative", "can memorize", "allow scribe", "auto scribe", "can be dispelled",
                    "lingers", "linger affects once"});

  std::string_view saveVersus = Map(kSaveVersus, spell.GetString("save_vs", Missing::kReport));
  if (!saveVersus.empty()) WriteSetting(file, "save versus", saveVersus);
  WriteSetting(file, "Special Ability", spell.GetString("special_ability", Missing::kReport));
  WriteSetting(file, "targeting type",
               Map(kTargetTypes, spell.GetString("target_type", Missing::kReport)));
  WriteSettingInt(file, "casting time", spell.GetInt("cast_time_in_segments", Missing::kReport));
  WriteSetting(file, "casting time units", "");

  // A base of 10 rounds and 1 more per level are written as "10+1*level".
  const int32_t durationBase = spell.GetInt("duration_base_rounds", Missing::kReport);
  const int32_t durationPerLevel =
      spell.GetInt("duration_rounds_added_per_level", Missing::kReport);
  WriteSetting(file, "target duration", PerLevel(durationBase, durationPerLevel));
  WriteSetting(file, "duration units", "");
  WriteSettingInt(file, "priority", spell.GetInt("cast_priority", Missing::kReport));

  // A spell without the key still counts as usable in camp.
  WriteSetting(file, "in camp",
               spell.GetString("non_combat_targeting", Missing::kReport) == "none" ? "no" : "yes");
  WriteSetting(file, "in combat", "yes");

  const int32_t rangeBase = spell.GetInt("range_base_squares", Missing::kReport);
  const int32_t rangePerLevel = spell.GetInt("range_squares_added_per_level", Missing::kReport);
  WriteSetting(file, "target range", PerLevel(rangeBase, rangePerLevel));

  // These settings get the number 0, unlike the ones WriteEmpty leaves without a value.
  for (std::string_view key : {"attack bonus", "damage", "protection bonus", "healing", "price"}) {
    WriteSetting(file, key, "0");
  }
  WriteEmpty(file, {"spell effect", "activate script", "modify script", "saving throw script",
                    "saving throw failed script", "saving throw succeeded script", "begin script",
                    "end script"});
}

}  // namespace

// Constructing the DatabaseFile creates the file and writes its header, so the header precedes
// every record. If the file is not open, the list is still walked and every spell read, while the
// write helpers drop the output.
void ConvertSpells(const DesignFolder& folder, Console& console, JReader& spells) {
  DatabaseFile database(folder, console, kSpellHeader);
  OutputFile& file = database.file();
  spells.ForEachElement([&] {
    // The record is begun before its element is entered, so that a file cut short
    // by a bad element still holds its beginning.
    WriteDatabaseText(file, kRecordBegin);
    // EnterElement and Leave must stay paired around ConvertSpell, which reads its members from
    // the element entered here.
    spells.EnterElement();
    ConvertSpell(file, spells);
    spells.Leave();
    WriteDatabaseText(file, kRecordEnd);
  });
}

}  // namespace zanthor
