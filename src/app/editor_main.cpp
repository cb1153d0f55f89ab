#include "app/editor_main.h"

#include <QApplication>
#include <QBuffer>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "app/drawing_surface.h"
#include "app/main_window.h"
#include "base/language_file.h"
#include "base/version.h"
#include "cli/command_line.h"
#include "qtutil/qt_text.h"

namespace ombrex {
namespace {

// Start-up timing (bench/process_bench.py): with OMBREX_QUIT_AFTER_FIRST_PAINT set, the process
// ends once the drawing has been painted for the first time. It ends at once, without closing
// the window: closing saves the settings to disk, which is no part of the start. Before it ends
// it writes the window's size ("1127x900") to standard output, so the benchmark can time a
// hello-world window of the same size beside it.
class QuitAfterFirstPaint : public QObject {
 public:
  explicit QuitAfterFirstPaint(const QWidget& window) : window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      const QSize size = window_.size();
      QTimer::singleShot(0, qApp, [size] {
        std::printf("%dx%d\n", size.width(), size.height());
        std::fflush(stdout);
        std::_Exit(0);
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  const QWidget& window_;
};

// While the application object is made: a display that is named but cannot be reached (an X
// server that has gone, a stale DISPLAY) makes the toolkit end the program with an abort and a
// core dump. Say so in one line and end with status 2 instead; the toolkit's notes of the
// attempt are kept back and shown only when the start goes on.
std::vector<std::pair<QtMsgType, QString>>* heldNotes = nullptr;

void startupHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%.*s\n", int(kNoDisplay.size()), kNoDisplay.data());
    std::fflush(stderr);
    std::_Exit(2);
  }
  (void)context;
  heldNotes->emplace_back(type, text);
}

std::unique_ptr<QApplication> makeApplication(int& argc, char** argv) {
  std::vector<std::pair<QtMsgType, QString>> notes;
  heldNotes = &notes;
  const QtMessageHandler previousHandler = qInstallMessageHandler(startupHandler);
  auto app = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previousHandler);
  heldNotes = nullptr;
  for (const auto& [type, text] : notes) qt_message_output(type, QMessageLogContext(), text);
  return app;
}

}  // namespace

int runEditor(int argc, char** argv) {
  const std::unique_ptr<QApplication> application = makeApplication(argc, argv);
  QApplication& app = *application;
  QApplication::setApplicationName(toQString(kApplicationTitle));
  QApplication::setApplicationDisplayName(toQString(kApplicationTitle));
  MainWindow window(programDataFolders());
  if (window.startupFailed()) return 1;
  QuitAfterFirstPaint quit(window);
  if (qEnvironmentVariableIsSet("OMBREX_QUIT_AFTER_FIRST_PAINT"))
    window.surface()->installEventFilter(&quit);
  window.show();
  // Once the window is up: first what a crashed run left, then the file named on the command
  // line, each with its own question.
  const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  QTimer::singleShot(0, &window, [&window, file] {
    window.offerRecovery();
    if (!file.isEmpty()) window.openFile(file);
  });
  return app.exec();
}

std::string renderPng(const Grid& grid, const ExportOptions& options, const CellLook& look) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Standard error carries the command's own messages; the toolkit's notes about the session
  // it runs in are no concern of a script.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) fprintf(stderr, "%s\n", qPrintable(text));
  });
  static int argc = 1;
  static char name[] = "ombrex";
  static char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  const QImage image = drawingImage(grid, options, cellMetricsOf(cellFont()), look);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return {};
  return bytes.toStdString();
}

}  // namespace ombrex
