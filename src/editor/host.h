#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ombrex {

// The icon of a confirmation box.
enum class MessageIcon : std::uint8_t { Stop, Question };

enum class Answer : std::uint8_t { Yes, No };

// What the editor asks of the person and the platform. The main window implements it with real
// dialogs and the system clipboard; tests implement it with scripted answers, so no modal dialog
// ever blocks a test. All text is Windows-1252 bytes; the window converts it.
class Host {
 public:
  virtual ~Host() = default;

  // A plain message box with an OK button, captioned with the application title.
  virtual void showMessage(std::string_view text) = 0;

  // A box with Yes and No, its own caption and icon; No is the default button. Closing the box
  // any other way answers No.
  virtual Answer confirm(std::string_view text, std::string_view caption, MessageIcon icon) = 0;

  // The clipboard's plain text as Windows-1252 bytes (a character with no byte becomes "?");
  // empty when the clipboard holds no text.
  virtual std::string clipboardText() = 0;
  virtual void setClipboardText(std::string_view bytes) = 0;

  // The current tool, the end mark or the current symbol changed: the window shows which tool
  // button is down and moves the symbol list's selection to the current symbol (without
  // running the list's click handler).
  virtual void toolChanged() = 0;

  // The picking and selection tools will add the overlap chooser (a list of entries, returning
  // the chosen index) and the selection action dialog (move, copy, delete or cancel) here.
};

}  // namespace ombrex
