// Vault, Temple and Training Hall converted: the temple's spells, the classes trained.
#include "events/town_services.h"

#include <string_view>

#include "design/design_keys.h"
#include "design/writer.h"
#include "events/event_names.h"
#include "export/reader.h"

namespace zanthor {

namespace {

// One row of the temple's offer: fromLevel decides whether the spell is listed, and level is what
// gets written with it. The two are equal in every row below.
struct TempleSpell {
  int32_t fromLevel;  // offered when the temple's highest spell level reaches this
  std::string_view name;
  int32_t level;
};

// In the order they are offered. The level-3 group holds "Cure Disease" twice, and
// both entries are kept: a temple offering every level lists twelve spells.
constexpr TempleSpell kTempleSpells[] = {
    {1, "Cure Light Wounds|cleric|1", 1},    {3, "Cure Blindness|cleric|3", 3},
    {3, "Cure Disease|cleric|3", 3},         {3, "Cure Disease|cleric|3", 3},
    {4, "Neutralize Poison|cleric|4", 4},    {4, "Cure Serious Wounds|cleric|4", 4},
    {5, "Cure Critical Wounds|cleric|5", 5}, {5, "Raise Dead|cleric|5", 5},
    {6, "Stone To Flesh|magic-user|6", 6},   {6, "Heal|cleric|6", 6},
    {7, "Restoration|cleric|7", 7},          {7, "Resurrection|cleric|7", 7},
};

struct TrainKey {
  std::string_view key;
  std::string_view baseclass;
};

// Table order is the order in which ReadTrainingHall asks for the flags, and so the order of the
// classes in the output.
constexpr TrainKey kTrainKeys[] = {
    {"train_cleric", "cleric"},   {"train_fighter", "fighter"}, {"train_mage", "mage"},
    {"train_paladin", "paladin"}, {"train_ranger", "ranger"},   {"train_thief", "thief"},
};

}  // namespace

void ReadVault(EventInput& in, VaultEvent& vault) {
  JReader& details = in.details;
  details.ReadBoolInt("force_backup_one_step", Missing::kReport, vault.forceBackup);
  details.ReadString("text", Missing::kReport, vault.text);
  ReadDetailsPicture(details, Missing::kReport, vault.picture1);
}

// Also writes the small town's vault, whose forceBackup comes out false because ReadSmallTown sets
// nothing in it but the picture.
void WriteVault(EventOutput& out, const VaultEvent& vault) {
  out.writer.WriteBool("forceBackup", vault.forceBackup != 0);
  out.writer.WriteInt("vaultID", vault.vaultID);
}

// Walks the whole table and appends what maxLevel reaches: 2 gives one spell, 4 gives six (one
// from level 1, three from 3, two from 4). The book is not cleared first, so a second call on the
// same record would list the spells twice.
void AddTempleSpells(SpellBook& book, int32_t maxLevel) {
  for (const TempleSpell& spell : kTempleSpells) {
    if (maxLevel >= spell.fromLevel) {
      book.spells.push_back(SpellEntry{std::string(spell.name), spell.level, 0, 0});
    }
  }
}

void ReadTemple(EventInput& in, TempleEvent& temple) {
  JReader& details = in.details;
  // The record starts as a small town sets up its temple; a temple event of its own
  // has only what it says, a missing or unknown value giving 0.
  temple.forceExit = 0;
  details.ReadBoolInt("force_backup_one_step", Missing::kReport, temple.forceExit);
  temple.allowDonations = 0;
  details.ReadBoolInt("allow_donations", Missing::kReport, temple.allowDonations);
  temple.costFactor = 0;
  details.ReadEnum("cost_modifier", Missing::kReport, temple.costFactor, CostFactorNames);
  details.ReadInt("highest_spell_level_offered", Missing::kReport, temple.maxLevel);
  details.ReadInt("chain_event_donation_trigger_platinum", Missing::kReport,
                  temple.donationTrigger);
  details.ReadInt("chain_event_donations", Missing::kReport, temple.donationChain);
  // The kit keeps no total of its own: the engine's total is the trigger amount,
  // read (and reported) again.
  details.ReadInt("chain_event_donation_trigger_platinum", Missing::kReport, temple.totalDonation);
  details.ReadString("text_1", Missing::kReport, temple.text);
  details.ReadString("text_2", Missing::kReport, temple.text2);
  ReadDetailsPicture(details, Missing::kReport, temple.picture1);
  // Has to come after highest_spell_level_offered is read, because maxLevel picks the spells.
  AddTempleSpells(temple.spellbook, temple.maxLevel);
}

void WriteTemple(EventOutput& out, const TempleEvent& temple) {
  JWriter& w = out.writer;
  w.WriteBool("forceExit", temple.forceExit != 0);
  w.WriteBool("allowDonations", temple.allowDonations != 0);
  // The factor is signed in this record but unsigned in ShopEvent, hence the cast before the name
  // is looked up.
  w.WriteEnum("costFactor", static_cast<uint32_t>(temple.costFactor), CostFactorNames);
  w.WriteInt("maxLevel", temple.maxLevel);
  w.WriteInt("donationTrigger", temple.donationTrigger);
  w.WriteUnsigned(design_keys::kDonationChain, temple.donationChain);
  w.WriteInt("totalDonation", temple.totalDonation);
  // The book and the list below stay open to the end of the function and close in reverse order,
  // which nests the list in the spellbook. A member meant for the temple itself must be written
  // above this line.
  auto book = w.Object("spellbook");
  w.WriteBool("useLimits", temple.spellbook.useLimits);
  auto list = w.List(design_keys::kSpellList);
  for (const SpellEntry& spell : temple.spellbook.spells) {
    auto entry = w.OneLineElementObject();
    w.WriteString(design_keys::kName, spell.name);
    w.WriteInt("memorized", spell.memorized);
    w.WriteInt("level", spell.level);
    w.WriteInt("selected", spell.selected);
  }
}

void ReadTrainingHall(EventInput& in, TrainingHallEvent& hall) {
  JReader& details = in.details;
  // Drops classes already in the record, so the list holds just those the details turn on.
  hall.baseclasses.clear();
  details.ReadBoolInt("force_backup_one_step", Missing::kReport, hall.forceExit);
  details.ReadInt("cost", Missing::kReport, hall.cost);
  details.ReadString("text", Missing::kReport, hall.text);
  ReadDetailsPicture(details, Missing::kReport, hall.picture1);
  for (const TrainKey& train : kTrainKeys) {
    int32_t trains = 0;
    // A class is added only when its flag was read and is not zero: with train_cleric and
    // train_thief alone on, the list is cleric, then thief.
    if (details.ReadBoolInt(train.key, Missing::kReport, trains) && trains != 0) {
      // The levels are 0 to 999 here, while SetUpTrainingHall gives a small town's hall 1 to 40;
      // in both, the last field stays empty.
      hall.baseclasses.push_back(BaseclassEntry{std::string(train.baseclass), 0, 999, {}});
    }
  }
}

void WriteTrainingHall(EventOutput& out, const TrainingHallEvent& hall) {
  JWriter& w = out.writer;
  w.WriteBool("forceExit", hall.forceExit != 0);
  w.WriteInt("cost", hall.cost);
  // Opened even when no class is trained; the loop then adds no element to it.
  auto list = w.List("baseclasses");
  for (const BaseclassEntry& entry : hall.baseclasses) {
    auto element = w.OneLineElementObject();
    w.WriteString("id", entry.id);
    w.WriteInt("minLevel", entry.minLevel);
    w.WriteInt("maxLevel", entry.maxLevel);
    w.WriteString("whatever", entry.whatever);
  }
}

}  // namespace zanthor
