// Monsters: reads the export's "monsters" list and writes monsters.txt.
#include "databases/monsters.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "databases/text_database.h"
#include "json/reader.h"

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
// rather than once per monster.
struct SilentKeys {
  static constexpr size_t kAttackKeys = 8;
  std::array<std::array<std::string, kAttackKeys>, kAttackCount> attacks;
  std::array<std::string, kEquipmentSlots> itemNames;
  std::array<std::string, kEquipmentSlots> itemCounts;

  SilentKeys() {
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
void WriteAttack(OutputFile& file, JReader& silent,
                 const std::array<std::string, SilentKeys::kAttackKeys>& keys) {
  int32_t values[SilentKeys::kAttackKeys] = {};
  for (size_t i = 0; i < keys.size(); ++i) {
    if (!silent.ReadInt(keys[i], values[i])) return;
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

void WriteEquipment(OutputFile& file, JReader& silent, const std::string& nameKey,
                    const std::string& countKey) {
  std::string item;
  int32_t count = 0;
  if (!silent.ReadString(nameKey, item) || !silent.ReadInt(countKey, count)) return;
  item.push_back(',');
  AppendInt(item, count);
  WriteSetting(file, "item", item);
}

void ConvertMonster(OutputFile& file, JReader& monster, const SilentKeys& keys) {
  // Attacks and equipment are looked up silently, on a cursor of their own, so
  // that the copied keys around them are still reported when missing.
  JReader silent(monster);
  silent.Silent();

  WriteSetting(file, "class", monster.GetString("class"));
  WriteSetting(file, "name", monster.GetString("name"));
  WriteSetting(file, "Key", monster.GetString("id"));
  for (const auto& attackKeys : keys.attacks) WriteAttack(file, silent, attackKeys);
  WriteSetting(file, "icon file", monster.GetString("icon_index"));
  WriteSetting(file, "miss sound", "");
  WriteSetting(file, "hit sound", "");
  WriteSetting(file, "move sound", "");
  WriteSetting(file, "death sound", "");
  WriteSetting(file, "intelligence", monster.GetString("ability_intelligence_base"));
  WriteSetting(file, "armor class", monster.GetString("armor_class_base"));
  WriteSetting(file, "movement rate", monster.GetString("movement_base"));
  WriteSetting(file, "hit dice", "0");
  WriteSetting(file, "hit dice bonus", "0");
  WriteSetting(file, "treat HD as hit points", "no");
  WriteSetting(file, "THAC0", monster.GetString("thaco_base"));
  WriteSetting(file, "magic resistance", monster.GetString("magic_resist_base_percent"));
  WriteSetting(file, "size", SizeOfIcon(monster.GetString("size_icon")));
  WriteSetting(file, "morale", monster.GetString("morale_base"));
  WriteSetting(file, "experience point value", monster.GetString("experience_current"));
  for (size_t slot = 0; slot < keys.itemNames.size(); ++slot) {
    WriteEquipment(file, silent, keys.itemNames[slot], keys.itemCounts[slot]);
  }
  WriteSetting(file, "Undead", monster.GetString("undead_type"));
}

}  // namespace

void ConvertMonsters(const DesignFolder& folder, Console& console, JReader& monsters) {
  DatabaseFile database(folder, console, kMonsterHeader);
  OutputFile& file = database.file();
  const SilentKeys keys;
  monsters.ForEachElement([&] {
    WriteDatabaseText(file, kRecordBegin);
    // A fresh cursor reads the record's keys in the reported mode.
    JReader monster(monsters);
    monster.EnterElement();
    ConvertMonster(file, monster, keys);
    WriteDatabaseText(file, kRecordEnd);
  });
}

}  // namespace zanthor
