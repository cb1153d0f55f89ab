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
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <thread>

#include "base/messages.h"
#include "document/circuit_file.h"

namespace ombrex {

namespace {

constexpr std::string_view kFilePrefix = "recovery-";
// What a file that could not be read is renamed to, so no later run offers it again.
constexpr std::string_view kKeptPrefix = "unreadable-";
constexpr std::string_view kFileKey = "file=";
constexpr std::string_view kStampKey = "stamp=";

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

struct Info {
  QString file;
  std::optional<DiskStamp> stamp;
};

Info readInfoFile(const QString& path) {
  Info read;
  QFile info(path);
  if (!info.open(QIODevice::ReadOnly)) return read;
  for (const QByteArray& line : info.read(64 * 1024).split('\n')) {
    if (line.startsWith(kFileKey.data())) {
      read.file = QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(kFileKey.size())));
    } else if (line.startsWith(kStampKey.data())) {
      const QList<QByteArray> parts = line.mid(kStampKey.size()).split(',');
      bool modifiedOk = false, sizeOk = false;
      if (parts.size() != 2) continue;
      const DiskStamp stamp{parts[0].toLongLong(&modifiedOk), parts[1].toLongLong(&sizeOk)};
      if (modifiedOk && sizeOk) read.stamp = stamp;
    }
  }
  return read;
}

}  // namespace

DiskStamp DiskStamp::of(const QString& path) {
  struct stat st {};
  if (::stat(local(path).constData(), &st) != 0) return {};
  return {static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
          static_cast<qint64>(st.st_size)};
}

struct RecoveryFile::Job {
  QString base;
  std::string info;
  std::string drawing;
};

// The one thread that writes this run's files. A job not yet started gives way to a newer one:
// only the latest drawing matters.
class RecoveryFile::Writer {
 public:
  // `done` runs on the writer's thread after each job the thread ran.
  explicit Writer(std::function<void(bool, const QString&)> done)
      : done_(std::move(done)), thread_([this] { loop(); }) {}
  ~Writer() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void post(Job job) {
    {
      const std::lock_guard lock(mutex_);
      pending_ = std::move(job);
    }
    wake_.notify_all();
  }
  void wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !busy_ && !pending_; });
  }
  // Drops a job not yet started and waits for the one in hand; the next job writes every file.
  void cancel() {
    std::unique_lock lock(mutex_);
    pending_.reset();
    idle_.wait(lock, [this] { return !busy_; });
    infoWritten_.clear();
  }
  // Runs a job on the calling thread once the one in hand is done; a job waiting gives way.
  bool run(const Job& job, QString& why) {
    {
      std::unique_lock lock(mutex_);
      pending_.reset();
      idle_.wait(lock, [this] { return !busy_; });
      busy_ = true;
    }
    const bool written = execute(job, why);
    {
      const std::lock_guard lock(mutex_);
      busy_ = false;
    }
    idle_.notify_all();
    return written;
  }

 private:
  void loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || pending_; });
      if (stop_) return;
      const Job job = std::move(*pending_);
      pending_.reset();
      busy_ = true;
      lock.unlock();
      QString why;
      const bool written = execute(job, why);
      done_(written, why);
      lock.lock();
      busy_ = false;
      idle_.notify_all();
    }
  }
  // Only the one that set busy_ runs here, so infoWritten_ needs no lock of its own.
  bool execute(const Job& job, QString& why) {
    const bool written = (job.info == infoWritten_ ||
                          replaceFile(job.base + ".tmp", job.base + ".info", job.info, why)) &&
                         replaceFile(job.base + ".tmp", job.base + ".obx", job.drawing, why);
    infoWritten_ = written ? job.info : std::string();
    if (!written) why = job.base + ".obx: " + why;
    return written;
  }

  std::function<void(bool, const QString&)> done_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::optional<Job> pending_;
  bool busy_ = false;
  bool stop_ = false;
  std::string infoWritten_;  // the .info content last written
  std::thread thread_;       // last: it starts once everything above is there
};

RecoveryFile::RecoveryFile(std::function<Unsaved()> unsavedDrawing, Delays delays)
    : unsavedDrawing_(std::move(unsavedDrawing)), delays_(delays), runId_(newRunId()) {
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { writeInBackground(); });
  writer_ = std::make_unique<Writer>([this](bool written, const QString& why) {
    QMetaObject::invokeMethod(
        &timer_, [this, written, why] { report(written, why); }, Qt::QueuedConnection);
  });
}

RecoveryFile::RecoveryFile(std::function<Unsaved()> unsavedDrawing)
    : RecoveryFile(std::move(unsavedDrawing), Delays{}) {}

// The drawing stays on disk: a run that ends without closing its window (the session ends, the
// program is stopped) has its drawing offered by the next run, as after a crash.
RecoveryFile::~RecoveryFile() {
  writer_->wait();
  release();
}

QString RecoveryFile::folder() {
  const QString state = qEnvironmentVariable("XDG_STATE_HOME");
  const QString base =
      !state.isEmpty() && QDir::isAbsolutePath(state) ? state : QDir::homePath() + "/.local/state";
  return base + "/ombrex";
}

void RecoveryFile::drawingChanged(bool unsaved) {
  if (!unsaved) {
    remove();
    return;
  }
  using std::chrono::milliseconds;
  const auto now = std::chrono::steady_clock::now();
  if (!firstChange_) firstChange_ = now;
  const auto due = std::min(now + delays_.quiet, *firstChange_ + delays_.longest);
  timer_.start(std::max(milliseconds(0), std::chrono::duration_cast<milliseconds>(due - now)));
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
}

std::optional<RecoveryFile::Job> RecoveryFile::prepare(QString& why) {
  const Unsaved drawing = unsavedDrawing_();
  if (!drawing.commands || (base_.isEmpty() && !claim(why))) return std::nullopt;
  QString info = QString::fromLatin1(kFileKey.data()) +
                 QString::fromLatin1(QUrl::toPercentEncoding(drawing.file, "/")) + "\n";
  if (!drawing.file.isEmpty() && drawing.stamp.exists()) {
    info += QString::fromLatin1(kStampKey.data()) + QString::number(drawing.stamp.modified) + "," +
            QString::number(drawing.stamp.size) + "\n";
  }
  return Job{base_, info.toLatin1().toStdString(), drawing.commands->toText()};
}

void RecoveryFile::report(bool written, const QString& why) {
  // The drawing itself is still in the window; the person should know it has no copy.
  if (!written && !failureTold_ && statusReport_) {
    statusReport_(QString::fromStdString(statusNote(messages::kRecoveryNotWritten)) + ": " + why);
  }
  failureTold_ = !written;
}

void RecoveryFile::writeInBackground() {
  timer_.stop();
  firstChange_.reset();
  QString why;
  std::optional<Job> job = prepare(why);
  if (job) {
    writer_->post(std::move(*job));
  } else if (!why.isEmpty()) {
    report(false, why);
  }
}

void RecoveryFile::waitForWrites() {
  writer_->wait();
}

void RecoveryFile::write() {
  timer_.stop();
  firstChange_.reset();
  QString why;
  const std::optional<Job> job = prepare(why);
  if (job) {
    report(writer_->run(*job, why), why);
  } else if (!why.isEmpty()) {
    report(false, why);
  }
}

void RecoveryFile::remove() {
  timer_.stop();
  firstChange_.reset();
  writer_->cancel();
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
    Info info = readInfoFile(base + ".info");
    found.file = std::move(info.file);
    found.stamp = info.stamp;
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
