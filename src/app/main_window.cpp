#include "app/main_window.h"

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

#include "app/circuit_tools.h"
#include "app/cursors.h"
#include "app/drawing_surface.h"
#include "base/file_io.h"
#include "base/language_file.h"
#include "base/messages.h"
#include "base/version.h"
#include "circuit/unicode_lines.h"
#include "dialogs/about_box.h"
#include "dialogs/ascii_preview.h"
#include "dialogs/command_window.h"
#include "dialogs/export_dialog.h"
#include "dialogs/magline_settings.h"
#include "dialogs/pick_dialogs.h"
#include "dialogs/symbol_editor.h"
#include "document/circuit_file.h"
#include "editor/status_texts.h"
#include "lines/magline_table.h"
#include "print/printing.h"
#include "qtutil/key_router.h"
#include "qtutil/qt_keys.h"
#include "qtutil/qt_text.h"
#include "symbols/library_file.h"
#include "textio/ascii_text.h"
#include "textio/paste_buffer.h"

namespace ombrex {
std::unique_ptr<QSettings> MainWindow::openSettings() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "ombrex",
                                     "ombrex");
}

// The editor's host: what the editor tells the window it shows, and the system clipboard; the
// person's answers come from the window's dialogs.
class MainWindow::EditorLink : public Host {
 public:
  explicit EditorLink(MainWindow& window) : window_(window) {}

  void showMessage(std::string_view text) override { window_.dialogs_->showMessage(text); }
  Answer confirm(std::string_view text, std::string_view caption, MessageIcon icon) override {
    return window_.dialogs_->confirm(text, caption, icon);
  }
  std::optional<std::size_t> chooseOverlappingItem(
      const std::vector<std::string>& entries) override {
    return window_.dialogs_->chooseOverlappingItem(entries);
  }
  SelectionAction askSelectionAction() override { return window_.dialogs_->askSelectionAction(); }
  std::string clipboardText() override {
    return QGuiApplication::clipboard()->text().toUtf8().toStdString();
  }
  void setClipboardText(std::string_view bytes) override {
    QGuiApplication::clipboard()->setText(toQString(bytes));
  }
  void toolChanged() override { window_.showTool(); }
  void setTextEditText(std::string_view text) override {
    window_.textEdit_->setText(toQString(text));
  }
  void setBlinkTimer(TimerState state) override {
    if (state == TimerState::Running) {
      window_.blink_->start();
    } else {
      window_.blink_->stop();
    }
  }

 private:
  MainWindow& window_;
};

MainWindow::MainWindow(DataFolders folders, QWidget* parent)
    : QMainWindow(parent),
      folders_(std::move(folders)),
      dialogHost_(std::make_unique<DialogHost>(this, [this] { surface_->sync(); })),
      dialogs_(dialogHost_.get()),
      files_(dialogHost_.get()),
      editorLink_(std::make_unique<EditorLink>(*this)),
      recovery_([this] {
        return RecoveryFile::Unsaved{editor_->hasUnsavedChanges() ? &document_.commands() : nullptr,
                                     currentFile_, currentStamp_};
      }) {
  setObjectName("mainForm");
  recovery_.setStatusReport([this](const QString& text) { statusBar()->showMessage(text, 10000); });
  // Main window creation: active size, cursors, caption, editor state, MagLine table, language
  // file, symbol library, in this order.
  document_.setActiveSize(kActiveSizes[0].columns, kActiveSizes[0].rows);
  printFont_ = QFont("Courier New", 10);
  printFont_.setStyleHint(QFont::TypeWriter);
  registerCrossCursors();
  resize(803, 593);
  editor_ = std::make_unique<Editor>(document_, *editorLink_);
  blink_ = new QTimer(this);
  blink_->setObjectName("Blink");
  blink_->setInterval(300);
  connect(blink_, &QTimer::timeout, this, [this] { editor_->blinkTick(); });
  document_.watch([this](const DocumentChange& change) {
    if (change.has(DocumentChange::List)) documentChanged();
    if (change.has(DocumentChange::Screen) || change.has(DocumentChange::Status)) scheduleRefresh();
  });

  MagLineTableLoad magLines = loadMagLineTable(folders_);
  for (const auto& message : magLines.messages) showMessage(message);
  if (magLines.loaded) document_.setMagLines(magLines.table);

  buildPanels();
  buildMenus();
  buildViewMenu();
  circuitTools_ = new CircuitTools(*this, document_, *surface_, *scrollBox_, folders_,
                                   [this](std::string_view text) { showMessage(text); });
  menuBar()->insertMenu(languageMenu_->menuAction(), circuitTools_->menu());
  circuitTools_->addItem("CircuitNetlist", [this] { exportNetlist(); })
      ->setObjectName("circuitNetlist");
  for (const auto& named : circuitTools_->namedTexts()) namedTexts_.push_back(named);

  const LanguageLoad menu = loadLanguageFile(folders_);
  if (!menu.file) {
    showMessage(menu.missingMessage);
    startupFailed_ = true;
    return;
  }
  const LanguageFile& language = *menu.file;
  if (!language.language.message.empty()) showMessage(language.language.message);
  document_.languageNumber = language.language.number;
  for (std::size_t i = 0; i < language.languageNames.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    QAction* item = languageMenu_->addAction(toQString(language.languageNames[i]));
    item->setObjectName(QString("Sprachmenu%1").arg(number));
    item->setCheckable(true);
    item->setChecked(number == document_.languageNumber);
    languageGroup_->addAction(item);
    connect(item, &QAction::triggered, this, [this, number] { chooseLanguage(number); });
  }
  for (int i = 0; i < kCaptionLines && i < static_cast<int>(menuEntries_.size()); ++i) {
    if (language.captions[i] && menuEntries_[i] && !menuEntries_[i]->isSeparator()) {
      menuEntries_[i]->setText(toQString(*language.captions[i]));
    }
  }
  for (const auto& [name, set] : namedTexts_) {
    const auto caption = language.namedCaption(name);
    set(caption ? toQString(*caption)
                : QString::fromUtf8(builtInCaption(name, document_.languageNumber)));
  }
  for (int i = 0; i < static_cast<int>(language.hints.size()) && i < kHintLines; ++i) {
    if (language.hints[i] && hintButtons_[i])
      hintButtons_[i]->setToolTip(toQString(*language.hints[i]));
  }

  loadLibrary();
  restoreSettings();
  unsavedStateChanged();
}

