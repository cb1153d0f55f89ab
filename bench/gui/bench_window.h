#pragma once

#include <QApplication>
#include <memory>

#include "app/drawing_surface.h"
#include "app/main_form.h"
#include "base/data_folders.h"

namespace ombrex {

// The window the GUI benchmarks measure: on the shipped data, shown at 1600 x 1100 with the
// largest drawing (200 x 70), for the caller to fill.
inline std::unique_ptr<TmainForm> openLargeWindow() {
  auto form = std::make_unique<TmainForm>(programFolder());
  form->resize(1600, 1100);
  form->show();
  form->editor().setActiveSize(SizeChoice::Size4);
  form->surface()->applyActiveSize();
  return form;
}

}  // namespace ombrex
