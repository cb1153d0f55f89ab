#include "app/recovery_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "base/messages.h"
#include "document/circuit_file.h"

namespace ombrex {

namespace {

constexpr std::string_view kFilePrefix = "recovery-";
// What a file that could not be read is renamed to, so no later run offers it again.
constexpr std::string_view kKeptPrefix = "unreadable-";
constexpr std::string_view kFileKey = "file=";

QString newRunId() {
  const quint64 value = QRandomGenerator::system()->generate64();
  return QString::number(value, 16).rightJustified(16, '0');
}

QByteArray local(const QString& path) {
  return QFile::encodeName(path);
}

QString errnoText() {
  return QString::fromLocal8Bit(std::strerror(errno));
}

bool exists(const QString& path) {
  struct stat st {};
  return ::lstat(local(path).constData(), &st) == 0 || errno != ENOENT;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Writes `bytes` to a new temporary file and renames it over `path`: a killed write leaves the
// last copy whole, and whatever lies at `path` (a link included) is replaced, never written
// through.
bool replaceFile(const QString& temporary, const QString& path, std::string_view bytes,
                 QString& why) {
  const QByteArray name = local(temporary);
  int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EEXIST) {
    // A write of this run that failed half way; the name is this run's own.
    ::unlink(name.constData());
    fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  }
  if (fd < 0) {
    why = errnoText();
    return false;
  }
  const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
  if (!written) why = errnoText();
  ::close(fd);
  if (written && ::rename(name.constData(), local(path).constData()) == 0) return true;
  if (written) why = errnoText();
  ::unlink(name.constData());
  return false;
}

QString readInfoFile(const QString& path) {
  QFile info(path);
  if (!info.open(QIODevice::ReadOnly)) return {};
  for (const QByteArray& line : info.read(64 * 1024).split('\n')) {
    if (line.startsWith(kFileKey.data())) {
      return QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(kFileKey.size())));
    }
  }
  return {};
}

}  // namespace

RecoveryFile::RecoveryFile(std::function<Unsaved()> unsavedDrawing, std::chrono::milliseconds delay)
    : unsavedDrawing_(std::move(unsavedDrawing)), runId_(newRunId()) {
  timer_.setSingleShot(true);
  timer_.setInterval(delay);
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { write(); });
}

// The drawing stays on disk: a run that ends without closing its window (the session ends, the
// program is stopped) has its drawing offered by the next run, as after a crash.
RecoveryFile::~RecoveryFile() {
  release();
}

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

bool RecoveryFile::claim(QString& why) {
  const QString folder = RecoveryFile::folder();
  std::error_code error;
  std::filesystem::create_directories(local(folder).toStdString(), error);
  if (error) {
    // "File exists" would not say what is wrong with a link to nowhere or a file in the way.
    const QFileInfo there(folder);
    why = folder + ": " +
          (there.isSymLink() && !there.exists() ? QStringLiteral("is a link to nothing")
           : there.exists() && !there.isDir()   ? QStringLiteral("is not a folder")
                                                : QString::fromLocal8Bit(error.message().c_str()));
    return false;
  }
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (attempt > 0) runId_ = newRunId();
    const QString base = folder + "/" + QString::fromLatin1(kFilePrefix.data()) + runId_;
    const QByteArray lock = local(base + ".lock");
    const int fd =
        ::open(lock.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      why = folder + ": " + errnoText();
      return false;
    }
    // Every name of the run must be free: something already there is not ours to replace.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || exists(base + ".obx") || exists(base + ".info") ||
        exists(base + ".tmp")) {
      ::unlink(lock.constData());
      ::close(fd);
      continue;
    }
    lockFd_ = fd;
    base_ = base;
    return true;
  }
  why = folder + ": no free name";
  return false;
}

void RecoveryFile::release() {
  if (lockFd_ >= 0) {
    ::unlink(local(base_ + ".lock").constData());
    ::close(lockFd_);
  }
  lockFd_ = -1;
  base_.clear();
  infoWritten_.clear();
}