MainWindow::~MainWindow() {
  KeyRouter::unroute(this);
}

void MainWindow::loadLibrary() {
  LibraryLoad library = loadSymbolLibrary(folders_, document_.languageNumber);
  for (const auto& message : library.messages) showMessage(message);
  if (library.fatal) {
    startupFailed_ = true;
    return;
  }
  document_.languageNumber = library.languageNumber;
  sizeStatusPanels();
  document_.setSymbols(std::move(library.table));
  // The list's width is part of the window's layout, so it is fitted now even when its rows
  // wait for the first paint.
  fitSymbolListWidth();
  fillSymbolList();
  if (document_.symbols().count() > 0) editor_->chooseSymbolFromList(0);
}

void MainWindow::fillSymbolList() {
  if (startupPending_) return;
  listBox_->clear();
  for (const auto& symbol : document_.symbols().symbols())
    listBox_->addItem(toQString(symbol.name));
  // Hidden rows keep their place, so a row stays its symbol's library index.
  filterSymbolList(symbolFilter_->text());
  if (listBox_->count() > 0) {
    // Not a person's choice: the list may already have the focus.
    const QSignalBlocker block(listBox_);
    listBox_->setCurrentRow(std::clamp(editor_->symbolListIndex(), 0, listBox_->count() - 1));
  }
}

void MainWindow::timerEvent(QTimerEvent* event) {
  if (event->timerId() != startupTimer_.timerId()) return QMainWindow::timerEvent(event);
  finishStartup();
}

void MainWindow::finishStartup() {
  startupTimer_.stop();
  if (!startupPending_) return;
  startupPending_ = false;
  drawToolGlyphs();
  // Hidden while the filter is empty, as it is at start.
  symbolFilter_->setClearButtonEnabled(true);
  fillSymbolList();
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (firstShown_ || startupFailed_) return;
  firstShown_ = true;
  // LOAD+PASTE's dialog starts among the big symbols.
  if (bigSymbolFolder_.isEmpty()) {
    const auto bigSymbols = folders_.find("Big_Sym");
    bigSymbolFolder_ = bigSymbols ? QString::fromStdString(bigSymbols->string()) : QDir::homePath();
  }
  document_.metrics = surface_->measureCellMetrics();
  surface_->applyActiveSize();
  if (document_.symbols().count() > 0) editor_->chooseSymbolFromList(0);
  document_.screen.fullRepaint(document_.grid());
  // The symbol list has the focus at start, so keys and shortcuts go to the drawing; the text
  // box takes them once the person clicks into it.
  listBox_->setFocus();
}

void MainWindow::scheduleRefresh() {
  if (refreshPending_) return;
  refreshPending_ = true;
  QMetaObject::invokeMethod(
      this, [this] { refresh(); }, Qt::QueuedConnection);
}

