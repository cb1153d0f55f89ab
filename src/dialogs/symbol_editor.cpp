/*
 * A non-modal window that edits the model's symbols cell by cell. The constructor builds four
 * columns and routes every key through KeyRouter to cellKey. A non-spontaneous show calls
 * refreshOnShow: it sizes both CellBoxes from the document metrics, reloads the model with the
 * main window's list names, refills the list and redraws. Presses on the edit box go to the
 * model's press, and pick mode decides whether that moves the cursor or sets a pick point.
 * redrawBoxes paints everything; paintEditCell and drawCursor repaint single cells and their grid
 * lines. A successful save has the main window reload the library, then relists.
 */
#include "dialogs/symbol_editor.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "base/messages.h"
#include "base/windows1252.h"
#include "dialogs/cell_box.h"
#include "qtutil/key_router.h"
#include "qtutil/qt_keys.h"
#include "qtutil/qt_text.h"

namespace ombrex {
namespace {

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kGrey(128, 128, 128);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 128, 0);
const QColor kYellow(255, 255, 0);

// Four names per orientation, in the order x, y, mirrored x, mirrored y. An index here is the same
// label index the model uses in labelText, labels() and toggleSign.
const char* const kLabelNames[kPickPointLabels] = {"L1x",  "L1y",  "L1mx", "L1my", "L2x",  "L2y",
                                                   "L2mx", "L2my", "L3x",  "L3y",  "L3mx", "L3my",
                                                   "L4x",  "L4y",  "L4mx", "L4my"};

// The separators between the four orientation blocks are red, the other grid lines grey.
QColor rowLineColour(int row) {
  return row % kBlockRows == 0 ? kRed : kGrey;
}

}  // namespace

SymbolEditor::SymbolEditor(Document& document, DataFolders folders, SymbolEditorLinks links,
                           QWidget* parent)
    : QWidget(parent, Qt::Window),
      document_(document),
      folders_(std::move(folders)),
      links_(std::move(links)),
      model_(document.symbolsToEdit()) {
  setObjectName("Seditform");
  setWindowTitle("Symbole bearbeiten");
  buildControls();
  // While cell editing is on, the window sees every key before its controls.
  KeyRouter::route(this, [this](QKeyEvent& key) { return cellKey(key.key(), key.text()); });
}

SymbolEditor::~SymbolEditor() {
  // Unrouting first means the router never calls cellKey on a window that is being destroyed.
  KeyRouter::unroute(this);
}

// Four columns: the symbol list, the cells to edit, the preview, the pick points. Built from
// left to right, which is also the order Tab walks.
void SymbolEditor::buildControls() {
  auto* outer = new QHBoxLayout(this);
  outer->addLayout(buildListColumn());
  outer->addWidget(buildEditGroup());
  outer->addLayout(buildPreviewColumn());
  outer->addLayout(buildPickPointColumn());
  // Labels start green with the model's text. Red only appears once showPickPoints reads the sign
  // flags.
  for (int label = 0; label < kPickPointLabels; ++label) {
    labels_[label]->setText(toQString(model_.labelText(label)));
    QPalette palette = labels_[label]->palette();
    palette.setColor(QPalette::WindowText, kGreen);
    labels_[label]->setPalette(palette);
  }
}

QVBoxLayout* SymbolEditor::buildListColumn() {
  auto* left = new QVBoxLayout;
  list_ = new QListWidget(this);
  list_->setObjectName("ListBox1");
  list_->setMinimumWidth(170);
  // itemClicked also fires on a second click of the current row, which currentRowChanged does not.
  // Both lead to the same handler.
  connect(list_, &QListWidget::itemClicked, this, [this] { chooseListedSymbol(); });
  // This catches keyboard moves in the list. fillList blocks it so that refilling does not change
  // the model's selection.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int) { chooseListedSymbol(); });
  left->addWidget(list_, 1);
  name_ = new QLineEdit("Symbolname", this);
  // Presses on the name field reach eventFilter, which ends cell editing.
  name_->installEventFilter(this);
  name_->setObjectName("Edit1");
  connect(name_, &QLineEdit::textChanged, this, [this] { nameEdited(); });
  left->addWidget(name_);
  newSymbol_ = new QPushButton("neues Symbol", this);
  newSymbol_->setObjectName("NewSymbolB");
  connect(newSymbol_, &QPushButton::clicked, this, [this] { addSymbol(); });
  left->addWidget(newSymbol_);
  save_ = new QPushButton("Symbole speichern", this);
  save_->setObjectName("Symbolsave");
  connect(save_, &QPushButton::clicked, this, [this] { saveLibrary(); });
  left->addWidget(save_);
  return left;
}

