#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "textio/paste_buffer.h"

class QPlainTextEdit;

namespace ombrex {

// `TclipbForm`, "ASCII file preview": asks for a text file at once, shows its first 100 lines,
// and reports whether the person confirmed them. Cancelling a file dialog closes it unconfirmed.
class TclipbForm : public QDialog {
  Q_OBJECT

 public:
  // `chooseFile` runs the file dialog and returns the chosen name, empty when cancelled.
  // `report` shows a message (a file that cannot be read).
  TclipbForm(std::function<QString()> chooseFile, std::function<void(std::string_view)> report,
             QWidget* parent = nullptr);

  // Shows the window modally; the loaded lines when confirmed, nothing otherwise. The buffer
  // holds the last file loaded either way.
  std::optional<PasteBuffer> run();
  const PasteBuffer& buffer() const { return buffer_; }
  // Whether a file was read into the buffer.
  bool loaded() const { return loaded_; }
  // The note about what of the last file loaded became "?" (pasteNote), empty when nothing did.
  const std::string& pasteNote() const { return note_; }

 private:
  enum class Load : std::uint8_t { Cancelled, Unreadable, Loaded };
  // Loads a file into the preview. A file that cannot be read is reported and changes nothing.
  Load loadFile();
  void showBuffer();

  std::function<QString()> chooseFile_;
  std::function<void(std::string_view)> report_;
  QPlainTextEdit* memo_;
  PasteBuffer buffer_;
  bool loaded_ = false;
  std::string note_;
};

}  // namespace ombrex
