/*
 * Builds and runs the editor's main window: character and tool buttons, the scroll box holding the
 * drawing surface, the filtered symbol list, the menus and an eight-panel status bar, all
 * forwarding to the Editor, which holds the drawing's state. The Editor calls back through
 * EditorLink, and changes come in through the document's hooks: a document change refreshes at
 * once, while screen and status changes queue one refresh per event-loop turn. The constructor
 * loads the MagLine table, the language file and the symbol library, then restores the saved
 * settings. The first paint queues a zero timer whose finishStartup draws the button icons and
 * fills the symbol list.
 */
#include "app/main_form.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

#include "app/about_box.h"
#include "app/ascii_preview.h"
#include "app/command_window.h"
#include "app/cursors.h"
#include "app/drawing_surface.h"
#include "app/export_dialog.h"
#include "app/pick_dialogs.h"
#include "base/file_io.h"
#include "base/messages.h"
#include "base/version.h"
#include "dialogs/magline_settings.h"
#include "dialogs/symbol_editor.h"
#include "document/circuit_file.h"
#include "lines/magline_table.h"
#include "qtutil/key_router.h"
#include "qtutil/qt_keys.h"
#include "qtutil/qt_text.h"
#include "startup/data_files.h"
#include "startup/language_file.h"
#include "symbols/library_file.h"
#include "textio/ascii_text.h"
#include "textio/paste_buffer.h"
#include "textio/qt/printing.h"

namespace ombrex {
namespace {

// Zoom steps in percent; Ctrl+Plus, Ctrl+Minus and Ctrl+wheel walk along them.
constexpr int kZoomSteps[] = {50, 67, 75, 90, 100, 110, 125, 150, 175, 200, 250, 300, 350, 400};

// The settings that are not data files: window geometry, zoom, grid lines. The language file
// stays the only place for the language.
std::unique_ptr<QSettings> openSettings() {
  // A new QSettings object on each call, as an INI file in the user scope. Callers open it, read
  // or write a few keys and let it go, so values are not kept between calls.
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "ombrex",
                                     "ombrex");
}

const QString kWindowCaption =
    toQString(kDatedName) + QStringLiteral("                    drawn by the Ombrex developers");

// The four straight-line tool buttons, one per end mark of `kEndMarks`, in its order.
struct LineButton {
  // The button's object name.
  const char* name;
  // The text drawn into the button's icon; a newline starts a second line.
  const char* glyph;
  // The tooltip until the language file gives a hint for this button.
  const char* hint;
};
// Button i goes with kEndMarks[i]: buildPanels connects it to selectStraightLineTool with that
// mark, and showTool checks it only while that mark is the editor's end mark.
constexpr std::array<LineButton, kEndMarks.size()> kLineButtons{{
    {"lb1", "---", "einfache Linie"},
    {"lb2", "o-o", "Linie mit Start/Endpunkt o"},
    {"lb3", "+-+", "Linie mit Start/Endpunkt +"},
    {"lb4", ".\n|\n'", "Linie mit Abschluß"},
}};

// A tool button's glyph: the characters the tool draws, in the drawing's own font.
QIcon glyphIcon(const QString& text) {
  // 36 by 26 pixels, the icon size that toolButton sets, so a tool button's glyph is not scaled.
  QPixmap pixmap(36, 26);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  QFont font("Courier");
  font.setStyleHint(QFont::TypeWriter);
  // A pixel size rather than a point size, so the glyph has the same size whatever the screen's
  // resolution.
  font.setPixelSize(11);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::black);
  // Centred in the whole pixmap; a glyph with newlines, such as "+-.\n  |", is centred as a block
  // of lines.
  p.drawText(pixmap.rect(), Qt::AlignCenter, text);
  return QIcon(pixmap);
}

}  // namespace

// The editor's host: what the editor tells the window it shows, and the system clipboard; the
// person's answers come from the window's dialogs.
class TmainForm::EditorLink : public Host {
 public:
  explicit EditorLink(TmainForm& window) : window_(window) {}

  // Messages and questions go to the window's dialog host; the clipboard calls use the system
  // clipboard directly, converting between the editor's bytes and QString.
  void showMessage(std::string_view text) override { window_.dialogs_->showMessage(text); }
  Answer confirm(std::string_view text, std::string_view caption, MessageIcon icon) override {
    return window_.dialogs_->confirm(text, caption, icon);
  }
  std::optional<std::size_t> chooseOverlappingItem(
      const std::vector<std::string>& entries) override {
    return window_.dialogs_->chooseOverlappingItem(entries);
  }
  SelectionAction askSelectionAction() override { return window_.dialogs_->askSelectionAction(); }
  std::string clipboardText() override { return toBytes(QGuiApplication::clipboard()->text()); }
  void setClipboardText(std::string_view bytes) override {
    QGuiApplication::clipboard()->setText(toQString(bytes));
  }
  // Called by the editor after a change of tool, so the checked buttons and the list's current row
  // follow it.
  void toolChanged() override { window_.showTool(); }
  void setTextEditText(std::string_view text) override {
    window_.textEdit_->setText(toQString(text));
  }
  // The editor starts and stops the blink timer; each 300 ms timeout calls blinkTick.
  void setBlinkTimer(TimerState state) override {
    if (state == TimerState::Running) {
      window_.blink_->start();
    } else {
      window_.blink_->stop();
    }
  }

 private:
  TmainForm& window_;
};

// dialogs_ and files_ are both made from dialogHost_'s pointer, so dialogHost_ must exist before
// them. The host's sync callback uses surface_, which buildPanels sets later; the callback must
// not run before then.
TmainForm::TmainForm(DataFolders folders, QWidget* parent)
    : QMainWindow(parent),
      folders_(std::move(folders)),
      dialogHost_(std::make_unique<DialogHost>(this, [this] { surface_->sync(); })),
      dialogs_(dialogHost_.get()),
      files_(dialogHost_.get()),
      editorLink_(std::make_unique<EditorLink>(*this)),
      recovery_([this]() -> const CommandList* {
        // Recovery gets the command list only while there is unsaved work; nullptr means there is
        // nothing to keep.
        return editor_->hasUnsavedChanges() ? &document_.commands : nullptr;
      }) {
  setObjectName("mainForm");
  // Main window creation: active size, cursors, caption, editor state, MagLine table, language
  // file, symbol library, in this order.
  document_.grid.setActiveSize(kActiveSizes[0].columns, kActiveSizes[0].rows);
  printFont_ = QFont("Courier New", 10);
  // The hint lets Qt pick another fixed-pitch font when Courier New is not installed.
  printFont_.setStyleHint(QFont::TypeWriter);
  // Registered before buildPanels, whose cursor buttons take their icons from crossCursorPixmap.
  registerCrossCursors();
  setWindowTitle(kWindowCaption);
  // The starting size; restoreSettings later applies the saved geometry or initialSize.
  resize(803, 593);
  // The editor must exist before the hooks below, since each of them calls into it.
  editor_ = std::make_unique<Editor>(document_, *editorLink_);
  blink_ = new QTimer(this);
  blink_->setObjectName("Blink");
  blink_->setInterval(300);
  connect(blink_, &QTimer::timeout, this, [this] { editor_->blinkTick(); });
  // A document change is shown at once (documentChanged), while screen and status changes only
  // queue a refresh, so many small changes in one event turn cost a single sync.
  document_.changed = [this] { documentChanged(); };
  document_.screen.setChangedHook([this] { scheduleRefresh(); });
  document_.status.setChangedHook([this] { scheduleRefresh(); });

  // The table's messages are shown whether or not it loaded; the document keeps its own table
  // unless the load succeeded.
  AutolineLoad autoline = loadMagLineTable(folders_);
  for (const auto& message : autoline.messages) showMessage(message);
  if (autoline.loaded) document_.magLines = autoline.table;

  // Panels and menus come first: the caption and hint loops below need menuEntries_, namedTexts_,
  // languageMenu_ and hintButtons_ filled.
  buildPanels();
  buildMenus();
  buildViewMenu();

  const LanguageLoad menu = loadLanguageFile(folders_);
  // Without the language file the window cannot start: startupFailed_ is set and the library and
  // settings are not loaded. The caller checks startupFailed().
  if (!menu.file) {
    showMessage(menu.missingMessage);
    startupFailed_ = true;
    return;
  }
  const LanguageFile& language = *menu.file;
  if (!language.language.message.empty()) showMessage(language.language.message);
  document_.languageNumber = language.language.number;
  // One checkable entry per language name, numbered from 1; the entry whose number matches the
  // file's is checked, and the exclusive group keeps at most one checked.
  for (std::size_t i = 0; i < language.languageNames.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    QAction* item = languageMenu_->addAction(toQString(language.languageNames[i]));
    item->setObjectName(QString("Sprachmenu%1").arg(number));
    item->setCheckable(true);
    item->setChecked(number == document_.languageNumber);
    languageGroup_->addAction(item);
    // The choice is written to the language file and takes effect at the next start
    // (chooseLanguage).
    connect(item, &QAction::triggered, this, [this, number] { chooseLanguage(number); });
  }
  // Numbered caption lines map to menuEntries_ by position: the menu titles and their entries in
  // the order buildMenus added them, separators included. A separator's line still counts but sets
  // no text.
  for (int i = 0; i < kCaptionLines && i < static_cast<int>(menuEntries_.size()); ++i) {
    if (language.captions[i] && menuEntries_[i] && !menuEntries_[i]->isSeparator()) {
      menuEntries_[i]->setText(toQString(*language.captions[i]));
    }
  }
  // Named captions: the file's text when it has one, else the built-in text in the language number
  // just read.
  for (const auto& [name, set] : namedTexts_) {
    const auto caption = language.namedCaption(name);
    set(caption ? toQString(*caption)
                : QString::fromUtf8(builtInCaption(name, document_.languageNumber)));
  }
  // Hint i goes to hintButtons_[i], in the order buildPanels lists them; a missing hint leaves the
  // built-in tooltip.
  for (int i = 0; i < static_cast<int>(language.hints.size()) && i < kHintLines; ++i) {
    if (language.hints[i] && hintButtons_[i])
      hintButtons_[i]->setToolTip(toQString(*language.hints[i]));
  }

  // The library needs the language number read above. Settings come last, so setZoom and
  // initialSize find the surface and the panels built.
  loadLibrary();
  restoreSettings();
}

