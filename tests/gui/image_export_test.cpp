// The pictures of a drawing read back as a reader would: the SVG through an XML parser.
#include <gtest/gtest.h>

#include <QStringList>
#include <QXmlStreamReader>
#include <tuple>
#include <vector>

#include "qtutil/qt_text.h"
#include "textio/export_options.h"
#include "textio/svg_export.h"

namespace ombrex {
namespace {

// One text element as read back: the x attribute split on spaces, one position for each character,
// and y as a single number.
struct SvgText {
  QStringList x;
  int y = 0;
  QString text;
};

// The background and grid flags turn true as soon as any rect or path element appears; rows keep
// the order of the text elements in the file.
struct ParsedSvg {
  bool wellFormed = false;
  int width = 0;
  int height = 0;
  bool background = false;
  bool gridLines = false;
  std::vector<SvgText> rows;
};

ParsedSvg parseSvg(const std::string& svg) {
  ParsedSvg parsed;
  QXmlStreamReader xml(QByteArray::fromStdString(svg));
  while (!xml.atEnd()) {
    // Only start elements matter; end tags, character data and the document start are passed over.
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const auto attributes = xml.attributes();
    if (xml.name() == u"svg") {
      parsed.width = attributes.value("width").toInt();
      parsed.height = attributes.value("height").toInt();
    } else if (xml.name() == u"rect") {
      parsed.background = true;
    } else if (xml.name() == u"path") {
      parsed.gridLines = true;
    } else if (xml.name() == u"text") {
      SvgText row;
      row.x = attributes.value("x").toString().split(' ');
      row.y = attributes.value("y").toInt();
      // readElementText reads on through the text's end tag, so the loop goes on with the next
      // sibling.
      row.text = xml.readElementText();
      parsed.rows.push_back(row);
    }
  }
  // An XML error also ends the loop through atEnd, so checking hasError only after it still
  // catches a fault anywhere in the file.
  parsed.wellFormed = !xml.hasError();
  return parsed;
}

TEST(SvgExport, EveryCharacterSitsAtItsCellAndReadsBackAsText) {
  Grid grid;
  grid.setActiveSize(20, 6);
  // Two literals, because a hex escape swallows every hex digit after it and "\xb5F" would be one
  // escape.
  const std::string top =
      "R1 <10k> & \xb5"
      "F";  // markup characters and a byte beyond ASCII
  for (std::size_t i = 0; i < top.size(); ++i) grid.set(3 + static_cast<int>(i), 1, top[i]);
  grid.set(19, 4, '|');  // the last column
  grid.set(5, 4, 0x07);  // a control byte draws nothing and is no XML

  for (const ExportCrop crop : {ExportCrop::ActiveArea, ExportCrop::Drawing}) {
    ExportOptions options;
    options.crop = crop;
    // Grid lines only with the drawing crop, so both crops and both grid settings are covered in
    // two passes.
    options.gridLines = crop == ExportCrop::Drawing;
    const CellMetrics cell{9, 17};
    const ParsedSvg svg = parseSvg(exportSvg(grid, options, cell));
    ASSERT_TRUE(svg.wellFormed);
    const CellArea area = exportArea(grid, crop);
    // The grid adds one pixel of closing line at the right and bottom edges.
    const int edge = options.gridLines ? 1 : 0;
    EXPECT_EQ(svg.width, area.columns * cell.width + edge);
    EXPECT_EQ(svg.height, area.rows * cell.height + edge);
    EXPECT_TRUE(svg.background);
    EXPECT_EQ(svg.gridLines, options.gridLines);

    ASSERT_EQ(svg.rows.size(), 2u);
    // Row, first column, text; the second row's control byte is left out.
    const std::tuple<int, int, std::string> expected[] = {{1, 3, top}, {4, 19, "|"}};
    for (std::size_t i = 0; i < 2; ++i) {
      const auto& [row, column, text] = expected[i];
      const SvgText& got = svg.rows[i];
      EXPECT_EQ(got.text, toQString(text));
      ASSERT_EQ(got.x.size(), static_cast<qsizetype>(text.size()));
      for (qsizetype k = 0; k < got.x.size(); ++k) {
        // One x for each character, a cell apart: with a 9 pixel cell and area.left 0, the 'R' at
        // column 3 sits at x = 27.
        EXPECT_EQ(got.x[k].toInt(), (column - area.left + static_cast<int>(k)) * cell.width);
      }
      const int cellTop = (row - area.top) * cell.height;
      // The baseline lies inside its own cell: below the cell's top and no lower than its bottom.
      EXPECT_GT(got.y, cellTop);
      EXPECT_LE(got.y, cellTop + cell.height);
    }
  }
}

TEST(SvgExport, AnEmptyCroppedDrawingIsAnEmptyPicture) {
  ExportOptions options;
  options.crop = ExportCrop::Drawing;
  options.background = ExportBackground::Transparent;
  const ParsedSvg svg = parseSvg(exportSvg(Grid{}, options, CellMetrics{}));
  EXPECT_TRUE(svg.wellFormed);
  EXPECT_EQ(svg.width, 0);
  EXPECT_FALSE(svg.background);
  EXPECT_TRUE(svg.rows.empty());
}

}  // namespace
}  // namespace ombrex
