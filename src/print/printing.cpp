#include "print/printing.h"

#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <cmath>

#include "qtutil/qt_text.h"
#include "textio/print_layout.h"

namespace ombrex {

QString printHeader(const QDateTime& when, const QString& circuitFile, const QLocale& locale) {
  const QDate date = when.date();
  const QTime time = when.time();
  const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
  return QString("%1, %2 %3, %4, %5:%6 %7 ")
             .arg(locale.dayName(date.dayOfWeek(), QLocale::LongFormat),
                  locale.monthName(date.month(), QLocale::LongFormat))
             .arg(date.day())
             .arg(date.year())
             .arg(hour12, 2, 10, QChar('0'))
             .arg(time.minute(), 2, 10, QChar('0'))
             .arg(time.hour() < 12 ? "AM" : "PM") +
         circuitFile;
}

int printFontHeight(const QFont& font, const QPrinter& printer) {
  if (font.pixelSize() > 0) return font.pixelSize();
  return static_cast<int>(std::lround(font.pointSizeF() * printer.resolution() / 72.0));
}

bool printDrawing(QPrinter& printer, const QFont& font, const Grid& grid, const QString& header) {
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setDocName(
      QString::fromLatin1(kPrintJobTitle.data(), static_cast<qsizetype>(kPrintJobTitle.size())));
  // Positions are printer pixels from the page's top left corner, not from the printable area.
  printer.setFullPage(true);
  QPainter p;
  if (!p.begin(&printer)) return false;
  p.setFont(font);
  const int height = printFontHeight(font, printer);
  const int ascent = p.fontMetrics().ascent();
  // The header is text, not cells: day and month names and the path in any script, cut at
  // 255 characters as the cells' lines are.
  const std::vector<PrintLine> lines = printLayout(grid, {}, height);
  p.drawText(lines.front().x, lines.front().y + ascent, header.left(255));
  for (std::size_t i = 1; i < lines.size(); ++i) {
    p.drawText(lines[i].x, lines[i].y + ascent, toQString(lines[i].text));
  }
  return p.end();
}

}  // namespace ombrex
