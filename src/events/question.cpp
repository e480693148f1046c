// Question Button, Question List and Question Yes No converted into the engine's answers.
#include "events/question.h"

#include <string_view>

#include "events/event_names.h"
#include "json/reader.h"
#include "json/writer.h"

namespace zanthor {

namespace {

// The values of ChainActionNames.
constexpr uint32_t kDoNothing = 0;
constexpr uint32_t kReturnToQuestion = 1;
constexpr uint32_t kBackupOneStep = 2;

// "<prefix><k><suffix>" for the numbered keys of buttons and answers.
std::string NumberedKey(std::string_view prefix, int k, std::string_view suffix) {
  std::string key(prefix);
  key += std::to_string(k);
  key += suffix;
  return key;
}

}  // namespace

void ReadQuestionButton(EventInput& in, QuestionButtonEvent& event) {
  JReader& details = in.details.Reported();
  // Each key is read for all five buttons before the next key.
  for (int k = 1; k <= kQuestionOptionCount; ++k) {
    details.ReadBoolInt(NumberedKey("button_", k, "_force_backup_one_step"),
                        event.buttons[k - 1].forceBackup);
  }
  for (int k = 1; k <= kQuestionOptionCount; ++k) {
    details.ReadInt(NumberedKey("button_", k, "_chain_event"), event.buttons[k - 1].chain);
  }
  for (int k = 1; k <= kQuestionOptionCount; ++k) {
    details.ReadString(NumberedKey("button_", k, "_label"), event.buttons[k - 1].label);
  }
  for (int k = 1; k <= kQuestionOptionCount; ++k) {
    details.ReadBoolInt(NumberedKey("button_", k, "_present"), event.buttons[k - 1].present);
  }
  for (int k = 1; k <= kQuestionOptionCount; ++k) {
    details.ReadBoolInt(NumberedKey("button_", k, "_return_to_questions"),
                        event.buttons[k - 1].returnToQuestions);
  }
  details.ReadString("text", event.text);
  ReadDetailsPicture(details, event.picture1);

  for (int k = 0; k < kQuestionOptionCount; ++k) {
    const QuestionButton& button = event.buttons[k];
    QuestionOption& option = event.options[k];
    option.label = button.label;
    option.present = button.present;
    option.postChainAction = kDoNothing;
    if (button.returnToQuestions != 0) option.postChainAction = kReturnToQuestion;
    if (button.forceBackup != 0) option.postChainAction = kBackupOneStep;
    option.chain = button.chain;
  }
  event.optionCount = kQuestionOptionCount;
}

void WriteQuestionButton(EventOutput& out, const QuestionButtonEvent& event) {
  JWriter& w = out.writer;
  auto list = w.List("buttonList");
  for (const QuestionOption& option : event.options) {
    auto element = w.OneLineElementObject();
    w.WriteBool("present", option.present != 0);
    w.WriteString("label", option.label);
    w.WriteEnum("postChainAction", option.postChainAction, ChainActionNames);
    w.WriteUnsigned("chain", option.chain);
  }
}

void ReadQuestionList(EventInput& in, QuestionListEvent& event) {
  JReader& details = in.details.Reported();
  ReadDetailsPicture(details, event.picture1);
  // The list's "text" is its title; the event's own text stays as the header read it.
  details.ReadString("text", event.title);
  event.numButton = kQuestionOptionCount;
  for (int k = 1; k <= kQuestionOptionCount; ++k) {
    QuestionOption& option = event.options[k - 1];
    details.ReadString(NumberedKey("answer_", k, ""), option.label);
    option.postChainAction = kDoNothing;
    details.ReadInt(NumberedKey("answer_", k, "_chain_event"), option.chain);
    uint8_t flag = 0;
    details.ReadBoolByte(NumberedKey("answer_", k, "_force_backup_one_step"), flag);
    if (flag != 0) option.postChainAction = kBackupOneStep;
    details.ReadBoolByte(NumberedKey("answer_", k, "_return_to_question"), flag);
    if (flag != 0) option.postChainAction = kReturnToQuestion;
    option.present = option.label.empty() ? 0 : 1;
  }
}

void WriteQuestionList(EventOutput& out, const QuestionListEvent& event) {
  JWriter& w = out.writer;
  w.WriteString("title", event.title);
  w.WriteInt("numButton", event.numButton);
  auto list = w.List("options");
  for (const QuestionOption& option : event.options) {
    auto element = w.OneLineElementObject();
    w.WriteString("label", option.label);
    w.WriteBool("present", option.present != 0);
    w.WriteEnum("postChainAction", option.postChainAction, ChainActionNames);
    w.WriteUnsigned("chain", option.chain);
  }
}

void ReadQuestionYesNo(EventInput& in, QuestionYesNoEvent& event) {
  JReader& details = in.details.Reported();
  details.ReadEnum("yes_action", event.yesChainAction, ChainActionNames);
  // Everything after the yes action may be left out.
  details.Silent();
  details.ReadInt("yes_event", event.yesChain);
  details.ReadEnum("no_action", event.noChainAction, ChainActionNames);
  details.ReadInt("no_event", event.noChain);
  details.ReadString("text", event.text);
  details.ReadString("yes_text", event.text2);
  details.ReadString("no_text", event.text3);
  ReadDetailsPicture(details, event.picture1);
}

void WriteQuestionYesNo(EventOutput& out, const QuestionYesNoEvent& event) {
  JWriter& w = out.writer;
  w.WriteEnum("yesChainAction", event.yesChainAction, ChainActionNames);
  if (event.yesChain != 0) w.WriteUnsigned("yesChain", event.yesChain);
  w.WriteEnum("noChainAction", event.noChainAction, ChainActionNames);
  if (event.noChain != 0) w.WriteUnsigned("noChain", event.noChain);
}

}  // namespace zanthor