void MainWindow::refresh() {
  refreshPending_ = false;
  surface_->sync();
  showStatus();
}

void MainWindow::documentChanged() {
  // A change is shown at once, so what follows in the same handler (a dialog, a test) sees it.
  refresh();
  if (commandWindow_ && commandWindow_->isVisible()) commandWindow_->showCommands();
  if (circuitTools_) circuitTools_->documentChanged();
  if (unicodeAction_ && unicodeAction_->isChecked()) scheduleUnicodeLook();
  unsavedStateChanged();
}

void MainWindow::commitHandEdit() {
  if (commandWindow_) commandWindow_->applyEdit();
}

void MainWindow::showStatus() {
  // Only panels whose text changed are touched: every label change costs a repaint.
  for (int i = 0; i < StatusPanels::kCount; ++i) {
    const auto which = static_cast<StatusPanel>(i);
    const std::string_view text = document_.status.panelText(which);
    // An empty panel of the symbol or the MagLine shows nothing worth its room.
    const bool shown = panelConcernsTool(which, editor_->tool()) &&
                       (!text.empty() || which == StatusPanel::Column ||
                        which == StatusPanel::Row || which == StatusPanel::Hint);
    if (panels_[i]->isHidden() == shown) panels_[i]->setVisible(shown);
    if (text == shownStatus_[i]) continue;
    shownStatus_[i] = text;
    // A label that may change its height asks the whole window to lay itself out again on every
    // new text, repainting the scroll bars and the status bar with each mouse move. Once shown,
    // a panel keeps the height the status bar gave it.
    QLabel* panel = panels_[i];
    if (panel->minimumHeight() != panel->maximumHeight() && panel->isVisible())
      panel->setFixedHeight(panel->height());
    panel->setText(toQString(text));
    // The hint asks for the room of the text it shows, not of its longest one, so it keeps
    // its room beside the MagLine's panels; it changes with the tool's state, not with moves.
    if (which == StatusPanel::Hint) {
      panel->setMinimumWidth(panel->fontMetrics().horizontalAdvance(panel->text()) +
                             2 * panel->frameWidth() + 2 * panel->margin() + 8);
    }
  }
}

void MainWindow::showTool() {
  // The panels that concern the tool show even when no text changes.
  scheduleRefresh();
  for (auto& [tool, button] : toolButtons_) {
    button->setCheckable(true);
    button->setChecked(editor_->tool() == tool);
  }
  for (std::size_t i = 0; i < lineButtons_.size(); ++i) {
    lineButtons_[i]->setCheckable(true);
    lineButtons_[i]->setChecked(editor_->tool() == Tool::StraightLine &&
                                editor_->endMark() == kEndMarks[i]);
  }
  if (editor_->tool() == Tool::Symbol && listBox_->currentRow() != editor_->symbolListIndex()) {
    const QSignalBlocker block(listBox_);
    listBox_->setCurrentRow(editor_->symbolListIndex());
  }
}

void MainWindow::surfacePressed(Qt::MouseButton button, int x, int y) {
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
  commitHandEdit();
  editor_->mouseDown(b, x, y);
}

void MainWindow::surfaceMoved(int x, int y) {
  editor_->mouseMove(x, y);
}

bool MainWindow::isTextBox(const QWidget* widget) const {
  return widget && (widget == textEdit_ || widget == symbolFilter_);
}

void MainWindow::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  if (!startupPending_ || startupQueued_) return;
  // The window's first paint, which paints the drawing too, whether or not the drawing shows.
  // What waited comes after everything this paint queued (a timed start ends there), before the
  // person can reach the list or the tools: a zero timer started from a queued call.
  startupQueued_ = true;
  QMetaObject::invokeMethod(
      this, [this] { startupTimer_.start(0, this); }, Qt::QueuedConnection);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && isTextBox(qobject_cast<QWidget*>(watched))) {
    // The window's shortcuts act on the drawing wherever the focus is: after a label is typed
    // and placed, Ctrl+Z takes the label back, not the typing. Left unaccepted, the override
    // lets the window's shortcut run; the box keeps its context menu for its own text.
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    for (const QAction* action : findChildren<QAction*>()) {
      if (action->isEnabled() && action->shortcuts().contains(pressed)) {
        event->ignore();
        return true;
      }
    }
    return false;
  }
  if ((watched == scrollBox_ || watched == surface_) && event->type() == QEvent::Leave) {
    editor_->mouseLeftSurface();
    return false;
  }
  const bool onDrawing = watched == surface_ || (scrollBox_ && watched == scrollBox_->viewport());
  if (onDrawing && panEvent(event)) return true;
  if (onDrawing && event->type() == QEvent::Wheel) {
    // Over the surface as over the margin around it.
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (wheel->modifiers() == Qt::ShiftModifier) {
      // Sideways, as far as the wheel scrolls down; a mouse that turns Shift+wheel into a
      // sideways turn itself gives x instead.
      const QPoint turn = wheel->angleDelta();
      const int delta = turn.y() != 0 ? turn.y() : turn.x();
      QScrollBar* h = scrollBox_->horizontalScrollBar();
      h->setValue(h->value() - delta * QApplication::wheelScrollLines() * h->singleStep() / 120);
      return true;
    }
    if (!(wheel->modifiers() & Qt::ControlModifier)) return false;
    wheelDelta_ += wheel->angleDelta().y();
    const int steps = wheelDelta_ / 120;  // a touchpad's small deltas add up to one notch
    wheelDelta_ -= steps * 120;
    const QPoint at =
        static_cast<QWidget*>(watched)->mapTo(scrollBox_->viewport(), wheel->position().toPoint());
    if (steps != 0) zoomBy(steps, at);
    return true;
  }
  return false;
}

