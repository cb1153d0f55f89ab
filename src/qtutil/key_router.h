#pragma once

#include <QObject>
#include <functional>
#include <vector>

class QKeyEvent;
class QWidget;

namespace ombrex {

// The application's one event filter. A window that sees every key before its controls (the
// main window in editor mode, the symbol editor's cells, the MagLine matrix) routes the key
// presses of its widgets here; each press goes to the handler of the window it is typed in.
class KeyRouter : public QObject {
  Q_OBJECT

 public:
  // The handler answers whether it consumed the key, which no control then sees.
  using Handler = std::function<bool(QKeyEvent&)>;

  // Routes the key presses in `window` (a top-level widget) to `handler` until the window is
  // destroyed.
  static void route(QWidget* window, Handler handler);
  // Ends the routing of `window`'s keys, before the window takes its parts apart.
  static void unroute(QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Route {
    QWidget* window;
    Handler handler;
  };

  KeyRouter();
  static KeyRouter& instance();

  std::vector<Route> routes_;
};

}  // namespace ombrex