QGroupBox* SymbolEditor::buildEditGroup() {
  auto* editGroup = new QGroupBox(" edit here ", this);
  editGroup->setObjectName("editGroup");
  auto* editLayout = new QVBoxLayout(editGroup);
  edit_ = new CellBox("PB", editGroup);
  edit_->setCursor(Qt::CrossCursor);
  edit_->setFocusPolicy(Qt::ClickFocus);
  // The mouse button is ignored, so any button presses the same way.
  connect(edit_, &CellBox::pressed, this, [this](Qt::MouseButton, QPoint p) { pressEditBox(p); });
  editLayout->addWidget(edit_, 0, Qt::AlignTop | Qt::AlignHCenter);
  editLayout->addStretch(1);
  return editGroup;
}

QVBoxLayout* SymbolEditor::buildPreviewColumn() {
  auto* previewColumn = new QVBoxLayout;
  auto* previewGroup = new QGroupBox(" preview ", this);
  previewGroup->setObjectName("previewGroup");
  // Presses on the group, the name field and the labels, which have no click signal of their
  // own, come through eventFilter.
  previewGroup_ = previewGroup;
  previewGroup->installEventFilter(this);
  auto* previewLayout = new QVBoxLayout(previewGroup);
  preview_ = new CellBox("preview", previewGroup);
  // A press on the preview box only redraws both boxes. It also clears the pick point marks.
  connect(preview_, &CellBox::pressed, this, [this] { refreshBoxes(); });
  previewLayout->addWidget(preview_, 0, Qt::AlignTop | Qt::AlignHCenter);
  previewLayout->addStretch(1);
  previewColumn->addWidget(previewGroup, 1);
  auto* refresh = new QPushButton("refresh preview", this);
  refresh->setObjectName("refreshB");
  connect(refresh, &QPushButton::clicked, this, [this] { refreshBoxes(); });
  previewColumn->addWidget(refresh);
  return previewColumn;
}

