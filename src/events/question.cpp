// Question Button, Question List and Question Yes No converted into the engine's answers.
#include "events/question.h"

#include <string_view>

#include "design/design_keys.h"
#include "design/writer.h"
#include "events/event_names.h"
#include "export/reader.h"

namespace zanthor {

namespace {

// "<prefix><k><suffix>" for the numbered keys of buttons and answers.
std::string NumberedKey(std::string_view prefix, int k, std::string_view suffix) {
  // NumberedKey("button_", 2, "_label") gives "button_2_label". The result is a string of its own;
  // passed directly to a read call, the temporary lives until that call has returned.
  std::string key(prefix);
  key += std::to_string(k);
  key += suffix;
  return key;
}

// Reads "button_<k><suffix>" of each button k in turn into its `field`, by `read`.
template <typename Field>
void ReadEachButton(JReader& details, std::string_view suffix,
                    bool (JReader::*read)(std::string_view, Missing, Field&),
                    Field QuestionButton::*field, QuestionButtonEvent& event) {
  // The keys count from 1 and the array from 0, so "button_1" fills buttons[0] and "button_5"
  // fills buttons[4]. `field` fixes the type Field, and with it which form of a read method such
  // as ReadInt is meant, since that name takes both signed and unsigned members.
  for (int k = 1; k <= kQuestionOptionCount; ++k) {
    (details.*read)(NumberedKey("button_", k, suffix), Missing::kReport,
                    event.buttons[k - 1].*field);
  }
}

}  // namespace

void ReadQuestionButton(EventInput& in, QuestionButtonEvent& event) {
  // Every key is reported when missing, each read for all five buttons before the
  // next key.
  JReader& details = in.details;
  // The calls go key by key, not button by button, which fixes the order in which missing keys are
  // reported: this key for buttons 1 to 5, then "_chain_event" for 1 to 5, and so on. Merging them
  // into one loop over the buttons would change that order.
  ReadEachButton(details, "_force_backup_one_step", &JReader::ReadBoolInt,
                 &QuestionButton::forceBackup, event);
  ReadEachButton(details, "_chain_event", &JReader::ReadInt, &QuestionButton::chain, event);
  ReadEachButton(details, "_label", &JReader::ReadString, &QuestionButton::label, event);
  ReadEachButton(details, "_present", &JReader::ReadBoolInt, &QuestionButton::present, event);
  ReadEachButton(details, "_return_to_questions", &JReader::ReadBoolInt,
                 &QuestionButton::returnToQuestions, event);
  details.ReadString("text", Missing::kReport, event.text);
  ReadDetailsPicture(details, Missing::kReport, event.picture1);

  // The kit's buttons are turned into the engine's options only after all five are filled.
  // WriteQuestionButton looks at the options alone, so a change to a button after this loop does
  // not reach the design.
  for (int k = 0; k < kQuestionOptionCount; ++k) {
    const QuestionButton& button = event.buttons[k];
    QuestionOption& option = event.options[k];
    option.label = button.label;
    option.present = button.present;
    option.postChainAction = ChainAction::kDoNothing;
    if (button.returnToQuestions != 0) option.postChainAction = ChainAction::kReturnToQuestion;
    // The later test overwrites the earlier one, so the order of these two lines decides the case
    // where both flags are set: kReturnToQuestion is stored first and then replaced by
    // kBackupOneStep.
    if (button.forceBackup != 0) option.postChainAction = ChainAction::kBackupOneStep;
    option.chain = button.chain;
  }
  // The count is 5 even when some buttons are not present; `present` tells the options apart.
  event.optionCount = kQuestionOptionCount;
}

void WriteQuestionButton(EventOutput& out, const QuestionButtonEvent& event) {
  JWriter& w = out.writer;
  // `list` and `element` keep their part of the output open while they live. `element` ends with
  // each pass, which closes one option before the next begins, and `list` ends with the function.
  auto list = w.List("buttonList");
  for (const QuestionOption& option : event.options) {
    auto element = w.OneLineElementObject();
    w.WriteBool("present", option.present != 0);
    w.WriteString("label", option.label);
    w.WriteEnum("postChainAction", option.postChainAction, ChainActionNames);
    w.WriteUnsigned(design_keys::kChain, option.chain);
  }
}

void ReadQuestionList(EventInput& in, QuestionListEvent& event) {
  // Every key is reported when missing.
  JReader& details = in.details;
  ReadDetailsPicture(details, Missing::kReport, event.picture1);
  // The list's "text" is its title; the event's own text stays as the header read it.
  details.ReadString("text", Missing::kReport, event.title);
  // The number is fixed, not counted from the answers, so a list with two labelled answers still
  // has 5 here and is written with five options.
  event.numButton = kQuestionOptionCount;
  for (int k = 1; k <= kQuestionOptionCount; ++k) {
    QuestionOption& option = event.options[k - 1];
    // With an empty suffix the key is just "answer_1" to "answer_5". Unlike the buttons, all keys
    // of one answer are read before those of the next, straight into the option.
    details.ReadString(NumberedKey("answer_", k, ""), Missing::kReport, option.label);
    option.postChainAction = ChainAction::kDoNothing;
    details.ReadInt(NumberedKey("answer_", k, "_chain_event"), Missing::kReport, option.chain);
    // The flag is declared inside the loop and starts at 0 for each answer, so a flag set by one
    // answer cannot carry over to the next.
    uint8_t backup = 0;
    details.ReadBoolByte(NumberedKey("answer_", k, "_force_backup_one_step"), Missing::kReport,
                         backup);
    if (backup != 0) option.postChainAction = ChainAction::kBackupOneStep;
    uint8_t returns = 0;
    details.ReadBoolByte(NumberedKey("answer_", k, "_return_to_question"), Missing::kReport,
                         returns);
    // This test comes after the one for backing up and overwrites it, the reverse of the order in
    // ReadQuestionButton. Sharing one helper between the two would change one of the results.
    if (returns != 0) option.postChainAction = ChainAction::kReturnToQuestion;
    // No key tells whether an answer is present, so it follows from the label, which must be read
    // first. An answer without a label keeps its place in the list, along with its chain and
    // action.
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
    w.WriteUnsigned(design_keys::kChain, option.chain);
  }
}

void ReadQuestionYesNo(EventInput& in, QuestionYesNoEvent& event) {
  JReader& details = in.details;
  details.ReadEnum("yes_action", Missing::kReport, event.yesChainAction, ChainActionNames);
  // Everything after the yes action may be left out.
  details.ReadInt("yes_event", Missing::kQuiet, event.yesChain);
  details.ReadEnum("no_action", Missing::kQuiet, event.noChainAction, ChainActionNames);
  details.ReadInt("no_event", Missing::kQuiet, event.noChain);
  details.ReadString("text", Missing::kQuiet, event.text);
  // The texts for yes and no go to `text2` and `text3` of GameEvent, so WriteQuestionYesNo does
  // not write them.
  details.ReadString("yes_text", Missing::kQuiet, event.text2);
  details.ReadString("no_text", Missing::kQuiet, event.text3);
  ReadDetailsPicture(details, Missing::kQuiet, event.picture1);
}

void WriteQuestionYesNo(EventOutput& out, const QuestionYesNoEvent& event) {
  JWriter& w = out.writer;
  w.WriteEnum("yesChainAction", event.yesChainAction, ChainActionNames);
  // A chain of 0 is left out here, whereas the options of the other two questions write theirs
  // even when it is 0. The actions are written in either case.
  if (event.yesChain != 0) w.WriteUnsigned(design_keys::kYesChain, event.yesChain);
  w.WriteEnum("noChainAction", event.noChainAction, ChainActionNames);
  if (event.noChain != 0) w.WriteUnsigned(design_keys::kNoChain, event.noChain);
}

}  // namespace zanthor
