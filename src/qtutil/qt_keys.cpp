/*
 * Maps Qt key codes to the editor's Key values with one switch; any code not listed becomes
 * Key::Other.
 */
#include "qtutil/qt_keys.h"

#include <Qt>

namespace ombrex {

Key keyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Delete:
      return Key::Delete;
    case Qt::Key_Up:
      return Key::Up;
    case Qt::Key_Down:
      return Key::Down;
    case Qt::Key_Left:
      return Key::Left;
    case Qt::Key_Right:
      return Key::Right;
    case Qt::Key_Backspace:
      return Key::Backspace;
    case Qt::Key_Return:
    // Key_Enter is the keypad's Enter key, so both Enter keys give the same editor key.
    case Qt::Key_Enter:
      return Key::Return;
    case Qt::Key_Escape:
      return Key::Escape;
    default:
      return Key::Other;
  }
}

}  // namespace ombrex
