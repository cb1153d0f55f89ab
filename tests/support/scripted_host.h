#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "editor/host.h"

namespace ombrex::testing_support {

// A host that records what the editor and the window show and answers from a script:
// confirmations take the next scripted answer, and `answer` (No, the default button, unless the
// test says otherwise) when the script is used up; the chooser and the selection dialog answer
// what the test set. The editor's tests hand it to the editor, the window's tests to the window.
class ScriptedHost : public Host {
 public:
  // A confirmation as asked. It reads as its text, so a test compares or searches it as one.
  struct Question {
    std::string text;
    std::string caption;
    MessageIcon icon;

    std::size_t find(std::string_view part) const { return text.find(part); }
    friend bool operator==(const Question& question, std::string_view text) {
      return question.text == text;
    }
    friend std::ostream& operator<<(std::ostream& out, const Question& question) {
      return out << question.text;
    }
  };

  void showMessage(std::string_view text) override { messages.emplace_back(text); }
  Answer confirm(std::string_view text, std::string_view caption, MessageIcon icon) override {
    questions.push_back({std::string(text), std::string(caption), icon});
    if (answers.empty()) return answer;
    const Answer next = answers.front();
    answers.pop_front();
    return next;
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
  // A report is one message, as the default shows it; "Don't show again" is ticked when the
  // test says so and the report offers it.
  bool showReport(std::string_view header, std::string_view lines, bool offerSilence) override {
    messages.push_back(std::string(header) + '\r' + std::string(lines));
    silenceOffered.push_back(offerSilence);
    return offerSilence && tickDontShowAgain;
  }
  // The three-way and the recovery questions are recorded with the confirmations, in order,
  // captioned by their kind.
  SaveChoice askSaveChanges(std::string_view text) override {
    questions.push_back({std::string(text), "save changes", MessageIcon::Question});
    return next(saveChoices, saveChoice);
  }
  RecoveryChoice askRecovery(std::string_view text) override {
    questions.push_back({std::string(text), "recovery", MessageIcon::Question});
    return next(recoveryChoices, recoveryChoice);
  }
  void setTextEditText(std::string_view text) override { textEdit = text; }
  void setBlinkTimer(TimerState state) override { blinkTimer = state; }

  std::vector<std::string> messages;
  std::vector<bool> silenceOffered;  // per report
  bool tickDontShowAgain = false;
  std::vector<Question> questions;
  std::deque<Answer> answers;
  Answer answer = Answer::No;
  // Answers to the three-way question, then `saveChoice` (Cancel, as closing the box).
  std::deque<SaveChoice> saveChoices;
  SaveChoice saveChoice = SaveChoice::Cancel;
  // Answers to the recovery question, then `recoveryChoice` (Restore, its default).
  std::deque<RecoveryChoice> recoveryChoices;
  RecoveryChoice recoveryChoice = RecoveryChoice::Restore;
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

 private:
  template <class Choice>
  static Choice next(std::deque<Choice>& script, Choice otherwise) {
    if (script.empty()) return otherwise;
    const Choice choice = script.front();
    script.pop_front();
    return choice;
  }
};

}  // namespace ombrex::testing_support