TmainForm::~TmainForm() {
  // The key route set in buildPanels captures this window, so it is removed before the window is
  // gone.
  KeyRouter::unroute(this);
}

// Used at start and by reloadLibrary. A fatal load leaves the document's current table and list
// unchanged and sets startupFailed_.
void TmainForm::loadLibrary() {
  LibraryLoad library = loadSymbolLibrary(folders_, document_.languageNumber);
  for (const auto& message : library.messages) showMessage(message);
  if (library.fatal) {
    startupFailed_ = true;
    return;
  }
  // The library load returns its own language number, which replaces the one from the language
  // file.
  document_.languageNumber = library.languageNumber;
  document_.symbols = std::move(library.table);
  // The list's width is part of the window's layout, so it is fitted now even when its rows
  // wait for the first paint.
  fitSymbolListWidth();
  fillSymbolList();
  // Row 0 becomes the symbol tool; with an empty library the tool is left as it was.
  if (document_.symbols.count() > 0) editor_->chooseSymbolFromList(0);
}

void TmainForm::fillSymbolList() {
  // Before the first paint the list stays empty; finishStartup fills it.
  if (startupPending_) return;
  listBox_->clear();
  for (const auto& symbol : document_.symbols.symbols()) listBox_->addItem(toQString(symbol.name));
  // Hidden rows keep their place, so a row stays its symbol's library index.
  filterSymbolList(symbolFilter_->text());
  if (listBox_->count() > 0) {
    // Not a person's choice: the list may already have the focus.
    const QSignalBlocker block(listBox_);
    // The editor's index is clamped to the rows there are: after a reload with fewer symbols,
    // index 12 with 10 rows selects row 9.
    listBox_->setCurrentRow(std::clamp(editor_->symbolListIndex(), 0, listBox_->count() - 1));
  }
}

void TmainForm::timerEvent(QTimerEvent* event) {
  // Only startupTimer_'s tick is handled here; every other timer goes to the base class.
  if (event->timerId() != startupTimer_.timerId()) return QMainWindow::timerEvent(event);
  finishStartup();
}

// Its work runs once: later calls only stop the timer and return. The filter, the first-match
// choice and the symbol editor call it, so the list is full before they use it.
void TmainForm::finishStartup() {
  startupTimer_.stop();
  if (!startupPending_) return;
  startupPending_ = false;
  // The icons were queued in pendingGlyphs_ by toolButton and the eraser loop; they are painted
  // only now, after the first paint.
  for (const auto& [button, glyph] : pendingGlyphs_) button->setIcon(glyphIcon(glyph));
  pendingGlyphs_.clear();
  // Hidden while the filter is empty, as it is at start.
  symbolFilter_->setClearButtonEnabled(true);
  fillSymbolList();
}

