// The dispatch table, one row per input type in look-up order, and the look-up itself.
#include "events/dispatch.h"

#include <string>

#include "base/fatal_error.h"
#include "events/combat.h"
#include "events/conditions.h"
#include "events/encounter.h"
#include "events/flow.h"
#include "events/item_events.h"
#include "events/message.h"
#include "events/npc.h"
#include "events/party_effect.h"
#include "events/quest.h"
#include "events/question.h"
#include "events/shop_camp_rest.h"
#include "events/small_town.h"
#include "events/tavern.h"
#include "events/town_services.h"
#include "events/transfer.h"
#include "events/treasure.h"
#include "export/reader.h"

namespace zanthor {

namespace {

// The kit's "Null" and "Tour" events have no counterpart in the engine.
void ConvertNullEvent(EventInput&, EventOutput&) { ReportNotImplemented(0xCD941); }
// Has the signature of EventConverter so that it can stand in a row like the real converters. It
// uses neither argument, so it adds nothing to the event's object, and its number differs from the
// one in ConvertNullEvent.
void ConvertTourEvent(EventInput&, EventOutput&) { ReportNotImplemented(0x551); }

// Input types are the export's spellings and need not equal EventTypeNames: "TakePartyItems" has
// no spaces and "Special Items" is plural. The target type may differ too. "Teleporter", "Transfer
// Module" and "Stairs" each have their own reader but share one record, one writer and the type
// kTransferModule. The two combat rows share everything but the variant, which is kPlain where a
// row leaves it out. Rows for the bare frame carry kNoEvent, since that frame fills no common
// header. Each Read and Write must take the row's record type, or the template does not compile.
constexpr EventRoute kRoutes[] = {
    {"Text Statement", EventType::kTextStatement,
     &ConvertEvent<TextStatementEvent, ReadTextStatement, WriteTextStatement>},
    {"Guided Tour", EventType::kGuidedTour,
     &ConvertEvent<GuidedTourEvent, ReadGuidedTour, WriteGuidedTour>},
    {"Question List", EventType::kQuestionList,
     &ConvertEvent<QuestionListEvent, ReadQuestionList, WriteQuestionList>},
    {"Utilities", EventType::kUtilities,
     &ConvertEvent<UtilitiesEvent, ReadUtilities, WriteUtilities>},
    {"Chain", EventType::kChain, &ConvertEvent<ChainEvent, ReadChain, WriteChain>},
    {"Question Button", EventType::kQuestionButton,
     &ConvertEvent<QuestionButtonEvent, ReadQuestionButton, WriteQuestionButton>},
    {"Shop", EventType::kShop, &ConvertEvent<ShopEvent, ReadShop, WriteShop>},
    {"Camp", EventType::kCamp, &ConvertEvent<CampEvent, ReadCamp, WriteCamp>},
    {"Combat", EventType::kCombat, &ConvertEvent<CombatEvent, ReadCombat, WriteCombat>},
    {"Pick One Combat", EventType::kCombat, &ConvertEvent<CombatEvent, ReadCombat, WriteCombat>,
     EventVariant::kPickOne},
    {"Teleporter", EventType::kTransferModule,
     &ConvertEvent<TransferEvent, ReadTeleporter, WriteTransferEvent>},
    {"Transfer Module", EventType::kTransferModule,
     &ConvertEvent<TransferEvent, ReadTransferModule, WriteTransferEvent>},
    {"Stairs", EventType::kTransferModule,
     &ConvertEvent<TransferEvent, ReadStairs, WriteTransferEvent>},
    {"Null", EventType::kNoEvent, &ConvertNullEvent},
    {"Monster", EventType::kNoEvent,  // a bare monster, no "general"
     &ConvertBareEvent<MonsterEntry, ReadMonsterEvent, WriteMonsterEvent>},
    {"Tour", EventType::kNoEvent, &ConvertTourEvent},
    {"Add NPC", EventType::kAddNpc, &ConvertEvent<AddNpcEvent, ReadAddNpc, WriteAddNpc>},
    {"Remove NPC", EventType::kRemoveNpc,
     &ConvertEvent<RemoveNpcEvent, ReadRemoveNpc, WriteRemoveNpc>},
    {"Question Yes No", EventType::kQuestionYesNo,
     &ConvertEvent<QuestionYesNoEvent, ReadQuestionYesNo, WriteQuestionYesNo>},
    {"Encounter", EventType::kEncounter,
     &ConvertEvent<EncounterEvent, ReadEncounter, WriteEncounter>},
    {"Enter Password", EventType::kEnterPassword,
     &ConvertEvent<PasswordEvent, ReadPassword, WritePassword>},
    {"Gain Experience", EventType::kGainExperience,
     &ConvertEvent<GainExperienceEvent, ReadGainExperience, WriteGainExperience>},
    {"Give Treasure", EventType::kGiveTreasure,
     &ConvertEvent<GiveTreasureEvent, ReadGiveTreasure, WriteGiveTreasure>},
    {"Combat Treasure", EventType::kCombatTreasure,
     &ConvertEvent<CombatTreasureEvent, ReadCombatTreasure, WriteCombatTreasure>},
    {"Damage", EventType::kDamage, &ConvertEvent<DamageEvent, ReadDamage, WriteDamage>},
    {"Rest", EventType::kNoEvent,  // a bare "restEvent", no "general"
     &ConvertBareEvent<RestEventRecord, ReadRest, WriteRest>},
    {"Quest Stage", EventType::kQuestStage,
     &ConvertEvent<QuestStageEvent, ReadQuestStage, WriteQuestStage>},
    {"NPC Says", EventType::kNpcSays, &ConvertEvent<NpcSaysEvent, ReadNpcSays, WriteNpcSays>},
    {"TakePartyItems", EventType::kTakePartyItems,
     &ConvertEvent<TakePartyItemsEvent, ReadTakePartyItems, WriteTakePartyItems>},
    {"Who Pays", EventType::kWhoPays, &ConvertEvent<WhoPaysEvent, ReadWhoPays, WriteWhoPays>},
    {"Who Tries", EventType::kWhoTries, &ConvertEvent<WhoTriesEvent, ReadWhoTries, WriteWhoTries>},
    {"Pass Time", EventType::kPassTime, &ConvertEvent<PassTimeEvent, ReadPassTime, WritePassTime>},
    {"Vault", EventType::kVault, &ConvertEvent<VaultEvent, ReadVault, WriteVault>},
    {"Tavern", EventType::kTavern, &ConvertEvent<TavernEvent, ReadTavern, WriteTavern>},
    {"Tavern Tales", EventType::kTavernTales,
     &ConvertEvent<TavernTalesEvent, ReadTavernTales, WriteTavernTales>},
    {"Temple", EventType::kTemple, &ConvertEvent<TempleEvent, ReadTemple, WriteTemple>},
    {"Random", EventType::kRandomEvent, &ConvertEvent<RandomEvent, ReadRandom, WriteRandom>},
    {"Small Town", EventType::kSmallTown, &ConvertSmallTown},
    {"Training Hall", EventType::kTrainingHall,
     &ConvertEvent<TrainingHallEvent, ReadTrainingHall, WriteTrainingHall>},
    {"Sounds", EventType::kSounds, &ConvertEvent<SoundsEvent, ReadSounds, WriteSounds>},
    {"HealParty", EventType::kHealParty,
     &ConvertEvent<HealPartyEvent, ReadHealParty, WriteHealParty>},
    {"Special Items", EventType::kSpecialItem,
     &ConvertEvent<SpecialItemEvent, ReadSpecialItem, WriteSpecialItem>},
    {"Journal", EventType::kAddToJournal, &ConvertEvent<JournalEvent, ReadJournal, WriteJournal>},
};

}  // namespace

// The array has static storage, so the span stays valid for the whole run and may be kept. It is
// also the default table of DispatchEvent.
std::span<const EventRoute> EventRoutes() { return kRoutes; }

// Changes `in` as well as writing to `out`: the matching row's type and variant replace whatever
// the caller had put there. For "Pick One Combat" the scan passes the "Combat" row, whose text is
// not equal, and stops at the next one. It then sets kCombat and kPickOne and calls the same
// ConvertEvent instance that "Combat" uses. ReadEventHeader copies kCombat into the record, so
// only the variant still tells the two inputs apart.
void DispatchEvent(EventInput& in, EventOutput& out, std::string_view type,
                   std::span<const EventRoute> routes) {
  // The first match ends the search. The input types in kRoutes are all different, so there the
  // order does not change the result, but in a table passed by the caller an earlier row hides a
  // later one with the same text.
  for (const EventRoute& route : routes) {
    // The whole text must be equal, case and spaces included: "Tavern" does not match "Tavern
    // Tales", nor "Special Item" the row "Special Items".
    if (route.inputType != type) continue;
    // Both fields must be set before the call, because the converter reads them from `in`;
    // ReadEventHeader takes the event's type from here. Setting the variant for every match also
    // keeps a kPickOne left by an earlier event from reaching the next one when `in` is reused.
    in.type = route.targetType;
    in.variant = route.variant;
    route.converter(in, out);
    return;
  }
  // Reached when no row matched, with the type and variant of `in` unchanged. The quotes make an
  // empty type visible, as ''. The pieces are appended because a std::string and a
  // std::string_view could not be joined with + before C++26.
  std::string message = "Unknown event type '";
  message.append(type);
  message.push_back('\'');
  in.element.ReportError(message);
}

}  // namespace zanthor
