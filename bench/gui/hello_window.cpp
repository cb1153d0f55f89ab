// The baseline of the start-up timing: a Qt Widgets window with one label, which ends after its
// first paint as `ombrex` does with OMBREX_QUIT_AFTER_FIRST_PAINT set.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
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
  QuitAfterPaint quit;
  label.installEventFilter(&quit);
  label.show();
  return app.exec();
}