// Creates every widget of the window and sets surface_, listBox_, symbolFilter_, textEdit_ and the
// other pointers the rest of the window uses, so it runs before anything reads them.
void TmainForm::buildPanels() {
  auto* central = new QWidget(this);
  auto* outer = new QVBoxLayout(central);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // Top panel: character buttons, editor mode and the text tool (typing tools come next).
  auto* top = new QWidget(central);
  top->setFixedHeight(32);
  auto* topLayout = new QHBoxLayout(top);
  topLayout->setContentsMargins(4, 2, 4, 2);
  topLayout->setSpacing(2);
  // Button i chooses kCharacterButtons[i].ch and shows that character as its label.
  for (int i = 0; i < static_cast<int>(kCharacterButtons.size()); ++i) {
    const CharacterButton& entry = kCharacterButtons[i];
    auto* button = new QToolButton(top);
    button->setObjectName(QString("CharButton%1").arg(entry.number));
    button->setText(QString(QChar(static_cast<char16_t>(entry.ch))));
    button->setFixedSize(24, 24);
    // NoFocus on the buttons keeps the keyboard focus on the list or a text box, which keyInWindow
    // relies on to tell typing into a box from typing into the drawing.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, [this, i] { chooseCharacterButton(i); });
    topLayout->addWidget(button);
  }
  // Kept as a member because hintButtons_ gives it a tooltip from the language file.
  editorButton_ = new QPushButton("Editor", top);
  auto* editorButton = editorButton_;
  editorButton->setObjectName("editModeB");
  editorButton->setFocusPolicy(Qt::NoFocus);
  connect(editorButton, &QPushButton::clicked, this, [this] { startEditorMode(); });
  auto* textButton = new QPushButton("Text:", top);
  textButton->setObjectName("TextmodeB");
  textButton->setFocusPolicy(Qt::NoFocus);
  connect(textButton, &QPushButton::clicked, this, [this] { takeTextFromBox(); });
  textEdit_ = new QLineEdit(toQString(kTextEditStartText), top);
  textEdit_->setObjectName("textedit");
  // Return in the box takes its text as "Text:" does.
  connect(textEdit_, &QLineEdit::returnPressed, this, [this] { takeTextFromBox(); });
  topLayout->addSpacing(8);
  topLayout->addWidget(editorButton);
  topLayout->addWidget(textButton);
  topLayout->addWidget(textEdit_, 1);
  outer->addWidget(top);

  auto* middle = new QHBoxLayout;
  middle->setSpacing(0);
  outer->addLayout(middle, 1);

  // Left panel: clipboard, erasers, cursors.
  auto* left = new QWidget(central);
  // As wide as its labels need ("Clipb." is wider than a button).
  left->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(1, 2, 1, 2);
  leftLayout->setSpacing(2);
  leftLayout->addWidget(new QLabel("Clipb.", left));
  QToolButton* bclip =
      toolButton("BClip", "COPY", "COPY: ganze Zeichnung in die Zwischenablage kopieren",
                 &TmainForm::copyDrawing);
  QToolButton* paste =
      toolButton("pasteclipB", "PST", "PASTE: Zwischenablage einfügen", &TmainForm::pasteClipboard);
  QToolButton* loadPaste =
      toolButton("loadpasteB", "LOAD", "LOAD+PASTE: ASCII aus einer Datei laden und einfügen",
                 &TmainForm::loadAndPaste);
  for (auto* b : {bclip, paste, loadPaste}) {
    b->setFixedSize(30, 26);
    leftLayout->addWidget(b);
  }
  leftLayout->addWidget(new QLabel("Del:", left));
  for (int i = 1; i <= 4; ++i) {
    auto* eraser = new QToolButton(left);
    eraser->setObjectName(QString("e%1").arg(i));
    // Eraser i shows i + 1 copies of the same character: e1 shows two, e4 five. Its icon waits for
    // finishStartup like the tool buttons'.
    pendingGlyphs_.emplace_back(eraser, QString(i + 1, QChar(0x2591)));
    // Only the first eraser has a tooltip.
    eraser->setToolTip(i == 1 ? "Radierer / Eraser" : QString());
    eraser->setFixedSize(30, 26);
    eraser->setFocusPolicy(Qt::NoFocus);
    connect(eraser, &QToolButton::clicked, this, [this, i] { chooseEraser(i); });
    leftLayout->addWidget(eraser);
  }
  leftLayout->addWidget(new QLabel("Cur.", left));
  const char* const cursorNames[] = {"SpeedButton4", "SpeedButton5", "SpeedButton6",
                                     "SpeedButton11"};
  // Each button sets the surface's pointer to cross cursor i; the editor is not told.
  for (int i = 0; i < 4; ++i) {
    auto* button = new QToolButton(left);
    button->setObjectName(cursorNames[i]);
    button->setIcon(QIcon(crossCursorPixmap(i)));
    button->setFixedSize(30, 26);
    connect(button, &QToolButton::clicked, this,
            [this, i] { surface_->setCursor(crossCursor(i)); });
    leftLayout->addWidget(button);
  }
  leftLayout->addStretch(1);
  middle->addWidget(left);

  // Centre: the scroll box with the drawing surface.
  scrollBox_ = new QScrollArea(central);
  scrollBox_->setObjectName("SB");
  // The surface is the scroll box's widget but is not resized to it: its size comes from
  // applyActiveSize and the zoom, and the box scrolls over it.
  surface_ = new DrawingSurface(document_, scrollBox_);
  scrollBox_->setWidget(surface_);
  scrollBox_->setWidgetResizable(false);
  scrollBox_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  scrollBox_->setBackgroundRole(QPalette::Window);
  // A press on the drawing leaves the keyboard focus where it was (the text box or the list).
  scrollBox_->setFocusPolicy(Qt::NoFocus);
  // The window filters the box, the surface and the viewport for Leave and Ctrl+wheel
  // (eventFilter).
  scrollBox_->installEventFilter(this);
  // Qt sends the scroll box no Leave when the pointer goes from the surface into the box's
  // margin or onto a scroll bar; the surface's own Leave covers that.
  surface_->installEventFilter(this);
  // The viewport as well, so Ctrl+wheel zooms over the empty margin around the drawing too.
  scrollBox_->viewport()->installEventFilter(this);
  connect(surface_, &DrawingSurface::pressed, this, &TmainForm::surfacePressed);
  connect(surface_, &DrawingSurface::moved, this, &TmainForm::surfaceMoved);
  middle->addWidget(scrollBox_, 1);

  // Right panel: tool buttons beside the symbol list.
  auto* right = new QWidget(central);
  // As wide as the tools and the longest symbol name need (fitSymbolListWidth), no wider.
  right->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* rightLayout = new QHBoxLayout(right);
  rightLayout->setContentsMargins(2, 2, 2, 2);
  rightLayout->setSpacing(2);
  auto* tools = new QVBoxLayout;
  tools->setSpacing(1);
  QToolButton* rotate =
      toolButton("SpeedButton9", "r\u21bb", "Symbol drehen", &TmainForm::rotateSymbol);
  QToolButton* mirror =
      toolButton("SpeedButton10", "s\u21c4", "Symbol spiegeln", &TmainForm::mirrorSymbol);
  // These buttons pass no handler to toolButton; the lambda after each selects its tool directly.
  QToolButton* magLine = toolButton("SpeedButton8", "+-.\n  |", "\"Magische Linie\" ;-)", nullptr);
  connect(magLine, &QToolButton::clicked, this, [this] { editor_->selectTool(Tool::MagLine); });
  QToolButton* dirLine = toolButton("SpeedButton1", " _/'\n/", QString(), nullptr);
  connect(dirLine, &QToolButton::clicked, this,
          [this] { editor_->selectTool(Tool::DirectionLine); });
  // One button per end mark; a click selects the straight-line tool with that mark.
  for (std::size_t i = 0; i < kLineButtons.size(); ++i) {
    const LineButton& b = kLineButtons[i];
    lineButtons_[i] = toolButton(b.name, b.glyph, QString::fromUtf8(b.hint), nullptr);
    const std::uint8_t mark = kEndMarks[i];
    connect(lineButtons_[i], &QToolButton::clicked, this,
            [this, mark] { editor_->selectStraightLineTool(mark); });
  }
  QToolButton* rect = toolButton("SpeedButton7", ".-.\n'-'", "Rechteck", nullptr);
  connect(rect, &QToolButton::clicked, this, [this] { editor_->selectTool(Tool::Rectangle); });
  QToolButton* move =
      toolButton("moveB", "x\u2192", "Symbol verschieben/löschen", &TmainForm::chooseMoveDelete);
  QToolButton* select = toolButton("selectB", "[ ]", QString(), &TmainForm::chooseSelection);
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
  // All tool buttons take the same fixed size, 40 by 30 pixels, in this order down the column.
  for (auto* b :
       {rotate, mirror, magLine, dirLine, lineButtons_[0], lineButtons_[1], lineButtons_[2],
        lineButtons_[3], rect, move, select, insertRow, insertCol, deleteRow, deleteCol}) {
    b->setFixedSize(40, 30);
    tools->addWidget(b);
  }
  tools->addStretch(1);
  // The buttons showTool checks by tool. The line buttons are checked by end mark instead; rotate
  // and mirror are never checked.
  toolButtons_ = {{Tool::MagLine, magLine},        {Tool::DirectionLine, dirLine},
                  {Tool::Rectangle, rect},         {Tool::MoveDelete, move},
                  {Tool::Selection, select},       {Tool::InsertRow, insertRow},
                  {Tool::InsertColumn, insertCol}, {Tool::DeleteRow, deleteRow},
                  {Tool::DeleteColumn, deleteCol}};
  // The language file's hints come in this order.
  hintButtons_ = {
      rotate, mirror,  lineButtons_[0], lineButtons_[1], lineButtons_[2], lineButtons_[3],
      rect,   magLine, insertRow,       deleteRow,       insertCol,       deleteCol,
      move,   bclip,   paste,           editorButton_,   loadPaste};
  rightLayout->addLayout(tools);
  auto* listColumn = new QVBoxLayout;
  listColumn->setSpacing(2);
  symbolFilter_ = new QLineEdit(right);
  symbolFilter_->setObjectName("symbolFilter");
  connect(symbolFilter_, &QLineEdit::textChanged, this, &TmainForm::filterSymbolList);
  connect(symbolFilter_, &QLineEdit::returnPressed, this, &TmainForm::chooseFirstFilteredSymbol);
  listColumn->addWidget(symbolFilter_);
  listBox_ = new QListWidget(right);
  listBox_->setObjectName("ListBox1");
  // A click chooses the row's symbol even when that row is already current; the next handler
  // covers keyboard moves.
  connect(listBox_, &QListWidget::itemClicked, this, [this] { chooseListedSymbol(); });
  connect(listBox_, &QListWidget::currentRowChanged, this, [this](int) {
    // Arrow keys in the list select the symbol tool as a click does.
    if (listBox_->hasFocus()) chooseListedSymbol();
  });
  listColumn->addWidget(listBox_, 1);
  rightLayout->addLayout(listColumn, 1);
  middle->addWidget(right);

  setCentralWidget(central);

  // Status bar `SBar`: eight panels.
  statusBar()->setObjectName("SBar");
  // One width in pixels per status panel; panel 2 is raised, the rest sunken.
  const int widths[] = {40, 40, 90, 140, 100, 180, 180, 50};
  for (int i = 0; i < StatusPanels::kCount; ++i) {
    panels_[i] = new QLabel(statusBar());
    panels_[i]->setFixedWidth(widths[i]);
    panels_[i]->setFrameStyle(i == 2 ? (QFrame::Panel | QFrame::Raised)
                                     : (QFrame::Panel | QFrame::Sunken));
    statusBar()->addWidget(panels_[i]);
  }
  // A permanent widget, so it sits at the right and is not covered by temporary status messages.
  zoomLabel_ = new QLabel("100 %", statusBar());
  zoomLabel_->setObjectName("zoomPanel");
  statusBar()->addPermanentWidget(zoomLabel_);
  // Every key in the window is offered to keyInWindow first; its return value says whether the key
  // is eaten.
  KeyRouter::route(this, [this](QKeyEvent& key) { return keyInWindow(key); });
}

