// Monsters: reads the export's "monsters" list and writes monsters.txt.
#include "databases/monsters.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "design/design_keys.h"
#include "design/text_database.h"
#include "export/reader.h"

namespace zanthor {

namespace {

constexpr DatabaseHeader kMonsterHeader = {
    "monsters.txt",
    "// Monster database file\n"
    "// The line above **must** be the first line of the monsters file!!!\n\n",
    "Zanthr"};

constexpr size_t kAttackCount = 9;
constexpr size_t kEquipmentSlots = 9;

// The engine knows three sizes; the export's icon shapes fold into them.
std::string_view SizeOfIcon(std::string_view icon) {
  if (icon == "small") return "small";
  if (icon == "tall" || icon == "wide") return "medium";
  if (icon == "big" || icon == "huge") return "large";
  return {};
}

void AppendInt(std::string& text, int32_t value) {
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  text.append(buffer, result.ptr);
}

// The keys of the attacks and the equipment slots, formatted once for a whole pass
// rather than once per monster. A monster need not have them: they are never reported.
struct OptionalKeys {
  static constexpr size_t kAttackKeys = 8;
  std::array<std::array<std::string, kAttackKeys>, kAttackCount> attacks;
  std::array<std::string, kEquipmentSlots> itemNames;
  std::array<std::string, kEquipmentSlots> itemCounts;

  OptionalKeys() {
    // In the order they are looked up: damage bonus, dice sides, attacks per two
    // rounds, number of dice, then the same four of the unarmed attack.
    static constexpr const char* kAttackFormats[kAttackKeys] = {
        "attack_%d_damage_bonus",
        "attack_%d_damage_dice_sides",
        "attack_%d_nbr_attacks_per_2_rounds",
        "attack_%d_num_damage_dice",
        "attack_%d_unarmed_damage_bonus",
        "attack_%d_unarmed_damage_dice_sides",
        "attack_%d_unarmed_nbr_attacks_per_2_rounds",
        "attack_%d_unarmed_num_damage_dice"};
    char key[64];
    for (size_t n = 0; n < kAttackCount; ++n) {
      for (size_t i = 0; i < kAttackKeys; ++i) {
        std::snprintf(key, sizeof key, kAttackFormats[i], static_cast<int>(n + 1));
        attacks[n][i] = key;
      }
    }
    for (size_t slot = 0; slot < kEquipmentSlots; ++slot) {
      std::snprintf(key, sizeof key, "equip_item_%02d", static_cast<int>(slot));
      itemNames[slot] = key;
      std::snprintf(key, sizeof key, "equip_item_%02d_count", static_cast<int>(slot));
      itemCounts[slot] = key;
    }
  }
};

// One attack: its eight keys must all be there, and only the armed damage is written.
void WriteAttack(OutputFile& file, JReader& monster,
                 const std::array<std::string, OptionalKeys::kAttackKeys>& keys) {
  int32_t values[OptionalKeys::kAttackKeys] = {};
  for (size_t i = 0; i < keys.size(); ++i) {
    if (!monster.ReadInt(keys[i], Missing::kQuiet, values[i])) return;
  }
  const int32_t bonus = values[0];
  const int32_t sides = values[1];
  const int32_t dice = values[3];
  if (dice == 0 && bonus == 0) return;
  std::string attack;
  AppendInt(attack, sides);
  attack.push_back(',');
  AppendInt(attack, dice);
  attack.push_back(',');
  AppendInt(attack, bonus);
  attack.append(",attacks");
  WriteSetting(file, "attack", attack);
}

void WriteEquipment(OutputFile& file, JReader& monster, const std::string& nameKey,
                    const std::string& countKey) {
  std::string item;
  int32_t count = 0;
  if (!monster.ReadString(nameKey, Missing::kQuiet, item) ||
      !monster.ReadInt(countKey, Missing::kQuiet, count)) {
    return;
  }
  item.push_back(',');
  AppendInt(item, count);
  WriteSetting(file, "item", item);
}

// Every key copied into the record is reported when missing; the attacks and the
// equipment are not.
void ConvertMonster(OutputFile& file, JReader& monster, const OptionalKeys& keys) {
  WriteSetting(file, "class", monster.GetString("class", Missing::kReport));
  WriteSetting(file, design_keys::kNameSetting, monster.GetString("name", Missing::kReport));
  WriteSetting(file, "Key", monster.GetString("id", Missing::kReport));
  for (const auto& attackKeys : keys.attacks) WriteAttack(file, monster, attackKeys);
  WriteSetting(file, "icon file", monster.GetString("icon_index", Missing::kReport));
  WriteSetting(file, "miss sound", "");
  WriteSetting(file, "hit sound", "");
  WriteSetting(file, "move sound", "");
  WriteSetting(file, "death sound", "");
  WriteSetting(file, "intelligence",
               monster.GetString("ability_intelligence_base", Missing::kReport));
  WriteSetting(file, "armor class", monster.GetString("armor_class_base", Missing::kReport));
  WriteSetting(file, "movement rate", monster.GetString("movement_base", Missing::kReport));
  WriteSetting(file, "hit dice", "0");
  WriteSetting(file, "hit dice bonus", "0");
  WriteSetting(file, "treat HD as hit points", "no");
  WriteSetting(file, "THAC0", monster.GetString("thaco_base", Missing::kReport));
  WriteSetting(file, "magic resistance",
               monster.GetString("magic_resist_base_percent", Missing::kReport));
  WriteSetting(file, "size", SizeOfIcon(monster.GetString("size_icon", Missing::kReport)));
  WriteSetting(file, "morale", monster.GetString("morale_base", Missing::kReport));
  WriteSetting(file, "experience point value",
               monster.GetString("experience_current", Missing::kReport));
  for (size_t slot = 0; slot < keys.itemNames.size(); ++slot) {
    WriteEquipment(file, monster, keys.itemNames[slot], keys.itemCounts[slot]);
  }
  WriteSetting(file, "Undead", monster.GetString("undead_type", Missing::kReport));
}

}  // namespace

void ConvertMonsters(const DesignFolder& folder, Console& console, JReader& monsters) {
  DatabaseFile database(folder, console, kMonsterHeader);
  OutputFile& file = database.file();
  const OptionalKeys keys;
  monsters.ForEachElement([&] {
    // The record is begun before its element is entered, so that a file cut short
    // by a bad element still holds its beginning.
    WriteDatabaseText(file, kRecordBegin);
    monsters.EnterElement();
    ConvertMonster(file, monsters, keys);
    monsters.Leave();
    WriteDatabaseText(file, kRecordEnd);
  });
}

}  // namespace zanthor
