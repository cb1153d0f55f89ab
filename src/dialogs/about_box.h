#pragma once

#include <QDialog>

namespace ombrex {

// The about box: version, credits and licence.
class TsplashF : public QDialog {
  Q_OBJECT
 public:
  explicit TsplashF(QWidget* parent = nullptr);
};

}  // namespace ombrex
