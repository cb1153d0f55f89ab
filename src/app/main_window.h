#pragma once

#include <QBasicTimer>
#include <QFont>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/dialog_host.h"
#include "app/recovery_file.h"
#include "base/data_folders.h"
#include "circuit/circuit.h"
#include "document/document.h"
#include "editor/editor.h"
#include "editor/host.h"
#include "import/asc_fit.h"
#include "import/asc_import.h"
#include "lines/straight_lines.h"
#include "textio/paste_buffer.h"

class QAbstractButton;
class QAction;
class QActionGroup;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QScrollArea;
class QSettings;
class QPrinter;
class QPushButton;
class QTimer;
class QToolButton;

namespace ombrex {

class CircuitTools;
class DrawingSurface;
class ExportDialog;
class CommandWindow;
class SymbolEditor;
class MagLineSettings;

// The main window (`TmainForm`): menus, tool buttons, the symbol list, the drawing surface and the
// status bar. It turns Qt events into calls on the editor and shows what the core's models say. The
// editor's host is the window's link (tool buttons, text box, blink timer, system clipboard);
// the person's answers come from the dialogs, real ones (`DialogHost`) unless others are given.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(DataFolders folders, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Start-up ended with a missing mandatory data file: the program must end.
  bool startupFailed() const { return startupFailed_; }
  // What waits until the window is first painted, so the drawing shows sooner: the symbol
  // list's rows, the tool buttons' glyphs and the filter's clear button. The window calls it
  // itself right after that paint, and before anything of its own that needs the list; a
  // caller that inspects the list or the buttons before the event loop has run calls it first.
  // Runs once.
  void finishStartup();

  Editor& editor() { return *editor_; }
  Document& document() { return document_; }
  DrawingSurface* surface() const { return surface_; }
  CircuitTools* circuitTools() const { return circuitTools_; }

  // Handlers of the menus, buttons and the drawing surface; the names they had after their
  // controls follow in comments.
  void newDrawing();   // `Neu1Click`
  void openCircuit();  // `Circuitffnen1Click`
  // Writes the current file without a dialog, asking first when someone else changed it on
  // disk; without a current file it is Save as. Whether the drawing was saved.
  bool save();
  bool saveCircuitAs();          // `Circuitspeichernunter1Click`
  void importSchematic();        // `IMPORTascLTSpice1Click`
  void importSchematicFitted();  // `IMPORTascFitted1Click`
  void print();                  // `Drucken1Click`
  void choosePrintFont();        // `Druckereinstellungen1Click`
  // Prints the drawing on a printer already set up (the print dialog's result).
  bool printTo(QPrinter& printer);
  const QFont& printFont() const { return printFont_; }
  void saveAsciiAs();                      // `Speichernunter1Click`
  void exportDrawing();                    // `Exportieren1Click`
  void exportNetlist();                    // Circuit > Export netlist...
  void exportSchematic();                  // File > Export LTspice schematic (.asc)...
  void quit();                             // `Beenden1Click`
  void copyDrawing();                      // `CopytoClipClick`
  void pasteClipboard();                   // `pasteclipBClick`
  void loadAndPaste();                     // `loadpasteBClick`
  void openAscii();                        // `ffnen1Click`
  void undo();                             // `UnDo1Click`
  void redo();                             // `RedoClick`
  void reloadLibrary();                    // `comploadClick`
  void editLibrary();                      // `bcompClick`
  void configureMagLines();                // `AutoLineconfigurieren1Click`
  void redraw();                           // `neuzeichnen1Click`
  void showCommandWindow();                // `CommandsExpertsonly1Click`
  void rotateSymbol();                     // `srClick`
  void mirrorSymbol();                     // `ssClick`
  void chooseLanguage(int number);         // `spracheclick`
  void showHelp();                         // `Help1Click`
  void visitHomepage();                    // `visitHomepage1Click`
  void showAbout();                        // `licenceandcredits1Click`
  void chooseListedSymbol();               // `ListBox1Click`
  void chooseCharacterButton(int button);  // `TempCharButtonClick`
  void takeTextFromBox();                  // `TextmodeBClick`
  void startEditorMode();                  // `editModeBClick`
  void chooseEraser(int orientation);      // `e1Click`
  void chooseMoveDelete();                 // `moveBClick`
  void chooseSelection();                  // `selectBClick`
  void surfacePressed(Qt::MouseButton button, int x, int y);  // `PaintBox1MouseDown`
  void surfaceMoved(int x, int y);                            // `PaintBox1MouseMove`

