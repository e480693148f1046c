// Add NPC, Remove NPC and NPC Says converted, the picture read as a plain name.
#include "events/npc.h"

#include "events/event_names.h"
#include "json/reader.h"
#include "json/writer.h"

namespace zanthor {

void ReadAddNpc(EventInput& in, AddNpcEvent& event) {
  JReader& details = in.details.Reported();
  details.ReadEnum("picture_distance", event.distance, DistanceNames);
  details.ReadString("npc", event.character);
  details.ReadInt("npc_added_with_pcnt_of_max_hitpoints", event.hitPointModification);
  event.useOriginal = 0;
  details.ReadString("text", event.text);
  ReadDetailsPicture(details, event.picture1);
}

void WriteAddNpc(EventOutput& out, const AddNpcEvent& event) {
  JWriter& w = out.writer;
  w.WriteEnum("distance", event.distance, DistanceNames);
  w.WriteString("character", event.character);
  w.WriteInt("HitPointModification", event.hitPointModification);
  w.WriteBool("UseOriginal", event.useOriginal != 0);
}

void ReadRemoveNpc(EventInput& in, RemoveNpcEvent& event) {
  JReader& details = in.details.Reported();
  details.ReadEnum("picture_distance", event.distance, DistanceNames);
  ReadDetailsPicture(details, event.picture1);
  details.ReadString("if_npc_in_party", event.character);
  details.ReadString("text", event.text);
}

void WriteRemoveNpc(EventOutput& out, const RemoveNpcEvent& event) {
  out.writer.WriteEnum("distance", event.distance, DistanceNames);
  out.writer.WriteString("character", event.character);
}

void ReadNpcSays(EventInput& in, NpcSaysEvent& event) {
  JReader& details = in.details.Reported();
  details.ReadString("if_npc_in_party", event.characterID);
  details.ReadEnum("picture_distance", event.distance, DistanceNames);
  ReadDetailsPicture(details, event.picture1);

  // What the character says may be given in part or not at all.
  details.Silent();
  event.sound = details.GetString("sound");
  details.ReadBoolInt("text_1_press_return", event.mustHitReturn);
  details.ReadBoolInt("text_1_highlight", event.highlight);
  details.ReadString("text_1", event.text);
  details.ReadString("text_2", event.text2);
  details.ReadString("text_3", event.text3);
}

void WriteNpcSays(EventOutput& out, const NpcSaysEvent& event) {
  JWriter& w = out.writer;
  w.WriteString("characterID", event.characterID);
  w.WriteEnum("distance", event.distance, DistanceNames);
  w.WriteStringIfNotEmpty("sound", event.sound);
  w.WriteBool("mustHitReturn", event.mustHitReturn != 0);
  w.WriteBool("highlight", event.highlight != 0);
}

}  // namespace zanthor
