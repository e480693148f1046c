// Chain, Random and Guided Tour converted: trigger conditions, chance slots and tour steps.
#include "events/flow.h"

#include <string>
#include <string_view>
#include <utility>

#include "design/design_keys.h"
#include "design/writer.h"
#include "events/event_names.h"
#include "events/trigger.h"
#include "events/word_table.h"
#include "export/reader.h"

namespace zanthor {

namespace {

// The kit's words for a tour step.
constexpr WordCase<TourAction> kStepWords[] = {
    {"none", TourAction::kNoAction},   {"Pause", TourAction::kPause},
    {"Forward", TourAction::kForward}, {"Left", TourAction::kTurnLeft},
    {"Right", TourAction::kTurnRight},
};

// "step_01_action" ... "step_24_action".
std::string StepActionKey(int i) {
  // Numbers below 10 get a leading zero: 7 gives "step_07_action", 12 gives "step_12_action".
  std::string key = "step_";
  if (i < 10) key += '0';
  key += std::to_string(i);
  key += "_action";
  return key;
}

}  // namespace

// The words that open "trigger_data" choose the trigger type. No string can open with two of the
// three prefixes, so the order of the tests does not matter. A condition that opens with none of
// them leaves the event's trigger as it was.
void ReadChain(EventInput& in, ChainEvent& event) {
  JReader& details = in.details;
  details.ReadInt("chained_event_id", Missing::kQuiet, event.chain);

  std::string condition;
  details.ReadString("trigger_data", Missing::kQuiet, condition);
  EventTrigger& trigger = event.trigger;
  if (condition.starts_with("special key")) {
    trigger.type = TriggerType::kPartyHasSpecialKey;
    // The prefix given here has to match the one just tested, since the number is looked for
    // behind it: "special key 5" gives 5.
    ReadNumberAfterPrefix(condition, "special key", trigger.specialKey);
  } else if (condition.starts_with("special item")) {
    trigger.type = TriggerType::kPartyHasSpecialItem;
    ReadNumberAfterPrefix(condition, "special item", trigger.specialItem);
  } else if (condition.starts_with("special quest")) {
    trigger.type = TriggerType::kQuestInProgress;
    ReadNumberAfterPrefix(condition, "special quest", trigger.quest);
  }
}

// Writes the target alone; the trigger that ReadChain fills in is not written here.
void WriteChain(EventOutput& out, const ChainEvent& event) {
  out.writer.WriteUnsigned(design_keys::kChain, event.chain);
}

void ReadRandom(EventInput& in, RandomEvent& event) {
  JReader& details = in.details;
  // Counts the members met, so a member without a chance or chain still takes up its slot.
  int slot = 0;
  details.ForEachObjectNamed("possibleChain", [&] {
    details.ReadInt("chain", Missing::kQuiet, event.chains[slot]);
    details.ReadByte("chance", Missing::kQuiet, event.chances[slot]);
    ++slot;
    // False after the thirteenth member (13 < 13), which ends the walk before slot could index
    // past the two arrays.
    return slot < kRandomSlotCount;
  });
}

void WriteRandom(EventOutput& out, const RandomEvent& event) {
  JWriter& w = out.writer;
  for (int s = 0; s < kRandomSlotCount; ++s) {
    // A slot needs both halves: a chance of 50 with chain 0 is left out, and so is chain 7 with a
    // chance of 0.
    if (event.chances[s] == 0 || event.chains[s] == 0) continue;
    // The engine reads the slots as members of one name, so the key repeats.
    auto slot = w.OneLineObject("possibleChain");
    w.WriteUnsigned(design_keys::kChain, event.chains[s]);
    w.WriteInt("chance", event.chances[s]);
  }
}

void ReadGuidedTour(EventInput& in, GuidedTourEvent& event) {
  JReader& details = in.details;
  details.ReadInt("start_facing", Missing::kReport, event.facing);
  details.ReadBoolInt("start_loc_use", Missing::kReport, event.useStartLocation);
  details.ReadBoolInt("dest_event_execute", Missing::kReport, event.executeEvent);
  details.ReadInt("start_loc_x", Missing::kReport, event.startX);
  details.ReadInt("start_loc_y", Missing::kReport, event.startY);

  for (int i = 1; i <= kTourStepCount; ++i) {
    // Only the first step's action is reported when missing: a tour need not have
    // all 24 steps, nor any texts.
    ReadWord(details, StepActionKey(i), i == 1 ? Missing::kReport : Missing::kQuiet, kStepWords,
             event.steps[i - 1].action);
    // The text keys carry the plain number, "text_7" and not "text_07", unlike the step keys.
    std::string number = std::to_string(i);
    int32_t step = 0;
    // Text i is not tied to step i: this number says which step it belongs to, and without it the
    // text is not read.
    if (!details.ReadInt("text_" + number + "_displayed_before_step", Missing::kQuiet, step)) {
      continue;
    }
    std::string text;
    details.ReadString("text_" + number, Missing::kQuiet, text);
    // Step numbers count from 1 and the array from 0, so a text for step 3 goes to steps[2]. A
    // number outside 1 to 24 drops the text, which keeps the index within the array.
    if (step >= 1 && step <= kTourStepCount) event.steps[step - 1].text = std::move(text);
  }
}

void WriteGuidedTour(EventOutput& out, const GuidedTourEvent& event) {
  JWriter& w = out.writer;
  const int32_t xy[] = {event.startX, event.startY};
  w.WriteIntArray("xy", xy);
  w.WriteInt("facing", event.facing);
  w.WriteBool("useStartLocation", event.useStartLocation != 0);
  w.WriteBool("executeEvent", event.executeEvent != 0);
  auto steps = w.List("steps");
  for (int k = 0; k < kTourStepCount; ++k) {
    const TourStep& step = event.steps[k];
    // Steps with neither text nor action are left out, which is why each written element carries
    // its own number.
    if (step.text.empty() && step.action == TourAction::kNoAction) continue;
    auto element = w.OneLineElementObject();
    // Counted from 0: the kit's step 3 is written as stepNum 2.
    w.WriteInt("stepNum", k);
    w.WriteString("text", step.text);
    w.WriteEnum("step", step.action, TourStepNames);
  }
}

}  // namespace zanthor
