#pragma once

#include <QDialog>

namespace ombrex {

// The about box (`TsplashF`): version, credits and licence.
class AboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit AboutBox(QWidget* parent = nullptr);
};

}  // namespace ombrex
