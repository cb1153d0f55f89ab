/*
 * Shows the MagLine decision table one entry at a time and lets the person edit it. The model from
 * document.magLinesToEdit holds the entries, the selected index, the cursor in the 3x3 matrix and
 * the typing flag; this class draws it and forwards events to it. The up-down's arrows show the
 * chosen entry at once, while a typed number takes effect only with refresh. The matrix is drawn
 * into a CellBox cell by cell, with a blue frame on the cursor cell and a grey one over the cell
 * it left. Keys reach typeKey through KeyRouter, and save writes the table into the writable data
 * folder.
 */
#include "dialogs/magline_settings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/windows1252.h"
#include "dialogs/cell_box.h"
#include "qtutil/key_router.h"
#include "qtutil/qt_keys.h"
#include "qtutil/qt_text.h"

namespace ombrex {
namespace {

// Grey paints over the frame the cursor leaves; blue marks the cursor cell.
const QColor kGrey(128, 128, 128);
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);
// White, like the drawing, so the matrix reads as a field to type into.
const QColor kMatrixBackground(255, 255, 255);
// The smallest side of the matrix box in pixels; the box grows past it when three cells of the
// font need more room.
constexpr int kMatrixBoxSize = 41;

// The up-down: its arrows show the entry at once, a typed number only after "refresh".
class IndexUpDown : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;
  std::function<void()> onStep;

  // Covers the arrow buttons, arrow keys and the wheel. valueChanged has already set the model's
  // index during the step, so onStep only needs to redraw.
  void stepBy(int steps) override {
    QSpinBox::stepBy(steps);
    if (onStep) onStep();
  }
};

// The picture of `SpeedButton1`: a MagLine from a terminal round a corner.
QIcon magLinePicture() {
  QPixmap pixmap(40, 36);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  QFont font = cellFont();
  font.setBold(true);
  p.setFont(font);
  p.drawText(pixmap.rect(), Qt::AlignCenter, "o--.\n   |");
  return QIcon(pixmap);
}

}  // namespace

