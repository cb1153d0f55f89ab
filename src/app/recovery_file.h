#pragma once

#include <QDateTime>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>

#include "document/command_list.h"

namespace ombrex {

// The copy of an unsaved drawing that a run keeps on disk, so a run that does not end cleanly
// loses nothing: written a few seconds after a change, removed once the drawing is saved,
// dropped or the window closes, and offered by the next run.
//
// Each run names its files by a random run id, never by its process id, which a later run in a
// container can get again: recovery-ID.obx holds the drawing, recovery-ID.info what the question
// says about it (the drawing's file), and recovery-ID.lock carries an advisory lock for as long
// as the run lives. The kernel drops that lock when the run dies however it ends, so a file
// whose lock can be taken was left by a run that is gone. Every file is created new
// (O_EXCL|O_NOFOLLOW) and put in place by rename, so a link named like one is never written
// through.
class RecoveryFile {
 public:
  // The drawing while it has unsaved changes (`commands` is null without them), and the path of
  // its circuit file, empty for a drawing never saved or opened as one.
  struct Unsaved {
    const CommandList* commands = nullptr;
    QString file;
  };
  // A drawing an earlier run left.
  struct Found {
    CommandList commands;
    QString file;       // its circuit file, empty when it had none or an older release wrote it
    QDateTime changed;  // when the run last wrote it
  };

  explicit RecoveryFile(std::function<Unsaved()> unsavedDrawing,
                        std::chrono::milliseconds delay = std::chrono::seconds(3));
  ~RecoveryFile();
  RecoveryFile(const RecoveryFile&) = delete;
  RecoveryFile& operator=(const RecoveryFile&) = delete;

  // The folder of the recovery files: $XDG_STATE_HOME/ombrex, else ~/.local/state/ombrex.
  static QString folder();

  // How long after the first unsaved change the file is written.
  void setDelay(std::chrono::milliseconds delay) { timer_.setInterval(delay); }
  // Where a failed write is told, once until a write succeeds again (the status bar).
  void setStatusReport(std::function<void(const QString&)> report) {
    statusReport_ = std::move(report);
  }
  // The id this run's files are named by; set before the first write (tests). A name already
  // taken makes the run choose a new random one.
  void setRunId(const QString& id) { runId_ = id; }
  const QString& runId() const { return runId_; }

  // The drawing changed: with unsaved changes the file is written after the delay, without
  // them it goes.
  void drawingChanged(bool unsaved);
  // Writes the file now.
  void write();
  void remove();
  // Hands each drawing that a run which is gone left to `offer` (which may restore it) and
  // removes its files; stops at the first one that leaves this run with unsaved changes, which
  // are this run's to keep safe then. A file that cannot be read is kept under a name no run
  // offers again, and `tell` says where.
  void offer(const std::function<void(const Found&)>& offer,
             const std::function<void(const std::string&)>& tell);

  // The question that offers a found drawing: its file name, when it was last changed and how
  // many commands it holds.
  static std::string question(const Found& found);

 private:
  // Takes this run's lock and names; false when the folder cannot be written.
  bool claim(QString& why);
  void release();

  std::function<Unsaved()> unsavedDrawing_;
  std::function<void(const QString&)> statusReport_;
  QTimer timer_;
  QString runId_;
  QString base_;  // folder + "/recovery-" + run id, while this run holds its lock
  int lockFd_ = -1;
  QString infoWritten_;  // the .info content last written
  bool failureTold_ = false;
};

}  // namespace ombrex
