#include "app/editor_main.h"

#include <QApplication>

#include "app/headless/language_file.h"
#include "app/main_form.h"
#include "app/qt_text.h"
#include "document/version.h"

namespace ombrex {

int runEditor(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(toQString(kApplicationTitle));
  QApplication::setApplicationDisplayName(toQString(kApplicationTitle));
  TmainForm window(programFolder());
  if (window.startupFailed()) return 1;
  window.show();
  return app.exec();
}

}  // namespace ombrex
