#pragma once

#include <QDateTime>
#include <QFont>
#include <QLocale>
#include <QString>

#include "base/grid.h"
#include "base/version.h"

class QPrinter;

namespace ombrex {

// The print job's title in the system's queue.
inline constexpr std::string_view kPrintJobTitle = kDatedName;

// "dddd, mmmm d, yyyy, hh:mm AM/PM " in the system's language, then the circuit file name. It
// stays text until it is printed: never squeezed through the cells' code page.
QString printHeader(const QDateTime& when, const QString& circuitFile,
                    const QLocale& locale = QLocale::system());

// The print font's height in printer pixels: its point size at the printer's resolution.
int printFontHeight(const QFont& font, const QPrinter& printer);

// Prints the drawing on one portrait page: the header, then the rows (no scaling, no page
// break). Returns false when the job could not be started.
bool printDrawing(QPrinter& printer, const QFont& font, const Grid& grid, const QString& header);

}  // namespace ombrex
