// The export dialog driven with real clicks on the offscreen platform, and its PNG against the
// drawing surface's own pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <filesystem>

#include "app/drawing_surface.h"
#include "base/file_io.h"
#include "dialogs/export_dialog.h"
#include "qtutil/qt_text.h"
#include "textio/ascii_text.h"

namespace ombrex {
namespace {

namespace fs = std::filesystem;

Grid circuitGrid() {
  Grid grid;
  const char* rows[] = {"", "", "    .-.  R1", "    | |----o OUT", "    '-'"};
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; rows[r][c]; ++c) grid.set(c, r, static_cast<std::uint8_t>(rows[r][c]));
  }
  grid.set(71, 4, 0xB5);  // the last column, a byte beyond ASCII
  return grid;
}

// A look for circuitGrid that shows its resistor's corners round and the joint as a dot or not.
CellLook lineLook(bool junctionDots) {
  CellLook look;
  look.characters.assign(kGridColumns * kGridRows, 0);
  look.arms.assign(kGridColumns * kGridRows, 0);
  const auto show = [&](int column, int row, char32_t shown) {
    look.characters[static_cast<std::size_t>(row * kGridColumns + column)] = shown;
  };
  show(4, 2, U'\u256D');
  show(6, 2, U'\u256E');
  show(6, 3, junctionDots ? U'\u25CF' : U'\u251C');
  return look;
}

class ExportDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: ctest runs the tests of this fixture at the same time.
    folder_ =
        fs::temp_directory_path() / (std::string("ombrex-export-dialog-") +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    settings_ = std::make_unique<QSettings>(
        QString::fromStdString((folder_ / "settings.ini").string()), QSettings::IniFormat);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::unique_ptr<ExportDialog> open() {
    ExportDialog::Services services;
    services.chooseFile = [this](const QString&, const QString&, const QString& suffix) {
      suffixes.push_back(suffix);
      return QString::fromStdString((folder_ / ("out." + suffix.toStdString())).string());
    };
    services.report = [this](std::string_view text) { messages.emplace_back(text); };
    services.renderPng = [this](const ExportOptions& options, const CellLook& look) {
      return drawingImage(grid_, options, CellMetrics{}, look);
    };
    services.unicodeLook = [this](bool junctionDots) {
      ++looksMade;
      return lineLook(junctionDots);
    };
    auto dialog =
        std::make_unique<ExportDialog>(grid_, CellMetrics{}, 2, *settings_, std::move(services));
    dialog->show();
    return dialog;
  }

  template <class Widget>
  static Widget* child(ExportDialog& dialog, const char* name) {
    auto* widget = dialog.findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  fs::path folder_;
  std::unique_ptr<QSettings> settings_;
  Grid grid_ = circuitGrid();
  std::vector<QString> suffixes;
  std::vector<std::string> messages;
  int looksMade = 0;
};

TEST_F(ExportDialogTest, StartsAtTheTextExportAndShowsEachChangeAtOnce) {
  auto dialog = open();
  EXPECT_EQ(dialog->options(), ExportOptions{});
  EXPECT_EQ(dialog->result(), exportText(grid_));
  auto* preview = child<QPlainTextEdit>(*dialog, "preview");
  EXPECT_TRUE(preview->toPlainText().startsWith("\n\n    .-.  R1\n"));

  child<QComboBox>(*dialog, "crop")->setCurrentIndex(1);
  child<QComboBox>(*dialog, "wrap")->setCurrentIndex(1);
  child<QComboBox>(*dialog, "lineEnd")->setCurrentIndex(1);
  child<QComboBox>(*dialog, "encoding")->setCurrentIndex(1);
  QTest::mouseClick(child<QCheckBox>(*dialog, "trailer"), Qt::LeftButton);
  const std::string expected =
      "```\n.-.  R1\n| |----o OUT\n'-'" + std::string(64, ' ') + "\xc2\xb5\n```\n";
  EXPECT_EQ(dialog->result(), expected);
  EXPECT_EQ(preview->toPlainText(), QString::fromStdString(expected));

  QTest::mouseClick(child<QPushButton>(*dialog, "copy"), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(expected));
  QTest::mouseClick(child<QPushButton>(*dialog, "save"), Qt::LeftButton);
  EXPECT_EQ(readFile(folder_ / "out.txt").bytes, expected);

  // A comment prefix typed by hand, remembered for the next dialog with the other choices.
  child<QComboBox>(*dialog, "wrap")->setCurrentIndex(2);
  auto* prefix = child<QComboBox>(*dialog, "prefix");
  EXPECT_TRUE(prefix->isEnabled());
  prefix->setCurrentText("REM ");
  EXPECT_TRUE(dialog->result().starts_with("REM .-.  R1\n"));
  const ExportOptions chosen = dialog->options();
  dialog.reset();
  auto again = open();
  EXPECT_EQ(again->options(), chosen);
  EXPECT_EQ(child<QComboBox>(*again, "prefix")->currentText(), "REM ");
}

TEST_F(ExportDialogTest, WarnsOfACommentEndInTheDrawingAndSavesPictures) {
  grid_.set(20, 2, '*');
  grid_.set(21, 2, '/');
  auto dialog = open();
  auto* warning = child<QLabel>(*dialog, "warning");
  EXPECT_TRUE(warning->isHidden());
  child<QComboBox>(*dialog, "wrap")->setCurrentIndex(3);
  EXPECT_FALSE(warning->isHidden());
  EXPECT_TRUE(warning->text().contains("*/"));

  child<QComboBox>(*dialog, "format")->setCurrentIndex(1);
  EXPECT_TRUE(warning->isHidden());  // the wrap belongs to the text only
  QTest::mouseClick(child<QPushButton>(*dialog, "save"), Qt::LeftButton);
  EXPECT_TRUE(readFile(folder_ / "out.svg").bytes.starts_with("<?xml"));

  child<QComboBox>(*dialog, "format")->setCurrentIndex(2);
  EXPECT_FALSE(child<QLabel>(*dialog, "imagePreview")->pixmap().isNull());
  QTest::mouseClick(child<QPushButton>(*dialog, "save"), Qt::LeftButton);
  QImage saved;
  ASSERT_TRUE(saved.load(QString::fromStdString((folder_ / "out.png").string())));
  EXPECT_EQ(saved.size(), QSize(72 * 7, 36 * 13));
  EXPECT_EQ(suffixes, (std::vector<QString>{"svg", "png"}));
  EXPECT_TRUE(messages.empty());
}

// Unicode lines: the text is UTF-8 with the look's characters, on the clipboard too; the look is
// made once for each dots setting, and ASCII gives the cells again.
TEST_F(ExportDialogTest, UnicodeLinesShowTheLookInUtf8) {
  auto dialog = open();
  auto* dots = child<QCheckBox>(*dialog, "junctionDots");
  auto* encoding = child<QComboBox>(*dialog, "encoding");
  EXPECT_FALSE(dots->isEnabled());
  child<QComboBox>(*dialog, "crop")->setCurrentIndex(1);
  child<QComboBox>(*dialog, "lineEnd")->setCurrentIndex(1);
  QTest::mouseClick(child<QCheckBox>(*dialog, "trailer"), Qt::LeftButton);
  child<QComboBox>(*dialog, "charset")->setCurrentIndex(1);
  EXPECT_TRUE(dots->isEnabled());
  EXPECT_FALSE(encoding->isEnabled());
  EXPECT_EQ(encoding->currentIndex(), 1);
  const std::string tail = "'-'" + std::string(64, ' ') + "\xc2\xb5\n";
  const std::string withDots = "╭-╮  R1\n| ●----o OUT\n" + tail;
  EXPECT_EQ(dialog->result(), withDots);
  EXPECT_EQ(child<QPlainTextEdit>(*dialog, "preview")->toPlainText(),
            QString::fromStdString(withDots));
  QTest::mouseClick(child<QPushButton>(*dialog, "copy"), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(withDots));

  dots->setChecked(false);
  EXPECT_EQ(dialog->result(), "╭-╮  R1\n| ├----o OUT\n" + tail);
  dots->setChecked(true);
  child<QComboBox>(*dialog, "format")->setCurrentIndex(1);
  EXPECT_NE(dialog->result().find(">╭-╮  R1<"), std::string::npos);
  EXPECT_EQ(looksMade, 2);

  child<QComboBox>(*dialog, "format")->setCurrentIndex(0);
  child<QComboBox>(*dialog, "charset")->setCurrentIndex(0);
  EXPECT_EQ(dialog->result(), ".-.  R1\n| |----o OUT\n" + tail);
}

// The PNG holds the surface's pixels: every cell of the area, read back from the file.
TEST(DrawingImage, IsWhatTheSurfacePaints) {
  Document document;
  const Grid drawn = circuitGrid();
  for (int column = 0; column < drawn.columns(); ++column) {
    for (int row = 0; row < drawn.rows(); ++row) {
      if (drawn.at(column, row) != 0) document.typeCell(column, row, drawn.at(column, row));
    }
  }
  document.typeCell(0, 1, '#');  // left column: the frame is the surface's own, not the cell's
  DrawingSurface surface(document);
  document.metrics = surface.measureCellMetrics();
  document.screen.fullRepaint(document.grid());
  surface.show();
  surface.applyActiveSize();
  const CellMetrics m = document.metrics;

  for (const ExportCrop crop : {ExportCrop::ActiveArea, ExportCrop::Drawing}) {
    ExportOptions options;
    options.crop = crop;
    options.gridLines = true;
    const QString file = QString::fromStdString(testing::TempDir() + "ombrex-drawing.png");
    ASSERT_TRUE(drawingImage(document.grid(), options, m).save(file));
    QImage png;
    ASSERT_TRUE(png.load(file));
    const CellArea area = exportArea(document.grid(), crop);
    ASSERT_EQ(png.size(), QSize(area.columns * m.width + 1, area.rows * m.height + 1));
    int differing = 0;
    for (int y = 1; y < area.rows * m.height; ++y) {
      for (int x = 1; x < area.columns * m.width; ++x) {
        const QRgb own = surface.image().pixel(area.left * m.width + x, area.top * m.height + y);
        differing += png.pixel(x, y) != own;
      }
    }
    EXPECT_EQ(differing, 0);
  }

  // Without the grid, on nothing: only the glyphs' pixels are left, and twice the size at 200 %.
  ExportOptions bare;
  bare.crop = ExportCrop::Drawing;
  bare.background = ExportBackground::Transparent;
  bare.zoomPercent = 200;
  const QImage zoomed = drawingImage(document.grid(), bare, m);
  const CellArea area = exportArea(document.grid(), bare.crop);
  EXPECT_EQ(zoomed.size(), QSize(area.columns * m.width * 2, area.rows * m.height * 2));
  EXPECT_EQ(qAlpha(zoomed.pixel(0, zoomed.height() - 1)), 0);
}

// A line of the look runs on across the grid lines of a picture: where a wire crosses the grid
// line between two of its cells the pixel is ink, not grid.
TEST(ImageExport, UnicodeLinesRunAcrossTheGridLines) {
  Grid grid;
  grid.setActiveSize(25, 10);
  CellLook look;
  look.characters.assign(static_cast<std::size_t>(kGridColumns) * kGridRows, 0);
  look.arms.assign(look.characters.size(), 0);
  for (int c = 0; c < 4; ++c) {
    grid.set(c, 0, '-');
    look.characters[c] = U'\u2500';
    look.arms[c] = 2 | 8;  // right and left
  }
  ExportOptions options;
  options.crop = ExportCrop::Drawing;
  options.gridLines = true;
  options.charset = CharacterSet::UnicodeLines;
  const CellMetrics m{8, 16};
  const QImage image = drawingImage(grid, options, m, look);
  int lineRow = 0;
  for (int y = 1; y < m.height; ++y) {
    if (qGray(image.pixel(m.width / 2, y)) < qGray(image.pixel(m.width / 2, lineRow))) lineRow = y;
  }
  for (int c = 1; c < 4; ++c) EXPECT_LT(qGray(image.pixel(c * m.width, lineRow)), 128) << c;
}

}  // namespace
}  // namespace ombrex
