/*
 * Builds the export dialog's controls and keeps an ExportOptions value in step with them and with
 * the settings group "export". It renders the drawing as text, SVG or PNG for the preview, the
 * clipboard and a file. The constructor loads the options, and showOptions pushes them into the
 * controls with updating_ set. Every later control change goes through readControls, which copies
 * all controls back, stores them and redraws the preview. result, copyClicked, saveClicked and
 * updatePreview all choose the output by options_.format and share look(), which builds the
 * Unicode lines look through the services on first use.
 */
#include "dialogs/export_dialog.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

#include "base/file_io.h"
#include "base/messages.h"
#include "qtutil/qt_text.h"
#include "textio/svg_export.h"

namespace ombrex {
namespace {

// A caption in the interface's two languages: German for language 1, English otherwise.
struct Caption {
  const char* german;
  const char* english;
};

// Items are added in list order, and the options are read back by casting the current index to an
// enum, so each list's order must follow its enum's values.
QComboBox* comboBox(QWidget* parent, const char* name, bool german,
                    std::initializer_list<Caption> items) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  for (const Caption& item : items)
    box->addItem(QString::fromUtf8(german ? item.german : item.english));
  return box;
}

// Gives the suffix for the suggested name in the save dialog; the return after the switch covers a
// value the switch does not name.
QString fileSuffix(ExportFormat format) {
  switch (format) {
    case ExportFormat::Text:
      return "txt";
    case ExportFormat::Svg:
      return "svg";
    case ExportFormat::Png:
      return "png";
  }
  return "txt";
}

// Encodes the image as PNG in memory, so Save... writes exactly the bytes result() carries.
QByteArray pngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

}  // namespace

ExportDialog::ExportDialog(const Grid& grid, CellMetrics metrics, int languageNumber,
                           QSettings& settings, Services services, QWidget* parent)
    : QDialog(parent),
      grid_(grid),
      metrics_(metrics),
      german_(languageOf(languageNumber) == Language::German),
      settings_(settings),
      services_(std::move(services)),
      options_(loadOptions(settings)) {
  setObjectName("exportForm");
  setWindowTitle(caption("Exportieren", "Export"));
  // Built in this order, which is also the order Tab walks.
  buildOptionControls();
  buildPreview();
  buildButtons();
  layOut();
  // showOptions and updatePreview run before connectControls, so filling the controls here cannot
  // reach readControls and write the options straight back to the settings.
  showOptions();
  updatePreview();
  connectControls();
}

QString ExportDialog::caption(const char* german, const char* english) const {
  return QString::fromUtf8(german_ ? german : english);
}

