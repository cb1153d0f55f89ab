// The baseline of the start-up timing: a Qt Widgets window with one label, which ends after its
// first paint as `ombrex` does with OMBREX_QUIT_AFTER_FIRST_PAINT set.
//   ombrex_hello_window [WxH]
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

class QuitAfterPaint : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) QTimer::singleShot(0, qApp, [] { std::_Exit(0); });
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label("Hello");
  // "WxH" as the first argument: a window of that size, to tell the cost of a large window's
  // pixels from the cost of what is in it.
  if (argc > 1) {
    int width = 0, height = 0;
    if (std::sscanf(argv[1], "%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
      label.resize(width, height);
    }
  }
  QuitAfterPaint quit;
  label.installEventFilter(&quit);
  label.show();
  return app.exec();
}