// The button is made without an icon: its glyph waits in pendingGlyphs_ until finishStartup. A
// null handler leaves the click unconnected for the caller to wire.
QToolButton* TmainForm::toolButton(const char* name, const QString& glyph, const QString& hint,
                                   void (TmainForm::*handler)()) {
  auto* button = new QToolButton(this);
  button->setObjectName(name);
  pendingGlyphs_.emplace_back(button, glyph);
  button->setIconSize(QSize(36, 26));
  button->setToolTip(hint);
  button->setFocusPolicy(Qt::NoFocus);
  if (handler) {
    connect(button, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
  }
  return button;
}

// Each Item makes one menu entry: "-" makes a separator, and a name makes an entry whose caption
// comes from the named captions instead of a numbered line.
void TmainForm::buildMenus() {
  struct Item {
    const char* caption;
    QKeySequence shortcut;
    std::function<void()> handler;  // empty for a separator
    QAction** keep = nullptr;       // where to keep an entry the window changes later
    const char* name = nullptr;     // a named caption instead of a numbered line
  };
  // Wraps a handler so an edit pending in the command window is applied first, and the handler
  // never acts on commands older than what is shown there.
  auto run = [this](void (TmainForm::*handler)()) {
    return std::function<void()>([this, handler] {
      commitHandEdit();
      (this->*handler)();
    });
  };
  // Every menu title and every entry without a name, separators included, goes into menuEntries_,
  // which gives the numbered caption lines their order.
  auto addMenu = [&](const char* caption, const std::vector<Item>& items) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(caption));
    menuEntries_.push_back(menu->menuAction());
    for (const Item& item : items) {
      QAction* action = nullptr;
      if (item.name) {
        action = menu->addAction(QString());
        nameCaption(item.name, action);
      } else if (std::string_view(item.caption) == "-") {
        action = menu->addSeparator();
      } else {
        action = menu->addAction(QString::fromUtf8(item.caption));
      }
      // Separators get neither shortcut nor handler.
      if (!action->isSeparator()) {
        action->setShortcut(item.shortcut);
        connect(action, &QAction::triggered, this, item.handler);
      }
      // Named entries stay out of menuEntries_, so they do not shift the numbering of the lines
      // after them.
      if (!item.name) menuEntries_.push_back(action);
      if (item.keep) *item.keep = action;
    }
    return menu;
  };
  addMenu("&Datei",
          {{"&Neu...", QKeySequence("Ctrl+N"), run(&TmainForm::newDrawing)},
           {"-", {}, {}},
           {"Circuit öffnen...", QKeySequence("Ctrl+O"), run(&TmainForm::openCircuit)},
           {"Circuit speichern unter...", QKeySequence("Ctrl+S"), run(&TmainForm::saveCircuitAs)},
           {"-", {}, {}},
           {"ASCII ö&ffnen", {}, run(&TmainForm::openAscii)},
           {"ASCII speichern &unter...", {}, run(&TmainForm::saveAsciiAs)},
           {nullptr, QKeySequence("Ctrl+E"), run(&TmainForm::exportDrawing), nullptr, "Export"},
           {"-", {}, {}},
           {"Import *.asc  (LTSpice)", {}, run(&TmainForm::importSchematic)},
           {nullptr, {}, run(&TmainForm::importSchematicFitted), nullptr, "ImportFitted"},
           {"-", {}, {}},
           {"Drucken...", {}, run(&TmainForm::print)},
           {"Druckereinstellungen...", {}, run(&TmainForm::choosePrintFont)},
           {"-", {}, {}},
           {"&Beenden", {}, run(&TmainForm::quit)}});
  addMenu("&Zwischenablage", {{"COPY: ganze Zeichnung in die Zwischenablage kopieren...",
                               QKeySequence("Ctrl+C"), run(&TmainForm::copyDrawing)},
                              {"-", {}, {}},
                              {"LOAD+PASTE: ASCII aus einer Datei laden und einfügen...",
                               {},
                               run(&TmainForm::loadAndPaste)},
                              {"PASTE: Zwischenablage auf die Zeichenfläche kopieren...",
                               QKeySequence("Ctrl+V"), run(&TmainForm::pasteClipboard)}});
  // Set to the separator under undo, through the Item's keep pointer.
  QAction* afterUndo = nullptr;  // redo goes in before it
  QMenu* edit = addMenu("&Bearbeiten",
                        {{"Letzter Schritt rückgängig machen... (Undo)", QKeySequence("Ctrl+Z"),
                          run(&TmainForm::undo)},
                         {"-", {}, {}, &afterUndo},
                         {"Symbolbibliothek neu laden...", {}, run(&TmainForm::reloadLibrary)},
                         {"Symbolbibliothek bearbeiten...", {}, run(&TmainForm::editLibrary)},
                         {"MagLine konfigurieren...", {}, run(&TmainForm::configureMagLines)},
                         {"-", {}, {}},
                         {"size1", {}, [this] { chooseSize(SizeChoice::Size1); }, &sizeActions_[0]},
                         {"size2", {}, [this] { chooseSize(SizeChoice::Size2); }, &sizeActions_[1]},
                         {"size3", {}, [this] { chooseSize(SizeChoice::Size3); }, &sizeActions_[2]},
                         {"size4", {}, [this] { chooseSize(SizeChoice::Size4); }, &sizeActions_[3]},
                         {"-", {}, {}},
                         {"neu zeichnen...", QKeySequence("F5"), run(&TmainForm::redraw)},
                         {"-", {}, {}},
                         {"Commands (Experts only)", {}, run(&TmainForm::showCommandWindow)}});
  // An exclusive group: one size is checked at a time, size1 at start, matching the constructor's
  // first active size.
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
  connect(redoAction_, &QAction::triggered, this, run(&TmainForm::redo));
  edit->insertAction(afterUndo, redoAction_);
  symbolMenu_ = addMenu("Symbol", {{"90° rechts drehen \"r\"", {}, run(&TmainForm::rotateSymbol)},
                                   {"vertikal spiegeln \"s\"", {}, run(&TmainForm::mirrorSymbol)}});
  // A numbered entry with no items yet; the constructor adds one entry per language.
  languageMenu_ = menuBar()->addMenu("Sprache");
  menuEntries_.push_back(languageMenu_->menuAction());
  languageGroup_ = new QActionGroup(this);

  // The Info entries are neither numbered nor named, keep their English captions and are not
  // wrapped in run.
  QMenu* info = menuBar()->addMenu("&Info");
  QAction* help = info->addAction("&Help");
  help->setShortcut(QKeySequence("F1"));
  connect(help, &QAction::triggered, this, &TmainForm::showHelp);
  info->addSeparator();
  connect(info->addAction("Ombrex Homepage..."), &QAction::triggered, this,
          &TmainForm::visitHomepage);
  info->addSeparator();
  connect(info->addAction("License and Credits"), &QAction::triggered, this, &TmainForm::showAbout);
  connect(info->addAction("about Ombrex..."), &QAction::triggered, this, &TmainForm::showAbout);
}

void TmainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The work below runs on the first show only, and not at all after a failed start.
  if (firstShown_ || startupFailed_) return;
  firstShown_ = true;
  // The circuit dialog starts where the examples are, the preview's among the big symbols.
  if (dialogFolder_.isEmpty()) {
    // find gives the examples folder itself, so its parent is where the dialog starts; without it
    // the home folder is used.
    const auto examples = folders_.find("examples");
    dialogFolder_ =
        examples ? QString::fromStdString(examples->parent_path().string()) : QDir::homePath();
  }
  if (bigSymbolFolder_.isEmpty()) {
    const auto bigSymbols = folders_.find("Big_Sym");
    bigSymbolFolder_ = bigSymbols ? QString::fromStdString(bigSymbols->string()) : QDir::homePath();
  }
  // The cell metrics are measured on the shown surface, and the surface is sized from them, before
  // the first full repaint.
  document_.metrics = surface_->measureCellMetrics();
  surface_->applyActiveSize();
  // The first symbol is chosen again now that the metrics are known.
  if (document_.symbols.count() > 0) editor_->chooseSymbolFromList(0);
  // Marks every cell as changed, so the next sync paints the whole image.
  document_.screen.fullRepaint(document_.grid);
  // The symbol list has the focus at start, so keys and shortcuts go to the drawing; the text
  // box takes them once the person clicks into it.
  listBox_->setFocus();
}

