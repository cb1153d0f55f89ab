// The main window's building: its panels, tool buttons and menus.
#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/cursors.h"
#include "app/drawing_surface.h"
#include "app/main_window.h"
#include "base/language_file.h"
#include "editor/status_texts.h"
#include "lines/magline.h"
#include "qtutil/key_router.h"
#include "qtutil/qt_text.h"

namespace ombrex {
namespace {

// The four straight-line tool buttons, one per end mark of `kEndMarks`, in its order.
struct LineButton {
  // Object name of the button; `kHintButtons` lists "lb1" to "lb4" by this name, so renaming one
  // here breaks the hint lookup in buildPanels.
  const char* name;
  const char* glyph;
  const char* hint;
};
// Entry i belongs to `kEndMarks[i]`: buildRightPanel connects button i to
// `selectStraightLineTool(kEndMarks[i])`, so both arrays must stay in the same order.
constexpr std::array<LineButton, kEndMarks.size()> kLineButtons{{
    {"lb1", "---", "einfache Linie"},
    {"lb2", "o-o", "Linie mit Start/Endpunkt o"},
    {"lb3", "+-+", "Linie mit Start/Endpunkt +"},
    {"lb4", ".\n|\n'", "Linie mit Abschluß"},
}};

// The buttons the language file's hints are for, by object name, in the file's order.
constexpr const char* kHintButtons[] = {
    "SpeedButton9", "SpeedButton10", "lb1",        "lb2",        "lb3",        "lb4",
    "SpeedButton7", "SpeedButton8",  "InsertRowB", "DeleteRowB", "InsertColB", "DeleteColB",
    "moveB",        "BClip",         "pasteclipB", "editModeB",  "loadpasteB"};

// A tool button's glyph: the characters the tool draws, in the drawing's own font.
QIcon glyphIcon(const QString& text) {
  // Matches the 36×26 icon size that toolButton sets. The transparent fill means only the glyph's
  // strokes cover the button face.
  QPixmap pixmap(36, 26);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  // The TypeWriter hint makes a fallback font monospaced too. This keeps the columns of multi-line
  // glyphs such as ".\n|\n'" lined up the way the drawing shows them.
  QFont font("Courier");
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(11);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::black);
  // Centering in the whole pixmap rect centers multi-line glyphs both horizontally and vertically.
  p.drawText(pixmap.rect(), Qt::AlignCenter, text);
  return QIcon(pixmap);
}

}  // namespace

// The central widget is a column: the fixed-height top panel over a row that holds the left panel,
// the drawing area and the right panel. The side panels use a Fixed horizontal policy, so the
// drawing area takes the leftover width.
void MainWindow::buildPanels() {
  auto* central = new QWidget(this);
  auto* outer = new QVBoxLayout(central);
  // No margins or spacing, so the panels touch each other and the window frame.
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(buildTopPanel(central));
  auto* middle = new QHBoxLayout;
  middle->setSpacing(0);
  // Stretch 1 gives the middle row all the height the top panel does not use.
  outer->addLayout(middle, 1);
  middle->addWidget(buildLeftPanel(central));
  middle->addWidget(buildDrawingArea(central), 1);
  middle->addWidget(buildRightPanel(central));
  setCentralWidget(central);
  // This must run after every panel is built, because findChild only finds buttons that already
  // exist as children. Slot i of `hintButtons_` matches position i of `kHintButtons`. A name that
  // is not found still pushes a null, so the later slots keep their positions.
  for (const char* name : kHintButtons) hintButtons_.push_back(findChild<QAbstractButton*>(name));
  buildStatusBar();
  // Keys reaching this window are handed to keyInWindow through the router.
  KeyRouter::route(this, [this](QKeyEvent& key) { return keyInWindow(key); });
}

