// The main window's file actions: new, open, save, export, import, print, and the clipboard
// and text files that go through the paste buffer.
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QStatusBar>

#include "app/circuit_tools.h"
#include "app/drawing_surface.h"
#include "app/main_window.h"
#include "base/file_io.h"
#include "base/messages.h"
#include "base/terminal_language.h"
#include "circuit/element_table.h"
#include "circuit/netlist.h"
#include "circuit/unicode_lines.h"
#include "dialogs/ascii_preview.h"
#include "dialogs/export_dialog.h"
#include "document/circuit_file.h"
#include "document/drawing_extent.h"
#include "export/asc_export.h"
#include "export/asc_symbols.h"
#include "import/asc_netlist.h"
#include "print/printing.h"
#include "qtutil/qt_text.h"
#include "textio/ascii_text.h"
#include "textio/paste_buffer.h"

namespace ombrex {

void MainWindow::newDrawing() {
  // Pending hand edits and typing are committed first, so that hasUnsavedChanges counts them.
  settleEdits();
  // With nothing unsaved the old question stays; unsaved work gets the three-way one instead.
  const bool unsaved = editor_->hasUnsavedChanges();
  if (unsaved && !mayDiscardDrawing()) return;
  // Ask::No because the three-way question was already answered above. Only when clearDrawing
  // reports true is the current file dropped, so a kept drawing keeps its name.
  if (editor_->clearDrawing(unsaved ? Editor::Ask::No : Editor::Ask::First)) setCurrentFile({});
}

void MainWindow::openCircuit() {
  const QString name = files_->askOpenFile("Ombrex [*.obx] (*.obx)", dialogFolder());
  // A cancelled dialog gives an empty name. That skips the question but still reaches
  // openCircuitFile, where nothing is read, commands stays empty and the current file is kept.
  if (!name.isEmpty() && !mayDiscardDrawing()) return;
  openCircuitFile(name);
}

void MainWindow::openCircuitFile(const QString& name) {
  // Holds commands only after a successful read; an empty name or a read error leaves it empty,
  // and both go on to the editor the same way.
  std::optional<CommandList> commands;
  if (!name.isEmpty()) {
    CircuitRead read = readCircuitFile(name.toStdString());
    if (read.ok) {
      // A message from interruptedSave for this file is shown, yet the file is still opened.
      if (auto interrupted = interruptedSave(name.toStdString())) showMessage(*interrupted);
      commands = std::move(read.commands);
    } else {
      showMessage(read.error);
    }
  }
  const bool opened = commands.has_value();
  // The grid size is switched before the editor gets the commands, so the drawing lands in a size
  // that holds it.
  if (opened) fitActiveSize(*commands);
  editor_->openCircuit(std::move(commands));
  // The recovery file goes when a file was opened, or when nothing was opened and nothing is
  // unsaved. Unsaved work that stays keeps its recovery file.
  if (opened || !editor_->hasUnsavedChanges()) recovery_.remove();
  // Only a successful open becomes the current file, with its stamp and its place in the recent
  // list.
  if (opened) setCurrentFile(name);
}

void MainWindow::fitActiveSize(const CommandList& commands) {
  const DrawingExtent extent = drawingExtent(commands);
  const Grid& grid = document_.grid();
  // A drawing that fits the current grid changes nothing and shows no note.
  if (extent.columns <= grid.columns() && extent.rows <= grid.rows()) return;
  const std::optional<std::size_t> size = smallestSizeHolding(extent);
  // No size is large enough: the message is shown and the current size stays.
  if (!size) {
    showMessage(bilingual(messages::kDrawingTooLarge));
    return;
  }
  // The same index selects the menu entry, the SizeChoice and the kActiveSizes entry, so menu,
  // grid and status note stay in step.
  sizeActions_[*size]->setChecked(true);
  chooseSize(static_cast<SizeChoice>(*size));
  const ActiveSize chosen = kActiveSizes[*size];
  // The note names the new columns and rows and stays in the status bar for ten seconds.
  statusBar()->showMessage(QString::fromStdString(statusNote(messages::kSizeSwitched))
                               .arg(chosen.columns)
                               .arg(chosen.rows),
                           10000);
}

void MainWindow::openFile(const QString& name) {
  // Opened once first, so a file that cannot be read (a pipe or a device included) gives the
  // usual message whatever its kind. A text file is read as far as its preview keeps.
  const QString suffix = QFileInfo(name).suffix().toLower();
  // The suffix is compared in lower case, so "A.OBX" opens as a circuit; any other suffix, or
  // none, counts as text.
  const bool text = suffix != "obx" && suffix != "asc";
  PasteFileRead file = text ? readPasteFile(name.toStdString()) : PasteFileRead{};
  const std::optional<std::string> problem =
      text ? (file.ok ? std::nullopt : std::optional(file.error)) : fileProblem(name.toStdString());
  if (problem) {
    showMessage(*problem);
    return;
  }
  // The question comes after the check, so a file that cannot be read never costs the current
  // drawing.
  if (!mayDiscardDrawing()) return;
  if (suffix == "obx") {
    openCircuitFile(name);
  } else if (suffix == "asc") {
    importAsc(name);
  } else {
    if (auto interrupted = interruptedSave(name.toStdString())) showMessage(*interrupted);
    // The text becomes the drawing with no current file, so Save then asks for a name.
    editor_->openAscii(std::move(file.text.lines));
    setCurrentFile({});
    showPasteNote(pasteNote(file.text));
  }
}

QString MainWindow::chooseFileToWrite(const QString& filter, const QString& suggested,
                                      const QString& suffix) {
  const QString name =
      files_->askSaveFile(filter, QDir(dialogFolder()).filePath(suggested), suffix);
  if (name.isEmpty()) return {};
  // The folder is remembered before the overwrite question, so declining still keeps it for the
  // next dialog.
  noteDialogFolder(name);
  if (QFileInfo::exists(name) &&
      confirm(bilingual(messages::kOverwriteQuestion), "File already exists!", MessageIcon::Stop) !=
          Answer::Yes) {
    return {};
  }
  // Empty when the dialog was cancelled or the overwrite declined; callers take empty as "do
  // nothing".
  return name;
}

void MainWindow::saveAsciiAs() {
  const QString name = chooseFileToWrite(
      "Textfile *.txt (*.txt);;all files , alle  Dateien *.* (*)", asciiName_, "txt");
  if (name.isEmpty()) return;
  // writeFileAtomically returns an error text on failure; then the name and the saved mark stay as
  // they were.
  if (auto error = writeFileAtomically(name.toStdString(), exportText(document_.grid()))) {
    showMessage(*error);
    return;
  }
  // Only the file name is kept as the next suggestion; the folder comes from dialogFolder.
  asciiName_ = QFileInfo(name).fileName();
  // The text holds the drawing as it looks, so the mark goes; Save still writes the circuit.
  editor_->markSaved();
  unsavedStateChanged();
}

void MainWindow::exportNetlist() {
  const QString name =
      chooseFileToWrite("SPICE netlist *.cir (*.cir);;all files , alle  Dateien *.* (*)",
                        QFileInfo(circuitName()).completeBaseName() + ".cir", "cir");
  if (name.isEmpty()) return;
  // The element table is read anew for each export. Its load messages are shown, but the export
  // goes on with whatever table was loaded.
  const ElementTableLoad elements = loadElementTable(folders_);
  for (const std::string& message : elements.messages) showMessage(message);
  // Included model files are looked up beside the circuit file, as ombrex netlist does.
  const Netlist netlist = writeNetlist(
      circuitTools_->circuit(), circuitTools_->pins(), elements.table,
      {circuitName().toStdString(),
       (currentFile_.isEmpty() ? QDir::currentPath() : QFileInfo(currentFile_).absolutePath())
           .toStdString()});
  // Findings are shown only after the file was written; a write error returns first.
  if (auto error = writeFileAtomically(name.toStdString(), netlist.text)) {
    showMessage(*error);
    return;
  }
  if (!netlist.findings.empty()) showFindings(netlist.findings);
}

void MainWindow::showFindings(const std::vector<Finding>& findings) {
  // One line each, the German lines first.
  std::vector<std::string> lines;
  // The language loop is outside, so two findings give four lines: both in German, then both in
  // English, each as "column,row: text".
  for (const Language language : {Language::German, Language::English}) {
    for (const Finding& finding : findings) {
      lines.push_back(std::to_string(finding.cell.column) + "," + std::to_string(finding.cell.row) +
                      ": " + oneLanguage(findingMessage(finding), language));
    }
  }
  std::string text;
  // Lines are joined with "\r", with no separator before the first or after the last.
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r") + line;
  showMessage(text);
}

void MainWindow::exportSchematic() {
  const QString name =
      chooseFileToWrite("LTspice schematic *.asc (*.asc);;all files , alle  Dateien *.* (*)",
                        QFileInfo(circuitName()).completeBaseName() + ".asc", "asc");
  if (name.isEmpty()) return;
  const ElementTableLoad elements = loadElementTable(folders_);
  const LtspicePinLoad ltspicePins = loadLtspicePins(folders_);
  const AscSymbolTableLoad symbols = loadAscSymbolTable(folders_);
  // Messages of all three tables are shown in this order, and the export still runs.
  for (const auto* messages : {&elements.messages, &ltspicePins.messages, &symbols.messages}) {
    for (const std::string& message : *messages) showMessage(message);
  }
  const AscExport exported = exportAsc(circuitTools_->circuit(), circuitTools_->pins(),
                                       elements.table, symbols.table, ltspicePins.table);
  if (auto error = writeFileAtomically(name.toStdString(), exported.text)) {
    showMessage(*error);
    return;
  }
  if (!exported.findings.empty()) showFindings(exported.findings);
}

void MainWindow::exportDrawing() {
  const auto settings = openSettings();
  ExportDialog::Services services;
  // The dialog gets these callbacks rather than the window. File choice goes through
  // chooseFileToWrite, so the overwrite question and the folder memory apply there too.
  services.chooseFile = [this](const QString& filter, const QString& suggested,
                               const QString& suffix) {
    return chooseFileToWrite(filter, suggested, suffix);
  };
  services.report = [this](std::string_view text) { showMessage(text); };
  services.renderPng = [this](const ExportOptions& options, const CellLook& look) {
    return drawingImage(document_.grid(), options, document_.metrics, look);
  };
  services.unicodeLook = [this](bool junctionDots) {
    return unicodeLook(circuitTools_->circuit(), document_.grid(), junctionDots);
  };
  ExportDialog dialog(document_.grid(), document_.metrics, document_.languageNumber, *settings,
                      std::move(services), this);
  files_->runExportDialog(dialog);
}

void MainWindow::importSchematic() {
  // The notice is shown once per window, before the first import dialog.
  if (!importNoticeShown_) {
    importNoticeShown_ = true;
    showMessage(messages::kAscImportNotice);
  }
  const QString name = files_->askOpenFile("LT Spice Schematics [*.asc] (*.asc)", dialogFolder());
  // Unlike openCircuit, a cancelled dialog ends here and never reaches the import.
  if (name.isEmpty() || !mayDiscardDrawing()) return;
  noteDialogFolder(name);
  importAsc(name);
}

void MainWindow::importAsc(const QString& name) {
  const AscFileImport result = ascImporter_.importFile(document_, name.toStdString());
  // Importer messages are gathered into one report; the replay messages below get a box each.
  showImportMessages(result.messages, name.toStdString());
  for (const std::string& message : result.replay.messages) showMessage(message);
  // An import is no circuit file: Save asks for a name rather than write over the .asc.
  if (result.imported) {
    editor_->markFromNoFile();
    setCurrentFile({});
  }
}

// The fitted import: scaled to fit, in the smallest size that holds it, which the size menu then
// shows. It reads its tables anew each time, so edits to the alias file count at once.
void MainWindow::importSchematicFitted() {
  const QString name = files_->askOpenFile("LT Spice Schematics [*.asc] (*.asc)", dialogFolder());
  if (name.isEmpty() || !mayDiscardDrawing()) return;
  noteDialogFolder(name);
  const AscFittedFileImport result =
      importAscFittedFile(document_, name.toStdString(), loadAscFitData(folders_));
  showImportMessages(result.messages, name.toStdString());
  if (!result.imported) return;
  editor_->markFromNoFile();
  setCurrentFile({});
  // Size numbers 1 to 4 map to menu entries 0 to 3; for example, 2 checks sizeActions_[1]. Any
  // other number leaves the size menu as it is.
  if (result.sizeNumber >= 1 && result.sizeNumber <= 4) {
    sizeActions_[result.sizeNumber - 1]->setChecked(true);
    surface_->applyActiveSize();
  }
  // Replay messages come after the size was applied.
  for (const std::string& message : result.replay.messages) showMessage(message);
}

void MainWindow::showImportMessages(const std::vector<AscMessage>& messages,
                                    const std::filesystem::path& file) {
  // The silence covers the parts not found only: a file that cannot be imported, or lines the
  // import could not read, are always told.
  std::vector<const AscMessage*> shown;
  bool missingSymbols = false;
  for (const AscMessage& message : messages) {
    if (message.kind == AscMessageKind::MissingSymbol) {
      // Once silenced, missing-symbol messages are dropped for the rest of the window's life;
      // other kinds always pass.
      if (missingSymbolsSilenced_) continue;
      missingSymbols = true;
    }
    shown.push_back(&message);
  }
  if (shown.empty()) return;
  // A single message that is not a missing symbol gets a plain box. A single missing symbol still
  // goes to the report, so the choice to silence them is offered.
  if (shown.size() == 1 && !missingSymbols) {
    showMessage(shown.front()->text);
    return;
  }
  // One report per import, however many lines the file gets wrong: a box per message would
  // be thousands of boxes for a damaged file.
  const std::string count = std::to_string(shown.size());
  const std::string name = pathText(file.filename());
  // For example, three messages from "a.asc" give "a.asc: 3 messages from the import" in both
  // languages.
  const std::string header = bilingual(name + ": " + count + " Meldungen beim Import",
                                       name + ": " + count + " messages from the import");
  std::string list;
  for (const AscMessage* message : shown) {
    list += message->text;
    // Every message, the last included, is followed by "\r".
    list += "\r";
  }
  // A true answer from the report silences missing symbols from then on.
  if (dialogs_->showReport(header, list, missingSymbols)) missingSymbolsSilenced_ = true;
}

bool MainWindow::printTo(QPrinter& printer) {
  const QString header = printHeader(QDateTime::currentDateTime(),
                                     currentFile_.isEmpty() ? circuitName() : currentFile_);
  if (!printDrawing(printer, printFont_, document_.grid(), header)) {
    showMessage(bilingual(messages::kPrintFailed));
    return false;
  }
  return true;
}

void MainWindow::print() {
  // askPrinter returning false (cancelled) prints nothing.
  QPrinter printer(QPrinter::HighResolution);
  if (!files_->askPrinter(printer)) return;
  printTo(printer);
}

void MainWindow::choosePrintFont() {
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, printFont_, this);
  // A cancelled font dialog keeps the previous font.
  if (ok) printFont_ = font;
}