void TmainForm::scheduleRefresh() {
  // refreshPending_ folds any number of hook calls made before the queued call runs into one
  // refresh.
  if (refreshPending_) return;
  refreshPending_ = true;
  QMetaObject::invokeMethod(
      this, [this] { refresh(); }, Qt::QueuedConnection);
}

void TmainForm::refresh() {
  // Cleared first, so a change made during the refresh queues a new one.
  refreshPending_ = false;
  surface_->sync();
  showStatus();
}

void TmainForm::documentChanged() {
  // A change is shown at once, so what follows in the same handler (a dialog, a test) sees it.
  refresh();
  // An open command window is kept in step with the command list.
  if (commandWindow_ && commandWindow_->isVisible()) commandWindow_->showCommands();
  const bool unsaved = editor_->hasUnsavedChanges();
  // Recovery is told after every change whether there is unsaved work.
  recovery_.drawingChanged(unsaved);
}

void TmainForm::commitHandEdit() {
  // Applies what was typed into the command window, if there is one, before anything acts on the
  // commands.
  if (commandWindow_) commandWindow_->applyEdit();
}

void TmainForm::showStatus() {
  // Only panels whose text changed are touched: every label change costs a repaint.
  for (int i = 0; i < StatusPanels::kCount; ++i) {
    const std::string_view text = document_.status.panelText(i);
    if (text == shownStatus_[i]) continue;
    shownStatus_[i] = text;
    // A label that may change its height asks the whole window to lay itself out again on every
    // new text, repainting the scroll bars and the status bar with each mouse move. Once shown,
    // a panel keeps the height the status bar gave it.
    QLabel* panel = panels_[i];
    if (panel->minimumHeight() != panel->maximumHeight() && panel->isVisible())
      panel->setFixedHeight(panel->height());
    panel->setText(toQString(text));
  }
}

void TmainForm::showTool() {
  // setCheckable runs on each call; a tool button shows checked only while its tool is the
  // editor's.
  for (auto& [tool, button] : toolButtons_) {
    button->setCheckable(true);
    button->setChecked(editor_->tool() == tool);
  }
  for (std::size_t i = 0; i < lineButtons_.size(); ++i) {
    lineButtons_[i]->setCheckable(true);
    lineButtons_[i]->setChecked(editor_->tool() == Tool::StraightLine &&
                                editor_->endMark() == kEndMarks[i]);
  }
  // Blocked so moving the row does not fire currentRowChanged and call back into the editor.
  if (editor_->tool() == Tool::Symbol && listBox_->currentRow() != editor_->symbolListIndex()) {
    const QSignalBlocker block(listBox_);
    listBox_->setCurrentRow(editor_->symbolListIndex());
  }
}

void TmainForm::surfacePressed(Qt::MouseButton button, int x, int y) {
  // Left, right and middle map to the editor's buttons; any other button returns before the
  // command window is touched.
  MouseButton b = MouseButton::Left;
  switch (button) {
    case Qt::LeftButton:
      b = MouseButton::Left;
      break;
    case Qt::RightButton:
      b = MouseButton::Right;
      break;
    case Qt::MiddleButton:
      b = MouseButton::Middle;
      break;
    default:
      return;  // Back, Forward and the other extra buttons draw nothing
  }
  // The command window's edit is applied before the press can change the drawing.
  commitHandEdit();
  editor_->mouseDown(b, x, y);
}

void TmainForm::surfaceMoved(int x, int y) {
  editor_->mouseMove(x, y);
}

bool TmainForm::isTextBox(const QWidget* widget) const {
  return widget && (widget == textEdit_ || widget == symbolFilter_);
}

void TmainForm::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  // startupQueued_ makes the first paint queue the start once; after finishStartup,
  // startupPending_ is false and nothing more is queued.
  if (!startupPending_ || startupQueued_) return;
  // The window's first paint, which paints the drawing too, whether or not the drawing shows.
  // What waited comes after everything this paint queued (a timed start ends there), before the
  // person can reach the list or the tools: a zero timer started from a queued call.
  startupQueued_ = true;
  QMetaObject::invokeMethod(
      this, [this] { startupTimer_.start(0, this); }, Qt::QueuedConnection);
}

bool TmainForm::eventFilter(QObject* watched, QEvent* event) {
  // Leave is only passed on to the editor; returning false lets the widget handle it too.
  if ((watched == scrollBox_ || watched == surface_) && event->type() == QEvent::Leave) {
    editor_->mouseLeftSurface();
    return false;
  }
  if ((watched == surface_ || (scrollBox_ && watched == scrollBox_->viewport())) &&
      event->type() == QEvent::Wheel) {
    // Over the surface as over the margin around it.
    auto* wheel = static_cast<QWheelEvent*>(event);
    // A wheel without Ctrl is left to the scroll box, which scrolls.
    if (!(wheel->modifiers() & Qt::ControlModifier)) return false;
    wheelDelta_ += wheel->angleDelta().y();
    // Example: two touchpad events of 60 give 0 steps and then 1, with nothing left over; a delta
    // of -240 gives -2 steps. A delta of -60 gives 0 steps and is kept.
    const int steps = wheelDelta_ / 120;  // a touchpad's small deltas add up to one notch
    wheelDelta_ -= steps * 120;
    // The wheel's position is mapped into the viewport's coordinates, which setZoom takes its
    // anchor in.
    const QPoint at =
        static_cast<QWidget*>(watched)->mapTo(scrollBox_->viewport(), wheel->position().toPoint());
    if (steps != 0) zoomBy(steps, at);
    // Eaten even when no whole step was made, so the box does not scroll under a Ctrl+wheel.
    return true;
  }
  return false;
}