QWidget* MainWindow::buildTopPanel(QWidget* parent) {
  // Character buttons, editor mode and the text tool (typing tools come next).
  auto* top = new QWidget(parent);
  // 32 px holds the 24 px character buttons plus the layout's 2 px top and bottom margins.
  top->setFixedHeight(32);
  auto* topLayout = new QHBoxLayout(top);
  topLayout->setContentsMargins(4, 2, 4, 2);
  topLayout->setSpacing(2);
  // The lambda captures the index i, not `entry.number`. chooseCharacterButton therefore gets the
  // position in `kCharacterButtons`, while the object name uses the entry's own number.
  for (int i = 0; i < static_cast<int>(kCharacterButtons.size()); ++i) {
    const CharacterButton& entry = kCharacterButtons[i];
    auto* button = new QToolButton(top);
    button->setObjectName(QString("CharButton%1").arg(entry.number));
    // The character becomes a single UTF-16 code unit.
    button->setText(QString(QChar(static_cast<char16_t>(entry.ch))));
    button->setFixedSize(24, 24);
    // NoFocus on the buttons leaves keyboard focus in the text box or symbol list while tools are
    // clicked.
    button->setFocusPolicy(Qt::NoFocus);
    // The tooltip is the "HintCharacter" text, a space, then the character in quotes. For 'x' that
    // gives "<hint> 'x'".
    nameToolTip("HintCharacter", button,
                QString("'%1'").arg(QChar(static_cast<char16_t>(entry.ch))));
    connect(button, &QToolButton::clicked, this, [this, i] { chooseCharacterButton(i); });
    topLayout->addWidget(button);
  }
  // `editorButton_` is kept as a member; the local alias is only used for the setup below.
  editorButton_ = new QPushButton("Editor", top);
  auto* editorButton = editorButton_;
  editorButton->setObjectName("editModeB");
  editorButton->setFocusPolicy(Qt::NoFocus);
  connect(editorButton, &QPushButton::clicked, this, [this] { startEditorMode(); });
  auto* textButton = new QPushButton("Text:", top);
  textButton->setObjectName("TextmodeB");
  textButton->setFocusPolicy(Qt::NoFocus);
  nameToolTip("HintText", textButton);
  connect(textButton, &QPushButton::clicked, this, [this] { takeTextFromBox(); });
  textEdit_ = new QLineEdit(toQString(kTextEditStartText), top);
  // The window filters the text box's events before the box gets them.
  textEdit_->installEventFilter(this);
  textEdit_->setObjectName("textedit");
  // Return in the box takes its text as "Text:" does.
  connect(textEdit_, &QLineEdit::returnPressed, this, [this] { takeTextFromBox(); });
  topLayout->addSpacing(8);
  topLayout->addWidget(editorButton);
  topLayout->addWidget(textButton);
  // Stretch 1 lets the text box take the rest of the row after the buttons.
  topLayout->addWidget(textEdit_, 1);
  return top;
}

QWidget* MainWindow::buildLeftPanel(QWidget* parent) {
  // Clipboard, erasers, cursors.
  auto* left = new QWidget(parent);
  // As wide as its labels need ("Clipb." is wider than a button).
  left->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(1, 2, 1, 2);
  leftLayout->setSpacing(2);
  leftLayout->addWidget(new QLabel("Clipb.", left));
  // toolButton parents the button to the window. Adding it to `leftLayout` below reparents it into
  // this panel.
  QToolButton* bclip =
      toolButton("BClip", "COPY", "COPY: ganze Zeichnung in die Zwischenablage kopieren",
                 &MainWindow::copyDrawing);
  QToolButton* paste = toolButton("pasteclipB", "PST", "PASTE: Zwischenablage einfügen",
                                  &MainWindow::pasteClipboard);
  QToolButton* loadPaste =
      toolButton("loadpasteB", "LOAD", "LOAD+PASTE: ASCII aus einer Datei laden und einfügen",
                 &MainWindow::loadAndPaste);
  for (auto* b : {bclip, paste, loadPaste}) {
    b->setFixedSize(30, 26);
    leftLayout->addWidget(b);
  }
  leftLayout->addWidget(new QLabel("Del:", left));
  // Erasers are numbered 1 to 4, and eraser i shows i+1 light-shade blocks (eraser 1 shows two,
  // eraser 4 shows five). The glyphs are only queued here; drawToolGlyphs paints them later.
  for (int i = 1; i <= 4; ++i) {
    auto* eraser = new QToolButton(left);
    eraser->setObjectName(QString("e%1").arg(i));
    pendingGlyphs_.emplace_back(eraser, QString(i + 1, QChar(0x2591)));
    nameToolTip("HintEraser", eraser, QString::number(i));
    eraser->setFixedSize(30, 26);
    eraser->setFocusPolicy(Qt::NoFocus);
    connect(eraser, &QToolButton::clicked, this, [this, i] { chooseEraser(i); });
    leftLayout->addWidget(eraser);
  }
  leftLayout->addWidget(new QLabel("Cur.", left));
  const char* const cursorNames[] = {"SpeedButton4", "SpeedButton5", "SpeedButton6",
                                     "SpeedButton11"};
  // Cursor buttons are indexed 0 to 3 for crossCursor, but their tooltip suffix counts 1 to 4.
  for (int i = 0; i < 4; ++i) {
    auto* button = new QToolButton(left);
    button->setObjectName(cursorNames[i]);
    // Unlike the erasers, the cursor icon is set right away from a pixmap, not queued in
    // `pendingGlyphs_`.
    button->setIcon(QIcon(crossCursorPixmap(i)));
    button->setFixedSize(30, 26);
    button->setFocusPolicy(Qt::NoFocus);
    nameToolTip("HintCursor", button, QString::number(i + 1));
    // `surface_` does not exist yet at this point, since buildDrawingArea runs after this panel.
    // That is fine because it is only read when a button is clicked.
    connect(button, &QToolButton::clicked, this,
            [this, i] { surface_->setCursor(crossCursor(i)); });
    leftLayout->addWidget(button);
  }
  leftLayout->addStretch(1);
  return left;
}

