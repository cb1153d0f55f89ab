#include "app/editor_main.h"

#include <QApplication>

#include "app/headless/language_file.h"
#include "app/main_form.h"

namespace ombrex {

int runEditor(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Ombrex 1.28.7 beta");
  QApplication::setApplicationDisplayName("Ombrex 1.28.7 beta");
  TmainForm window(programFolder());
  if (window.startupFailed()) return 1;
  window.show();
  return app.exec();
}

}  // namespace ombrex