bool TmainForm::keyInWindow(QKeyEvent& keyEvent) {
  // A window that is not active, with a dialog or the symbol editor in front, gets no keys.
  if (!isActiveWindow()) return false;
  const bool inTextBox = isTextBox(QApplication::focusWidget());
  // In editor mode the typing goes to the drawing, unless the person clicked into a text box:
  // then the box gets its keys, as any text field does.
  if (inTextBox && editor_->tool() == Tool::EditorMode) return false;
  // The window sees every key before its controls.
  const Key key = keyOf(keyEvent.key());
  // As on the platform the design comes from, a consumed key-down still produces its
  // character: key-down and key-press are separate steps.
  commitHandEdit();
  const bool consumed = editor_->keyDown(key);
  const QString text = keyEvent.text();
  const KeyFocus focus = inTextBox ? KeyFocus::TextEdit : KeyFocus::Elsewhere;
  bool eaten = consumed;
  // Control characters (Escape among them) are never typed into the drawing: an invisible
  // byte in an exported text is a fault.
  if (!text.isEmpty() && text[0].isPrint() &&
      !(keyEvent.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    // Only the first byte of the first character reaches the editor.
    const std::string bytes = toBytes(text.left(1));
    editor_->keyPress(static_cast<std::uint8_t>(bytes[0]), focus);
    // The symbol list never searches by typed letters; a text box keeps its characters.
    eaten = eaten || !inTextBox;
  } else if (key == Key::Return || key == Key::Backspace) {
    // Return and Backspace reach keyPress as 13 and 8 though their text is not printable; eaten is
    // left as keyDown set it, so a text box still gets them unless the key was consumed.
    editor_->keyPress(key == Key::Return ? 13 : 8, focus);
  }
  return eaten;
}

void TmainForm::closeEvent(QCloseEvent* event) {
  commitHandEdit();
  // With unsaved work, any answer but Yes keeps the window open.
  if (editor_->hasUnsavedChanges() && confirm(bilingual(messages::kQuitQuestion), kDatedName,
                                              MessageIcon::Question) != Answer::Yes) {
    event->ignore();
    return;
  }
  // Settings are saved, and the recovery data removed, only on a close that goes through.
  saveSettings();
  if (commandWindow_) commandWindow_->close();
  recovery_.remove();
  event->accept();
}

bool TmainForm::mayDiscardDrawing() {
  return !editor_->hasUnsavedChanges() || confirm(bilingual(messages::kDiscardQuestion), kDatedName,
                                                  MessageIcon::Question) == Answer::Yes;
}

void TmainForm::newDrawing() {
  editor_->clearDrawing();
}

void TmainForm::openCircuit() {
  const QString name = files_->askOpenFile("Ombrex [*.obx] (*.obx)", dialogFolder_);
  // A cancelled dialog gives an empty name, which skips the discard question and passes no
  // commands on.
  if (!name.isEmpty() && !mayDiscardDrawing()) return;
  openCircuitFile(name);
}

void TmainForm::openCircuitFile(const QString& name) {
  std::optional<CommandList> commands;
  // On an empty name or a failed read the editor gets std::nullopt; the names and the dialog
  // folder change only after a good read.
  if (!name.isEmpty()) {
    CircuitRead read = readCircuitFile(name.toStdString());
    if (read.ok) {
      if (auto interrupted = interruptedSave(name.toStdString())) showMessage(*interrupted);
      commands = std::move(read.commands);
      circuitName_ = QFileInfo(name).fileName();
      circuitPath_ = QFileInfo(name).absoluteFilePath();
      dialogFolder_ = QFileInfo(name).absolutePath();
    } else {
      showMessage(read.error);
    }
  }
  editor_->openCircuit(std::move(commands));
  // A moved-from optional stays engaged, so commands still tells whether a file was read. Recovery
  // data is removed then, or when the editor reports nothing unsaved.
  if (commands || !editor_->hasUnsavedChanges()) recovery_.remove();
}

void TmainForm::openFile(const QString& name) {
  // Opened once first, so a file that cannot be read (a pipe or a device included) gives the
  // usual message whatever its kind. A text file is read as far as its preview keeps.
  const QString suffix = QFileInfo(name).suffix().toLower();
  // Every suffix but obx and asc is read as text, compared in lower case: "plan.TXT" and "notes"
  // are read as text, "a.OBX" opens as a circuit.
  const bool text = suffix != "obx" && suffix != "asc";
  PasteFileRead file = text ? readPasteFile(name.toStdString()) : PasteFileRead{};
  const std::optional<std::string> problem =
      text ? (file.ok ? std::nullopt : std::optional(file.error)) : fileProblem(name.toStdString());
  if (problem) {
    showMessage(*problem);
    return;
  }
  // The discard question comes only after the file is known to be readable.
  if (!mayDiscardDrawing()) return;
  if (suffix == "obx") {
    openCircuitFile(name);
  } else if (suffix == "asc") {
    importAsc(name);
  } else {
    if (auto interrupted = interruptedSave(name.toStdString())) showMessage(*interrupted);
    editor_->openAscii(std::move(file.text.lines));
    showReplacedControlBytes(file.text.replacedControlBytes);
  }
}

QString TmainForm::chooseFileToWrite(const QString& filter, const QString& suggested,
                                     const QString& suffix) {
  // The suggested name is offered inside the last dialog folder.
  const QString name = files_->askSaveFile(filter, QDir(dialogFolder_).filePath(suggested), suffix);
  // Empty when the dialog was cancelled or overwriting was refused.
  if (name.isEmpty()) return {};
  if (QFileInfo::exists(name) &&
      confirm(bilingual(messages::kOverwriteQuestion), "File already exists!", MessageIcon::Stop) !=
          Answer::Yes) {
    return {};
  }
  return name;
}

void TmainForm::saveCircuitAs() {
  const QString name = chooseFileToWrite("Ombrex (*.obx)", circuitName_, "obx");
  if (name.isEmpty()) return;
  // The folder is remembered even when writing then fails.
  dialogFolder_ = QFileInfo(name).absolutePath();
  if (auto error = writeCircuitFile(name.toStdString(), document_.commands)) {
    showMessage(*error);
    return;
  }
  circuitName_ = QFileInfo(name).fileName();
  circuitPath_ = QFileInfo(name).absoluteFilePath();
  // Only a write that succeeded marks the drawing saved and removes the recovery data.
  editor_->markSaved();
  recovery_.remove();
}

void TmainForm::saveAsciiAs() {
  const QString name = chooseFileToWrite(
      "Textfile *.txt (*.txt);;all files , alle  Dateien *.* (*)", asciiName_, "txt");
  if (name.isEmpty()) return;
  if (auto error = writeFileAtomically(name.toStdString(), exportText(document_.grid))) {
    showMessage(*error);
    return;
  }
  asciiName_ = QFileInfo(name).fileName();
  // Saving the text marks the drawing saved as a circuit save does.
  editor_->markSaved();
  recovery_.remove();
}

void TmainForm::exportDrawing() {
  // The dialog gets the settings for its own choices, and services for choosing the file,
  // reporting and rendering the PNG.
  const auto settings = openSettings();
  ExportDialog::Services services;
  services.chooseFile = [this](const QString& filter, const QString& suggested,
                               const QString& suffix) {
    const QString name = chooseFileToWrite(filter, suggested, suffix);
    if (!name.isEmpty()) dialogFolder_ = QFileInfo(name).absolutePath();
    return name;
  };
  services.report = [this](std::string_view text) { showMessage(text); };
  services.renderPng = [this](const ExportOptions& options) {
    // Drawn with document_.metrics, the cell at 100 %, and the default look.
    return drawingImage(document_.grid, options, document_.metrics);
  };
  ExportDialog dialog(document_.grid, document_.metrics, document_.languageNumber, *settings,
                      std::move(services), this);
  files_->runExportDialog(dialog);
}

void TmainForm::importSchematic() {
  // The notice is shown before the first import of each run only.
  if (!importNoticeShown_) {
    importNoticeShown_ = true;
    showMessage(messages::kAscImportNotice);
  }
  const QString name = files_->askOpenFile("LT Spice Schematics [*.asc] (*.asc)", dialogFolder_);
  if (name.isEmpty() || !mayDiscardDrawing()) return;
  importAsc(name);
}

void TmainForm::importAsc(const QString& name) {
  // Used by the menu and by openFile; the import's messages come first, then those from replaying
  // its commands.
  const AscFileImport result = ascImporter_.importFile(document_, name.toStdString());
  showImportMessages(result.messages, name.toStdString());
  for (const std::string& message : result.replay.messages) showMessage(message);
}

// The fitted import: scaled to fit, in the smallest size that holds it, which the size menu then
// shows. It reads its tables anew each time, so edits to the alias file count at once.
void TmainForm::importSchematicFitted() {
  const QString name = files_->askOpenFile("LT Spice Schematics [*.asc] (*.asc)", dialogFolder_);
  if (name.isEmpty() || !mayDiscardDrawing()) return;
  const AscFittedFileImport result =
      importAscFittedFile(document_, name.toStdString(), loadAscFitData(folders_));
  showImportMessages(result.messages, name.toStdString());
  if (!result.imported) return;
  // Size numbers 1 to 4 check sizeActions_[n - 1]. setChecked does not fire triggered, so
  // chooseSize does not run and the surface is resized here.
  if (result.sizeNumber >= 1 && result.sizeNumber <= 4) {
    sizeActions_[result.sizeNumber - 1]->setChecked(true);
    surface_->applyActiveSize();
  }
  for (const std::string& message : result.replay.messages) showMessage(message);
}

void TmainForm::showImportMessages(const std::vector<AscMessage>& messages,
                                   const std::filesystem::path& file) {
  // The silence covers the parts not found only: a file that cannot be imported, or lines the
  // import could not read, are always told.
  std::vector<const AscMessage*> shown;
  bool missingSymbols = false;
  for (const AscMessage& message : messages) {
    // Once silenced, missing-symbol messages are dropped; every other kind is always kept.
    if (message.kind == AscMessageKind::MissingSymbol) {
      if (missingSymbolsSilenced_) continue;
      missingSymbols = true;
    }
    shown.push_back(&message);
  }
  if (shown.empty()) return;
  // A single message that is not about a missing symbol shows in a plain box; two or more
  // messages, or any missing-symbol message, go into one report.
  if (shown.size() == 1 && !missingSymbols) {
    showMessage(shown.front()->text);
    return;
  }
  // One report per import, however many lines the file gets wrong: a box per message would
  // be thousands of boxes for a damaged file.
  const std::string count = std::to_string(shown.size());
  const std::string name = pathText(file.filename());
  const std::string header = bilingual(name + ": " + count + " Meldungen beim Import",
                                       name + ": " + count + " messages from the import");
  std::string list;
  for (const AscMessage* message : shown) {
    list += message->text;
    list += "\r";
  }
  // A true return from the report silences missing-symbol messages for the rest of this run.
  if (dialogs_->showReport(header, list, missingSymbols)) missingSymbolsSilenced_ = true;
}

bool TmainForm::printTo(QPrinter& printer) {
  // The header carries the current date and time and the circuit's full path, empty until a
  // circuit was opened or saved.
  const QString header = printHeader(QDateTime::currentDateTime(), circuitPath_);
  if (!printDrawing(printer, printFont_, document_.grid, header)) {
    showMessage(bilingual(messages::kPrintFailed));
    return false;
  }
  return true;
}

void TmainForm::print() {
  // HighResolution prints at the printer's own resolution.
  QPrinter printer(QPrinter::HighResolution);
  if (!files_->askPrinter(printer)) return;
  printTo(printer);
}

void TmainForm::choosePrintFont() {
  bool ok = false;
  // A cancelled dialog keeps the current print font.
  const QFont font = QFontDialog::getFont(&ok, printFont_, this);
  if (ok) printFont_ = font;
}

void TmainForm::quit() {
  close();
}
void TmainForm::copyDrawing() {
  editor_->copyDrawingToClipboard();
}
void TmainForm::pasteClipboard() {
  // The count of control bytes the paste replaced is shown in the status bar when it is not zero.
  showReplacedControlBytes(editor_->pasteFromClipboard());
}
std::optional<PasteBuffer> TmainForm::previewTextFile() {
  // The file dialog starts in "Big_Sym".
  const QString filter = "Textfile *.txt (*.txt);;all files , alle Dateien *.* (*)";
  TclipbForm preview([this, filter] { return files_->askOpenFile(filter, bigSymbolFolder_); },
                     [this](std::string_view text) { showMessage(text); }, this);
  std::optional<PasteBuffer> lines = preview.run();
  // The preview's buffer becomes the paste buffer whenever it loaded a file, even when run returns
  // no lines.
  if (preview.loaded()) editor_->setPasteBuffer(preview.buffer());
  if (lines) showReplacedControlBytes(preview.replacedControlBytes());
  return lines;
}

void TmainForm::showReplacedControlBytes(std::size_t count) {
  // Shown for 10 seconds (10000 ms) in the status bar.
  if (count > 0)
    statusBar()->showMessage(QString::fromStdString(replacedControlBytesNote(count)), 10000);
}

void TmainForm::loadAndPaste() {
  if (auto lines = previewTextFile()) editor_->startPasteMode(std::move(*lines));
}

void TmainForm::openAscii() {
  auto lines = previewTextFile();
  // The discard question comes only after a file was chosen and accepted in the preview.
  if (lines && mayDiscardDrawing()) editor_->openAscii(std::move(*lines));
}

void TmainForm::undo() {
  editor_->undo();
}
void TmainForm::redo() {
  editor_->redo();
}
void TmainForm::redraw() {
  editor_->redraw();
}
void TmainForm::rotateSymbol() {
  editor_->rotateSymbol();
}
void TmainForm::mirrorSymbol() {
  editor_->mirrorSymbol();
}

void TmainForm::reloadLibrary() {
  loadLibrary();
}

void TmainForm::editLibrary() {
  // The editor window is made once and kept; later calls bring the same window forward.
  if (!symbolEditor_) {
    SymbolEditorLinks links;
    links.mainListNames = [this] {
      // Fills the list first, since it stays empty until finishStartup; each row i is named
      // document_.symbols.name(i + 1).
      finishStartup();
      std::vector<std::string> names;
      for (int i = 0; i < listBox_->count(); ++i) names.push_back(document_.symbols.name(i + 1));
      return names;
    };
    links.reloadLibrary = [this] { reloadLibrary(); };
    links.showMessage = [this](std::string_view text) { showMessage(text); };
    links.reimport = [this] {
      const AscImporter::Reimport result = ascImporter_.reimportLastFile(document_);
      showImportMessages(result.import.messages,
                         ascImporter_.lastFile().value_or(std::filesystem::path()));
      for (const std::string& message : result.replay.messages) showMessage(message);
    };
    symbolEditor_ = new TSeditform(document_, folders_, std::move(links), this);
  }
  symbolEditor_->show();
  symbolEditor_->raise();
  symbolEditor_->activateWindow();
}

void TmainForm::configureMagLines() {
  if (!maglineSettings_) {
    maglineSettings_ = new TmaglineF(
        document_, folders_, [this](std::string_view text) { showMessage(text); }, this);
  }
  // Made once and then shown modally each time.
  maglineSettings_->exec();
}

void TmainForm::chooseCharacterButton(int button) {
  editor_->selectCharacterTool(kCharacterButtons[button].ch);
}

void TmainForm::takeTextFromBox() {
  // The box's text goes to the editor as bytes.
  editor_->selectTextTool(toBytes(textEdit_->text()));
}

void TmainForm::startEditorMode() {
  // The keys go to the window, not the text box, while typing into the drawing.
  listBox_->setFocus();
  editor_->selectTool(Tool::EditorMode);
}

void TmainForm::chooseEraser(int orientation) {
  editor_->selectEraser(orientation);
}

void TmainForm::chooseMoveDelete() {
  editor_->selectTool(Tool::MoveDelete);
}
void TmainForm::chooseSelection() {
  editor_->selectTool(Tool::Selection);
}

void TmainForm::chooseListedSymbol() {
  editor_->chooseSymbolFromList(listBox_->currentRow());
}

void TmainForm::chooseSize(SizeChoice size) {
  // The editor changes its active size first; the surface is then resized to the new grid.
  editor_->setActiveSize(size);
  surface_->applyActiveSize();
}

void TmainForm::showCommandWindow() {
  if (!commandWindow_) {
    // Edits from the window go back through applyHandEdit; closing it redraws the drawing.
    commandWindow_ = new TcommandF(
        document_.commands, [this](CommandList lines) { editor_->applyHandEdit(std::move(lines)); },
        this);
    connect(commandWindow_, &TcommandF::closed, this, [this] { editor_->redraw(); });
  }
  commandWindow_->showCommands();
  commandWindow_->show();
  commandWindow_->raise();
}

void TmainForm::chooseLanguage(int number) {
  const std::optional<std::filesystem::path> found = folders_.find("menu.ini");
  const FileRead file = found ? readFile(*found) : FileRead{};
  if (!file.ok) {
    // The drawing may hold unsaved work: a language file gone missing is no reason to end.
    std::string reason = file.error;
    // When no language file was found, the reason is the list of searched places, its line
    // separators turned into spaces for a one-line message.
    if (!found) {
      std::string searched = folders_.searchedText();
      std::replace(searched.begin(), searched.end(), '\r', ' ');
      reason = "menu.ini: " + searched;
    }
    showMessage(languageNotSavedMessage(reason));
    return;
  }
  // The choice is the user's: the file read (perhaps the installed one) is copied to the user's
  // folder, the old copy kept there as "menu.bak", and the new one written whole.
  const std::filesystem::path menu = folders_.writableFolder() / "menu.ini";
  std::filesystem::path backup = menu;
  backup.replace_extension(".bak");
  std::error_code ec;
  // menu.bak is removed first, then written from the bytes read. Each failing step stops before
  // the next, so menu.ini is never rewritten without a backup.
  std::filesystem::remove(backup, ec);
  if (auto error = writeFileAtomically(backup, file.bytes)) {
    showMessage(languageNotSavedMessage(*error));
    return;
  }
  if (auto error = writeFileAtomically(menu, withLanguageNumber(file.bytes, number))) {
    showMessage(languageNotSavedMessage(*error));
    return;
  }
  // The new language shows only after a restart.
  showMessage(bilingual(messages::kRestartForLanguage));
}

void TmainForm::buildViewMenu() {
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
  gridAction_->setChecked(true);
  connect(gridAction_, &QAction::toggled, this, &TmainForm::setGridLinesShown);
  viewMenu_->addSeparator();
  zoomInAction_ = viewMenu_->addAction(QString(), this, &TmainForm::zoomIn);
  // Ctrl+= as well: on many keyboards "+" needs Shift.
  zoomInAction_->setShortcuts({QKeySequence::ZoomIn, QKeySequence("Ctrl+=")});
  zoomOutAction_ = viewMenu_->addAction(QString(), this, &TmainForm::zoomOut);
  zoomOutAction_->setShortcuts({QKeySequence::ZoomOut});
  zoomResetAction_ = viewMenu_->addAction(QString(), this, &TmainForm::zoomReset);
  zoomResetAction_->setShortcut(QKeySequence("Ctrl+0"));
  zoomInAction_->setObjectName("zoomIn");
  zoomOutAction_->setObjectName("zoomOut");
  zoomResetAction_->setObjectName("zoomReset");
  nameCaption("ZoomIn", zoomInAction_);
  nameCaption("ZoomOut", zoomOutAction_);
  nameCaption("ZoomReset", zoomResetAction_);
  // The filter's placeholder text is a named caption too, set with the others in the constructor.
  namedTexts_.emplace_back(
      "FindSymbol", [this](const QString& text) { symbolFilter_->setPlaceholderText(text); });
}

void TmainForm::nameCaption(std::string_view name, QAction* action) {
  // German until the language file is read, as every built-in caption.
  action->setText(QString::fromUtf8(builtInCaption(name, 1)));
  // Recorded so the constructor can replace the caption with the language file's text.
  namedTexts_.emplace_back(name, [action](const QString& text) { action->setText(text); });
}

void TmainForm::zoomBy(int steps, std::optional<QPoint> anchor) {
  const int current = surface_->zoom();
  const int count = static_cast<int>(std::size(kZoomSteps));
  // The step at or just below the current zoom, so a zoom between steps lands on one.
  int index = 0;
  while (index + 1 < count && kZoomSteps[index + 1] <= current) ++index;
  // Going down from a zoom between steps starts one step higher, so the zoom lands on the step
  // just below: at 80 %, -1 gives 75 %, +1 gives 90 %; at 100 %, +1 gives 110 %.
  if (steps < 0 && kZoomSteps[index] < current) ++index;
  // Clamped to the table, so 400 % plus one step stays 400 %.
  index = std::clamp(index + steps, 0, count - 1);
  setZoom(kZoomSteps[index], anchor);
}

void TmainForm::setZoom(int percent, std::optional<QPoint> anchor) {
  QScrollBar* h = scrollBox_->horizontalScrollBar();
  QScrollBar* v = scrollBox_->verticalScrollBar();
  // The point of the drawing under the anchor (or the viewport's centre), in unzoomed pixels.
  const QPoint at = anchor.value_or(scrollBox_->viewport()->rect().center());
  // The point under the anchor, in unzoomed pixels, is kept under the anchor after the zoom.
  const QPoint base = surface_->toBasePixel(surface_->mapFrom(scrollBox_->viewport(), at));
  surface_->setZoom(percent);
  const QPoint after = surface_->fromBasePixel(base);
  // Each scroll value is the point's new place on the surface minus its place in the viewport: a
  // point that lands at 400 under a viewport x of 100 gives a bar value of 300.
  h->setValue(after.x() - at.x());
  v->setValue(after.y() - at.y());
  zoomLabel_->setText(QString("%1 %").arg(surface_->zoom()));
  // Before the first show (while restoreSettings runs) nothing is written back.
  if (firstShown_) openSettings()->setValue("view/zoom", surface_->zoom());
}

void TmainForm::setGridLinesShown(bool shown) {
  surface_->setGridLinesShown(shown);
  if (gridAction_->isChecked() != shown) gridAction_->setChecked(shown);
  if (firstShown_) openSettings()->setValue("view/gridLines", shown);
}

void TmainForm::restoreSettings() {
  const auto settings = openSettings();
  // Grid lines default to shown and the zoom to 100 % when nothing was saved.
  setGridLinesShown(settings->value("view/gridLines", true).toBool());
  setZoom(settings->value("view/zoom", 100).toInt());
  const QByteArray geometry = settings->value("window/geometry").toByteArray();
  // Without saved geometry, or when it cannot be restored, the window takes initialSize and is
  // centred on the primary screen's free area.
  if (geometry.isEmpty() || !restoreGeometry(geometry)) {
    resize(initialSize());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      move(screen->availableGeometry().center() - rect().center());
    }
  }
}