QVBoxLayout* SymbolEditor::buildPickPointColumn() {
  auto* right = new QVBoxLayout;
  auto* pickGroup = new QGroupBox(" PickPoints ", this);
  pickGroup->setObjectName("PickPoints");
  auto* pickLayout = new QGridLayout(pickGroup);
  pickNormal_ = new QToolButton(pickGroup);
  pickNormal_->setObjectName("SB");
  pickNormal_->setText("set X");
  pickNormal_->setToolTip("PickPoint setzen\nset pick point");
  pickNormal_->setCheckable(true);
  connect(pickNormal_, &QToolButton::clicked, this, [this] { choosePickNormal(); });
  pickMirrored_ = new QToolButton(pickGroup);
  pickMirrored_->setObjectName("SBM");
  pickMirrored_->setText("set M");
  pickMirrored_->setToolTip("PickPoint gespiegelt setzen\nset mirrored pick point");
  pickMirrored_->setCheckable(true);
  connect(pickMirrored_, &QToolButton::clicked, this, [this] { choosePickMirrored(); });
  pickLayout->addWidget(pickNormal_, 0, 1, 1, 2);
  pickLayout->addWidget(pickMirrored_, 0, 3, 1, 2);
  pickLayout->addWidget(new QLabel("normal", pickGroup), 1, 1, 1, 2);
  pickLayout->addWidget(new QLabel("mirrored", pickGroup), 1, 3, 1, 2);
  // One row per orientation: x and y of the normal pick point, then of the mirrored one.
  for (int label = 0; label < kPickPointLabels; ++label) {
    auto* text = new QLabel(pickGroup);
    text->setObjectName(kLabelNames[label]);
    text->setMinimumWidth(36);
    text->setCursor(Qt::PointingHandCursor);
    labels_[label] = text;
    text->installEventFilter(this);
    // Grid rows 0 and 1 hold the buttons and their headings, so orientation o goes in row o + 2
    // and label label % 4 goes in column label % 4 + 1. Label 6 ("L2mx") is orientation 1, so it
    // lands in row 3, column 3.
    const int orientation = label / 4;
    if (label % 4 == 0) {
      pickLayout->addWidget(new QLabel(QString("%1:").arg(orientation + 1), pickGroup),
                            orientation + 2, 0);
    }
    pickLayout->addWidget(text, orientation + 2, label % 4 + 1);
  }
  auto* showPP = new QPushButton("show PP", pickGroup);
  showPP->setObjectName("Button1");
  connect(showPP, &QPushButton::clicked, this, [this] { showPickPointsAgain(); });
  // Row 6 lies below the orientation rows 2 to 5.
  pickLayout->addWidget(showPP, 6, 1, 1, 4);
  right->addWidget(pickGroup);
  right->addStretch(1);
  auto* reimport = new QPushButton("Re-Import shown *.asc file", this);
  reimport->setObjectName("BitBtn2");
  connect(reimport, &QPushButton::clicked, this, [this] { reimportSchematic(); });
  // With no reimport link, the button stays visible but disabled, with a bilingual tooltip.
  if (!links_.reimport) {
    reimport->setEnabled(false);
    reimport->setToolTip(
        "Der LTspice-Import ist nicht verf\u00fcgbar.\nThe LTspice import is not available.");
  }
  right->addWidget(reimport);
  return right;
}

void SymbolEditor::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window coming back from the task bar keeps what it showed.
  if (!event->spontaneous()) refreshOnShow();
}

void SymbolEditor::refreshOnShow() {
  // Only English has its own captions for these two; every other language keeps the German.
  const bool english = languageOf(document_.languageNumber) == Language::English;
  newSymbol_->setText(english ? "new symbol" : "neues Symbol");
  save_->setText(english ? "save symbols" : "Symbole speichern");
  const CellMetrics m = document_.metrics;
  // The extra pixel in each direction holds the last grid line, which redrawBoxes draws at x =
  // kEditColumns * width and y = kEditRows * height.
  const QSize size(kEditColumns * m.width + 1, kEditRows * m.height + 1);
  edit_->reset(size, m, kWhite);
  preview_->reset(size, m, kWhite);
  // With no link, the model is shown against an empty name list.
  model_.show(links_.mainListNames ? links_.mainListNames() : std::vector<std::string>{});
  fillList();
  redrawBoxes();
}

void SymbolEditor::fillList() {
  // Without the blocker, clear and setCurrentRow would fire currentRowChanged and reselect a
  // symbol halfway through the refill.
  const QSignalBlocker block(list_);
  list_->clear();
  for (const std::string& name : model_.names()) list_->addItem(toQString(name));
  list_->setCurrentRow(model_.selectedIndex());
}

void SymbolEditor::chooseListedSymbol() {
  // The row is -1 after a clear or in an empty list, and nothing is selected then.
  if (list_->currentRow() < 0) return;
  model_.selectSymbol(list_->currentRow());
  showPickMode();
  redrawBoxes();
}

void SymbolEditor::redrawBoxes() {
  const CellMetrics m = edit_->metrics();
  // Both boxes show the same cells. Only the edit box gets the grid afterwards.
  for (CellBox* box : {edit_, preview_}) {
    box->fill(box->rect(), kWhite);
    for (int row = 0; row < kEditRows; ++row) {
      for (int column = 0; column < kEditColumns; ++column) {
        box->drawChar(column * m.width, row * m.height, model_.cell(column, row), kBlack);
      }
    }
  }
  // Using <= draws kEditColumns + 1 vertical lines, so the left and right borders are both
  // included.
  for (int i = 0; i <= kEditColumns; ++i) {
    edit_->drawLine(i * m.width, 0, i * m.width, kEditRows * m.height, kGrey);
  }
  for (int i = 0; i <= kEditRows; ++i) {
    edit_->drawLine(0, i * m.height, kEditColumns * m.width, i * m.height, rowLineColour(i));
  }
}

