// What every event shares: its type, header and cell, and the frame of each converter.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "artmap/art_map.h"
#include "design/writer.h"
#include "events/trigger.h"
#include "export/reader.h"

namespace zanthor {

struct ItemTable;
class Console;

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

// An event's type number.
inline constexpr std::array<std::string_view, 44> EventTypeNames{
    "No Event",
    "Add NPC",
    "Camp",
    "Chain",
    "Combat",
    "Combat Treasure",
    "Damage",
    "Encounter",
    "Enter Password",
    "Gain Experience",
    "Give Treasure",
    "Guided Tour",
    "Inn (Obsolete)",
    "NPC Says",
    "Pass Time",
    "Pick One Combat",
    "Quest Stage",
    "Question Button",
    "Question List",
    "Question Yes/No",
    "Remove NPC",
    "Shop",
    "Small Town",
    "Sounds",
    "Special Item",
    "Stairs",
    "Tavern",
    "Tavern Tales",
    "Teleporter",
    "Temple",
    "Text Statement",
    "Training Hall",
    "Transfer Module",
    "Utilities",
    "Vault",
    "Who Pays",
    "Who Tries",
    "Take Party Items",
    "Heal Party",
    "Logic Block",
    "VUMO",
    "Random Event",
    "Play Movie",
    "Add To Journal",
};
static_assert(EventTypeNames.size() == static_cast<size_t>(EventType::kAddToJournal) + 1,
              "a name for every event type");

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
// Built once per level by the level pass, so that placing an event costs one look-up.
class EventCellIndex {
 public:
  EventCellIndex() = default;  // no cells: every event is placed at -1, -1

  // Adds the cell (x, y) holding `eventId`. The cells are to be added in the order
  // of the search the index stands for: column by column, each from its top.
  void Add(int32_t eventId, int32_t x, int32_t y);
  void Reserve(size_t cells) { cells_.reserve(cells); }

  // The cell of `eventId`; false, leaving x and y alone, when no cell holds it.
  bool Find(int32_t eventId, int32_t& x, int32_t& y) const;

 private:
  struct Cell {
    int32_t x;
    int32_t y;
  };
  std::unordered_map<int32_t, Cell> cells_;
};

// What the event converters of one level share; made when the level's events
// start and dropped with the level.
struct LevelEvents {
  int32_t levelIndex = 0;   // the level's id - 1 (a destination's level when it names none)
  int32_t nextEventId = 1;  // one more than the level's largest event id
  EventCellIndex cells;

  // The id of an event that a converter makes itself (the small town's services).
  int32_t TakeEventId() {
    int32_t id = nextEventId;
    // Ids come from the export as they stand: the largest one wraps.
    nextEventId = static_cast<int32_t>(static_cast<uint32_t>(nextEventId) + 1u);
    return id;
  }
};

// Tells apart the input types that share one converter.
enum class EventVariant : uint8_t {
  kPlain,
  kPickOne,  // "Pick One Combat": the combat converter with its pick-one flag set
};

// What a converter reads.
struct EventInput {
  JReader& element;        // stands in the event element
  JReader& details;        // stands in its "details" object, or in the element without one
  const ItemTable& items;  // the names of "items.txt"
  LevelEvents& level;
  EventType type = EventType::kNoEvent;  // the target type of the dispatch row
  EventVariant variant = EventVariant::kPlain;
};

// Where a converter writes: the writer stands inside the event's own object, which
// the event section opened and closes.
struct EventOutput {
  JWriter& writer;
  const ArtMap& artMap;  // the picture names of "general"
  Console& console;      // pictures that cannot be mapped are said there
  LevelEvents& level;

  // Writes `event` whole into the open event object ("general", then "particular"
  // by `write`), closes that object and opens the next element's, which receives
  // the event written next: how one legacy event becomes several.
  template <typename Record>
  void WriteEventAndStartNext(const Record& event, void (*write)(EventOutput&, const Record&));
};

using EventConverter = void (*)(EventInput& in, EventOutput& out);

// Reads the keys every event shares from the event element: id, map cell,
// trigger, pictures, texts, chained event and timer, for an event of `in.type`.
// None is reported as missing; the trigger reports the texts it cannot map.
void ReadEventHeader(EventInput& in, GameEvent& event);

// A picture named by the "picture" key of a type's own keys, which replaces the
// header's when present: a small picture, or none for an empty name. False when
// the key is absent.
bool ReadDetailsPicture(JReader& details, Missing missing, PictureData& picture);

// Writes the object "general".
void WriteEventHeader(EventOutput& out, const GameEvent& event);

// "general", then the object "particular" holding what `write` writes.
template <typename Record>
void WriteEvent(EventOutput& out, const Record& event, void (*write)(EventOutput&, const Record&)) {
  WriteEventHeader(out, event);
  auto particular = out.writer.Object("particular");
  write(out, event);
}

template <typename Record>
void EventOutput::WriteEventAndStartNext(const Record& event,
                                         void (*write)(EventOutput&, const Record&)) {
  WriteEvent(*this, event, write);
  writer.EndObject();
  writer.BeginElement();
  writer.BeginObject();
}

// The frame of a converted event, shared by the rows of the dispatch table: the
// record with its defaults, the common header, the type's own keys by `Read`,
// "general", then "particular" by `Write`. A converter is thus only the reading
// and writing of its own keys.
template <typename Record, void (*Read)(EventInput&, Record&),
          void (*Write)(EventOutput&, const Record&)>
void ConvertEvent(EventInput& in, EventOutput& out) {
  Record event;
  ReadEventHeader(in, event);
  Read(in, event);
  WriteEvent<Record>(out, event, Write);
}

// The frame of an event that the engine keeps without "general" (a bare monster, a
// bare rest setting): no common header, and `Write` writes straight into the
// event's object.
template <typename Record, void (*Read)(EventInput&, Record&),
          void (*Write)(EventOutput&, const Record&)>
void ConvertBareEvent(EventInput& in, EventOutput& out) {
  Record record;
  Read(in, record);
  Write(out, record);
}

}  // namespace zanthor