void ExportDialog::buildOptionControls() {
  format_ = comboBox(this, "format", german_,
                     {{"Text", "Text"}, {"SVG-Bild", "SVG picture"}, {"PNG-Bild", "PNG picture"}});
  lineEnd_ = comboBox(
      this, "lineEnd", german_,
      {{"CR LF (Windows)", "CR LF (Windows)"}, {"LF (Linux, macOS)", "LF (Linux, macOS)"}});
  encoding_ =
      comboBox(this, "encoding", german_, {{"Windows-1252", "Windows-1252"}, {"UTF-8", "UTF-8"}});
  charset_ = comboBox(
      this, "charset", german_,
      {{"ASCII (- | + . ')", "ASCII (- | + . ')"},
       {"Unicode (\u2500 \u2502 \u253c \u256d)", "Unicode (\u2500 \u2502 \u253c \u256d)"}});
  junctionDots_ = new QCheckBox(caption("Verbindungspunkte \u25cf", "Junction dots \u25cf"), this);
  junctionDots_->setObjectName("junctionDots");
  trailer_ = new QCheckBox(caption("Schlusszeile \"(created by Ombrex ...)\"",
                                   "Trailer line \"(created by Ombrex ...)\""),
                           this);
  trailer_->setObjectName("trailer");
  crop_ =
      comboBox(this, "crop", german_,
               {{"Alle Zeilen der Zeichenfläche", "All rows of the drawing area"},
                {"Nur die Zeichnung (ohne leere Ränder)", "Only the drawing (no blank margins)"}});
  wrap_ = comboBox(this, "wrap", german_,
                   {{"Keine", "None"},
                    {"Markdown-Codeblock (```)", "Markdown code block (```)"},
                    {"Kommentarzeichen vor jeder Zeile", "Comment prefix on every line"},
                    {"C-Blockkommentar (/* */)", "C block comment (/* */)"}});
  // Editable, so any typed text becomes the prefix and the listed ones are only offers; for this
  // reason it is connected by its text rather than by its index.
  prefix_ = new QComboBox(this);
  prefix_->setObjectName("prefix");
  prefix_->setEditable(true);
  for (const std::string_view p : kCommentPrefixes) prefix_->addItem(toQString(p));
  gridLines_ = new QCheckBox(caption("Gitterlinien", "Grid lines"), this);
  gridLines_->setObjectName("grid");
  zoom_ = new QSpinBox(this);
  zoom_->setObjectName("zoom");
  // The same bounds that loadOptions clamps to, so a stored zoom always fits the box.
  zoom_->setRange(kMinZoomPercent, kMaxZoomPercent);
  zoom_->setSingleStep(25);
  zoom_->setSuffix(" %");
  transparent_ =
      new QCheckBox(caption("Transparenter Hintergrund", "Transparent background"), this);
  transparent_->setObjectName("transparent");
}

void ExportDialog::buildPreview() {
  preview_ = new QPlainTextEdit(this);
  preview_->setObjectName("preview");
  preview_->setReadOnly(true);
  preview_->setLineWrapMode(QPlainTextEdit::NoWrap);
  preview_->setFont(cellFont());
  preview_->setMinimumSize(520, 360);
  // Created without a parent; setWidget on the scroll area below takes it over.
  image_ = new QLabel;
  image_->setObjectName("imagePreview");
  image_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  imageBox_ = new QScrollArea(this);
  imageBox_->setWidget(image_);
  imageBox_->setMinimumSize(520, 360);
  imageBox_->setBackgroundRole(QPalette::Mid);
  warning_ = new QLabel(this);
  warning_->setObjectName("warning");
  warning_->setWordWrap(true);
  warning_->setStyleSheet("color: #b00000");
}

void ExportDialog::buildButtons() {
  copy_ = new QPushButton(caption("Kopieren", "Copy"), this);
  copy_->setObjectName("copy");
  save_ = new QPushButton(caption("Speichern...", "Save..."), this);
  save_->setObjectName("save");
  close_ = new QPushButton(caption("Schlie\xc3\x9f"
                                   "en",
                                   "Close"),
                           this);
  close_->setObjectName("close");
  // Return presses Copy.
  copy_->setDefault(true);
}