// One cell of the edit area drawn again, with its grid lines.
void SymbolEditor::paintEditCell(int column, int row) {
  const CellMetrics m = edit_->metrics();
  const int x = column * m.width, y = row * m.height;
  // The fill is one pixel larger than the cell and covers its right and bottom grid lines.
  // drawCursor(false) then draws those lines again in their own colours.
  edit_->fill(QRect(x, y, m.width + 1, m.height + 1), kWhite);
  edit_->drawChar(x, y, model_.cell(column, row), kBlack);
  drawCursor(column, row, false);
}

// The edit cursor is a blue frame on the cell's grid lines; taking it away draws those grid
// lines again in their own colours.
void SymbolEditor::drawCursor(int column, int row, bool shown) {
  const CellMetrics m = edit_->metrics();
  const int x = column * m.width, y = row * m.height;
  if (shown) {
    edit_->drawFrame(x, y, x + m.width + 1, y + m.height + 1, kBlue);
    return;
  }
  edit_->drawLine(x, y, x, y + m.height, kGrey);
  edit_->drawLine(x + m.width, y, x + m.width, y + m.height, kGrey);
  // The cell's top line is grid line row and its bottom line is grid line row + 1. Each takes its
  // own colour, so a block separator on either side stays red.
  edit_->drawLine(x, y, x + m.width, y, rowLineColour(row));
  edit_->drawLine(x, y + m.height, x + m.width, y + m.height, rowLineColour(row + 1));
}

void SymbolEditor::showPickPoints() {
  // The model is told first, even with no symbol selected; the marks and labels are drawn only
  // when there is one.
  model_.showPickPoints();
  const Symbol* symbol = model_.selectedSymbol();
  if (!symbol) return;
  const CellMetrics m = edit_->metrics();
  for (int o = 0; o < 4; ++o) {
    const PickPoint& p = symbol->pickPoints[o];
    // abs is used because the sign is not a position. It shows only as the label's red colour.
    // Each orientation owns a block of kBlockRows rows, so orientation 2 with y = 3 marks row 2 *
    // kBlockRows + 3.
    edit_->drawChar(std::abs(p.x) * m.width, (o * kBlockRows + std::abs(p.y)) * m.height, 'X',
                    kGreen);
    edit_->drawChar(std::abs(p.mx) * m.width, (o * kBlockRows + std::abs(p.my)) * m.height, 'M',
                    kYellow);
  }
  for (int label = 0; label < kPickPointLabels; ++label) {
    labels_[label]->setText(toQString(model_.labelText(label)));
    QPalette palette = labels_[label]->palette();
    palette.setColor(QPalette::WindowText, model_.labels()[label].signFlag ? kRed : kGreen);
    labels_[label]->setPalette(palette);
  }
}

void SymbolEditor::showPickMode() {
  const PickMode mode = model_.pickMode();
  pickNormal_->setChecked(mode == PickMode::Normal);
  pickMirrored_->setChecked(mode == PickMode::Mirrored);
  edit_->setCursor(mode == PickMode::None ? Qt::CrossCursor : Qt::PointingHandCursor);
}

void SymbolEditor::pressEditBox(QPoint position) {
  // The old position is taken before press moves the cursor, so its frame can be erased
  // afterwards.
  const int oldColumn = model_.cursorColumn(), oldRow = model_.cursorRow();
  // Nothing is redrawn when the model reports that the press changed nothing.
  if (!model_.press(position.x(), position.y(), edit_->metrics())) return;
  drawCursor(oldColumn, oldRow, false);
  if (model_.pickMode() != PickMode::None) {
    // In a pick mode, a full redraw removes the old X and M marks before the new pick points are
    // drawn.
    redrawBoxes();
    showPickPoints();
  }
  drawCursor(model_.cursorColumn(), model_.cursorRow(), true);
}