QWidget* MainWindow::buildDrawingArea(QWidget* parent) {
  // The scroll box with the drawing surface.
  scrollBox_ = new QScrollArea(parent);
  scrollBox_->setObjectName("SB");
  // The surface works on `document_`. With setWidgetResizable(false) the surface keeps its own
  // size, so the scroll bars appear once it is larger than the viewport.
  surface_ = new DrawingSurface(document_, scrollBox_);
  scrollBox_->setWidget(surface_);
  scrollBox_->setWidgetResizable(false);
  // Top-left alignment keeps a drawing smaller than the viewport at the origin instead of
  // centering it.
  scrollBox_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  scrollBox_->setBackgroundRole(QPalette::Window);
  // A press on the drawing leaves the keyboard focus where it was (the text box or the list).
  scrollBox_->setFocusPolicy(Qt::NoFocus);
  // The scroll box, the surface and the viewport all send their events through this window's
  // eventFilter.
  scrollBox_->installEventFilter(this);
  // Qt sends the scroll box no Leave when the pointer goes from the surface into the box's
  // margin or onto a scroll bar; the surface's own Leave covers that.
  surface_->installEventFilter(this);
  scrollBox_->viewport()->installEventFilter(this);
  // Presses and moves go straight to MainWindow. Releases go through the lambda below, which
  // filters them by button.
  connect(surface_, &DrawingSurface::pressed, this, &MainWindow::surfacePressed);
  connect(surface_, &DrawingSurface::moved, this, &MainWindow::surfaceMoved);
  connect(surface_, &DrawingSurface::released, this, [this](Qt::MouseButton button, int x, int y) {
    // Only the left button drags.
    if (button == Qt::LeftButton) editor_->mouseUp(MouseButton::Left, x, y);
  });
  return scrollBox_;
}