// The options in a form on the left, the preview beside them, the buttons below.
void ExportDialog::layOut() {
  auto* form = new QFormLayout;
  form->addRow(caption("Format:", "Format:"), format_);
  form->addRow(caption("Zeilenende:", "Line ends:"), lineEnd_);
  form->addRow(caption("Zeichensatz:", "Encoding:"), encoding_);
  form->addRow(caption("Linien:", "Lines:"), charset_);
  // An empty label puts the check box in the field column, under the combo boxes.
  form->addRow(QString(), junctionDots_);
  form->addRow(QString(), trailer_);
  form->addRow(caption("Ausschnitt:", "Crop:"), crop_);
  form->addRow(caption("Einfassen:", "Wrap:"), wrap_);
  form->addRow(caption("Kommentarzeichen:", "Comment prefix:"), prefix_);
  form->addRow(caption("Zoom (PNG):", "Zoom (PNG):"), zoom_);
  form->addRow(QString(), gridLines_);
  form->addRow(QString(), transparent_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(copy_);
  buttons->addWidget(save_);
  buttons->addWidget(close_);
  auto* previewColumn = new QVBoxLayout;
  previewColumn->addWidget(preview_, 1);
  previewColumn->addWidget(imageBox_, 1);
  previewColumn->addWidget(warning_);
  auto* top = new QHBoxLayout;
  top->addLayout(form);
  top->addLayout(previewColumn, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);
}

void ExportDialog::connectControls() {
  // Every change ends in readControls, which reads all controls, not only the one that changed.
  for (QComboBox* box : {format_, lineEnd_, encoding_, charset_, crop_, wrap_}) {
    connect(box, &QComboBox::currentIndexChanged, this, &ExportDialog::readControls);
  }
  connect(prefix_, &QComboBox::currentTextChanged, this, &ExportDialog::readControls);
  for (QCheckBox* box : {trailer_, junctionDots_, gridLines_, transparent_}) {
    connect(box, &QCheckBox::toggled, this, &ExportDialog::readControls);
  }
  connect(zoom_, &QSpinBox::valueChanged, this, &ExportDialog::readControls);
  connect(copy_, &QPushButton::clicked, this, &ExportDialog::copyClicked);
  connect(save_, &QPushButton::clicked, this, &ExportDialog::saveClicked);
  // Close only accepts, because each change has already been stored.
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
}

ExportOptions ExportDialog::loadOptions(QSettings& settings) {
  ExportOptions o;
  settings.beginGroup("export");
  // Falls back when a stored number lies outside 0..last; for example, a stored format of 7 loads
  // as 0, so no cast below yields a value without a combo item.
  auto number = [&](const char* key, int fallback, int last) {
    const int value = settings.value(key, fallback).toInt();
    return value >= 0 && value <= last ? value : fallback;
  };
  o.format = static_cast<ExportFormat>(number("format", 0, 2));
  o.lineEnd = static_cast<LineEnd>(number("lineEnd", 0, 1));
  o.encoding = static_cast<TextEncoding>(number("encoding", 0, 1));
  o.charset = static_cast<CharacterSet>(number("charset", 0, 1));
  o.junctionDots = settings.value("junctionDots", true).toBool();
  // Applied after the encoding is read, so a stored Unicode charset paired with Windows-1252 still
  // loads as UTF-8, as readControls would have set it.
  if (o.charset == CharacterSet::UnicodeLines) o.encoding = TextEncoding::Utf8;
  o.trailer = settings.value("trailer", true).toBool();
  o.crop = static_cast<ExportCrop>(number("crop", 0, 1));
  o.wrap = static_cast<ExportWrap>(number("wrap", 0, 3));
  // The default is the prefix an ExportOptions value starts with.
  o.commentPrefix = toBytes(settings.value("commentPrefix", toQString(o.commentPrefix)).toString());
  o.gridLines = settings.value("gridLines", false).toBool();
  // Clamped, so a stored value of, for example, 100000 loads as kMaxZoomPercent.
  o.zoomPercent =
      std::clamp(settings.value("zoomPercent", 100).toInt(), kMinZoomPercent, kMaxZoomPercent);
  o.background = settings.value("transparent", false).toBool() ? ExportBackground::Transparent
                                                               : ExportBackground::White;
  settings.endGroup();
  return o;
}

// Writes each option as the int or bool that loadOptions reads back; the background is stored as
// the "transparent" flag.
void ExportDialog::storeOptions(QSettings& settings, const ExportOptions& o) {
  settings.beginGroup("export");
  settings.setValue("format", static_cast<int>(o.format));
  settings.setValue("lineEnd", static_cast<int>(o.lineEnd));
  settings.setValue("encoding", static_cast<int>(o.encoding));
  settings.setValue("charset", static_cast<int>(o.charset));
  settings.setValue("junctionDots", o.junctionDots);
  settings.setValue("trailer", o.trailer);
  settings.setValue("crop", static_cast<int>(o.crop));
  settings.setValue("wrap", static_cast<int>(o.wrap));
  settings.setValue("commentPrefix", toQString(o.commentPrefix));
  settings.setValue("gridLines", o.gridLines);
  settings.setValue("zoomPercent", o.zoomPercent);
  settings.setValue("transparent", o.background == ExportBackground::Transparent);
  settings.endGroup();
}

void ExportDialog::showOptions() {
  // Each setter below fires its change signal. With updating_ set, readControls ignores them;
  // without it, the first signal would read controls not yet set and overwrite options_ with them.
  updating_ = true;
  format_->setCurrentIndex(static_cast<int>(options_.format));
  lineEnd_->setCurrentIndex(static_cast<int>(options_.lineEnd));
  encoding_->setCurrentIndex(static_cast<int>(options_.encoding));
  charset_->setCurrentIndex(static_cast<int>(options_.charset));
  junctionDots_->setChecked(options_.junctionDots);
  trailer_->setChecked(options_.trailer);
  crop_->setCurrentIndex(static_cast<int>(options_.crop));
  wrap_->setCurrentIndex(static_cast<int>(options_.wrap));
  prefix_->setCurrentText(toQString(options_.commentPrefix));
  gridLines_->setChecked(options_.gridLines);
  zoom_->setValue(options_.zoomPercent);
  transparent_->setChecked(options_.background == ExportBackground::Transparent);
  updating_ = false;
}

void ExportDialog::readControls() {
  if (updating_) return;
  options_.format = static_cast<ExportFormat>(format_->currentIndex());
  options_.lineEnd = static_cast<LineEnd>(lineEnd_->currentIndex());
  options_.encoding = static_cast<TextEncoding>(encoding_->currentIndex());
  options_.charset = static_cast<CharacterSet>(charset_->currentIndex());
  options_.junctionDots = junctionDots_->isChecked();
  // Unicode lines are written in UTF-8, the one encoding that has them.
  if (options_.charset == CharacterSet::UnicodeLines) {
    options_.encoding = TextEncoding::Utf8;
    // Guards against setting the encoding box re-entering readControls partway through.
    updating_ = true;
    encoding_->setCurrentIndex(static_cast<int>(TextEncoding::Utf8));
    updating_ = false;
  }
  options_.trailer = trailer_->isChecked();
  options_.crop = static_cast<ExportCrop>(crop_->currentIndex());
  options_.wrap = static_cast<ExportWrap>(wrap_->currentIndex());
  options_.commentPrefix = toBytes(prefix_->currentText());
  options_.gridLines = gridLines_->isChecked();
  options_.zoomPercent = zoom_->value();
  options_.background =
      transparent_->isChecked() ? ExportBackground::Transparent : ExportBackground::White;
  // Stored on every change, so the settings hold the last options however the dialog is closed.
  storeOptions(settings_, options_);
  updatePreview();
}

const CellLook& ExportDialog::look() const {
  static const CellLook kNone;
  // An ASCII charset, or no unicodeLook service, gets the shared empty look. Otherwise looks_[0]
  // (without dots) or looks_[1] (with dots) is built on first use and kept, so toggling the dots
  // calls the service at most once per setting.
  if (options_.charset != CharacterSet::UnicodeLines || !services_.unicodeLook) return kNone;
  std::optional<CellLook>& made = looks_[options_.junctionDots ? 1 : 0];
  if (!made) made = services_.unicodeLook(options_.junctionDots);
  return *made;
}

std::string ExportDialog::result() const {
  switch (options_.format) {
    case ExportFormat::Text:
      return exportText(grid_, options_, look());
    case ExportFormat::Svg:
      return exportSvg(grid_, options_, metrics_, look());
    case ExportFormat::Png:
      // The PNG bytes, carried byte for byte in a std::string.
      return pngBytes(services_.renderPng(options_, look())).toStdString();
  }
  return {};
}

void ExportDialog::updatePreview() {
  const bool text = options_.format == ExportFormat::Text;
  const bool png = options_.format == ExportFormat::Png;
  const bool unicode = options_.charset == CharacterSet::UnicodeLines;
  // Each control is enabled only where its option has an effect. Line ends, trailer and wrap apply
  // to text; the encoding to text in ASCII lines; the junction dots to Unicode lines; grid lines
  // and transparency to SVG and PNG; zoom to PNG only.
  for (QWidget* w : std::initializer_list<QWidget*>{lineEnd_, trailer_, wrap_}) {
    w->setEnabled(text);
  }
  encoding_->setEnabled(text && !unicode);
  junctionDots_->setEnabled(unicode);
  prefix_->setEnabled(text && options_.wrap == ExportWrap::CommentPrefix);
  gridLines_->setEnabled(!text);
  transparent_->setEnabled(!text);
  zoom_->setEnabled(png);
  preview_->setVisible(!png);
  imageBox_->setVisible(png);

  if (png) {
    image_->setPixmap(QPixmap::fromImage(services_.renderPng(options_, look())));
    image_->adjustSize();
  } else if (text) {
    // What the text holds, as characters: line ends and the encoding are invisible here.
    ExportOptions shown = options_;
    shown.lineEnd = LineEnd::Lf;
    if (unicode) {
      // Unicode text comes out as UTF-8 and is decoded as such. ASCII text is forced to
      // Windows-1252 and decoded by toQString, the same path copyClicked uses for non-UTF-8 text,
      // whatever encoding is chosen for the file.
      preview_->setPlainText(QString::fromStdString(exportText(grid_, shown, look())));
    } else {
      shown.encoding = TextEncoding::Windows1252;
      preview_->setPlainText(toQString(exportText(grid_, shown)));
    }
  } else {
    preview_->setPlainText(QString::fromStdString(exportSvg(grid_, options_, metrics_, look())));
  }
  // Only text gets a warning; for SVG and PNG the label is emptied and hidden.
  const auto warning = text ? exportWarning(grid_, options_) : std::nullopt;
  warning_->setText(warning ? messageText(*warning) : QString());
  warning_->setVisible(warning.has_value());
}

void ExportDialog::copyClicked() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  switch (options_.format) {
    case ExportFormat::Text: {
      // The clipboard carries characters; the encoding matters only for files.
      const std::string bytes = exportText(grid_, options_, look());
      clipboard->setText(options_.encoding == TextEncoding::Utf8 ? QString::fromStdString(bytes)
                                                                 : toQString(bytes));
      break;
    }
    case ExportFormat::Svg:
      clipboard->setText(QString::fromStdString(exportSvg(grid_, options_, metrics_, look())));
      break;
    case ExportFormat::Png:
      clipboard->setImage(services_.renderPng(options_, look()));
      break;
  }
}

void ExportDialog::saveClicked() {
  // At first the suggested name is lastName_ plus the format's suffix, for example "unnamed.svg".
  const QString suffix = fileSuffix(options_.format);
  const QString filter = options_.format == ExportFormat::Text
                             ? "Textfile *.txt (*.txt);;all files , alle  Dateien *.* (*)"
                         : options_.format == ExportFormat::Svg ? "SVG *.svg (*.svg)"
                                                                : "PNG *.png (*.png)";
  const QString name = services_.chooseFile(filter, lastName_ + "." + suffix, suffix);
  if (name.isEmpty()) return;
  // result() is built at click time from the current options; when the write fails, the error goes
  // to report and the name is kept.
  if (auto error = writeFileAtomically(name.toStdString(), result())) {
    services_.report(*error);
    return;
  }
  // Remembered only after a successful write; completeBaseName drops only the last suffix, so
  // "a.b.txt" is suggested as "a.b.svg" when saving SVG later.
  lastName_ = QFileInfo(name).completeBaseName();
}

}  // namespace ombrex
