/*
 * A single QObject, installed as an application-wide event filter, sends each key press to the
 * handler registered for the top-level window it was typed in. route adds a window and its handler
 * and removes it again when the window is destroyed; unroute removes it sooner. eventFilter finds
 * the route of the pressed widget's window.
 */
#include "qtutil/key_router.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace ombrex {

KeyRouter::KeyRouter() : QObject(qApp) {
  qApp->installEventFilter(this);
}

KeyRouter& KeyRouter::instance() {
  // Owned by the application object, so it goes when the application does.
  static QPointer<KeyRouter> router;
  if (!router) router = new KeyRouter;
  return *router;
}

void KeyRouter::route(QWidget* window, Handler handler) {
  KeyRouter& router = instance();
  router.routes_.push_back({window, std::move(handler)});
  // The lambda keeps only the pointer value and compares it after destruction; unroute erases
  // every route of that window, including repeats.
  QObject::connect(window, &QObject::destroyed, &router, [window] { unroute(window); });
}

void KeyRouter::unroute(QWidget* window) {
  std::erase_if(instance().routes_,
                [window](const Route& route) { return route.window == window; });
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event) {
  // Anything but a key press, or a press sent to an object that is not a widget, passes through
  // unfiltered.
  if (event->type() != QEvent::KeyPress) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget) return false;
  QWidget* window = widget->window();
  for (const Route& route : routes_) {
    // The first matching route decides. A true answer stops the press here, so the widget never
    // receives it.
    if (route.window == window) return route.handler(*static_cast<QKeyEvent*>(event));
  }
  return false;
}

}  // namespace ombrex
