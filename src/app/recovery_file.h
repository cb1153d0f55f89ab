#pragma once

#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

#include "document/command_list.h"

class QLockFile;

namespace ombrex {

// The copy of an unsaved drawing that a run keeps on disk, so a run that does not end cleanly
// loses nothing: written a few seconds after a change, removed once the drawing is saved,
// dropped or the window closes, and offered by the next run. A lock file beside it says the run
// is alive; a run that died leaves it stale.
class RecoveryFile {
 public:
  // `unsavedDrawing` gives the drawing while it has unsaved changes, else nullptr.
  explicit RecoveryFile(std::function<const CommandList*()> unsavedDrawing,
                        std::chrono::milliseconds delay = std::chrono::seconds(3));
  ~RecoveryFile();
  RecoveryFile(const RecoveryFile&) = delete;
  RecoveryFile& operator=(const RecoveryFile&) = delete;

  // The folder of the recovery files: $XDG_STATE_HOME/ombrex, else ~/.local/state/ombrex.
  static QString folder();

  // How long after the first unsaved change the file is written.
  void setDelay(std::chrono::milliseconds delay) { timer_.setInterval(delay); }
  // The drawing changed: with unsaved changes the file is written after the delay, without
  // them it goes.
  void drawingChanged(bool unsaved);
  // Writes the file now.
  void write();
  void remove();
  // Hands each drawing that a run which did not end cleanly left to `offer` (which may restore
  // it) and removes its file; stops at the first one that leaves this run with unsaved changes,
  // which are this run's to keep safe then.
  void offer(const std::function<void(const CommandList&)>& offer);

 private:
  std::function<const CommandList*()> unsavedDrawing_;
  QTimer timer_;
  QString path_;
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace ombrex
