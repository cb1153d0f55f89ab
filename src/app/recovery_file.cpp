#include "app/recovery_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>

#include "document/circuit_file.h"

namespace ombrex {

RecoveryFile::RecoveryFile(std::function<const CommandList*()> unsavedDrawing,
                           std::chrono::milliseconds delay)
    : unsavedDrawing_(std::move(unsavedDrawing)) {
  timer_.setSingleShot(true);
  timer_.setInterval(delay);
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { write(); });
}

RecoveryFile::~RecoveryFile() = default;

QString RecoveryFile::folder() {
  const QString state = qEnvironmentVariable("XDG_STATE_HOME");
  const QString base =
      !state.isEmpty() && QDir::isAbsolutePath(state) ? state : QDir::homePath() + "/.local/state";
  return base + "/ombrex";
}

void RecoveryFile::drawingChanged(bool unsaved) {
  if (unsaved && !timer_.isActive()) timer_.start();
  if (!unsaved) remove();
}

void RecoveryFile::write() {
  const CommandList* drawing = unsavedDrawing_();
  if (!drawing) return;
  if (path_.isEmpty()) {
    const QString folder = RecoveryFile::folder();
    QDir().mkpath(folder);
    const QString base =
        folder + "/recovery-" + QString::number(QCoreApplication::applicationPid());
    // The lock says this run is alive; a run that died leaves it stale, which marks its file.
    lock_ = std::make_unique<QLockFile>(base + ".lock");
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
      lock_.reset();
      return;
    }
    path_ = base + ".obx";
  }
  // A failed write leaves the last one; the drawing itself is still in the window.
  static_cast<void>(writeCircuitFile(path_.toStdString(), *drawing));
}

void RecoveryFile::remove() {
  timer_.stop();
  if (path_.isEmpty()) return;
  QFile::remove(path_);
  path_.clear();
  lock_.reset();
}

void RecoveryFile::offer(const std::function<void(const CommandList&)>& offer) {
  const QDir folder(RecoveryFile::folder());
  const QString own = "recovery-" + QString::number(QCoreApplication::applicationPid()) + ".obx";
  for (const QString& entry : folder.entryList({"recovery-*.obx"}, QDir::Files, QDir::Time)) {
    if (entry == own) continue;
    const QString file = folder.filePath(entry);
    QLockFile lock(file.chopped(4) + ".lock");
    lock.setStaleLockTime(0);
    // Held: that run is still going, and the drawing is its own.
    if (!lock.tryLock(0)) continue;
    const CircuitRead read = readCircuitFile(file.toStdString());
    if (read.ok && !read.commands.empty()) offer(read.commands);
    QFile::remove(file);
    lock.unlock();
    if (unsavedDrawing_()) {
      // The restored drawing is this run's to keep safe now.
      write();
      return;
    }
  }
}

}  // namespace ombrex