QWidget* MainWindow::buildRightPanel(QWidget* parent) {
  // Tool buttons beside the symbol list.
  auto* right = new QWidget(parent);
  // As wide as the tools and the longest symbol name need (fitSymbolListWidth), no wider.
  right->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* rightLayout = new QHBoxLayout(right);
  rightLayout->setContentsMargins(2, 2, 2, 2);
  rightLayout->setSpacing(2);
  auto* tools = new QVBoxLayout;
  tools->setSpacing(1);
  // Rotate and mirror connect through toolButton's handler. The tools after them pass nullptr and
  // connect their own lambdas, because selectTool needs an argument.
  QToolButton* rotate =
      toolButton("SpeedButton9", "r\u21bb", "Symbol drehen", &MainWindow::rotateSymbol);
  QToolButton* mirror =
      toolButton("SpeedButton10", "s\u21c4", "Symbol spiegeln", &MainWindow::mirrorSymbol);
  QToolButton* magLine = toolButton(
      "SpeedButton8", "+-.\n  |",
      "MagLine: Leitung mit einer Ecke, die Enden passend zu dem, was sie treffen", nullptr);
  connect(magLine, &QToolButton::clicked, this, [this] { editor_->selectTool(Tool::MagLine); });
  // The empty hint is replaced at once by the named "HintDirectionLine" tooltip.
  QToolButton* dirLine = toolButton("SpeedButton1", " _/'\n/", QString(), nullptr);
  nameToolTip("HintDirectionLine", dirLine);
  connect(dirLine, &QToolButton::clicked, this,
          [this] { editor_->selectTool(Tool::DirectionLine); });
  for (std::size_t i = 0; i < kLineButtons.size(); ++i) {
    const LineButton& b = kLineButtons[i];
    lineButtons_[i] = toolButton(b.name, b.glyph, QString::fromUtf8(b.hint), nullptr);
    // The end mark is copied into the lambda by value, so each button keeps its own mark after the
    // loop ends.
    const std::uint8_t mark = kEndMarks[i];
    connect(lineButtons_[i], &QToolButton::clicked, this,
            [this, mark] { editor_->selectStraightLineTool(mark); });
  }
  QToolButton* rect = toolButton("SpeedButton7", ".-.\n'-'", "Rechteck", nullptr);
  connect(rect, &QToolButton::clicked, this, [this] { editor_->selectTool(Tool::Rectangle); });
  QToolButton* move =
      toolButton("moveB", "x\u2192", "Symbol verschieben/löschen", &MainWindow::chooseMoveDelete);
  QToolButton* select = toolButton("selectB", "[ ]", QString(), &MainWindow::chooseSelection);
  nameToolTip("HintSelection", select);
  QToolButton* insertRow = toolButton("InsertRowB", "=+=", "Zeile horizontal einfügen", nullptr);
  connect(insertRow, &QToolButton::clicked, this, [this] { editor_->selectTool(Tool::InsertRow); });
  QToolButton* insertCol = toolButton("InsertColB", "|+|", "Spalte vertikal einfügen", nullptr);
  connect(insertCol, &QToolButton::clicked, this,
          [this] { editor_->selectTool(Tool::InsertColumn); });
  QToolButton* deleteRow = toolButton("DeleteRowB", "=x=", "Zeile horizontal löschen", nullptr);
  connect(deleteRow, &QToolButton::clicked, this, [this] { editor_->selectTool(Tool::DeleteRow); });
  QToolButton* deleteCol = toolButton("DeleteColB", "|x|", "Spalte vertikal löschen", nullptr);
  connect(deleteCol, &QToolButton::clicked, this,
          [this] { editor_->selectTool(Tool::DeleteColumn); });
  // Sets the vertical order of the column and gives every tool button the same 40×30 size.
  for (auto* b :
       {rotate, mirror, magLine, dirLine, lineButtons_[0], lineButtons_[1], lineButtons_[2],
        lineButtons_[3], rect, move, select, insertRow, insertCol, deleteRow, deleteCol}) {
    b->setFixedSize(40, 30);
    tools->addWidget(b);
  }
  tools->addStretch(1);
  // This map covers the selectable tools only. Rotate and mirror act at once and have no entry;
  // the straight-line buttons are tracked in `lineButtons_` instead.
  toolButtons_ = {{Tool::MagLine, magLine},        {Tool::DirectionLine, dirLine},
                  {Tool::Rectangle, rect},         {Tool::MoveDelete, move},
                  {Tool::Selection, select},       {Tool::InsertRow, insertRow},
                  {Tool::InsertColumn, insertCol}, {Tool::DeleteRow, deleteRow},
                  {Tool::DeleteColumn, deleteCol}};
  rightLayout->addLayout(tools);
  auto* listColumn = new QVBoxLayout;
  listColumn->setSpacing(2);
  symbolFilter_ = new QLineEdit(right);
  symbolFilter_->installEventFilter(this);
  symbolFilter_->setObjectName("symbolFilter");
  // Each edit refilters the list, and Return picks the first symbol that still shows.
  connect(symbolFilter_, &QLineEdit::textChanged, this, &MainWindow::filterSymbolList);
  connect(symbolFilter_, &QLineEdit::returnPressed, this, &MainWindow::chooseFirstFilteredSymbol);
  listColumn->addWidget(symbolFilter_);
  listBox_ = new QListWidget(right);
  listBox_->setObjectName("ListBox1");
  connect(listBox_, &QListWidget::itemClicked, this, [this] { chooseListedSymbol(); });
  // The hasFocus check keeps row changes made while the list is unfocused, such as from filtering,
  // from choosing a symbol.
  connect(listBox_, &QListWidget::currentRowChanged, this, [this](int) {
    // Arrow keys in the list select the symbol tool as a click does.
    if (listBox_->hasFocus()) chooseListedSymbol();
  });
  listColumn->addWidget(listBox_, 1);
  // Stretch 1 gives the filter and list all the panel width the tool column does not use.
  rightLayout->addLayout(listColumn, 1);
  return right;
}