MagLineSettings::MagLineSettings(Document& document, DataFolders folders,
                                 std::function<void(std::string_view)> showMessage, QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      document_(document),
      folders_(std::move(folders)),
      showMessage_(std::move(showMessage)),
      model_(document.magLinesToEdit()) {
  setObjectName("maglineF");
  setWindowTitle("MagLine Settings");
  setModal(true);
  buildControls();
  // The window sees every key before its controls: while the typing flag is set, characters go
  // into the matrix wherever the focus is.
  KeyRouter::route(this, [this](QKeyEvent& key) { return typeKey(key.text(), key.key()); });
}

// Removes the routing added in the constructor, so the router never calls typeKey on a destroyed
// window.
MagLineSettings::~MagLineSettings() {
  KeyRouter::unroute(this);
}

void MagLineSettings::buildControls() {
  auto* outer = new QVBoxLayout(this);
  // The dialog takes its layout's size and cannot be resized.
  outer->setSizeConstraint(QLayout::SetFixedSize);

  auto* heading = new QHBoxLayout;
  auto* picture = new QToolButton(this);
  picture->setObjectName("SpeedButton1");
  picture->setIcon(magLinePicture());
  picture->setIconSize(QSize(40, 36));
  picture->setAutoRaise(true);
  picture->setFocusPolicy(Qt::NoFocus);
  heading->addWidget(picture);
  auto* texts = new QVBoxLayout;
  auto* label5 = new QLabel("These settings control the behavior of the line ", this);
  label5->setObjectName("Label5");
  auto* label4 = new QLabel("Edit only if you know exactly what you are doing !", this);
  label4->setObjectName("Label4");
  auto* label3 = new QLabel("caution: Make a backup from autoline.ini !", this);
  label3->setObjectName("Label3");
  QFont bold = label3->font();
  bold.setBold(true);
  label3->setFont(bold);
  QPalette red = label3->palette();
  red.setColor(QPalette::WindowText, QColor(255, 0, 0));
  label3->setPalette(red);
  texts->addWidget(label5);
  texts->addWidget(label4);
  texts->addWidget(label3);
  heading->addLayout(texts, 1);
  outer->addLayout(heading);

  auto* group = new QGroupBox(this);
  group->setObjectName("GroupBox1");
  auto* grid = new QGridLayout(group);
  auto* nr = new QLabel("Nr.", group);
  nr->setObjectName("Label2");
  auto* upDown = new IndexUpDown(group);
  upDown->setObjectName("udindex");
  upDown->setMinimum(0);
  // Stays 0..0 until applyUpDownRange sets the real maximum when the dialog is shown.
  upDown->setMaximum(0);
  upDown->onStep = [this] { indexStepped(); };
  connect(upDown, &QSpinBox::valueChanged, this, [this](int value) { model_.setIndex(value); });
  index_ = upDown;
  auto* startLabel = new QLabel("start char:", group);
  startLabel->setObjectName("Label1");
  startChar_ = new QLineEdit("o", group);
  // A press on the field counts as a click, which it has no signal for.
  startChar_->installEventFilter(this);
  startChar_->setObjectName("startedit");
  startChar_->setMaximumWidth(60);
  connect(startChar_, &QLineEdit::textEdited, this, &MagLineSettings::startCharEdited);
  grid->addWidget(nr, 0, 0);
  grid->addWidget(index_, 0, 1);
  grid->addWidget(startLabel, 1, 0);
  grid->addWidget(startChar_, 1, 1);

  directions_ = new QGroupBox(" start direction ", group);
  directions_->setObjectName("RG");
  auto* radios = new QVBoxLayout(directions_);
  directionButtons_ = new QButtonGroup(this);
  // The button ids 0..2 are the direction items passed to the model and compared in renderEntry.
  const char* const items[] = {"horizontal", "vertikal", "longest line first"};
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(items[i], directions_);
    radio->setObjectName(QString("RG%1").arg(i));
    directionButtons_->addButton(radio, i);
    radios->addWidget(radio);
  }
  connect(directionButtons_, &QButtonGroup::idClicked, this, &MagLineSettings::directionChosen);
  grid->addWidget(directions_, 2, 0, 1, 2);

  matrixGroup_ = new QGroupBox(" decision matrix ", group);
  matrixGroup_->setObjectName("GB");
  matrixGroup_->setFocusPolicy(Qt::ClickFocus);
  auto* matrixLayout = new QVBoxLayout(matrixGroup_);
  matrix_ = new CellBox("MLBox", matrixGroup_);
  // A first size only; refreshOnShow sets it again with the metrics current at show time.
  matrix_->reset(QSize(kMatrixBoxSize, kMatrixBoxSize), document_.metrics, kMatrixBackground);
  connect(matrix_, &CellBox::pressed, this,
          [this](Qt::MouseButton, QPoint position) { pressMatrix(position); });
  matrixLayout->addWidget(matrix_, 0, Qt::AlignCenter);
  grid->addWidget(matrixGroup_, 0, 2, 3, 1);
  outer->addWidget(group);

  auto* buttons = new QHBoxLayout;
  refresh_ = new QPushButton("refresh", this);
  refresh_->setObjectName("Button2");
  connect(refresh_, &QPushButton::clicked, this, &MagLineSettings::selectTypedIndex);
  auto* create = new QPushButton("create new d-matrix entry", this);
  create->setObjectName("Button3");
  connect(create, &QPushButton::clicked, this, &MagLineSettings::addEntry);
  auto* save = new QPushButton("save autoline.ini", this);
  save->setObjectName("Button1");
  connect(save, &QPushButton::clicked, this, &MagLineSettings::saveTable);
  for (QPushButton* button : {refresh_, create, save}) {
    // Return is not a matrix character; it must not press a button by surprise either.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  outer->addLayout(buttons);
}

void MagLineSettings::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Skips shows that come from the window system, such as restoring from minimised, so the entry
  // and cursor stay as they were.
  if (!event->spontaneous()) refreshOnShow();
}

void MagLineSettings::applyUpDownRange() {
  // Blocks valueChanged, which would otherwise call model_.setIndex with whatever value the range
  // change clamps to.
  const QSignalBlocker block(index_);
  // An empty table has no entry to select: the up-down stays at 0 and shows nothing.
  index_->setRange(0, std::max(0, model_.maximum()));
  index_->setValue(model_.index());
  // A maximum below 0 means an empty table; for example, -1 gives the range 0..0 with the up-down
  // disabled.
  index_->setEnabled(model_.maximum() >= 0);
}

void MagLineSettings::refreshOnShow() {
  // The matrix grows with the drawing's font.
  const CellMetrics m = document_.metrics;
  // Three cells plus two pixels, never below kMatrixBoxSize; for example, 8x16 cells give a 41x50
  // box.
  matrix_->reset(
      QSize(std::max(kMatrixBoxSize, 3 * m.width + 2), std::max(kMatrixBoxSize, 3 * m.height + 2)),
      m, kMatrixBackground);
  model_.setIndex(model_.index());
  applyUpDownRange();
  showSelectedEntry();
  matrixGroup_->setFocus();
}

void MagLineSettings::showSelectedEntry() {
  renderEntry(model_.showEntry());
}

