// Add NPC, Remove NPC and NPC Says converted, the picture read as a plain name.
#include "events/npc.h"

#include "design/design_keys.h"
#include "design/writer.h"
#include "events/event_names.h"
#include "export/reader.h"

namespace zanthor {

// The name under "npc" becomes `character`, which WriteAddNpc writes under the key "character".
// `text` and `picture1` are not declared by AddNpcEvent but come from GameEvent, so WriteAddNpc
// leaves them out.
void ReadAddNpc(EventInput& in, AddNpcEvent& event) {
  JReader& details = in.details;
  details.ReadEnum("picture_distance", Missing::kReport, event.distance, DistanceNames);
  details.ReadString("npc", Missing::kReport, event.character);
  details.ReadInt("npc_added_with_pcnt_of_max_hitpoints", Missing::kReport,
                  event.hitPointModification);
  // No key of "details" is read for this flag. It is set here, so WriteAddNpc writes "UseOriginal"
  // as false for each event read by this function.
  event.useOriginal = 0;
  details.ReadString("text", Missing::kReport, event.text);
  ReadDetailsPicture(details, Missing::kReport, event.picture1);
}

void WriteAddNpc(EventOutput& out, const AddNpcEvent& event) {
  JWriter& w = out.writer;
  w.WriteEnum("distance", event.distance, DistanceNames);
  w.WriteString("character", event.character);
  w.WriteInt("HitPointModification", event.hitPointModification);
  w.WriteBool("UseOriginal", event.useOriginal != 0);
}

// The leaving character is named by "if_npc_in_party", not by "npc" as in ReadAddNpc, though both
// end up in a member called `character`.
void ReadRemoveNpc(EventInput& in, RemoveNpcEvent& event) {
  JReader& details = in.details;
  details.ReadEnum("picture_distance", Missing::kReport, event.distance, DistanceNames);
  ReadDetailsPicture(details, Missing::kReport, event.picture1);
  details.ReadString("if_npc_in_party", Missing::kReport, event.character);
  details.ReadString("text", Missing::kReport, event.text);
}

void WriteRemoveNpc(EventOutput& out, const RemoveNpcEvent& event) {
  out.writer.WriteEnum("distance", event.distance, DistanceNames);
  out.writer.WriteString("character", event.character);
}

// The speaker comes from the same key as in ReadRemoveNpc, but is kept as `characterID` and
// written under that name.
void ReadNpcSays(EventInput& in, NpcSaysEvent& event) {
  JReader& details = in.details;
  details.ReadString("if_npc_in_party", Missing::kReport, event.characterID);
  details.ReadEnum("picture_distance", Missing::kReport, event.distance, DistanceNames);
  ReadDetailsPicture(details, Missing::kReport, event.picture1);

  // What the character says may be given in part or not at all.
  event.sound = details.GetString("sound", Missing::kQuiet);
  // The two flags are held as int32_t, and WriteNpcSays turns them back into booleans by comparing
  // with 0.
  details.ReadBoolInt("text_1_press_return", Missing::kQuiet, event.mustHitReturn);
  details.ReadBoolInt("text_1_highlight", Missing::kQuiet, event.highlight);
  details.ReadString("text_1", Missing::kQuiet, event.text);
  details.ReadString("text_2", Missing::kQuiet, event.text2);
  details.ReadString("text_3", Missing::kQuiet, event.text3);
}

void WriteNpcSays(EventOutput& out, const NpcSaysEvent& event) {
  JWriter& w = out.writer;
  w.WriteString("characterID", event.characterID);
  w.WriteEnum("distance", event.distance, DistanceNames);
  // An empty sound leaves its key out, in line with the quiet read of "sound", whereas the two
  // flags below are written even when false.
  w.WriteStringIfNotEmpty(design_keys::kSound, event.sound);
  w.WriteBool("mustHitReturn", event.mustHitReturn != 0);
  w.WriteBool("highlight", event.highlight != 0);
}

}  // namespace zanthor
