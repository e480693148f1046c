// Classes: the six class templates with their starting kits, and the writing of Classes.txt.
#include "databases/classes.h"

#include <array>
#include <span>
#include <string_view>

#include "design/design_keys.h"
#include "design/text_database.h"
#include "export/reader.h"

namespace zanthor {

namespace {

// Nearly all of Classes.txt comes from the constant tables here; the single value read from the
// export is the starting-equipment level. ConvertClasses opens the file under this header, reads
// that level once, then writes one record per class template in table order. For the items of a
// record it calls StartingEquipment, which goes from the class name to the template's kit and from
// the level text to a row of that kit. Nothing is kept between calls.
constexpr DatabaseHeader kClassHeader = {
    "Classes.txt",
    "// Class database file\n"
    "// The line above **must** be the first line of the classes file!!!\n",
    "Zanthor"};

// What a class starts with at one starting-equipment level; unused places are empty.
struct EquipmentRow {
  // Compared character for character with the level text, so capitals and leading spaces count: "
  // Average" is found only with its two spaces.
  std::string_view level;
  // Six is the length of the longest kit, and a seventh item would not compile. A shorter row such
  // as {"Club"} leaves five empty views, which StartingEquipment drops.
  std::array<std::string_view, 6> items;
};

// Fighters, rangers, paladins and thieves share one kit; the fighter's table alone
// spells the fourth level with a capital.
constexpr EquipmentRow kFighterKit[] = {
    {"poor", {"Ring Mail", "Spear"}},
    {"Modest", {"Shield", "Scale Mail", "Broad Sword"}},
    {"  Average", {"Arrows", "Long Bow", "Shield", "Banded Mail", "Long Sword"}},
    {"Prosperous", {"20 Arrows", "Composite Long Bow", "Plate Mail", "Two-Handed Sword"}},
    {"prosperous +1",
     {"Helm +1", "Shield +1", "10 Arrows +1", "Composite Long Bow +1", "Plate Mail +1",
      "Long Sword +1"}},
    {"prosperous +2",
     {"Helm +2", "Composite Long Bow +2", "40 Arrows +2", "Shield +2", "Plate Mail +2",
      "Long Sword +2"}},
    {"prosperous +3",
     {"Helm +3", "Shield +3", "Composite Long Bow +3", "10 Arrows +3", "Plate Mail +3",
      "Long Sword +3"}},
    {"prosperous +4",
     {"Composite Long Bow +4", "10 Arrows +4", "Helm +4", "Shield +4", "Plate Mail +4",
      "Long Sword +4"}},
};

// The kit of the ranger, paladin and thief templates. A level of "prosperous" finds the row with
// "20 Arrows" here, while the fighter's row answers to "Prosperous".
constexpr EquipmentRow kWarriorKit[] = {
    {"poor", {"Ring Mail", "Spear"}},
    {"Modest", {"Shield", "Scale Mail", "Broad Sword"}},
    {"  Average", {"Arrows", "Long Bow", "Shield", "Banded Mail", "Long Sword"}},
    {"prosperous", {"20 Arrows", "Composite Long Bow", "Plate Mail", "Two-Handed Sword"}},
    {"prosperous +1",
     {"Helm +1", "Shield +1", "10 Arrows +1", "Composite Long Bow +1", "Plate Mail +1",
      "Long Sword +1"}},
    {"prosperous +2",
     {"Helm +2", "Composite Long Bow +2", "40 Arrows +2", "Shield +2", "Plate Mail +2",
      "Long Sword +2"}},
    {"prosperous +3",
     {"Helm +3", "Shield +3", "Composite Long Bow +3", "10 Arrows +3", "Plate Mail +3",
      "Long Sword +3"}},
    {"prosperous +4",
     {"Composite Long Bow +4", "10 Arrows +4", "Helm +4", "Shield +4", "Plate Mail +4",
      "Long Sword +4"}},
};

// The rows up to "prosperous +1" are the cleric's own; those from "prosperous +2" on repeat the
// warrior rows, so a change to one table does not reach the other.
constexpr EquipmentRow kClericKit[] = {
    {"poor", {"Helm", "Club"}},
    {"Modest", {"Shield", "Ring Mail", "Mace"}},
    {"  Average", {"Hammer", "Shield", "Chain Mail", "Mace"}},
    {"prosperous", {"Shield", "Plate Mail", "Staff Sling", "Flail"}},
    {"prosperous +1", {"Staff Sling +1", "Shield +1", "Banded Mail +1", "Mace +1"}},
    {"prosperous +2",
     {"Helm +2", "Composite Long Bow +2", "40 Arrows +2", "Shield +2", "Plate Mail +2",
      "Long Sword +2"}},
    {"prosperous +3",
     {"Helm +3", "Shield +3", "Composite Long Bow +3", "10 Arrows +3", "Plate Mail +3",
      "Long Sword +3"}},
    {"prosperous +4",
     {"Composite Long Bow +4", "10 Arrows +4", "Helm +4", "Shield +4", "Plate Mail +4",
      "Long Sword +4"}},
};

// "Sling," keeps the comma the engine's own template has.
constexpr EquipmentRow kMagicUserKit[] = {
    {"poor", {"Club"}},
    {"Modest", {"Leather Armor", "Short Sword"}},
    {"  Average", {"Sling,", "Leather Armor", "Broad Sword"}},
    {"prosperous", {"Elfin Chain", "20 Arrows", "Composite Short Bow", "Long Sword"}},
    {"prosperous +1",
     {"10 Arrows +1", "Composite Short Bow +1", "Elfin Chain +1", "Long Sword +1"}},
    {"prosperous +2", {"Elfin Chain +2", "Sling +2", "Long Sword +2"}},
    {"prosperous +3", {"Elfin Chain +3", "Sling +3", "Long Sword +3"}},
    {"prosperous +4", {"Cloak of Prot. +4", "Bracers of AC 2", "Sling +4", "Long Sword +4"}},
};

// The texts are written to the file as they stand. The kit is a span that owns nothing, so the
// table it points to must have static lifetime, as the ones above do.
struct ClassTemplate {
  std::string_view name;
  std::string_view hitDiceLevelBonus;
  std::string_view strengthBonusDice;
  std::string_view baseClass;
  std::span<const EquipmentRow> kit;
};

// The order here is the order of the records in the file. In the level bonus text the fighter's
// numbers end in 3,4 and those of the other five in 2,2.
constexpr ClassTemplate kClasses[] = {
    {"Fighter", "fighter,Constitution,0,0,0,-2,-1,-1,-1,0,0,0,0,0,0,0,0,1,2,3,4", "1D100",
     "fighter", kFighterKit},
    {"Cleric", "cleric,Constitution,0,0,0,-2,-1,-1,-1,0,0,0,0,0,0,0,0,1,2,2,2", "", "cleric",
     kClericKit},
    {"Ranger", "ranger,Constitution,0,0,0,-2,-1,-1,-1,0,0,0,0,0,0,0,0,1,2,2,2", "1D100", "ranger",
     kWarriorKit},
    {"Magic-User", "magicUser,Constitution,0,0,0,-2,-1,-1,-1,0,0,0,0,0,0,0,0,1,2,2,2", "",
     "magicUser", kMagicUserKit},
    {"Paladin", "paladin,Constitution,0,0,0,-2,-1,-1,-1,0,0,0,0,0,0,0,0,1,2,2,2", "1D100",
     "paladin", kWarriorKit},
    {"Thief", "thief,Constitution,0,0,0,-2,-1,-1,-1,0,0,0,0,0,0,0,0,1,2,2,2", "", "thief",
     kWarriorKit},
};

}  // namespace

// Class and level must both match exactly, otherwise the list is empty. The returned views point
// into the constant tables, so they stay valid after the arguments are gone. Example: "Cleric"
// with "poor" gives "Helm" and "Club", in table order.
std::vector<std::string_view> StartingEquipment(std::string_view className,
                                                std::string_view level) {
  std::vector<std::string_view> items;
  for (const ClassTemplate& template_ : kClasses) {
    if (template_.name != className) continue;
    for (const EquipmentRow& row : template_.kit) {
      if (row.level != level) continue;
      for (std::string_view item : row.items) {
        if (!item.empty()) items.push_back(item);
      }
    }
  }
  return items;
}

void ConvertClasses(const DesignFolder& folder, Console& console, JReader& global) {
  DatabaseFile database(folder, console, kClassHeader);
  OutputFile& file = database.file();
  // Leaves before the export is read, so without an output file the level is not looked up at all.
  if (!file.IsOpen()) return;
  const std::string level = global.GetString("start_equipment_level", Missing::kReport);
  for (const ClassTemplate& template_ : kClasses) {
    WriteDatabaseText(file, "\\(BEGIN)\n");
    WriteSetting(file, design_keys::kNameSetting, template_.name);
    WriteSetting(file, "HitDiceLevelBonus", template_.hitDiceLevelBonus);
    WriteSetting(file, "HitDiceBaseclass", "*Average*");
    WriteSetting(file, "StrengthBonusDice", template_.strengthBonusDice);
    // Each item becomes its own line under the same key. A level that no row of the kit names
    // gives no such lines, and the rest of the record is still written.
    for (std::string_view item : StartingEquipment(template_.name, level)) {
      WriteSetting(file, "Starting Equipment", item);
    }
    WriteSetting(file, "Baseclass", template_.baseClass);
    WriteDatabaseText(file, kRecordEnd);
  }
}

}  // namespace zanthor
