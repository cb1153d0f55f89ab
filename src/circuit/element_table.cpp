/*
 * Turns the text of elements.ini into element rows and default model texts, reporting each
 * unreadable line as a message. Lines before "[models]" are rows, which readRow splits at " = "
 * into a symbol, a kind that sets form and letter, and option and pin words. After it, a ".model"
 * line stands alone and a ".subckt" line opens a block that gathers lines up to ".ends".
 */
#include "circuit/element_table.h"

#include <cctype>

#include "base/fields.h"
#include "base/file_io.h"
#include "base/windows1252.h"

namespace ombrex {
namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Casting keeps Windows-1252 bytes above 0x7F from reaching tolower as negative values.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Example: "Resistor = R 1 2 model=X" gives symbol "Resistor", letter 'R' and pins "1" and "2";
// any broken rule gives nullopt.
std::optional<ElementRow> readRow(std::string_view line) {
  const std::size_t equals = line.find(" = ");
  if (equals == std::string_view::npos) return std::nullopt;
  ElementRow row;
  row.symbol = std::string(trimmed(line.substr(0, equals)));
  const auto fields = words(line.substr(equals + 3));
  if (row.symbol.empty() || fields.empty()) return std::nullopt;
  const std::string_view kind = fields[0];
  // A "-" kind keeps the default LeftOut form and allows no further word.
  if (kind == "-") {
    if (fields.size() != 1) return std::nullopt;
    return row;
  }
  if (kind == "pot") {
    row.form = ElementForm::Pot;
    row.letter = 'R';
  } else if (kind == "transformer") {
    row.form = ElementForm::Transformer;
    row.letter = 'L';
  } else if (kind.size() == 1 &&
             std::string_view("RCLDQMJVIX").find(kind[0]) != std::string_view::npos) {
    row.form = ElementForm::Element;
    row.letter = kind[0];
  } else {
    return std::nullopt;
  }
  for (std::size_t i = 1; i < fields.size(); ++i) {
    const std::string_view field = fields[i];
    // An empty "model=" or "fixed=" falls through to the equals-sign test and rejects the row; a
    // later model= or fixed= replaces an earlier one.
    if (field.starts_with("model=") && field.size() > 6) {
      row.model = std::string(field.substr(6));
    } else if (field.starts_with("fixed=") && field.size() > 6) {
      row.fixed = std::string(field.substr(6));
    } else if (field == "optional") {
      row.optional = true;
    } else if (field.find('=') == std::string_view::npos) {
      row.pins.emplace_back(field);
    } else {
      return std::nullopt;
    }
  }
  const std::size_t wanted = row.form == ElementForm::Pot           ? 3
                             : row.form == ElementForm::Transformer ? 4
                                                                    : 0;
  // A pot needs exactly three pins, a transformer four, an element two or more.
  if (row.pins.size() < 2 || (wanted && row.pins.size() != wanted)) return std::nullopt;
  return row;
}

// The name a ".model NAME ..." or ".subckt NAME ..." line defines.
std::string definedName(std::string_view line, std::string_view keyword) {
  const auto fields = words(line);
  if (fields.size() < 2 || !sameName(fields[0], keyword)) return {};
  std::string_view name = fields[1];
  // The name ends at the first bracket: ".model D1(IS=1n)" defines "D1".
  return std::string(name.substr(0, name.find('(')));
}

}  // namespace

const ElementRow* ElementTable::find(std::string_view symbol) const {
  for (const ElementRow& row : rows) {
    // Exact match, case included; the first of duplicate symbols wins.
    if (row.symbol == symbol) return &row;
  }
  return nullptr;
}

const DefaultModel* ElementTable::model(std::string_view name) const {
  for (const DefaultModel& model : models) {
    // Matched without regard to ASCII case; the first of duplicates wins.
    if (sameName(model.name, name)) return &model;
  }
  return nullptr;
}

ElementTableLoad parseElementTable(std::string_view bytes) {
  ElementTableLoad load;
  const auto bad = [&load](std::string_view line) {
    load.messages.push_back("elements.ini: " + windows1252ToUtf8(line));
  };
  // There is no way back: every line after "[models]" is read as model text.
  bool inModels = false;
  // Points into load.table.models while a .subckt block is open; nothing is pushed there
  // meanwhile, so the pointer stays valid.
  DefaultModel* subcircuit = nullptr;
  for (const std::string& text : splitLines(bytes)) {
    const std::string_view line = trimmed(text);
    // Blank and ';' lines are dropped even inside a .subckt block, so they never reach its text.
    if (line.empty() || line[0] == ';') continue;
    if (line == "[models]") {
      inModels = true;
      continue;
    }
    if (!inModels) {
      if (auto row = readRow(line)) {
        load.table.rows.push_back(std::move(*row));
      } else {
        bad(line);
      }
      continue;
    }
    if (subcircuit) {
      subcircuit->text += std::string(line) + "\n";
      // Both ".ends NAME" and a bare ".ends" close the block, in any case, after being added to
      // its text.
      if (!definedName(line, ".ends").empty() || sameName(line, ".ends")) subcircuit = nullptr;
      continue;
    }
    if (std::string name = definedName(line, ".model"); !name.empty()) {
      load.table.models.push_back({std::move(name), std::string(line) + "\n"});
    } else if (std::string name = definedName(line, ".subckt"); !name.empty()) {
      subcircuit =
          &load.table.models.emplace_back(DefaultModel{std::move(name), std::string(line) + "\n"});
    } else {
      bad(line);
    }
  }
  // An unclosed block stays in the table but is reported.
  if (subcircuit) bad(".subckt " + subcircuit->name + " (no .ends)");
  return load;
}

ElementTableLoad loadElementTable(const DataFolders& folders) {
  const std::optional<std::filesystem::path> file = folders.find("elements.ini");
  // No file is no error: an empty table and no messages.
  if (!file) return {};
  const FileRead read = readFile(*file);
  // An unreadable file gives an empty table with the read error as the only message.
  if (!read.ok) return {{}, {read.error}};
  return parseElementTable(read.bytes);
}

}  // namespace ombrex
