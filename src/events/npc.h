// Characters who join, leave or speak: Add NPC, Remove NPC and NPC Says events.
#pragma once

#include <cstdint>
#include <string>

#include "events/event.h"
#include "events/event_names.h"

namespace zanthor {

// A character joins the party.
struct AddNpcEvent : GameEvent {
  Distance distance = Distance::kUpClose;
  std::string character;
  int32_t hitPointModification = 100;  // percent of the character's maximum hit points
  int32_t useOriginal = 0;
};

// A character leaves the party.
struct RemoveNpcEvent : GameEvent {
  Distance distance = Distance::kUpClose;
  std::string character;
};

// A character speaks; the three texts are the event's own.
struct NpcSaysEvent : GameEvent {
  std::string sound;
  int32_t mustHitReturn = 0;
  int32_t highlight = 0;
  Distance distance = Distance::kUpClose;
  std::string characterID;
};

// The three read "picture" from "details" as a plain name, and the distance by the
// names of DistanceNames themselves, so any other text is "Up Close".
void ReadAddNpc(EventInput& in, AddNpcEvent& event);
void WriteAddNpc(EventOutput& out, const AddNpcEvent& event);
void ReadRemoveNpc(EventInput& in, RemoveNpcEvent& event);
void WriteRemoveNpc(EventOutput& out, const RemoveNpcEvent& event);
void ReadNpcSays(EventInput& in, NpcSaysEvent& event);
void WriteNpcSays(EventOutput& out, const NpcSaysEvent& event);

}  // namespace zanthor