bool MainWindow::panEvent(QEvent* event) {
  const auto type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
    return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint at = mouse->globalPosition().toPoint();
  if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
      mouse->button() == Qt::MiddleButton) {
    // The middle button moves the view and draws nothing.
    panFrom_ = at;
    QApplication::setOverrideCursor(Qt::ClosedHandCursor);
    return true;
  }
  if (!panFrom_) return false;
  if (type == QEvent::MouseMove) {
    const QPoint step = at - *panFrom_;
    panFrom_ = at;
    QScrollBar* h = scrollBox_->horizontalScrollBar();
    QScrollBar* v = scrollBox_->verticalScrollBar();
    h->setValue(h->value() - step.x());
    v->setValue(v->value() - step.y());
    return true;
  }
  if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::MiddleButton) {
    panFrom_.reset();
    QApplication::restoreOverrideCursor();
    return true;
  }
  return false;
}

bool MainWindow::keyInWindow(QKeyEvent& keyEvent) {
  if (!isActiveWindow()) return false;
  const bool inTextBox = isTextBox(QApplication::focusWidget());
  // In editor mode the typing goes to the drawing, unless the person clicked into a text box:
  // then the box gets its keys, as any text field does.
  if (inTextBox && editor_->tool() == Tool::EditorMode) return false;
  // The window sees every key before its controls.
  const Key key = keyOf(keyEvent.key());
  if (key == Key::Escape) circuitTools_->escape();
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
    const std::string bytes = toBytes(text.left(1));
    editor_->keyPress(static_cast<std::uint8_t>(bytes[0]), focus);
    // The symbol list never searches by typed letters; a text box keeps its characters.
    eaten = eaten || !inTextBox;
  } else if (key == Key::Return || key == Key::Backspace) {
    editor_->keyPress(key == Key::Return ? 13 : 8, focus);
  }
  return eaten;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A cancelled or failed save keeps the window and its drawing.
  if (!mayDiscardDrawing()) {
    event->ignore();
    return;
  }
  saveSettings();
  if (commandWindow_) commandWindow_->close();
  recovery_.remove();
  event->accept();
}

void MainWindow::quit() {
  close();
}
void MainWindow::undo() {
  editor_->undo();
}
void MainWindow::redo() {
  editor_->redo();
}
void MainWindow::redraw() {
  editor_->redraw();
}
void MainWindow::rotateSymbol() {
  editor_->rotateSymbol();
}
void MainWindow::mirrorSymbol() {
  editor_->mirrorSymbol();
}

void MainWindow::reloadLibrary() {
  loadLibrary();
}

