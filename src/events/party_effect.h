// Events done to the party's members: experience, damage, healing and passing time.
#pragma once

#include <cstdint>
#include <string>

#include "events/event.h"
#include "events/event_names.h"

namespace zanthor {

// Experience for the party's members.
struct GainExperienceEvent : GameEvent {
  std::string sound;
  int32_t experience = 0;
  int32_t chance = 100;  // percent
  Affects who = Affects::kNone;
};

// Attacks on the party's members.
struct DamageEvent : GameEvent {
  int32_t numberOfAttacks = 0;
  int32_t chancePerAttack = 0;
  int32_t diceSides = 0;
  int32_t diceCount = 0;
  int32_t diceBonus = 0;
  int32_t saveBonus = 0;
  int32_t attackTHAC0 = 0;
  EventSave eventSave = EventSave::kNoSave;
  SpellSave spellSave = SpellSave::kParalysisPoisonDeathMagic;
  Affects affects = Affects::kNone;
  Distance distance = Distance::kUpClose;
};

// Healing of the party's members.
struct HealPartyEvent : GameEvent {
  int32_t healHP = 0;
  int32_t healDrain = 0;
  int32_t healCurse = 0;
  uint8_t chance = 100;  // percent
  int32_t HP = 0;
  AdjustHP adjustHP = AdjustHP::kAddToCurrent;
  Affects who = Affects::kNone;
};

// Time passing.
struct PassTimeEvent : GameEvent {
  int32_t allowStop = 0;
  int32_t setTime = 0;
  int32_t passSilent = 0;
  uint8_t days = 0;
  uint8_t hours = 0;
  uint8_t minutes = 0;
};

void ReadGainExperience(EventInput& in, GainExperienceEvent& event);
void WriteGainExperience(EventOutput& out, const GainExperienceEvent& event);
// A target the kit does not name is the active character, and is reported.
void ReadDamage(EventInput& in, DamageEvent& event);
void WriteDamage(EventOutput& out, const DamageEvent& event);
// The kit already uses the engine's names here: "affects" and "adjustment" are
// objects holding the engine's keys, each optional.
void ReadHealParty(EventInput& in, HealPartyEvent& event);
void WriteHealParty(EventOutput& out, const HealPartyEvent& event);
// Days, hours and minutes keep their low 8 bits.
void ReadPassTime(EventInput& in, PassTimeEvent& event);
void WritePassTime(EventOutput& out, const PassTimeEvent& event);

}  // namespace zanthor
