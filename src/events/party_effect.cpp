// Gain Experience, Damage, HealParty and Pass Time converted, with the kit's target words.
#include "events/party_effect.h"

#include <span>
#include <string_view>

#include "design/design_keys.h"
#include "design/writer.h"
#include "events/event_names.h"
#include "events/word_table.h"
#include "export/reader.h"

namespace zanthor {

namespace {

// The kit's words for who is affected.
constexpr WordCase<Affects> kTargetWords[] = {
    {"entire party", Affects::kEntireParty},
    {"active party member", Affects::kActiveChar},
    {"random party member", Affects::kOneCharAtRandom},
    {"percent chance per party member", Affects::kChanceOnEachChar},
};

// These words serve reading only. WriteDamage spells the same values through EventSaveNames, so a
// changed spelling here affects what is recognised in the export and not what is written.
constexpr WordCase<EventSave> kSavingThrowWords[] = {
    {"no save allowed", EventSave::kNoSave},
    {"save for no damage", EventSave::kSaveNegates},
    {"save for half damage", EventSave::kSaveForHalf},
    {"use THAC0", EventSave::kUsePlayerThac0},
};

// One kit word stands for a whole saving throw category: "poison" also covers paralysis and death
// magic, and "wand" covers rods and staves. WriteDamage spells the category through
// SpellSaveNames.
constexpr WordCase<SpellSave> kSaveVsWords[] = {
    {"poison", SpellSave::kParalysisPoisonDeathMagic},
    {"petrification", SpellSave::kPetrificationPolymorph},
    {"wand", SpellSave::kRodStaffWand},
    {"spell", SpellSave::kSpell},
    {"breath", SpellSave::kBreathWeapon},
};

}  // namespace

void ReadGainExperience(EventInput& in, GainExperienceEvent& event) {
  JReader& details = in.details;
  details.ReadInt("experience_given", Missing::kReport, event.experience);
  // Everything after the experience may be left out.
  event.sound = details.GetString("sound", Missing::kQuiet);
  // No key sets the chance, so it is 100 whatever target is read below, "percent chance per party
  // member" included.
  event.chance = 100;
  event.who = Affects::kNone;
  // The result of ReadWord is dropped, so this function adds no error or fallback of its own for a
  // target that is not matched, unlike ReadDamage. `who` is set to kNone beforehand so that it has
  // a defined value whatever the event held.
  ReadWord(details, "experience_given_to", Missing::kQuiet, kTargetWords, event.who);
  ReadDetailsPicture(details, Missing::kQuiet, event.picture1);
  details.ReadString("text", Missing::kQuiet, event.text);
}

void WriteGainExperience(EventOutput& out, const GainExperienceEvent& event) {
  JWriter& w = out.writer;
  w.WriteInt("experience", event.experience);
  w.WriteStringIfNotEmpty(design_keys::kSound, event.sound);
  w.WriteInt("chance", event.chance);
  // The target is read with the kit's words but written with the engine's names. Both tables meet
  // only in the Affects value, so a new target needs an entry in kTargetWords and a name in
  // AffectsNames.
  w.WriteEnum("who", event.who, AffectsNames);
}

void ReadDamage(EventInput& in, DamageEvent& event) {
  JReader& details = in.details;
  details.ReadInt("num_attacks", Missing::kReport, event.numberOfAttacks);
  // The kit counts this chance per party member, while the event and the design call it the chance
  // per attack. The number is passed on without conversion.
  details.ReadInt("percent_chance_per_party_member", Missing::kReport, event.chancePerAttack);
  details.ReadInt("num_dice", Missing::kReport, event.diceCount);
  details.ReadInt("num_dice_sides", Missing::kReport, event.diceSides);
  details.ReadInt("dmg_bonus_per_attack", Missing::kReport, event.diceBonus);
  details.ReadInt("saving_throw_bonus", Missing::kReport, event.saveBonus);
  details.ReadInt("attack_THAC0", Missing::kReport, event.attackTHAC0);
  ReadWord(details, "saving_throw", Missing::kReport, kSavingThrowWords, event.eventSave);
  ReadWord(details, "save_vs", Missing::kReport, kSaveVsWords, event.spellSave);
  // Only the target gets a fallback; the results of the two ReadWord calls above are dropped.
  // Without this branch an unmatched target would not be set to kActiveChar, and the struct's own
  // default is kNone.
  if (!ReadWord(details, "target", Missing::kReport, kTargetWords, event.affects)) {
    event.affects = Affects::kActiveChar;
    details.ReportError("Cannont determine damage target");
  }
  details.ReadString("text", Missing::kReport, event.text);
  details.ReadEnum("picture_distance", Missing::kReport, event.distance, DistanceNames);
  ReadDetailsPicture(details, Missing::kReport, event.picture1);
}

void WriteDamage(EventOutput& out, const DamageEvent& event) {
  JWriter& w = out.writer;
  w.WriteInt("numberOfAttacks", event.numberOfAttacks);
  w.WriteInt("chancePerAttack", event.chancePerAttack);
  // Three members go into one key, in the order count, sides, bonus. DamageEvent declares the
  // sides before the count, so take care not to swap them: 2 dice of 6 sides with bonus 1 is
  // passed as 2, 6, 1.
  w.WriteDice("damageDice", event.diceCount, event.diceSides, event.diceBonus);
  w.WriteInt("saveBonus", event.saveBonus);
  w.WriteInt("attackTHAC0", event.attackTHAC0);
  w.WriteEnum("eventSave", event.eventSave, EventSaveNames);
  w.WriteEnum("spellSave", event.spellSave, SpellSaveNames);
  w.WriteEnum("affects", event.affects, AffectsNames);
  w.WriteEnum("distance", event.distance, DistanceNames);
}

void ReadHealParty(EventInput& in, HealPartyEvent& event) {
  JReader& details = in.details;
  details.ReadBoolInt("healHP", Missing::kReport, event.healHP);
  details.ReadBoolInt("healDrain", Missing::kReport, event.healDrain);
  details.ReadBoolInt("healCurse", Missing::kReport, event.healCurse);

  // The two objects, and what they hold, may be left out.
  if (details.EnterObject("affects", Missing::kQuiet)) {
    // ReadEnum with AffectsNames is used in place of ReadWord with kTargetWords, because this
    // object already holds the engine's names.
    details.ReadEnum("who", Missing::kQuiet, event.who, AffectsNames);
    details.ReadByte("chance", Missing::kQuiet, event.chance);
    // Leave belongs inside the branch, since it pairs with an EnterObject that succeeded. Without
    // it "adjustment" would be looked up inside "affects" instead of beside it.
    details.Leave();
  }
  if (details.EnterObject("adjustment", Missing::kQuiet)) {
    details.ReadInt("HP", Missing::kQuiet, event.HP);
    details.ReadEnum("adjustHP", Missing::kQuiet, event.adjustHP, AdjustHPNames);
    details.Leave();
  }
}

void WriteHealParty(EventOutput& out, const HealPartyEvent& event) {
  JWriter& w = out.writer;
  w.WriteBool("healHP", event.healHP != 0);
  w.WriteBool("healDrain", event.healDrain != 0);
  w.WriteBool("healCurse", event.healCurse != 0);
  {
    // The returned object keeps "affects" open while it lives. The inner braces end its life
    // before "adjustment" is opened, so the second object lands beside the first and not within
    // it.
    auto affects = w.OneLineObject("affects");
    w.WriteEnum("who", event.who, AffectsNames);
    w.WriteInt("chance", event.chance);
  }
  // This object needs no braces of its own, as it is the last thing written and closes when the
  // function returns.
  auto adjustment = w.OneLineObject("adjustment");
  w.WriteInt("HP", event.HP);
  w.WriteEnum("adjustHP", event.adjustHP, AdjustHPNames);
}

void ReadPassTime(EventInput& in, PassTimeEvent& event) {
  JReader& details = in.details;
  // Each part goes into a uint8_t and is not carried into the next larger one: 300 minutes become
  // 300 - 256 = 44, and 90 minutes stay 90 without adding an hour.
  details.ReadByte("days", Missing::kReport, event.days);
  details.ReadByte("hours", Missing::kReport, event.hours);
  details.ReadByte("minutes", Missing::kReport, event.minutes);
  // The export gives no key for these three flags, so they are cleared here and WritePassTime
  // writes them as false for each event read.
  event.allowStop = 0;
  event.setTime = 0;
  event.passSilent = 0;
  details.ReadString("text", Missing::kReport, event.text);
}

void WritePassTime(EventOutput& out, const PassTimeEvent& event) {
  JWriter& w = out.writer;
  w.WriteInt("days", event.days);
  w.WriteInt("hours", event.hours);
  w.WriteInt("minutes", event.minutes);
  w.WriteBool("allowStop", event.allowStop != 0);
  w.WriteBool("setTime", event.setTime != 0);
  w.WriteBool("passSilent", event.passSilent != 0);
}

}  // namespace zanthor
