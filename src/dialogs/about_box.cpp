/*
 * Builds the fixed-size about dialog: a monospaced text logo above a rich-text label with the
 * application title, the web address as a clickable link, credits and licence, and an OK button
 * that accepts the dialog. All setup happens in the constructor. Every widget is created with the
 * dialog as its parent, so Qt deletes them with it.
 */
#include "dialogs/about_box.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/version.h"
#include "qtutil/qt_text.h"
#include "textio/ascii_text.h"

namespace ombrex {

// Qt::CustomizeWindowHint with no other title-bar hint turns off the default title-bar hints,
// which goes with the empty title set below.
AboutBox::AboutBox(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint) {
  setObjectName("splashF");
  setWindowTitle(QString());
  setFixedSize(513, 487);
  setAutoFillBackground(true);
  // The background takes the palette's tooltip base colour; setAutoFillBackground above makes the
  // dialog paint it.
  QPalette pal = palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
  setPalette(pal);
  auto* layout = new QVBoxLayout(this);
  auto* logo = new QLabel(this);
  // The TypeWriter hint lets Qt fall back to some fixed-pitch font when Courier is missing, so the
  // logo's columns still line up; a pixel size keeps it the same size on any screen.
  QFont mono("Courier");
  mono.setStyleHint(QFont::TypeWriter);
  mono.setPixelSize(13);
  logo->setFont(mono);
  logo->setText(
      "   .---.                        \n"
      "  /     \\   .-.  .-. .--. .--. \n"
      " |   O   |  |  \\/  | |__) |__  \\  /\n"
      "  \\     /   |      | |  \\ |    /\\\n"
      "   '---'    '      ' '   '---'/  \\");
  logo->setAlignment(Qt::AlignCenter);
  layout->addWidget(logo);
  auto* text = new QLabel(this);
  text->setWordWrap(true);
  text->setTextFormat(Qt::RichText);
  text->setOpenExternalLinks(true);
  // kWebAddress is a string_view, so data() with size() is passed rather than relying on a
  // terminating zero.
  const QString web = QString::fromLatin1(kWebAddress.data(), kWebAddress.size());
  // %1 is filled with the address twice, as link target and visible text, and %2 with the title.
  // QString::arg with two strings replaces both in one pass, so a % inside either value is not
  // read as a marker.
  text->setText(
      QStringLiteral(
          "<h2>%2</h2>"
          "<p>Electronic circuit schematics as ASCII art: symbols, wires, MagLines and text on a "
          "character grid, ready to paste into e-mails, forum posts, READMEs and source "
          "comments.</p>"
          "<p><a href=\"%1\">%1</a></p>"
          "<p><b>Credits</b><br>Written by the Ombrex developers with C++20 and Qt 6. "
          "Symbol pictures, MagLine table and help by the Ombrex developers.</p>"
          "<p><b>Licence</b><br>MIT licence: free to use, copy, modify and distribute, provided "
          "the "
          "copyright notice and this permission notice are kept. The software is provided \"as "
          "is\", "
          "without warranty of any kind. See the LICENSE file.</p>")
          .arg(web, toQString(kApplicationTitle)));
  // Stretch factor 1 gives the text all spare height, leaving logo and button at their natural
  // size.
  layout->addWidget(text, 1);
  auto* ok = new QPushButton("OK", this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignCenter);
}

}  // namespace ombrex
