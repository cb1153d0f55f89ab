#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "app/drawing_surface.h"
#include "app/main_window.h"
#include "base/data_folders.h"

namespace ombrex {

// The window the GUI benchmarks measure: on the shipped data, shown at 1600 x 1100 with the
// largest drawing (200 x 70), for the caller to fill.
inline std::unique_ptr<MainWindow> openLargeWindow() {
  auto form = std::make_unique<MainWindow>(programFolder());
  form->resize(1600, 1100);
  form->show();
  form->editor().setActiveSize(SizeChoice::Size4);
  form->surface()->applyActiveSize();
  return form;
}

// The benchmarks' main: Qt's offscreen platform unless one is named (QT_QPA_PLATFORM=xcb under
// Xvfb paints through X11), settings and recovery files in folders of this run's own, and the
// measured window closed before the application goes.
inline int runWindowBenchmarks(int argc, char** argv, std::unique_ptr<MainWindow>& form) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
  qputenv("XDG_STATE_HOME", (home.path() + "/state").toLocal8Bit());
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  form.reset();
  return 0;
}

}  // namespace ombrex
