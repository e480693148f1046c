// Who Tries, Who Pays and Utilities converted: the sixteen checks, prices and item targets.
#include "events/conditions.h"

#include <iterator>
#include <string>

#include "artmap/art_map.h"
#include "design/design_keys.h"
#include "design/writer.h"
#include "events/event_names.h"
#include "events/trigger.h"
#include "events/word_table.h"
#include "export/reader.h"

namespace zanthor {

namespace {

// The kit's "check_operation".
constexpr WordCase<Check> kCheckWords[] = {
    {"always succeed", Check::kAlwaysSucceed},
    {"always fail", Check::kAlwaysFail},
    {"compare strength", Check::kStrength},
    {"compare intelligence", Check::kIntelligence},
    {"compare wisdom", Check::kWisdom},
    {"compare dexterity", Check::kDexterity},
    {"compare constitution", Check::kConstitution},
    {"compare charisma", Check::kCharisma},
    {"compare thief pick pocket", Check::kPickPocket},
    {"compare thief open lock", Check::kOpenLock},
    {"compare thief find remove trap", Check::kFindRemoveTrap},
    {"compare thief move silently", Check::kMoveSilently},
    {"compare thief hide in shadow", Check::kHideInShadow},
    {"compare thief hear noise", Check::kHearNoise},
    {"compare thief climb wall", Check::kClimbWall},
    {"compare thief read language", Check::kReadLanguage},
};

// The engine's flag of each check, by Check, in the order they are written. The
// engine spells the constitution flag "cedckCon".
constexpr std::string_view kCheckFlags[] = {
    "alwaysSucceeds", "alwaysFails", "checkStr", "checkInt", "checkWis", "checkDex",
    "cedckCon",       "checkCha",    "checkPP",  "checkOL",  "checkFT",  "checkMS",
    "checkHS",        "checkHN",     "checkCW",  "checkRL",
};
static_assert(std::size(kCheckFlags) == static_cast<size_t>(Check::kReadLanguage) + 1,
              "a flag for every check");

// A price that no party can pay.
constexpr int32_t kImpossiblePrice = 99999999;

constexpr WordCase<ItemTarget::Kind> kTargetPrefixes[] = {
    {"special key", ItemTarget::Kind::kKey},
    {"special item", ItemTarget::Kind::kItem},
    {"special quest", ItemTarget::Kind::kQuest},
};

// The engine's name of each kind of target; an unset one has none.
constexpr WordCase<ItemTarget::Kind> kKindNames[] = {
    {"Key", ItemTarget::Kind::kKey},
    {"Item", ItemTarget::Kind::kItem},
    {"Quest", ItemTarget::Kind::kQuest},
};

constexpr WordCase<MathOperation> kOperationWords[] = {
    {"store in", MathOperation::kStoredIn},
    {"add to", MathOperation::kAddedTo},
    {"subtract from", MathOperation::kSubtractedFrom},
};

constexpr WordCase<ItemCheck> kItemCheckWords[] = {
    {"none", ItemCheck::kNoCheck},
    {"all present", ItemCheck::kAllItems},
    {"one or more present", ItemCheck::kAtLeastOneItem},
};

// The Utilities event of the kit has no keys for its special items; the engine
// still wants its six entries.
constexpr int kUtilitiesSpecialItems = 6;

// The engine's names of what an entry of "specialItems" is and what is done to it; an
// entry that is neither has none.
constexpr WordCase<SpecialItemEntry::Kind> kEntryKindNames[] = {
    {"item", SpecialItemEntry::Kind::kItem},
    {"key", SpecialItemEntry::Kind::kKey},
};
constexpr WordCase<SpecialItemEntry::Operation> kEntryOperationNames[] = {
    {"give", SpecialItemEntry::Operation::kGive},
    {"take", SpecialItemEntry::Operation::kTake},
};

// A one-line list holding the kind's name: "mathItemType":["Item"].
void WriteTargetKind(JWriter& w, std::string_view key, ItemTarget::Kind kind) {
  auto list = w.OneLineList(key);
  w.WriteElement(WordOfCode(kKindNames, kind).value_or(""));
}

}  // namespace

void WriteSpecialItems(JWriter& writer, std::span<const SpecialItemEntry> entries) {
  auto list = writer.List(design_keys::kSpecialItems);
  for (const SpecialItemEntry& entry : entries) {
    auto element = writer.ElementObject();
    writer.WriteInt("index", entry.index);
    writer.WriteString(design_keys::kType, WordOfCode(kEntryKindNames, entry.kind).value_or(""));
    writer.WriteString("operation", WordOfCode(kEntryOperationNames, entry.operation).value_or(""));
    writer.WriteInt(design_keys::kItemId, entry.itemId);
  }
}

ItemTarget ParseItemTarget(std::string_view text) {
  ItemTarget target;
  if (const WordCase<ItemTarget::Kind>* prefix = RowOfPrefix(kTargetPrefixes, text)) {
    target.kind = prefix->code;
    ReadNumberAfterPrefix(text, prefix->word, target.index);
  }
  return target;
}

void ReadWhoTries(EventInput& in, WhoTriesEvent& tries) {
  // Every key is reported when missing.
  JReader& details = in.details;
  tries.check = Check::kNone;
  if (!ReadWord(details, "check_operation", Missing::kReport, kCheckWords, tries.check)) {
    details.ReportError("Cannot determine WHO TRIES operation");
  }
  details.ReadByte("check_value", Missing::kReport, tries.strBonus);
  tries.compareToDie = 1;
  tries.dieSides = 12;
  details.ReadInt("num_attempts_allowed", Missing::kReport, tries.numberOfTries);
  details.ReadEnum("success_action", Missing::kReport, tries.success.action, OutcomeActionNames);
  details.ReadInt("success_event", Missing::kReport, tries.success.chain);
  details.ReadEnum("fail_action", Missing::kReport, tries.failure.action, OutcomeActionNames);
  details.ReadInt("fail_event", Missing::kReport, tries.failure.chain);
  details.ReadString("text", Missing::kReport, tries.text);
  details.ReadString("success_text", Missing::kReport, tries.text2);
  details.ReadString("fail_text", Missing::kReport, tries.text3);
  ReadDetailsPicture(details, Missing::kReport, tries.picture1);
  // The kit gives no destination; the engine's stay in the level, where they are.
  tries.success.destination.level = in.level.levelIndex;
  tries.failure.destination.level = in.level.levelIndex;
}

void WriteWhoTries(EventOutput& out, const WhoTriesEvent& tries) {
  JWriter& w = out.writer;
  for (size_t i = 0; i < std::size(kCheckFlags); ++i) {
    w.WriteBool(kCheckFlags[i], tries.check == static_cast<Check>(i));
  }
  w.WriteInt("strBonus", tries.strBonus);
  w.WriteBool("compareToDie", tries.compareToDie != 0);
  w.WriteInt("dieSides", tries.dieSides);
  w.WriteInt("numberOfTries", tries.numberOfTries);
  w.WriteEnum("successAction", tries.success.action, OutcomeActionNames);
  w.WriteUnsigned(design_keys::kSuccessChain, tries.success.chain);
  w.WriteEnum("failAction", tries.failure.action, OutcomeActionNames);
  w.WriteUnsigned(design_keys::kFailChain, tries.failure.chain);
  WriteDestination(w, "successTransfer", tries.success.destination);
  WriteDestination(w, "failTransfer", tries.failure.destination);
}

void ReadWhoPays(EventInput& in, WhoPaysEvent& pays) {
  JReader& details = in.details;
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
  pays.gems = 0;
  pays.jewels = 0;
  pays.platinum = 0;
  if (kind == "impossible") {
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

void WriteWhoPays(EventOutput& out, const WhoPaysEvent& pays) {
  JWriter& w = out.writer;
  w.WriteBool("possible", pays.impossible == 0);
  w.WriteInt("gems", pays.gems);
  w.WriteInt("jewels", pays.jewels);
  w.WriteInt("platinum", pays.platinum);
  w.WriteUnsigned(design_keys::kSuccessChain, pays.success.chain);
  w.WriteEnum("successAction", pays.success.action, OutcomeActionNames);
  if (pays.success.action == OutcomeAction::kTeleport) {
    WriteDestination(w, "successTeleport", pays.success.destination);
  }
  w.WriteUnsigned(design_keys::kFailChain, pays.failure.chain);
  w.WriteEnum("failAction", pays.failure.action, OutcomeActionNames);
  if (pays.failure.action == OutcomeAction::kTeleport) {
    WriteDestination(w, "failTeleport", pays.failure.destination);
  }
  // The amounts stand in their own keys; the engine's money kind is always platinum.
  w.WriteString("moneyType", "Platinum");
}

void ReadUtilities(EventInput& in, UtilitiesEvent& utilities) {
  // Every key is reported when missing.
  JReader& details = in.details;
  utilities.operation = MathOperation::kNoOperation;
  ReadWord(details, "single_item_operation", Missing::kReport, kOperationWords,
           utilities.operation);
  details.ReadBoolInt("force_game_exit", Missing::kReport, utilities.endPlay);
  ReadWord(details, "multi_item_check", Missing::kReport, kItemCheckWords, utilities.itemCheck);
  details.ReadShort("single_item_operand", Missing::kReport, utilities.mathAmount);
  // One buffer for both targets: without a single item target of its own, the math
  // item is the multi item target too.
  std::string target;
  details.ReadString("multi_item_target", Missing::kReport, target);
  utilities.resultItem = ParseItemTarget(target);
  details.ReadString("single_item_target", Missing::kReport, target);
  utilities.mathItem = ParseItemTarget(target);
  utilities.specialItems.assign(kUtilitiesSpecialItems, SpecialItemEntry{});
}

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
