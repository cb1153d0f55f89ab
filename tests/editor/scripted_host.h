#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/host.h"

namespace ombrex::testing_support {

// A host that records what the editor shows and answers from a script: confirmations take the
// next scripted answer, and No when the script is used up (No is the default button); the
// chooser and the selection dialog answer what the test set.
class ScriptedHost : public Host {
 public:
  struct Question {
    std::string text;
    std::string caption;
    MessageIcon icon;
  };

  void showMessage(std::string_view text) override { messages.emplace_back(text); }
  Answer confirm(std::string_view text, std::string_view caption, MessageIcon icon) override {
    questions.push_back({std::string(text), std::string(caption), icon});
    if (answers.empty()) return Answer::No;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::string clipboardText() override { return clipboard; }
  void setClipboardText(std::string_view bytes) override { clipboard = bytes; }
  void toolChanged() override { ++toolChanges; }
  std::optional<std::size_t> chooseOverlappingItem(
      const std::vector<std::string>& entries) override {
    chooserEntries.push_back(entries);
    return chosenEntry;
  }
  SelectionAction askSelectionAction() override {
    ++selectionQuestions;
    return selectionAction;
  }
  void setTextEditText(std::string_view text) override { textEdit = text; }
  void setBlinkTimer(TimerState state) override { blinkTimer = state; }

  std::vector<std::string> messages;
  std::vector<Question> questions;
  std::deque<Answer> answers;
  std::string clipboard;
  int toolChanges = 0;
  // The overlap chooser: the entries of every showing, and the answer (none: closed).
  std::vector<std::vector<std::string>> chooserEntries;
  std::optional<std::size_t> chosenEntry;
  // The selection action dialog's answer.
  SelectionAction selectionAction = SelectionAction::Cancel;
  int selectionQuestions = 0;
  std::string textEdit;
  TimerState blinkTimer = TimerState::Stopped;
};

}  // namespace ombrex::testing_support