void MainWindow::copyDrawing() {
  editor_->copyDrawingToClipboard();
}
void MainWindow::pasteClipboard() {
  showPasteNote(editor_->pasteFromClipboard());
}
std::optional<PasteBuffer> MainWindow::previewTextFile(const QString& folder) {
  const QString filter = "Textfile *.txt (*.txt);;all files , alle Dateien *.* (*)";
  // Only the big-symbol folder counts as big symbols; any other folder is treated as the drawings'
  // one.
  const bool bigSymbols = folder == bigSymbolFolder_;
  TclipbForm preview(
      [this, filter, folder, bigSymbols] {
        const QString name = files_->askOpenFile(filter, folder);
        // A big symbol is no drawing: the drawings' folder stays.
        if (!name.isEmpty() && !bigSymbols) noteDialogFolder(name);
        return name;
      },
      [this](std::string_view text) { showMessage(text); }, this);
  std::optional<PasteBuffer> lines = preview.run();
  // The loaded buffer goes to the editor even when run returns nothing.
  if (preview.loaded()) editor_->setPasteBuffer(preview.buffer());
  // The paste note is shown only when lines were returned.
  if (lines) showPasteNote(preview.pasteNote());
  return lines;
}

void MainWindow::showPasteNote(const std::string& note) {
  // An empty note leaves the status bar as it is; others stay ten seconds.
  if (!note.empty()) statusBar()->showMessage(QString::fromStdString(note), 10000);
}

void MainWindow::loadAndPaste() {
  // The preview starts in the big-symbol folder, and its lines go into paste mode rather than
  // replacing the drawing.
  if (auto lines = previewTextFile(bigSymbolFolder_)) editor_->startPasteMode(std::move(*lines));
}

void MainWindow::openAscii() {
  auto lines = previewTextFile(dialogFolder());
  // The preview comes first, so cancelling it asks nothing. The discard question comes only once
  // there are lines to open.
  if (!lines || !mayDiscardDrawing()) return;
  editor_->openAscii(std::move(*lines));
  setCurrentFile({});
}

}  // namespace ombrex