void MainWindow::buildStatusBar() {
  // `SBar`: eight panels, the last the hint, which takes the room the others leave.
  statusBar()->setObjectName("SBar");
  // One label per StatusPanel value, in enum order. Orientation is raised and the others sunken.
  // Only the Hint panel gets stretch 1, so it takes the bar's spare room.
  for (int i = 0; i < StatusPanels::kCount; ++i) {
    panels_[i] = new QLabel(statusBar());
    panels_[i]->setObjectName(QString("panel%1").arg(i));
    const auto which = static_cast<StatusPanel>(i);
    panels_[i]->setFrameStyle(which == StatusPanel::Orientation ? (QFrame::Panel | QFrame::Raised)
                                                                : (QFrame::Panel | QFrame::Sunken));
    statusBar()->addWidget(panels_[i], which == StatusPanel::Hint ? 1 : 0);
  }
  // As a permanent widget, the zoom label sits at the bar's right end, apart from the numbered
  // panels.
  zoomLabel_ = new QLabel("100 %", statusBar());
  zoomLabel_->setObjectName("zoomPanel");
  statusBar()->addPermanentWidget(zoomLabel_);
  // Sized when the library says the language (loadLibrary).
}

void MainWindow::drawToolGlyphs() {
  // Paints every queued glyph and then empties the queue. A second call does nothing unless new
  // buttons were queued since the first.
  for (const auto& [button, glyph] : pendingGlyphs_) button->setIcon(glyphIcon(glyph));
  pendingGlyphs_.clear();
}

