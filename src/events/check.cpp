/*
 * Converts three kinds of kit events, who tries, who pays and utilities, into the engine's JSON.
 * Each has a reader that turns the kit's words in the event's details into codes and numbers in a
 * record, and a writer that puts that record out under the engine's keys. The two halves meet in
 * the record and in the tables below: a check is stored as its row in kChecks, so reader and
 * writer must use the same table in the same order. Item targets and special item entries have
 * helpers of their own, which the utilities pair calls.
 */
#include "events/check.h"

#include <string>

#include "artmap/art_map.h"
#include "events/event_names.h"
#include "events/trigger.h"
#include "json/reader.h"
#include "json/writer.h"

namespace zanthor {

namespace {

// One row ties a kit word to an engine flag. The row's position is the code kept in
// WhoTriesEvent::check, so moving a row changes both the stored number and the order of the
// output.
struct CheckWord {
  std::string_view operation;  // the kit's "check_operation"
  std::string_view flag;       // the engine's key
};

// In the order the engine's flags are written. The engine spells the constitution
// flag "cedckCon".
constexpr std::array<CheckWord, 16> kChecks{{
    {"always succeed", "alwaysSucceeds"},
    {"always fail", "alwaysFails"},
    {"compare strength", "checkStr"},
    {"compare intelligence", "checkInt"},
    {"compare wisdom", "checkWis"},
    {"compare dexterity", "checkDex"},
    {"compare constitution", "cedckCon"},
    {"compare charisma", "checkCha"},
    {"compare thief pick pocket", "checkPP"},
    {"compare thief open lock", "checkOL"},
    {"compare thief find remove trap", "checkFT"},
    {"compare thief move silently", "checkMS"},
    {"compare thief hide in shadow", "checkHS"},
    {"compare thief hear noise", "checkHN"},
    {"compare thief climb wall", "checkCW"},
    {"compare thief read language", "checkRL"},
}};

constexpr uint32_t kTeleportAction = 2;  // "Teleport" in OutcomeActionNames

// A price that no party can pay.
constexpr int32_t kImpossiblePrice = 99999999;

// The start of a target text and the kind it stands for; the number after it becomes the target's
// index.
struct TargetPrefix {
  std::string_view text;
  ItemTarget::Kind kind;
};

// None of these texts is the beginning of another, so at most one can match and the order of the
// rows does not matter.
constexpr TargetPrefix kTargetPrefixes[] = {
    {"special key", ItemTarget::Kind::kKey},
    {"special item", ItemTarget::Kind::kItem},
    {"special quest", ItemTarget::Kind::kQuest},
};

// Gives the engine's name for a target kind, or an empty text for kUnset. WriteTargetKind puts
// that empty text in its list too, so an unset target is written as [""] and not as an empty list.
std::string_view KindName(ItemTarget::Kind kind) {
  switch (kind) {
    case ItemTarget::Kind::kKey:
      return "Key";
    case ItemTarget::Kind::kItem:
      return "Item";
    case ItemTarget::Kind::kQuest:
      return "Quest";
    case ItemTarget::Kind::kUnset:
      break;
  }
  return "";
}

// Maps a kit word to a position in OperationNames; the number must follow that list's order,
// because WriteUtilities looks the name up by it.
struct OperationWord {
  std::string_view text;
  uint32_t operation;  // index into OperationNames
};

// No word leads to 0: that is the value ReadUtilities sets beforehand and keeps when the text
// matches no row.
constexpr OperationWord kOperationWords[] = {{"store in", 1}, {"add to", 2}, {"subtract from", 3}};

// The same scheme for the multi item check, with the number an index into ItemCheckNames.
struct ItemCheckWord {
  std::string_view text;
  uint32_t itemCheck;  // index into ItemCheckNames
};

// Unlike the operations, 0 has a word of its own here, "none".
constexpr ItemCheckWord kItemCheckWords[] = {
    {"none", 0}, {"all present", 1}, {"one or more present", 2}};

// The Utilities event of the kit has no keys for its special items; the engine
// still wants its six entries.
constexpr int kUtilitiesSpecialItems = 6;

// An entry that is neither item nor key gives an empty text, which is what the six default entries
// of a utilities event rely on if their kind is kNeither.
std::string_view EntryKindText(SpecialItemEntry::Kind kind) {
  switch (kind) {
    case SpecialItemEntry::Kind::kItem:
      return "item";
    case SpecialItemEntry::Kind::kKey:
      return "key";
    case SpecialItemEntry::Kind::kNeither:
      break;
  }
  return "";
}

// Works as EntryKindText does: kNeither leaves the switch and ends at the empty text.
std::string_view EntryOperationText(SpecialItemEntry::Operation operation) {
  switch (operation) {
    case SpecialItemEntry::Operation::kGive:
      return "give";
    case SpecialItemEntry::Operation::kTake:
      return "take";
    case SpecialItemEntry::Operation::kNeither:
      break;
  }
  return "";
}

// A one-line list holding the kind's name: "mathItemType":["Item"].
void WriteTargetKind(JWriter& w, std::string_view key, ItemTarget::Kind kind) {
  auto list = w.OneLineList(key);
  w.WriteElement(KindName(kind));
}

}  // namespace

// Writes one object per entry, in the order of the span. Entries are not filtered, so blank ones
// appear in the output as well.
void WriteSpecialItems(JWriter& writer, std::span<const SpecialItemEntry> entries) {
  auto list = writer.List("specialItems");
  for (const SpecialItemEntry& entry : entries) {
    // The handle lives for one pass of the loop, so this object ends before the next entry's
    // begins.
    auto element = writer.ElementObject();
    writer.WriteInt("index", entry.index);
    writer.WriteString("type", EntryKindText(entry.kind));
    writer.WriteString("operation", EntryOperationText(entry.operation));
    writer.WriteInt("itemID", entry.itemId);
  }
}

// Tries the prefixes in turn and takes the kind of the first one that ReadNumberAfterPrefix
// accepts, which also fills the index. A text that fits none leaves the kind as ItemTarget sets it
// by default.
ItemTarget ParseItemTarget(std::string_view text) {
  ItemTarget target;
  for (const TargetPrefix& prefix : kTargetPrefixes) {
    if (ReadNumberAfterPrefix(text, prefix.text, target.index)) {
      target.kind = prefix.kind;
      break;
    }
  }
  return target;
}

// Turns the check word into a row number and copies attempts, outcomes and texts. For example,
// "compare strength" is row 2 of kChecks, so check becomes 2 and WriteWhoTries later sets
// "checkStr" alone.
void ReadWhoTries(EventInput& in, WhoTriesEvent& tries) {
  // Every key is reported when missing.
  JReader& details = in.details;
  // -1 is no row of kChecks, so it marks "not found" for the error test after the loop.
  tries.check = -1;
  std::string operation = details.GetString("check_operation", Missing::kReport);
  for (size_t i = 0; i < kChecks.size(); ++i) {
    if (kChecks[i].operation == operation) {
      tries.check = static_cast<int32_t>(i);
      break;
    }
  }
  // Reached for a word that is not in the table. check is still -1 then, and WriteWhoTries would
  // write all sixteen flags as false.
  if (tries.check < 0) details.ReportError("Cannot determine WHO TRIES operation");
  details.ReadByte("check_value", Missing::kReport, tries.strBonus);
  // The die comparison and its 12 sides are fixed here; no key of the details is read for them.
  tries.compareToDie = 1;
  tries.dieSides = 12;
  details.ReadInt("num_attempts_allowed", Missing::kReport, tries.numberOfTries);
  details.ReadEnum("success_action", Missing::kReport, tries.success.action, OutcomeActionNames);
  details.ReadInt("success_event", Missing::kReport, tries.success.chain);
  details.ReadEnum("fail_action", Missing::kReport, tries.failure.action, OutcomeActionNames);
  details.ReadInt("fail_event", Missing::kReport, tries.failure.chain);
  details.ReadString("text", Missing::kReport, tries.text);
  // The success text goes to text2 and the failure text to text3, the same places ReadWhoPays
  // uses.
  details.ReadString("success_text", Missing::kReport, tries.text2);
  details.ReadString("fail_text", Missing::kReport, tries.text3);
  ReadDetailsPicture(details, Missing::kReport, tries.picture1);
  // The kit gives no destination; the engine's stay in the level, where they are.
  tries.success.destination.level = in.level.levelIndex;
  tries.failure.destination.level = in.level.levelIndex;
}

// Writes the flags first, then the numbers and both outcomes. Both destinations are written
// whatever the actions are, unlike in WriteWhoPays.
void WriteWhoTries(EventOutput& out, const WhoTriesEvent& tries) {
  JWriter& w = out.writer;
  for (size_t i = 0; i < kChecks.size(); ++i) {
    // Every flag is written, true for the one row equal to check and false for the others. With
    // check 6, "cedckCon" is true and the other fifteen are false.
    w.WriteBool(kChecks[i].flag, static_cast<int32_t>(i) == tries.check);
  }
  w.WriteInt("strBonus", tries.strBonus);
  w.WriteBool("compareToDie", tries.compareToDie != 0);
  w.WriteInt("dieSides", tries.dieSides);
  w.WriteInt("numberOfTries", tries.numberOfTries);
  w.WriteEnum("successAction", tries.success.action, OutcomeActionNames);
  w.WriteUnsigned("successChain", tries.success.chain);
  w.WriteEnum("failAction", tries.failure.action, OutcomeActionNames);
  w.WriteUnsigned("failChain", tries.failure.chain);
  WriteDestination(w, "successTransfer", tries.success.destination);
  WriteDestination(w, "failTransfer", tries.failure.destination);
}

// Reads the two outcomes, then turns one price word and one amount into three separate money
// fields.
void ReadWhoPays(EventInput& in, WhoPaysEvent& pays) {
  JReader& details = in.details;
  // Stays 0 even for the word "impossible": that case is expressed by the price below, so
  // "possible" is written as true.
  pays.impossible = 0;
  details.ReadInt("success_event", Missing::kReport, pays.success.chain);
  details.ReadEnum("success_action", Missing::kReport, pays.success.action, OutcomeActionNames);
  // Both destinations have the same cell and facing; only their execute flags differ.
  ReadDestination(in.level, details,
                  {"teleport_dest_event_execute", "dest_x", "dest_y", "dest_facing"},
                  Missing::kReport, pays.success.destination);
  // Only the keys up to the success destination's execute flag are reported: the
  // failure and the price may be left out.
  details.ReadInt("fail_event", Missing::kQuiet, pays.failure.chain);
  details.ReadEnum("fail_action", Missing::kQuiet, pays.failure.action, OutcomeActionNames);
  ReadDestination(in.level, details, {"dest_event_execute", "dest_x", "dest_y", "dest_facing"},
                  Missing::kQuiet, pays.failure.destination);
  std::string kind = details.GetString("success_check", Missing::kQuiet);
  int32_t amount = details.GetInt("success_amount", Missing::kQuiet);
  // All three are cleared first because the chain below sets at most one. "sufficient gems" with
  // an amount of 50 gives gems 50, jewels 0 and platinum 0; an unknown word leaves the price at
  // zero and drops the amount.
  pays.gems = 0;
  pays.jewels = 0;
  pays.platinum = 0;
  if (kind == "impossible") {
    // The amount from the details is ignored here.
    pays.platinum = kImpossiblePrice;
  } else if (kind == "sufficient gems") {
    pays.gems = amount;
  } else if (kind == "sufficient jewelry") {
    pays.jewels = amount;
  } else if (kind == "sufficient platinum") {
    pays.platinum = amount;
  }
  details.ReadString("text", Missing::kQuiet, pays.text);
  details.ReadString("fail_text", Missing::kQuiet, pays.text3);
  details.ReadString("success_text", Missing::kQuiet, pays.text2);
  ReadDetailsPicture(details, Missing::kQuiet, pays.picture1);
}

// Writes the price and both outcomes; a destination is included just when its own action is
// teleport.
void WriteWhoPays(EventOutput& out, const WhoPaysEvent& pays) {
  JWriter& w = out.writer;
  w.WriteBool("possible", pays.impossible == 0);
  w.WriteInt("gems", pays.gems);
  w.WriteInt("jewels", pays.jewels);
  w.WriteInt("platinum", pays.platinum);
  w.WriteUnsigned("successChain", pays.success.chain);
  w.WriteEnum("successAction", pays.success.action, OutcomeActionNames);
  // Each outcome is tested by itself, so one event may have "successTeleport" without
  // "failTeleport", or the reverse.
  if (pays.success.action == kTeleportAction) {
    WriteDestination(w, "successTeleport", pays.success.destination);
  }
  w.WriteUnsigned("failChain", pays.failure.chain);
  w.WriteEnum("failAction", pays.failure.action, OutcomeActionNames);
  if (pays.failure.action == kTeleportAction) {
    WriteDestination(w, "failTeleport", pays.failure.destination);
  }
  // The amounts stand in their own keys; the engine's money kind is always platinum.
  w.WriteString("moneyType", "Platinum");
}

// Translates the operation and check words, then splits the two target texts into kind and index.
void ReadUtilities(EventInput& in, UtilitiesEvent& utilities) {
  // Every key is reported when missing.
  JReader& details = in.details;
  std::string operation = details.GetString("single_item_operation", Missing::kReport);
  utilities.operation = 0;
  for (const OperationWord& word : kOperationWords) {
    if (word.text == operation) {
      utilities.operation = word.operation;
      break;
    }
  }
  details.ReadBoolInt("force_game_exit", Missing::kReport, utilities.endPlay);
  std::string check = details.GetString("multi_item_check", Missing::kReport);
  details.ReadShort("single_item_operand", Missing::kReport, utilities.mathAmount);
  // There is no reset before this loop: an unknown word leaves itemCheck as it was in the record.
  for (const ItemCheckWord& word : kItemCheckWords) {
    if (word.text == check) {
      utilities.itemCheck = word.itemCheck;
      break;
    }
  }
  // One buffer for both targets: without a single item target of its own, the math
  // item is the multi item target too.
  std::string target;
  // This read must come before the single item's, since its text is what remains in the buffer
  // when the other key is absent.
  details.ReadString("multi_item_target", Missing::kReport, target);
  utilities.resultItem = ParseItemTarget(target);
  details.ReadString("single_item_target", Missing::kReport, target);
  utilities.mathItem = ParseItemTarget(target);
  // Replaces whatever the list held with six default entries, which WriteSpecialItems then writes
  // out one by one.
  utilities.specialItems.assign(kUtilitiesSpecialItems, SpecialItemEntry{});
}

// Writes the math item before the result item, each as a kind list followed by its index.
void WriteUtilities(EventOutput& out, const UtilitiesEvent& utilities) {
  JWriter& w = out.writer;
  w.WriteBool("endPlay", utilities.endPlay != 0);
  w.WriteEnum("operation", utilities.operation, OperationNames);
  w.WriteEnum("itemCheck", utilities.itemCheck, ItemCheckNames);
  w.WriteInt("mathAmount", utilities.mathAmount);
  WriteTargetKind(w, "mathItemType", utilities.mathItem.kind);
  w.WriteInt("mathItemIndex", utilities.mathItem.index);
  WriteTargetKind(w, "resultItemType", utilities.resultItem.kind);
  w.WriteInt("resultItemIndex", utilities.resultItem.index);
  WriteSpecialItems(w, utilities.specialItems);
}

}  // namespace zanthor