void TmainForm::saveSettings() const {
  const auto settings = openSettings();
  settings->setValue("window/geometry", saveGeometry());
  settings->setValue("view/zoom", surface_->zoom());
  settings->setValue("view/gridLines", surface_->gridLinesShown());
}

QSize TmainForm::initialSize() const {
  // The surface at the current zoom, plus everything around the scroll box.
  const CellMetrics cell = surface_->zoomedCell();
  // The active area in zoomed cells plus 2 for the frame: 80 columns of 8 pixels give 642.
  const QSize drawing(document_.grid.columns() * cell.width + 2,
                      document_.grid.rows() * cell.height + 2);
  // What the window needs around the scroll box, taken from the two size hints.
  const QSize around = sizeHint() - scrollBox_->sizeHint();
  const int frame = 2 * scrollBox_->frameWidth() + 4;
  QSize wanted(drawing.width() + around.width() + frame,
               drawing.height() + around.height() + frame);
  // Never smaller than 803 by 593 or the minimum size hint.
  wanted = wanted.expandedTo(QSize(803, 593)).expandedTo(minimumSizeHint());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QSize room = screen->availableGeometry().size() * 0.9;
    // At most 90 % of the screen's free area, but never below the minimum size hint.
    wanted = wanted.boundedTo(room.expandedTo(minimumSizeHint()));
  }
  return wanted;
}

