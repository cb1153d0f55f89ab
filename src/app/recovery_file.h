#pragma once

#include <QDateTime>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "document/command_list.h"

namespace ombrex {

// A file's last change and size as the disk has them: a stamp that differs from the one taken
// when the file was opened or saved means someone else wrote it since.
struct DiskStamp {
  qint64 modified = -1;  // nanoseconds since the epoch; -1 for no file
  qint64 size = -1;

  static DiskStamp of(const QString& path);
  bool exists() const { return modified >= 0; }
  friend bool operator==(const DiskStamp&, const DiskStamp&) = default;
};

// The copy of an unsaved drawing that a run keeps on disk, so a run that does not end cleanly
// loses nothing: written soon after a change, removed once the drawing is saved, dropped or the
// window closes, and offered by the next run.
//
// Each run names its files by a random run id, never by its process id, which a later run in a
// container can get again: recovery-ID.obx holds the drawing, recovery-ID.info what the question
// says about it and what a restored drawing gets back (its circuit file and that file's stamp),
// and recovery-ID.lock carries an advisory lock for as long as the run lives. The kernel drops
// that lock when the run dies however it ends, so a file whose lock can be taken was left by a
// run that is gone. Every file is created new (O_EXCL|O_NOFOLLOW) and put in place by rename, so
// a link named like one is never written through.
class RecoveryFile {
 public:
  // The drawing while it has unsaved changes (`commands` is null without them), and its circuit
  // file with the stamp it had when opened or saved; the path is empty for a drawing that has
  // none.
  struct Unsaved {
    const CommandList* commands = nullptr;
    QString file;
    DiskStamp stamp;
  };
  // A drawing an earlier run left.
  struct Found {
    CommandList commands;
    QString file;  // its circuit file, empty when it had none or an older release wrote it
    std::optional<DiskStamp> stamp;  // that file's stamp in the run that left it
    QDateTime changed;               // when the run last wrote it
  };
  // When the file is written: `quiet` after the last change, but never later than `longest`
  // after the first change not yet written, however busy the editing.
  struct Delays {
    std::chrono::milliseconds quiet = std::chrono::seconds(1);
    std::chrono::milliseconds longest = std::chrono::seconds(5);
  };

  RecoveryFile(std::function<Unsaved()> unsavedDrawing, Delays delays);
  explicit RecoveryFile(std::function<Unsaved()> unsavedDrawing);
  ~RecoveryFile();
  RecoveryFile(const RecoveryFile&) = delete;
  RecoveryFile& operator=(const RecoveryFile&) = delete;

  // The folder of the recovery files: $XDG_STATE_HOME/ombrex, else ~/.local/state/ombrex.
  static QString folder();

  void setDelays(Delays delays) { delays_ = delays; }
  // Where a failed write is told, once until a write succeeds again (the status bar).
  void setStatusReport(std::function<void(const QString&)> report) {
    statusReport_ = std::move(report);
  }
  // The id this run's files are named by; set before the first write (tests). A name already
  // taken makes the run choose a new random one.
  void setRunId(const QString& id) { runId_ = id; }
  const QString& runId() const { return runId_; }

  // The drawing changed: with unsaved changes the file is written after the delays, without
  // them it goes.
  void drawingChanged(bool unsaved);
  // Whether a write is due (the delays running).
  bool writePending() const { return timer_.isActive(); }
  // What the delays end in: the drawing's text is taken now, and written and flushed to disk on
  // the writer's thread, so a long drawing never holds the window while the disk works.
  void writeInBackground();
  // Waits until the writer's thread has nothing left to write.
  void waitForWrites();
  // Writes the file now, on this thread.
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
  class Writer;
  struct Job;

  // Takes this run's lock and names; false when the folder cannot be written.
  bool claim(QString& why);
  void release();
  // The drawing's text and what the .info says, once this run has its names; nothing without
  // unsaved changes or when the names cannot be had (`why` says why).
  std::optional<Job> prepare(QString& why);
  // Tells a failed write once, and forgets a failure once a write succeeds.
  void report(bool written, const QString& why);

  std::function<Unsaved()> unsavedDrawing_;
  std::function<void(const QString&)> statusReport_;
  Delays delays_;
  QTimer timer_;
  // When the first change not yet written came.
  std::optional<std::chrono::steady_clock::time_point> firstChange_;
  QString runId_;
  QString base_;  // folder + "/recovery-" + run id, while this run holds its lock
  int lockFd_ = -1;
  bool failureTold_ = false;
  // Last, so its thread ends before anything it reports to goes.
  std::unique_ptr<Writer> writer_;
};

}  // namespace ombrex