void MainWindow::editLibrary() {
  if (!symbolEditor_) {
    SymbolEditorLinks links;
    links.mainListNames = [this] {
      finishStartup();
      std::vector<std::string> names;
      for (int i = 0; i < listBox_->count(); ++i) names.push_back(document_.symbols().name(i + 1));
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
    symbolEditor_ = new SymbolEditor(document_, folders_, std::move(links), this);
  }
  symbolEditor_->show();
  symbolEditor_->raise();
  symbolEditor_->activateWindow();
}

void MainWindow::configureMagLines() {
  if (!maglineSettings_) {
    maglineSettings_ = new MagLineSettings(
        document_, folders_, [this](std::string_view text) { showMessage(text); }, this);
  }
  maglineSettings_->exec();
}

void MainWindow::chooseCharacterButton(int button) {
  editor_->selectCharacterTool(kCharacterButtons[button].ch);
}

void MainWindow::takeTextFromBox() {
  editor_->selectTextTool(toBytes(textEdit_->text()));
}

void MainWindow::startEditorMode() {
  // The keys go to the window, not the text box, while typing into the drawing.
  listBox_->setFocus();
  editor_->selectTool(Tool::EditorMode);
}

void MainWindow::chooseEraser(int orientation) {
  editor_->selectEraser(orientation);
}

void MainWindow::chooseMoveDelete() {
  editor_->selectTool(Tool::MoveDelete);
}
void MainWindow::chooseSelection() {
  editor_->selectTool(Tool::Selection);
}

void MainWindow::chooseListedSymbol() {
  editor_->chooseSymbolFromList(listBox_->currentRow());
}

void MainWindow::chooseSize(SizeChoice size) {
  editor_->setActiveSize(size);
  surface_->applyActiveSize();
}

void MainWindow::showCommandWindow() {
  if (!commandWindow_) {
    commandWindow_ = new CommandWindow(
        document_.commands(),
        [this](CommandList lines) { editor_->applyHandEdit(std::move(lines)); }, this);
    connect(commandWindow_, &CommandWindow::closed, this, [this] { editor_->redraw(); });
  }
  commandWindow_->showCommands();
  commandWindow_->show();
  commandWindow_->raise();
}

void MainWindow::chooseLanguage(int number) {
  const std::optional<std::filesystem::path> found = folders_.find("menu.ini");
  const FileRead file = found ? readFile(*found) : FileRead{};
  if (!file.ok) {
    // The drawing may hold unsaved work: a language file gone missing is no reason to end.
    std::string reason = file.error;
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
  std::filesystem::remove(backup, ec);
  if (auto error = writeFileAtomically(backup, file.bytes)) {
    showMessage(languageNotSavedMessage(*error));
    return;
  }
  if (auto error = writeFileAtomically(menu, withLanguageNumber(file.bytes, number))) {
    showMessage(languageNotSavedMessage(*error));
    return;
  }
  showMessage(bilingual(messages::kRestartForLanguage));
}

void MainWindow::filterSymbolList(const QString& text) {
  finishStartup();
  const QString wanted = text.trimmed();
  for (int i = 0; i < listBox_->count(); ++i) {
    QListWidgetItem* item = listBox_->item(i);
    item->setHidden(!wanted.isEmpty() && !item->text().contains(wanted, Qt::CaseInsensitive));
  }
}

void MainWindow::chooseFirstFilteredSymbol() {
  finishStartup();
  for (int i = 0; i < listBox_->count(); ++i) {
    if (listBox_->item(i)->isHidden()) continue;
    {
      const QSignalBlocker block(listBox_);
      listBox_->setCurrentRow(i);
    }
    chooseListedSymbol();
    // The list takes the keys again, so "r" and "s" turn the chosen symbol.
    listBox_->setFocus();
    return;
  }
}

void MainWindow::showHelp() {
  const std::optional<std::filesystem::path> found = folders_.find("help/index.html");
  if (!found) {
    showMessage(missingFileMessage(
        folders_.searchedText(),
        {"Hilfe help/index.html nicht gefunden...", "Help help/index.html not found..."}));
    return;
  }
  const QString index = QString::fromStdString(found->string());
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(index))) {
    showMessage(bilingual("Die Hilfe konnte nicht geöffnet werden: " + index.toStdString(),
                          "The help could not be opened: " + index.toStdString()));
  }
}

void MainWindow::visitHomepage() {
  QDesktopServices::openUrl(QUrl(QString::fromLatin1(kWebAddress.data(), kWebAddress.size())));
}

void MainWindow::showAbout() {
  AboutBox about(this);
  about.exec();
}

void MainWindow::offerRecovery() {
  recovery_.offer(
      [this](const RecoveryFile::Found& found) {
        // Return restores; only Discard and a second Yes throw the drawing away.
        if (dialogs_->askRecovery(RecoveryFile::question(found)) == RecoveryChoice::Discard &&
            confirm(bilingual(messages::kRecoveryDiscardForGood), kDatedName, MessageIcon::Stop) ==
                Answer::Yes) {
          return;
        }
        fitActiveSize(found.commands);
        editor_->restoreDrawing(found.commands);
        // Save writes where the lost run would have; a file changed since is asked about.
        currentFile_ = found.file;
        currentStamp_ =
            found.file.isEmpty() ? DiskStamp{} : found.stamp.value_or(DiskStamp::of(found.file));
        unsavedStateChanged();
      },
      [this](const std::string& message) { showMessage(message); });
}

}  // namespace ombrex