bool SymbolEditor::cellKey(int qtKey, const QString& text) {
  // Returning false lets the key go on to the focused control, such as the name field.
  if (!model_.cellEditing()) return false;
  const int oldColumn = model_.cursorColumn(), oldRow = model_.cursorRow();
  const Key key = keyOf(qtKey);
  if (key != Key::Other) {
    model_.keyDown(key);
  } else if (!text.isEmpty()) {
    // A character the code page has no byte for is not typed at all.
    if (const auto byte = unicodeToWindows1252(text.toUcs4().front())) model_.keyPress(*byte);
  }
  // The old cell loses its frame and may hold the newly typed byte. The new cell is painted as
  // well so that it shows its current content.
  paintEditCell(oldColumn, oldRow);
  paintEditCell(model_.cursorColumn(), model_.cursorRow());
  // If the key ended cell editing, no cursor frame is drawn again.
  if (model_.cellEditing()) drawCursor(model_.cursorColumn(), model_.cursorRow(), true);
  // During cell editing every key counts as consumed, even one the model ignored, so no control
  // sees it.
  return true;
}

void SymbolEditor::nameEdited() {
  // Any change to the name text, including one made in code, ends cell editing.
  model_.endCellEditing();
}

void SymbolEditor::addSymbol() {
  // newSymbol returns a refusal message when it does not add the symbol; an empty result means the
  // symbol was added.
  if (const auto refusal = model_.newSymbol(toBytes(name_->text()))) {
    if (links_.showMessage) links_.showMessage(*refusal);
    return;
  }
  {
    const QSignalBlocker block(list_);
    // The blocker stops the appended row from triggering chooseListedSymbol.
    list_->addItem(name_->text());
  }
  // addItem appends, so the new symbol is the last row.
  list_->scrollToBottom();
  showPickMode();
}

void SymbolEditor::saveLibrary() {
  const LibrarySave saved = model_.save(folders_.writableFolder(), document_.languageNumber);
  // The message is shown for a failed save as well as a successful one.
  if (links_.showMessage) links_.showMessage(saved.message);
  if (!saved.ok) return;
  // The main window loads the file it now has, so its list and this one name the same symbols.
  if (links_.reloadLibrary) links_.reloadLibrary();
  // The model is relisted against the reloaded main list before fillList, so both lists name the
  // same symbols in the same order.
  if (links_.mainListNames) model_.relist(links_.mainListNames());
  fillList();
  redrawBoxes();
}

void SymbolEditor::refreshBoxes() {
  redrawBoxes();
}

void SymbolEditor::showPickPointsAgain() {
  redrawBoxes();
  showPickPoints();
}

void SymbolEditor::choosePickNormal() {
  model_.setPickMode(PickMode::Normal);
  showPickMode();
}

void SymbolEditor::choosePickMirrored() {
  model_.setPickMode(PickMode::Mirrored);
  showPickMode();
}

void SymbolEditor::togglePickPointSign(int label) {
  // Only labels and marks are drawn again, on top of the current boxes; the edit cells are not
  // repainted.
  model_.toggleSign(label);
  showPickPoints();
}

void SymbolEditor::reimportSchematic() {
  if (links_.reimport) links_.reimport();
}

bool SymbolEditor::eventFilter(QObject* watched, QEvent* event) {
  // Only presses are handled. Returning false at the end lets each press still reach the watched
  // widget.
  if (event->type() != QEvent::MouseButtonPress) return false;
  if (watched == name_) {
    // Typing into the name field must not land in the symbol.
    model_.endCellEditing();
  } else if (watched == previewGroup_) {
    refreshBoxes();
  } else {
    for (int label = 0; label < kPickPointLabels; ++label) {
      // The loop keeps going after a match; each widget matches at most one label.
      if (watched == labels_[label]) togglePickPointSign(label);
    }
  }
  return false;
}

}  // namespace ombrex
