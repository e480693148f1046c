#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "artmap/art_map.h"
#include "events/trigger.h"

namespace zanthor {

struct Conversion;
struct MapGrid;
class JReader;
class JWriter;

// The engine's event type; an index into EventTypeNames.
enum class EventType : uint32_t {
  kNoEvent = 0,
  kAddNpc = 1,
  kCamp = 2,
  kChain = 3,
  kCombat = 4,
  kCombatTreasure = 5,
  kDamage = 6,
  kEncounter = 7,
  kEnterPassword = 8,
  kGainExperience = 9,
  kGiveTreasure = 10,
  kGuidedTour = 11,
  kInnObsolete = 12,
  kNpcSays = 13,
  kPassTime = 14,
  kPickOneCombat = 15,
  kQuestStage = 16,
  kQuestionButton = 17,
  kQuestionList = 18,
  kQuestionYesNo = 19,
  kRemoveNpc = 20,
  kShop = 21,
  kSmallTown = 22,
  kSounds = 23,
  kSpecialItem = 24,
  kStairs = 25,
  kTavern = 26,
  kTavernTales = 27,
  kTeleporter = 28,
  kTemple = 29,
  kTextStatement = 30,
  kTrainingHall = 31,
  kTransferModule = 32,
  kUtilities = 33,
  kVault = 34,
  kWhoPays = 35,
  kWhoTries = 36,
  kTakePartyItems = 37,
  kHealParty = 38,
  kLogicBlock = 39,
  kVumo = 40,
  kRandomEvent = 41,
  kPlayMovie = 42,
  kAddToJournal = 43,
};

// The part every event record shares. A type's record derives from it and adds
// its own fields:  struct VaultEvent : GameEvent { int32_t forceBackup = 0; ... };
struct GameEvent {
  int32_t line = 0;  // line of the event element's opening brace in the export
  EventType eventType = EventType::kNoEvent;
  int32_t eventId = 0;
  int32_t x = -1;  // the map cell holding the event; -1, -1 when none does
  int32_t y = -1;
  EventTrigger trigger;
  PictureData picture1;
  PictureData picture2;
  std::string text;
  std::string text2;
  std::string text3;
  uint32_t chainEventHappen = 0;
  uint32_t chainEventNotHappen = 0;
  int64_t timer = 0;
};

// Where each event id of the current level stands on its map: for an id held by
// several cells, the cell in the largest column, and within it the smallest row.
// Built once per level, so that placing an event costs one look-up.
class EventCellIndex {
 public:
  EventCellIndex() = default;  // no cells: every event is placed at -1, -1
  // Indexes the cells [0, width) x [0, height) of `grid`.
  EventCellIndex(const MapGrid& grid, int32_t width, int32_t height);

  // The cell of `eventId`; false, leaving x and y alone, when no cell holds it.
  bool Find(int32_t eventId, int32_t& x, int32_t& y) const;

 private:
  struct Cell {
    int32_t x;
    int32_t y;
  };
  std::unordered_map<int32_t, Cell> cells_;
};

// What an event converter works on. Every converter has the same shape:
//
//   void ConvertVault(EventInput& in) {
//     VaultEvent vault;                          // the record with its defaults
//     ReadEventHeader(in, vault, in.type);       // the keys of the event element
//     in.details.ReadBoolInt("force_backup_one_step", vault.forceBackup);
//     ...                                        // the type's keys, in their order
//     WriteEventHeader(in, vault);               // "general"
//     in.writer.BeginObject("particular");
//     ...
//     in.writer.EndObject();
//   }                                            // the record is discarded
//
// The writer stands inside the event's own object, which the dispatch opened
// and closes; the element cursor must be left where it was found.
struct EventInput {
  Conversion& conversion;
  const EventCellIndex& cells;  // the current level's event cells
  JReader& element;             // stands in the event element; `optional` set
  JReader& details;             // stands in its "details" object; `optional` clear
  JWriter& writer;
  EventType type = EventType::kNoEvent;  // the target type of the dispatch row
  int32_t variant = 0;                   // tells apart the input types that share one converter
};

using EventConverter = void (*)(EventInput& in);

// Reads the keys every event shares from the event element: id, map cell,
// trigger, pictures, texts, chained event and timer. None is reported as
// missing; the trigger reports the texts it cannot map.
void ReadEventHeader(EventInput& in, GameEvent& event, EventType type);

// Writes the object "general".
void WriteEventHeader(Conversion& conversion, JWriter& writer, const GameEvent& event);
inline void WriteEventHeader(EventInput& in, const GameEvent& event) {
  WriteEventHeader(in.conversion, in.writer, event);
}

}  // namespace zanthor