  // View: the zoom of the drawing surface (a view scale only) and its grid lines; both are
  // remembered between runs, as is the window's geometry.
  void zoomIn() { zoomBy(1); }
  void zoomOut() { zoomBy(-1); }
  void zoomReset() { setZoom(100); }
  // The largest zoom at which the scroll box shows the whole active area.
  void zoomToFit();
  void setZoom(int percent, std::optional<QPoint> anchor = std::nullopt);
  // View > Unicode lines: the drawing in box-drawing lines, the view only.
  void setUnicodeLinesShown(bool shown);
  void showUnicodeLook();
  // After a change the look follows once the change is painted, one for all changes made
  // meanwhile: reading the circuit of a large drawing takes a while.
  void scheduleUnicodeLook();
  void setGridLinesShown(bool shown);
  // The largest of 200, 150 and 125 % whose window size fits the room; else 100 %.
  static int largestStartZoom(QSize room, const std::function<QSize(int)>& windowAt);
  // Opens a file named on the command line as the menu would: a circuit (.obx), an LTspice
  // schematic (.asc) or ASCII text (anything else).
  void openFile(const QString& name);
  // Offers the drawing a run that did not end cleanly left in its recovery file.
  void offerRecovery();
  // The drawing's recovery file; a test shortens its delay or writes it at once.
  RecoveryFile& recoveryFile() { return recovery_; }
  // The circuit file that Save writes: the one last opened or saved, empty for none.
  const QString& currentFile() const { return currentFile_; }
  // The circuit files last opened or saved, newest first, as File > Recent files lists them.
  QStringList recentFiles() const;
  void openRecentFile(const QString& path);