void RecoveryFile::write() {
  const Unsaved drawing = unsavedDrawing_();
  if (!drawing.commands) return;
  QString why;
  bool written = !base_.isEmpty() || claim(why);
  if (written) {
    const QString info = QString::fromLatin1(kFileKey.data()) +
                         QString::fromLatin1(QUrl::toPercentEncoding(drawing.file, "/")) + "\n";
    const QByteArray infoBytes = info.toLatin1();
    written = (info == infoWritten_ ||
               replaceFile(base_ + ".tmp", base_ + ".info", infoBytes.toStdString(), why)) &&
              replaceFile(base_ + ".tmp", base_ + ".obx", drawing.commands->toText(), why);
    if (written) infoWritten_ = info;
    if (!written) why = base_ + ".obx: " + why;
  }
  // The drawing itself is still in the window; the person should know it has no copy.
  if (!written && !failureTold_ && statusReport_) {
    statusReport_(QString::fromStdString(statusNote(messages::kRecoveryNotWritten)) + ": " + why);
  }
  failureTold_ = !written;
}

void RecoveryFile::remove() {
  timer_.stop();
  if (base_.isEmpty()) return;
  for (const char* suffix : {".obx", ".info", ".tmp"}) QFile::remove(base_ + suffix);
  release();
}

void RecoveryFile::offer(const std::function<void(const Found&)>& offer,
                         const std::function<void(const std::string&)>& tell) {
  const QDir folder(RecoveryFile::folder());
  const QString pattern = QString::fromLatin1(kFilePrefix.data()) + "*.obx";
  // Links are left alone: none of the program's own files is one.
  for (const QString& entry :
       folder.entryList({pattern}, QDir::Files | QDir::NoSymLinks, QDir::Time)) {
    if (!base_.isEmpty() && entry == QString::fromLatin1(kFilePrefix.data()) + runId_ + ".obx") {
      continue;
    }
    const QString file = folder.filePath(entry);
    const QString base = file.chopped(4);
    const int lock = ::open(local(base + ".lock").constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // Held: that run is alive, whatever its process id, and the drawing is its own. A lock that
    // cannot be looked at is not taken for a dead run's.
    if (lock < 0 && errno != ENOENT) continue;
    if (lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
      ::close(lock);
      continue;
    }
    Found found;
    found.changed = QFileInfo(file).lastModified();
    found.file = readInfoFile(base + ".info");
    CircuitRead read = readCircuitFile(local(file).toStdString());
    if (!read.ok) {
      // Never deleted unseen: kept under a name no run offers again, and the person is told
      // where.
      QString kept = folder.filePath(QString::fromLatin1(kKeptPrefix.data()) +
                                     entry.mid(static_cast<int>(kFilePrefix.size())));
      if (::link(local(file).constData(), local(kept).constData()) == 0) {
        ::unlink(local(file).constData());
      } else {
        kept = file;
      }
      const std::string where = " " + kept.toStdString();
      tell(messageLines({std::string(messages::kRecoveryUnreadable.german) + where,
                         std::string(messages::kRecoveryUnreadable.english) + where, read.error}));
    } else {
      found.commands = std::move(read.commands);
      if (!found.commands.empty()) offer(found);
      QFile::remove(file);
    }
    QFile::remove(base + ".info");
    QFile::remove(base + ".tmp");
    if (lock >= 0) {
      ::unlink(local(base + ".lock").constData());
      ::close(lock);
    }
    if (unsavedDrawing_().commands) {
      // The restored drawing is this run's to keep safe now.
      write();
      return;
    }
  }
}

std::string RecoveryFile::question(const Found& found) {
  const std::string count = std::to_string(found.commands.size());
  const bool one = found.commands.size() == 1;
  const std::string time = found.changed.toString("yyyy-MM-dd HH:mm").toStdString();
  const std::string file = QDir::toNativeSeparators(found.file).toStdString();
  return bilingual(
      std::string(messages::kRecoveryQuestion.german) + " (" + (file.empty() ? "unbenannt" : file) +
          ", zuletzt geändert " + time + ", " + count + (one ? " Kommando)" : " Kommandos)"),
      std::string(messages::kRecoveryQuestion.english) + " (" + (file.empty() ? "unnamed" : file) +
          ", last changed " + time + ", " + count + (one ? " command)" : " commands)"));
}

}  // namespace ombrex