void MagLineSettings::renderEntry(const MagLineEntryView& view) {
  const CellMetrics m = matrix_->metrics();
  // One pixel more than the nine cells, so no cursor frame is left standing at the right or
  // bottom edge.
  matrix_->fill(QRect(0, 0, 3 * m.width + 1, 3 * m.height + 1), kMatrixBackground);
  // Cell p sits at column p % 3 and row p / 3; for example, p = 5 is drawn at (2 * width, 1 *
  // height).
  for (int p = 0; p < 9; ++p) {
    matrix_->drawChar(p % 3 * m.width, p / 3 * m.height, view.matrix[p], kBlack);
  }
  {
    const QSignalBlocker block(startChar_);
    startChar_->setText(toQString(view.startCharText));
  }
  // No item is chosen for a start direction outside 0..2.
  directionButtons_->setExclusive(false);
  for (QAbstractButton* button : directionButtons_->buttons()) {
    button->setChecked(directionButtons_->id(button) == view.directionItem);
  }
  directionButtons_->setExclusive(true);
}

void MagLineSettings::drawMatrixCursor(const QColor& colour) {
  const CellMetrics m = matrix_->metrics();
  const int c = model_.cursorColumn(), r = model_.cursorRow();
  // Each frame reaches one pixel past its cell, so neighbouring frames share a border line; with
  // width 8, column 1 spans x 8 up to 17 exclusive, that is, pixels 8 to 16.
  matrix_->drawFrame(c * m.width, r * m.height, (c + 1) * m.width + 1, (r + 1) * m.height + 1,
                     colour);
}

void MagLineSettings::indexStepped() {
  showSelectedEntry();
}

void MagLineSettings::selectTypedIndex() {
  model_.setIndex(index_->value());
  showSelectedEntry();
  matrixGroup_->setFocus();
}

void MagLineSettings::pressMatrix(QPoint position) {
  const CellMetrics m = matrix_->metrics();
  const int oldColumn = model_.cursorColumn(), oldRow = model_.cursorRow();
  // When the model does not accept the press, nothing is redrawn and the focus stays where it was.
  if (!model_.pressMatrix(position.x(), position.y(), m)) return;
  matrixGroup_->setFocus();
  // The grey frame goes over the old cell before the blue one is drawn, so the blue frame wins
  // when the cursor did not move.
  matrix_->drawFrame(oldColumn * m.width, oldRow * m.height, (oldColumn + 1) * m.width + 1,
                     (oldRow + 1) * m.height + 1, kGrey);
  drawMatrixCursor(kBlue);
}

bool MagLineSettings::typeKey(const QString& text, int qtKey) {
  // Without typing on or a selected entry, the key is left unhandled here.
  if (!model_.typing() || !model_.entry()) return false;
  std::optional<std::uint8_t> byte;
  if (keyOf(qtKey) == Key::Backspace) {
    // Backspace reaches the model as byte 8; any other key uses the first character of its text,
    // converted with unicodeToWindows1252.
    byte = 8;
  } else if (!text.isEmpty()) {
    byte = unicodeToWindows1252(text.toUcs4().front());
  }
  if (!byte) return false;
  const CellMetrics m = matrix_->metrics();
  const int oldColumn = model_.cursorColumn(), oldRow = model_.cursorRow();
  if (!model_.keyPress(*byte)) return false;
  matrix_->drawFrame(oldColumn * m.width, oldRow * m.height, (oldColumn + 1) * m.width + 1,
                     (oldRow + 1) * m.height + 1, kGrey);
  // Backspace only moves the cursor; a character redraws the entry it went into.
  if (*byte != 8) renderEntry(model_.shown());
  drawMatrixCursor(kBlue);
  return true;
}

void MagLineSettings::startCharEdited(const QString& text) {
  model_.startCharEdited(toBytes(text));
}

void MagLineSettings::startCharClicked() {
  model_.startCharClicked();
}

void MagLineSettings::directionChosen(int item) {
  model_.directionChosen(item);
}

void MagLineSettings::addEntry() {
  // Only a created entry widens the up-down and moves the focus to refresh; the entry the model
  // shows is redrawn either way.
  if (model_.createEntry()) {
    applyUpDownRange();
    refresh_->setFocus();
  }
  renderEntry(model_.shown());
}

void MagLineSettings::saveTable() {
  // save returns an error text when it fails, and this text is shown when a message function was
  // given.
  if (auto error = model_.save(folders_.writableFolder())) {
    if (showMessage_) showMessage_(*error);
  }
}

bool MagLineSettings::eventFilter(QObject* watched, QEvent* event) {
  if (watched == startChar_ && event->type() == QEvent::MouseButtonPress) startCharClicked();
  // Returning false lets the line edit still receive the press and place its cursor.
  return false;
}

}  // namespace ombrex