void TmainForm::filterSymbolList(const QString& text) {
  finishStartup();
  // Trimmed and case-insensitive: " res" matches "Resistor"; an empty filter shows every row.
  const QString wanted = text.trimmed();
  for (int i = 0; i < listBox_->count(); ++i) {
    QListWidgetItem* item = listBox_->item(i);
    // Rows are hidden, not removed, so row i still stands for the same library symbol.
    item->setHidden(!wanted.isEmpty() && !item->text().contains(wanted, Qt::CaseInsensitive));
  }
}

void TmainForm::chooseFirstFilteredSymbol() {
  finishStartup();
  for (int i = 0; i < listBox_->count(); ++i) {
    // The first visible row is chosen; when every row is hidden nothing happens.
    if (listBox_->item(i)->isHidden()) continue;
    {
      const QSignalBlocker block(listBox_);
      // The blocker ends before chooseListedSymbol, which chooses the symbol once.
      listBox_->setCurrentRow(i);
    }
    chooseListedSymbol();
    // The list takes the keys again, so "r" and "s" turn the chosen symbol.
    listBox_->setFocus();
    return;
  }
}

void TmainForm::fitSymbolListWidth() {
  const QFontMetrics fm(listBox_->font());
  // The placeholder counts too, so the filter's hint text fits.
  int widest = fm.horizontalAdvance(symbolFilter_->placeholderText());
  for (const auto& symbol : document_.symbols.symbols()) {
    widest = std::max(widest, fm.horizontalAdvance(toQString(symbol.name)));
  }
  // Item padding, the frame and a vertical scroll bar.
  listBox_->setFixedWidth(widest + 2 * listBox_->frameWidth() +
                          listBox_->verticalScrollBar()->sizeHint().width() + 16);
}

void TmainForm::showHelp() {
  const std::optional<std::filesystem::path> found = folders_.find("help/index.html");
  // The message lists the places searched.
  if (!found) {
    showMessage(missingFileMessage(
        folders_.searchedText(),
        {"Hilfe help/index.html nicht gefunden...", "Help help/index.html not found..."}));
    return;
  }
  const QString index = QString::fromStdString(found->string());
  // Opened with the system's handler for local files; a failure is reported with the full path.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(index))) {
    showMessage(bilingual("Die Hilfe konnte nicht geöffnet werden: " + index.toStdString(),
                          "The help could not be opened: " + index.toStdString()));
  }
}

void TmainForm::visitHomepage() {
  QDesktopServices::openUrl(QUrl(QString::fromLatin1(kWebAddress.data(), kWebAddress.size())));
}

void TmainForm::showAbout() {
  TsplashF about(this);
  about.exec();
}

void TmainForm::offerRecovery() {
  // The callback asks first; any answer but Yes leaves the current drawing as it is.
  recovery_.offer([this](const CommandList& drawing) {
    if (confirm(bilingual(messages::kRecoveryQuestion), kDatedName, MessageIcon::Question) ==
        Answer::Yes) {
      editor_->restoreDrawing(drawing);
    }
  });
}

}  // namespace ombrex