  // Who answers the messages and questions, and the file, print and export dialogs; nullptr
  // brings back the real dialogs. A test gives scripted ones.
  void setScriptedHost(Dialogs* dialogs) { dialogs_ = dialogs ? dialogs : dialogHost_.get(); }
  void setFileDialogs(FileDialogs* files) { files_ = files ? files : dialogHost_.get(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Leaving the drawing, the wheel over it (Ctrl zooms, Shift scrolls sideways) and panning
  // with the middle button.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The first paint starts what finishStartup() does.
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  class EditorLink;

  void showMessage(std::string_view text) { dialogs_->showMessage(text); }
  // What an export made up or left out, "x,y: message" a line, in a message.
  void showFindings(const std::vector<Finding>& findings);
  Answer confirm(std::string_view text, std::string_view caption, MessageIcon icon) {
    return dialogs_->confirm(text, caption, icon);
  }
  // Shows which tool button is down and the current symbol in the list.
  void showTool();
  // The window's building (main_window_building.cpp).
  struct MenuItem {
    const char* caption;  // "-" for a separator
    QKeySequence shortcut;
    std::function<void()> handler;  // empty for a separator
    QAction** keep = nullptr;       // where to keep an entry the window changes later
    const char* name = nullptr;     // a named caption instead of a numbered line
  };
  void buildPanels();
  QWidget* buildTopPanel(QWidget* parent);
  QWidget* buildLeftPanel(QWidget* parent);
  QWidget* buildDrawingArea(QWidget* parent);
  QWidget* buildRightPanel(QWidget* parent);
  void buildStatusBar();
  void drawToolGlyphs();
  void buildMenus();
  void buildFileMenu();
  void buildEditMenu();
  void buildInfoMenu();
  // A menu on the menu bar with its entries; numbered captions are counted in `menuEntries_`.
  QMenu* addMenu(const char* caption, const std::vector<MenuItem>& items);
  // A menu entry's handler: an edit waiting in the command window is applied first.
  std::function<void()> menuHandler(void (MainWindow::*handler)());
  // The settings that are not data files: window geometry, zoom, grid lines. The language file
  // stays the only place for the language.
  static std::unique_ptr<QSettings> openSettings();
  void loadLibrary();
  // The list's rows from the symbol table, the current symbol's row chosen.
  void fillSymbolList();
  void buildViewMenu();
  // Gives the action the named caption's built-in German text and has the language file set it.
  void nameCaption(std::string_view name, QAction* action);
  // The same for a button's tooltip; `suffix` follows the caption (a character, a number).
  void nameToolTip(std::string_view name, QWidget* widget, const QString& suffix = QString());
  // One step along the zoom ladder; `anchor` (a point of the scroll box's viewport) stays over
  // the same place of the drawing.
  void zoomBy(int steps, std::optional<QPoint> anchor = std::nullopt);
  void restoreSettings();
  void saveSettings() const;
  // The window's size when its scroll box shows the whole active area at the current zoom.
  QSize wholeAreaSize() const;
  // The size that shows the whole active area, but not more than 90 % of the screen.
  QSize initialSize() const;
  // At first start: the largest of 100, 125, 150 and 200 % at which the whole window fits 90 %
  // of the screen's working area.
  int startZoom();
  // Middle-button panning: a press starts it, moves scroll the box, the release ends it.
  bool panEvent(QEvent* event);
  // The status panels' widths from their widest texts in the current language.
  void sizeStatusPanels();
  void filterSymbolList(const QString& text);
  void chooseFirstFilteredSymbol();
  void fitSymbolListWidth();
  bool isTextBox(const QWidget* widget) const;
  // A key pressed anywhere in the window, before the control with the focus sees it; whether
  // it was consumed.
  bool keyInWindow(QKeyEvent& key);
  // Paints what the screen model changed and shows the status texts, once, after the handler
  // that changed them.
  void scheduleRefresh();
  void refresh();
  // The document's one notification of a change of the command list.
  void documentChanged();
  // An edit waiting in the command window is applied before anything else changes the drawing.
  void commitHandEdit();
  // Unsaved changes are saved, or the person agrees to drop them (Save / Discard / Cancel);
  // false keeps everything as it is.
  bool mayDiscardDrawing();
  // A hand edit waiting in the command window and editor mode's typed text join the list.
  void settleEdits();
  // The file Save writes from now on (empty: none), with its stamp as the disk has it now; an
  // existing one joins the recent files and names the dialogs' folder.
  void setCurrentFile(const QString& path);
  // The title's name and mark and the recovery file follow whether anything is unsaved.
  void unsavedStateChanged();
  bool writeCircuit(const QString& name);
  // The current file's name, or the name Save as proposes for a drawing without one.
  QString circuitName() const;
  // Where a file dialog starts: the current file's folder, else the folder last chosen, else
  // the home folder.
  QString dialogFolder() const;
  void noteDialogFolder(const QString& chosenFile);
  void buildRecentMenu();
  void fillRecentMenu();
  // The ASCII preview window, its file dialog starting in `folder` (the big symbols' or the
  // drawings'); its file load replaces the paste buffer even when not confirmed.
  std::optional<PasteBuffer> previewTextFile(const QString& folder);
  // Says in the status bar how many control bytes of a paste or a text file became "?".
  void showPasteNote(const std::string& note);
  void openCircuitFile(const QString& name);
  // A drawing that reaches beyond the active size gets the smallest size that holds it (said
  // in the status bar), or a message when not even the largest does.
  void fitActiveSize(const CommandList& commands);
  void importAsc(const QString& name);
  // Shows import messages; "Couldn't find" boxes offer to stay silent for the rest of it.
  // `file` names the schematic in the report.
  void showImportMessages(const std::vector<AscMessage>& messages,
                          const std::filesystem::path& file);
  void showStatus();
  QToolButton* toolButton(const char* name, const QString& glyph, const QString& hint,
                          void (MainWindow::*handler)());
  void chooseSize(SizeChoice size);
  // Asks for a file to write, and whether to overwrite it when it exists.
  QString chooseFileToWrite(const QString& filter, const QString& suggested, const QString& suffix);

  DataFolders folders_;
  Document document_;
  std::unique_ptr<DialogHost> dialogHost_;
  Dialogs* dialogs_ = nullptr;
  FileDialogs* files_ = nullptr;
  std::unique_ptr<EditorLink> editorLink_;
  std::unique_ptr<Editor> editor_;
  RecoveryFile recovery_;
  // "Don't show again" in an import report: later imports of this run leave out the parts not
  // found in the library.
  bool missingSymbolsSilenced_ = false;
  bool startupFailed_ = false;
  bool firstShown_ = false;
  bool startupPending_ = true;
  bool startupQueued_ = false;
  QBasicTimer startupTimer_;
  // Tool buttons and the glyphs finishStartup() draws on them.
  std::vector<std::pair<QToolButton*, QString>> pendingGlyphs_;
  // The full path of the current file, and its stamp when last opened or saved (Save asks when
  // the disk's differs).
  QString currentFile_;
  DiskStamp currentStamp_;
  QString lastFolder_;  // the folder a file dialog last chose, remembered between runs
  QMenu* recentMenu_ = nullptr;
  QAction* saveAction_ = nullptr;
  QFont printFont_;
  bool importNoticeShown_ = false;
  QString asciiName_ = "unnamed.txt";
  // Where LOAD+PASTE's dialog starts: the big symbols.
  QString bigSymbolFolder_;

  DrawingSurface* surface_ = nullptr;
  CircuitTools* circuitTools_ = nullptr;
  QScrollArea* scrollBox_ = nullptr;
  QListWidget* listBox_ = nullptr;
  QLineEdit* textEdit_ = nullptr;
  std::array<QLabel*, StatusPanels::kCount> panels_{};
  std::array<std::string, StatusPanels::kCount> shownStatus_;
  QMenu* symbolMenu_ = nullptr;
  QMenu* languageMenu_ = nullptr;
  std::vector<QAction*> menuEntries_;  // numbered captions in file order (separators too)
  // Texts set from the named captions, each with its name.
  std::vector<std::pair<std::string_view, std::function<void(const QString&)>>> namedTexts_;
  std::vector<QAbstractButton*> hintButtons_;  // in the file's hint order
  QPushButton* editorButton_ = nullptr;
  QLineEdit* symbolFilter_ = nullptr;
  QLabel* zoomLabel_ = nullptr;
  int statusBarWidth_ = 0;  // the status bar's width with its widest texts shown
  int statusSizedFor_ = 0;  // the language the status panels were sized for
  QMenu* viewMenu_ = nullptr;
  QAction* unicodeAction_ = nullptr;
  QAction* gridAction_ = nullptr;
  QAction* zoomInAction_ = nullptr;
  QAction* zoomOutAction_ = nullptr;
  QAction* zoomResetAction_ = nullptr;
  QAction* zoomFitAction_ = nullptr;
  int wheelDelta_ = 0;
  std::optional<QPoint> panFrom_;  // global position of the last pan step
  QActionGroup* languageGroup_ = nullptr;
  std::array<QAction*, kActiveSizes.size()> sizeActions_{};
  std::vector<std::pair<Tool, QToolButton*>> toolButtons_;
  std::array<QToolButton*, kEndMarks.size()> lineButtons_{};
  QPointer<CommandWindow> commandWindow_;
  QPointer<SymbolEditor> symbolEditor_;
  QPointer<MagLineSettings> maglineSettings_;
  // Remembers the last imported file for the symbol editor's re-import.
  AscImporter ascImporter_;
  QTimer* blink_ = nullptr;
  bool refreshPending_ = false;
  bool unicodeLookPending_ = false;
  QAction* redoAction_ = nullptr;
};

}  // namespace ombrex
