#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrex {

// The icon of a confirmation box.
enum class MessageIcon : std::uint8_t { Stop, Question };

enum class Answer : std::uint8_t { Yes, No };

// What to do with unsaved changes that the next step would drop.
enum class SaveChoice : std::uint8_t { Save, Discard, Cancel };

// What to do with a drawing a run that did not end cleanly left.
enum class RecoveryChoice : std::uint8_t { Restore, Discard };

// The buttons of the selection action dialog `Tselectform`, numbered as the dialog's results;
// "Copy as text" came later.
enum class SelectionAction : std::uint8_t {
  Move = 1,
  Copy = 2,
  Delete = 3,
  Cancel = 4,
  CopyText = 5
};

// Whether the window's 300 ms `Blink` timer runs.
enum class TimerState : std::uint8_t { Stopped, Running };

// What the editor asks of the person: messages and questions. The window answers with real
// dialogs (`DialogHost`); tests answer from a script, so no modal dialog ever blocks a test.
// Messages, captions and report texts are UTF-8, with "\r" as their line break; the chooser's
// entries are Windows-1252 bytes, as they quote the drawing.
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // A plain message box with an OK button, captioned with the application title.
  virtual void showMessage(std::string_view text) = 0;

  // A box with Yes and No, its own caption and icon; No is the default button. Closing the box
  // any other way answers No.
  virtual Answer confirm(std::string_view text, std::string_view caption, MessageIcon icon) = 0;

  // The calls below have defaults that answer as closing the dialog would, so a host that lacks
  // a dialog still builds and behaves soundly.

  // The overlap chooser `Tsresult`: shows the entry texts in a list with no entry preselected
  // and returns the index of the entry the user clicked. Closed without a click: nothing (the
  // editor then takes the first entry).
  virtual std::optional<std::size_t> chooseOverlappingItem(
      const std::vector<std::string>& entries) {
    static_cast<void>(entries);
    return std::nullopt;
  }

  // The selection action dialog `Tselectform` (modal): move, copy, delete or cancel. Closed any
  // other way: Cancel.
  virtual SelectionAction askSelectionAction() { return SelectionAction::Cancel; }

  // Unsaved changes would be lost: Save (the default button), Discard or Cancel. Closing the
  // box cancels.
  virtual SaveChoice askSaveChanges(std::string_view text) {
    static_cast<void>(text);
    return SaveChoice::Cancel;
  }

  // A drawing left by a run that did not end cleanly: Restore is the default button, and closing
  // the box restores too, so nothing is thrown away without a click on Discard.
  virtual RecoveryChoice askRecovery(std::string_view text) {
    static_cast<void>(text);
    return RecoveryChoice::Restore;
  }

  // A report too long for a message box: a header and its lines (each ending in "\r"). With
  // `offerSilence` it offers "Don't show again" and returns whether the person ticked it; the
  // default shows one message and never silences.
  virtual bool showReport(std::string_view header, std::string_view lines, bool offerSilence) {
    static_cast<void>(offerSilence);
    std::string text(header);
    text += '\r';
    text += lines;
    showMessage(text);
    return false;
  }
};

// What the editor asks of the window it is shown in and of the platform, beside the person's
// answers.
class Host : public Dialogs {
 public:
  // The clipboard's plain text as UTF-8; empty when the clipboard holds no text. (What the
  // editor puts there, setClipboardText, is cell bytes.)
  virtual std::string clipboardText() = 0;
  virtual void setClipboardText(std::string_view bytes) = 0;

  // The current tool, the end mark or the current symbol changed: the window shows which tool
  // button is down and moves the symbol list's selection to the current symbol (without
  // running the list's click handler).
  virtual void toolChanged() = 0;

  // The text box `textedit` receives this text, Windows-1252 bytes (a picked text goes back
  // into the box).
  virtual void setTextEditText(std::string_view text) { static_cast<void>(text); }

  // Starts or stops the `Blink` timer. Running starts it afresh, with a full 300 ms interval
  // before the first tick; each tick calls Editor::blinkTick(). Editor::blinkTimerRunning()
  // tells the same at any time.
  virtual void setBlinkTimer(TimerState state) { static_cast<void>(state); }
};

}  // namespace ombrex
