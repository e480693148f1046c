// Questions: button, list and yes-or-no questions, and the answers the engine keeps.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "events/event.h"
#include "events/event_names.h"

namespace zanthor {

// One answer of a question, as the engine keeps it.
struct QuestionOption {
  std::string label;
  ChainAction postChainAction = ChainAction::kDoNothing;
  int32_t present = 0;
  uint32_t chain = 0;  // the event the answer chains to
};

inline constexpr int kQuestionOptionCount = 5;

// One button of a button question, as the kit describes it.
struct QuestionButton {
  int32_t forceBackup = 0;
  int32_t present = 0;
  int32_t returnToQuestions = 0;
  uint32_t chain = 0;
  std::string label;
};

// Up to five labelled buttons.
struct QuestionButtonEvent : GameEvent {
  std::array<QuestionButton, kQuestionOptionCount> buttons;
  int32_t optionCount = kQuestionOptionCount;
  std::array<QuestionOption, kQuestionOptionCount> options;  // made from the buttons
};

// A titled list of up to five answers.
struct QuestionListEvent : GameEvent {
  std::string title;
  int32_t numButton = kQuestionOptionCount;
  std::array<QuestionOption, kQuestionOptionCount> options;
};

// A question answered yes or no; its texts are the event's own.
struct QuestionYesNoEvent : GameEvent {
  ChainAction yesChainAction = ChainAction::kDoNothing;
  ChainAction noChainAction = ChainAction::kDoNothing;
  uint32_t yesChain = 0;
  uint32_t noChain = 0;
};

// A button both backs up and returns to the questions: backing up wins.
void ReadQuestionButton(EventInput& in, QuestionButtonEvent& event);
void WriteQuestionButton(EventOutput& out, const QuestionButtonEvent& event);
// An answer is present when it has a label; one that both backs up and returns to
// the question returns.
void ReadQuestionList(EventInput& in, QuestionListEvent& event);
void WriteQuestionList(EventOutput& out, const QuestionListEvent& event);
void ReadQuestionYesNo(EventInput& in, QuestionYesNoEvent& event);
void WriteQuestionYesNo(EventOutput& out, const QuestionYesNoEvent& event);

}  // namespace zanthor