QToolButton* MainWindow::toolButton(const char* name, const QString& glyph, const QString& hint,
                                    void (MainWindow::*handler)()) {
  // The button is parented to the window. The caller's layout later moves it into a panel.
  auto* button = new QToolButton(this);
  button->setObjectName(name);
  // The glyph is queued, not painted here; drawToolGlyphs renders it in glyphIcon's font.
  pendingGlyphs_.emplace_back(button, glyph);
  button->setIconSize(QSize(36, 26));
  button->setToolTip(hint);
  button->setFocusPolicy(Qt::NoFocus);
  // A null handler leaves the click unconnected, so the caller must connect its own lambda.
  if (handler) {
    connect(button, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
  }
  return button;
}

// Wraps a command so commitHandEdit runs first. Any pending hand edit is committed before the menu
// command acts on the drawing.
std::function<void()> MainWindow::menuHandler(void (MainWindow::*handler)()) {
  return [this, handler] {
    commitHandEdit();
    (this->*handler)();
  };
}

// Adds a menu from its item list. `menuEntries_` gets the menu's own action and every item without
// a name, separators included, in insertion order. That order is what the language file's numbered
// captions follow.
QMenu* MainWindow::addMenu(const char* caption, const std::vector<MenuItem>& items) {
  QMenu* menu = menuBar()->addMenu(QString::fromUtf8(caption));
  menuEntries_.push_back(menu->menuAction());
  for (const MenuItem& item : items) {
    QAction* action = nullptr;
    // Named items get their caption through nameCaption and are left out of `menuEntries_`, so
    // they use no numbered caption slot.
    if (item.name) {
      action = menu->addAction(QString());
      nameCaption(item.name, action);
    } else if (std::string_view(item.caption) == "-") {
      action = menu->addSeparator();
    } else {
      action = menu->addAction(QString::fromUtf8(item.caption));
    }
    // Separators get no shortcut and no handler; every other item gets both.
    if (!action->isSeparator()) {
      action->setShortcut(item.shortcut);
      connect(action, &QAction::triggered, this, item.handler);
    }
    if (!item.name) menuEntries_.push_back(action);
    // `keep` receives the action even for a separator. buildEditMenu uses this to find where redo
    // goes.
    if (item.keep) *item.keep = action;
  }
  return menu;
}

void MainWindow::buildMenus() {
  // The language file's numbered captions follow this order: menus and entries as added here.
  buildFileMenu();
  addMenu("&Zwischenablage", {{"COPY: ganze Zeichnung in die Zwischenablage kopieren...",
                               QKeySequence("Ctrl+C"), menuHandler(&MainWindow::copyDrawing)},
                              {"-", {}, {}},
                              {"LOAD+PASTE: ASCII aus einer Datei laden und einfügen...",
                               {},
                               menuHandler(&MainWindow::loadAndPaste)},
                              {"PASTE: Zwischenablage auf die Zeichenfläche kopieren...",
                               QKeySequence("Ctrl+V"), menuHandler(&MainWindow::pasteClipboard)}});
  buildEditMenu();
  symbolMenu_ =
      addMenu("Symbol", {{"90° rechts drehen \"r\"", {}, menuHandler(&MainWindow::rotateSymbol)},
                         {"vertikal spiegeln \"s\"", {}, menuHandler(&MainWindow::mirrorSymbol)}});
  // The language menu starts empty; its entries and `languageGroup_` are filled elsewhere.
  languageMenu_ = menuBar()->addMenu("Sprache");
  menuEntries_.push_back(languageMenu_->menuAction());
  languageGroup_ = new QActionGroup(this);
  buildInfoMenu();
}

void MainWindow::buildFileMenu() {
  auto run = [this](void (MainWindow::*handler)()) { return menuHandler(handler); };
  // Save handlers return bool, so they cannot go through menuHandler. This wrapper commits the
  // hand edit the same way and discards the result.
  auto saving = [this](bool (MainWindow::*handler)()) {
    return [this, handler] {
      commitHandEdit();
      (this->*handler)();
    };
  };
  QAction* exportAsc = nullptr;
  QMenu* file = addMenu(
      "&Datei",
      {{"&Neu...", QKeySequence("Ctrl+N"), run(&MainWindow::newDrawing)},
       {"-", {}, {}},
       {"Circuit öffnen...", QKeySequence("Ctrl+O"), run(&MainWindow::openCircuit)},
       {nullptr, QKeySequence("Ctrl+S"), saving(&MainWindow::save), &saveAction_, "Save"},
       {"Circuit speichern unter...", QKeySequence("Ctrl+Shift+S"),
        saving(&MainWindow::saveCircuitAs)},
       {"-", {}, {}},
       {"ASCII ö&ffnen", {}, run(&MainWindow::openAscii)},
       {"ASCII speichern &unter...", {}, run(&MainWindow::saveAsciiAs)},
       {nullptr, QKeySequence("Ctrl+E"), run(&MainWindow::exportDrawing), nullptr, "Export"},
       {"-", {}, {}},
       {"Import *.asc  (LTSpice)", {}, run(&MainWindow::importSchematic)},
       {nullptr, {}, run(&MainWindow::importSchematicFitted), nullptr, "ImportFitted"},
       {nullptr, {}, run(&MainWindow::exportSchematic), &exportAsc, "ExportAsc"},
       {"-", {}, {}},
       {"Drucken...", {}, run(&MainWindow::print)},
       {"Druckereinstellungen...", {}, run(&MainWindow::choosePrintFont)},
       {"-", {}, {}},
       {"&Beenden", {}, run(&MainWindow::quit)}});
  // Both pointers were filled by the items' keep fields during addMenu, so they are not null here.
  saveAction_->setObjectName("save");
  exportAsc->setObjectName("exportAsc");
  // Between Open and Save, as its own entry of no numbered caption.
  buildRecentMenu();
  // Inserting before `saveAction_` puts the recent-files menu between Open and Save, outside
  // `menuEntries_`.
  file->insertMenu(saveAction_, recentMenu_);
}

void MainWindow::buildEditMenu() {
  auto run = [this](void (MainWindow::*handler)()) { return menuHandler(handler); };
  // This ends up pointing at the separator right after Undo.
  QAction* afterUndo = nullptr;  // redo goes in before it
  QMenu* edit = addMenu("&Bearbeiten",
                        {{"Letzter Schritt rückgängig machen... (Undo)", QKeySequence("Ctrl+Z"),
                          run(&MainWindow::undo)},
                         {"-", {}, {}, &afterUndo},
                         {"Symbolbibliothek neu laden...", {}, run(&MainWindow::reloadLibrary)},
                         {"Symbolbibliothek bearbeiten...", {}, run(&MainWindow::editLibrary)},
                         {"MagLine konfigurieren...", {}, run(&MainWindow::configureMagLines)},
                         {"-", {}, {}},
                         {"size1", {}, [this] { chooseSize(SizeChoice::Size1); }, &sizeActions_[0]},
                         {"size2", {}, [this] { chooseSize(SizeChoice::Size2); }, &sizeActions_[1]},
                         {"size3", {}, [this] { chooseSize(SizeChoice::Size3); }, &sizeActions_[2]},
                         {"size4", {}, [this] { chooseSize(SizeChoice::Size4); }, &sizeActions_[3]},
                         {"-", {}, {}},
                         {"neu zeichnen...", QKeySequence("F5"), run(&MainWindow::redraw)},
                         {"-", {}, {}},
                         {"Commands (Experts only)", {}, run(&MainWindow::showCommandWindow)}});
  // An action group is exclusive by default, so only one size can be checked at a time. Size 1
  // starts checked.
  auto* sizes = new QActionGroup(this);
  for (std::size_t i = 0; i < sizeActions_.size(); ++i) {
    sizeActions_[i]->setObjectName(QString("size%1").arg(i + 1));
    sizeActions_[i]->setCheckable(true);
    sizes->addAction(sizeActions_[i]);
  }
  sizeActions_[0]->setChecked(true);
  // Redo sits under undo.
  redoAction_ = new QAction(edit);
  redoAction_->setObjectName("Redo1");
  nameCaption("Redo", redoAction_);
  redoAction_->setShortcuts({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});
  connect(redoAction_, &QAction::triggered, this, run(&MainWindow::redo));
  // Inserting before the separator places Redo directly under Undo.
  edit->insertAction(afterUndo, redoAction_);
}

void MainWindow::buildInfoMenu() {
  // The Info menu uses fixed English captions and is not in `menuEntries_`, so no language text
  // replaces them. Both the license entry and the about entry open showAbout.
  QMenu* info = menuBar()->addMenu("&Info");
  QAction* help = info->addAction("&Help");
  help->setShortcut(QKeySequence("F1"));
  connect(help, &QAction::triggered, this, &MainWindow::showHelp);
  info->addSeparator();
  connect(info->addAction("Ombrex Homepage..."), &QAction::triggered, this,
          &MainWindow::visitHomepage);
  info->addSeparator();
  connect(info->addAction("License and Credits"), &QAction::triggered, this,
          &MainWindow::showAbout);
  connect(info->addAction("about Ombrex..."), &QAction::triggered, this, &MainWindow::showAbout);
}

void MainWindow::buildViewMenu() {
  // This needs `symbolMenu_`, so it may only run after buildMenus. The view menu's captions all
  // come from named texts, outside the numbered order.
  viewMenu_ = new QMenu(this);
  viewMenu_->setObjectName("viewMenu");
  // Between "Bearbeiten" and "Symbol": the first five menus keep their order for the language
  // file.
  menuBar()->insertMenu(symbolMenu_->menuAction(), viewMenu_);
  nameCaption("View", viewMenu_->menuAction());
  gridAction_ = viewMenu_->addAction(QString());
  nameCaption("GridLines", gridAction_);
  gridAction_->setObjectName("gridLines");
  gridAction_->setCheckable(true);
  // The box is checked before toggled is connected, so setGridLinesShown is not called while
  // building. Unicode lines start unchecked.
  gridAction_->setChecked(true);
  connect(gridAction_, &QAction::toggled, this, &MainWindow::setGridLinesShown);
  unicodeAction_ = viewMenu_->addAction(QString());
  nameCaption("UnicodeLines", unicodeAction_);
  unicodeAction_->setObjectName("unicodeLines");
  unicodeAction_->setCheckable(true);
  connect(unicodeAction_, &QAction::toggled, this, &MainWindow::setUnicodeLinesShown);
  viewMenu_->addSeparator();
  // This addAction overload connects the action to zoomIn directly, with no commitHandEdit step
  // before it.
  zoomInAction_ = viewMenu_->addAction(QString(), this, &MainWindow::zoomIn);
  // Ctrl+= as well: on many keyboards "+" needs Shift.
  zoomInAction_->setShortcuts({QKeySequence::ZoomIn, QKeySequence("Ctrl+=")});
  zoomOutAction_ = viewMenu_->addAction(QString(), this, &MainWindow::zoomOut);
  zoomOutAction_->setShortcuts({QKeySequence::ZoomOut});
  zoomResetAction_ = viewMenu_->addAction(QString(), this, &MainWindow::zoomReset);
  zoomResetAction_->setShortcut(QKeySequence("Ctrl+0"));
  zoomFitAction_ = viewMenu_->addAction(QString(), this, &MainWindow::zoomToFit);
  zoomFitAction_->setObjectName("zoomFit");
  nameCaption("ZoomFit", zoomFitAction_);
  zoomInAction_->setObjectName("zoomIn");
  zoomOutAction_->setObjectName("zoomOut");
  zoomResetAction_->setObjectName("zoomReset");
  nameCaption("ZoomIn", zoomInAction_);
  nameCaption("ZoomOut", zoomOutAction_);
  nameCaption("ZoomReset", zoomResetAction_);
  // Only a setter is stored here, and no built-in text is set, so the filter's placeholder stays
  // unchanged until named texts are applied.
  namedTexts_.emplace_back(
      "FindSymbol", [this](const QString& text) { symbolFilter_->setPlaceholderText(text); });
}

void MainWindow::nameCaption(std::string_view name, QAction* action) {
  // German until the language file is read, as every built-in caption.
  action->setText(QString::fromUtf8(builtInCaption(name, 1)));
  namedTexts_.emplace_back(name, [action](const QString& text) { action->setText(text); });
}

void MainWindow::nameToolTip(std::string_view name, QWidget* widget, const QString& suffix) {
  // The suffix is captured by value and re-added on every language change. For "HintEraser" with
  // "3" the tooltip reads "<text> 3"; an empty suffix leaves just the text.
  const auto set = [widget, suffix](const QString& text) {
    widget->setToolTip(suffix.isEmpty() ? text : text + ' ' + suffix);
  };
  set(QString::fromUtf8(builtInCaption(name, 1)));
  namedTexts_.emplace_back(name, set);
}

void MainWindow::sizeStatusPanels() {
  // Widths from the texts, in the language of the moment: a fixed width cut "Orientation:270".
  // Shaping the two hundred texts is a tenth of the start: once per language.
  if (statusSizedFor_ == document_.languageNumber) return;
  statusSizedFor_ = document_.languageNumber;
  std::array<int, StatusPanels::kCount> widths{};
  for (int i = 0; i < StatusPanels::kCount; ++i) {
    const auto which = static_cast<StatusPanel>(i);
    QLabel* panel = panels_[i];
    const QFontMetrics fm(panel->font());
    int widest = 0;
    for (const std::string& text : widestStatusTexts(which, document_.languageNumber))
      widest = std::max(widest, fm.horizontalAdvance(toQString(text)));
    // Each panel is as wide as its widest text plus frame and margin on both sides plus 8. For
    // example, 100 px of text with a 1 px frame and no margin gives 110.
    const int width = widest + 2 * panel->frameWidth() + 2 * panel->margin() + 8;
    widths[i] = width;
    // The hint's width follows its text (showStatus).
    if (which != StatusPanel::Hint) panel->setFixedWidth(width);
  }
  // The widest the bar gets: the symbol's panels or the MagLine's, never both, beside the
  // coordinates, the hint and the zoom, with the bar's spacing and size grip.
  const auto of = [&widths](StatusPanel panel) { return widths[static_cast<std::size_t>(panel)]; };
  // The tool slot is the larger of Orientation+Mirror and MagLineStart+MagLineEnd, since only one
  // of those pairs shows at a time. For example, 90+70 against 80+60 gives 160.
  const int tools = std::max(of(StatusPanel::Orientation) + of(StatusPanel::Mirror),
                             of(StatusPanel::MagLineStart) + of(StatusPanel::MagLineEnd));
  statusBarWidth_ = of(StatusPanel::Column) + of(StatusPanel::Row) + tools + of(StatusPanel::Hint) +
                    zoomLabel_->sizeHint().width() + 6 * 8 + 24;
}

void MainWindow::fitSymbolListWidth() {
  // Measures in the list's font, with the filter's placeholder as the starting minimum so that
  // text is never cut off.
  const QFontMetrics fm(listBox_->font());
  int widest = fm.horizontalAdvance(symbolFilter_->placeholderText());
  for (const auto& symbol : document_.symbols().symbols()) {
    widest = std::max(widest, fm.horizontalAdvance(toQString(symbol.name)));
  }
  // Item padding, the frame and a vertical scroll bar.
  listBox_->setFixedWidth(widest + 2 * listBox_->frameWidth() +
                          listBox_->verticalScrollBar()->sizeHint().width() + 16);
}

}  // namespace ombrex
