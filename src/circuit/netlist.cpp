/*
 * Turns a drawn circuit into SPICE text through one Writer per call, whose write() runs in a fixed
 * order: chooseParts keeps the parts that have an element row, nameParts makes their references
 * unique and sorts them, readDirectives gathers the directives and the names they define, and
 * elementText then writes each part. Net names are handed out lazily by netName as elements ask
 * for them, so the sorted order decides numbering and which label keeps its plain name.
 */
#include "circuit/netlist.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <set>
#include <tuple>

#include "base/file_io.h"
#include "base/windows1252.h"
#include "circuit/spice_value.h"

namespace ombrex {
namespace {

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Splits at spaces and tabs, dropping empty pieces; the views point into line, which must outlive
// them.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// The text after its first `count` words and the blanks that follow them.
std::string afterWords(std::string_view text, std::size_t count) {
  // Example: afterWords("R1 a b 10k", 3) skips "R1", "a" and "b" with their blanks and returns
  // "10k".
  std::size_t i = 0;
  for (std::size_t n = 0; n <= count; ++n) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (n == count) break;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
  }
  return std::string(text.substr(i));
}

std::string firstWord(std::string_view text) {
  const auto all = words(text);
  return all.empty() ? std::string() : std::string(all[0]);
}

// A name SPICE reads as one word: no blank, no bracket, comma or equals sign, ASCII only.
std::string spiceName(std::string_view text) {
  // Each byte is judged alone, so a two-byte UTF-8 character turns into two underscores; "out 1"
  // gives "out_1".
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    out +=
        byte <= ' ' || byte >= 0x7f || std::string_view("(),={}").find(c) != std::string_view::npos
            ? '_'
            : c;
  }
  return out;
}

// General form with six significant digits, so 5000 stays "5000" and 1.0/3 gives "0.333333".
std::string number(double value) {
  char buffer[32];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return std::string(buffer, result.ptr);
}

// R2 before R10: the letters, then the number, then the rest.
std::tuple<std::string, long, std::string> referenceKey(const std::string& reference) {
  // Example: "R10a" gives ("R", 10, "a"), so R2 sorts before R10; the letters are upper-cased, and
  // digits stop adding once the number reaches 1000000000, the rest going to the tail.
  std::size_t i = 0;
  while (i < reference.size() && !std::isdigit(static_cast<unsigned char>(reference[i]))) ++i;
  std::size_t j = i;
  long n = 0;
  while (j < reference.size() && std::isdigit(static_cast<unsigned char>(reference[j])) &&
         n < 1000000000) {
    n = n * 10 + (reference[j++] - '0');
  }
  return {upper(reference.substr(0, i)), n, reference.substr(j)};
}

// The names of the models and subcircuits that ".model" and ".subckt" lines in `text` define.
void collectDefinitions(std::string_view text, std::set<std::string>& defined) {
  for (const std::string& line : splitLines(text)) {
    const auto fields = words(line);
    if (fields.size() < 2) continue;
    // Only the first two words of a line count; names are upper-cased and cut at a bracket so they
    // compare with what parts ask for.
    const std::string keyword = upper(fields[0]);
    if (keyword != ".MODEL" && keyword != ".SUBCKT") continue;
    const std::string_view name = fields[1];
    defined.insert(upper(name.substr(0, name.find('('))));
  }
}

// A part chosen for the netlist: its index in the circuit, its element row and its reference,
// which nameParts may replace.
struct Written {
  int part = 0;
  const ElementRow* row = nullptr;
  std::string reference;
};

class Writer {
 public:
  Writer(const Circuit& circuit, const PinTable& pins, const ElementTable& elements,
         const NetlistOptions& options)
      : circuit_(circuit), pins_(pins), elements_(elements), options_(options) {}

  Netlist write() {
    // readDirectives must run before elementText, since modelValue consults defined_; nameParts
    // sorts before any net is named, so net numbering follows reference order.
    chooseParts();
    nameParts();
    readDirectives();
    std::string elementLines;
    for (const Written& written : written_) {
      const std::string text = elementText(written);
      elementLines += text;
      WrittenPart& part = netlist_.parts.emplace_back();
      part.part = written.part;
      part.reference = windows1252ToUtf8(written.reference);
      part.lines = splitLines(text);
      if (written.row->form == ElementForm::Element && !part.lines.empty()) {
        // For "R1 1 2 10k" with two pins, the name and both nodes are skipped and the value is
        // "10k".
        part.value = afterWords(part.lines[0], 1 + written.row->pins.size());
      }
    }
    // Labelled nets no element touches get their names too, after those the text uses.
    netlist_.netNames.resize(circuit_.nets.size());
    // Names already handed out come back from netNames_; new ones yield to those, so element nets
    // keep the plain names.
    for (std::size_t n = 0; n < circuit_.nets.size(); ++n) {
      if (!circuit_.nets[n].name.empty()) netlist_.netNames[n] = netName(static_cast<int>(n));
    }
    std::string models;
    for (const DefaultModel& model : elements_.models) {
      // A default is written only when some part used it and no directive or included file defines
      // it, so no name is defined twice.
      if (usedModels_.count(upper(model.name)) && !defined_.count(upper(model.name))) {
        models += model.text;
      }
    }
    for (const Finding& finding : circuit_.findings) {
      // Of the circuit's own findings only these two kinds are passed on; the others here were
      // added while writing.
      if (finding.kind == FindingKind::NoGround || finding.kind == FindingKind::WireAtBox) {
        netlist_.findings.push_back(finding);
      }
    }
    // Stable, so findings on the same cell keep the order they were added in.
    std::stable_sort(
        netlist_.findings.begin(), netlist_.findings.end(), [](const Finding& a, const Finding& b) {
          return std::tie(a.cell.row, a.cell.column) < std::tie(b.cell.row, b.cell.column);
        });
    // SPICE reads the first line as the title whatever it holds.
    netlist_.text = "* " + options_.title + "\n" + elementLines + directives_ + models + ".end\n";
    return std::move(netlist_);
  }

 private:
  const CircuitPart& part(int p) const { return circuit_.parts[static_cast<std::size_t>(p)]; }
  std::string partName(const CircuitPart& part) const {
    return windows1252ToUtf8(part.reference.empty() ? part.symbolName : part.reference);
  }
  static Cell labelOrBox(const CircuitPart& part) {
    // The label's cell when the part has one (column 0 or more), else the top-left of its box.
    return part.labelCell.column >= 0 ? part.labelCell : Cell{part.box.left, part.box.top};
  }
  void add(FindingKind kind, Cell cell, std::string subject) {
    netlist_.findings.push_back({kind, cell, std::move(subject)});
  }

  const ElementRow* rowOf(const CircuitPart& part) const {
    // When the pin table knows the symbol, the first of its names with a row wins and the symbol's
    // own name is not tried; otherwise the symbol name is looked up directly.
    if (const SymbolPins* entry = pins_.find(part.symbolName)) {
      for (const std::string& name : entry->names) {
        if (const ElementRow* row = elements_.find(name)) return row;
      }
      return nullptr;
    }
    return elements_.find(part.symbolName);
  }

  void chooseParts() {
    for (std::size_t p = 0; p < circuit_.parts.size(); ++p) {
      const CircuitPart& each = circuit_.parts[p];
      if (each.role != SymbolRole::Part) continue;
      const ElementRow* row = rowOf(each);
      // Left out: no row, a row that says so, or an optional part with neither a drawn nor a fixed
      // value.
      if (!row || row->form == ElementForm::LeftOut ||
          (row->optional && each.value.empty() && !row->fixed)) {
        add(FindingKind::LeftOut, labelOrBox(each), partName(each));
        continue;
      }
      written_.push_back({static_cast<int>(p), row, each.reference});
    }
  }

  // Every written part gets a reference of its own: one without, or with one used before, gets
  // its kind's letter and the first free number, in drawing order.
  void nameParts() {
    // The upper-cased spiceName form is the key, so "r1" clashes with "R1" and "R 1" with "R_1";
    // the first part to use a name keeps it.
    std::set<std::string> used;
    std::vector<bool> fresh(written_.size(), false);
    for (std::size_t i = 0; i < written_.size(); ++i) {
      const std::string key = upper(spiceName(written_[i].reference));
      fresh[i] = key.empty() || !used.insert(key).second;
    }
    std::map<std::string, int> next;
    for (std::size_t i = 0; i < written_.size(); ++i) {
      if (!fresh[i]) continue;
      Written& written = written_[i];
      const CircuitPart& each = part(written.part);
      const SymbolPins* entry = pins_.find(each.symbolName);
      // The pin table's prefix wins; a transformer otherwise takes "T" rather than its row letter
      // 'L'.
      std::string prefix = entry && !entry->prefix.empty() ? entry->prefix
                           : written.row->form == ElementForm::Transformer
                               ? "T"
                               : std::string(1, written.row->letter);
      std::string reference;
      // Counters run per prefix and skip names already taken: with prefix R and parts R1, R1 and
      // an unnamed one, the second R1 tries R1, then becomes R2, and the unnamed one gets R3.
      do {
        reference = prefix + std::to_string(++next[prefix]);
      } while (used.count(upper(reference)));
      used.insert(upper(reference));
      if (written.reference.empty()) {
        // A part that had no reference is marked at its box corner, not at a label.
        add(FindingKind::DefaultReference, {each.box.left, each.box.top}, reference);
      } else {
        add(FindingKind::RenamedReference, labelOrBox(each),
            windows1252ToUtf8(written.reference) + "\t" + reference);
      }
      written.reference = reference;
    }
    // Stable, so parts that compare equal keep drawing order; the text follows this order.
    std::stable_sort(written_.begin(), written_.end(), [](const Written& a, const Written& b) {
      return referenceKey(spiceName(a.reference)) < referenceKey(spiceName(b.reference));
    });
  }

  // The directives in reading order, and what they define: their own .model lines and the
  // models and subcircuits of the files they include.
  void readDirectives() {
    for (const CircuitLabel& label : circuit_.labels) {
      if (label.kind != LabelKind::Directive) continue;
      std::string line;
      // Byte 0xB5, the micro sign in Windows-1252, becomes 'u', the letter SPICE reads as micro.
      for (const char c : label.text) line += c == '\xB5' ? std::string("u") : std::string(1, c);
      const auto fields = words(line);
      const std::string keyword = fields.empty() ? std::string() : upper(fields[0]);
      // Drawn .end lines are left out; write adds the only one at the end.
      if (keyword == ".END") continue;
      directives_ += windows1252ToUtf8(line) + "\n";
      collectDefinitions(line, defined_);
      if ((keyword == ".INCLUDE" || keyword == ".INC" || keyword == ".LIB") && fields.size() > 1) {
        std::string file(fields[1]);
        // Matching quotes around the file name are stripped; the path is read relative to
        // options_.folder, and an unreadable file adds no definitions.
        if (file.size() > 1 && (file.front() == '"' || file.front() == '\'') &&
            file.back() == file.front()) {
          file = file.substr(1, file.size() - 2);
        }
        const std::filesystem::path path =
            options_.folder / std::filesystem::path(windows1252ToUtf8(file));
        const FileRead read = readFile(path);
        if (read.ok) collectDefinitions(read.bytes, defined_);
      }
    }
  }

  std::string netName(int net) {
    // A negative net asks for a fresh node: each call gives a new number.
    if (net < 0) return std::to_string(++numbered_);
    const auto found = netNames_.find(net);
    if (found != netNames_.end()) return found->second;
    const std::string& label = circuit_.nets[static_cast<std::size_t>(net)].name;
    std::string name;
    if (label.empty()) {
      name = std::to_string(++numbered_);
    } else {
      name = spiceName(windows1252ToUtf8(label));
      // SPICE reads names without regard to case: "out" and "OUT" would be one net.
      std::string unique = name;
      // Ground "0" is never suffixed, so every ground label is the same node; otherwise "OUT" then
      // "out" gives "OUT" and "out_2".
      for (int n = 2; label != "0" && takenNames_.count(upper(unique)); ++n) {
        unique = name + "_" + std::to_string(n);
      }
      name = unique;
      takenNames_.insert(upper(name));
    }
    netNames_.emplace(net, name);
    return name;
  }

  std::string node(const CircuitPart& each, const std::string& pinName) {
    for (const CircuitPin& pin : each.pins) {
      if (pin.name == pinName) return netName(pin.net);
    }
    return netName(-1);  // the pin's cell was drawn over: a node of its own
  }

  std::string nodes(const CircuitPart& each, std::size_t from, std::size_t count,
                    const ElementRow& row) {
    std::string out;
    for (std::size_t i = from; i < from + count && i < row.pins.size(); ++i) {
      out += " " + node(each, row.pins[i]);
    }
    return out;
  }

  // The element's name: its reference, after the element's letter when it does not start with
  // it (an op-amp U1 is XU1).
  static std::string elementName(char letter, const std::string& reference) {
    const std::string name = spiceName(windows1252ToUtf8(reference));
    // The first character is compared upper-cased, so "r5" under 'R' is kept as it stands.
    return !name.empty() && std::toupper(static_cast<unsigned char>(name[0])) == letter
               ? name
               : std::string(1, letter) + name;
  }

  void noValue(const CircuitPart& each, const std::string& reference) {
    add(FindingKind::NoValue, labelOrBox(each), windows1252ToUtf8(reference));
    netlist_.missingValue = true;
  }

  // A number for R, C and L: read as the engineer wrote it, a {parameter} as it stands.
  std::string numberValue(const CircuitPart& each, const std::string& reference) {
    if (const auto read = readSpiceNumber(each.value)) return read->text;
    const std::string word = firstWord(each.value);
    // A {parameter} is passed without a finding; any other unreadable value is reported, and in
    // both cases the drawn text is written unchanged.
    if (!(word.size() > 1 && word.front() == '{' && word.back() == '}')) {
      add(FindingKind::ValueNotNumber, labelOrBox(each),
          windows1252ToUtf8(each.value) + "\t" + windows1252ToUtf8(reference));
    }
    return windows1252ToUtf8(each.value);
  }

  std::string modelValue(const CircuitPart& each, const ElementRow& row) {
    const std::string wanted = firstWord(each.value);
    // No value, or the default named again in any case: the default is written and marked used.
    if (wanted.empty() || (!row.model.empty() && upper(wanted) == upper(row.model))) {
      usedModels_.insert(upper(row.model));
      return row.model;
    }
    // A model a directive defines, or any model for a row without default, is written as drawn.
    if (defined_.count(upper(wanted)) || row.model.empty()) return windows1252ToUtf8(wanted);
    // Otherwise the unknown model is reported together with the default, which replaces it.
    add(FindingKind::ModelNotDefined, labelOrBox(each),
        windows1252ToUtf8(wanted) + "\t" + row.model);
    usedModels_.insert(upper(row.model));
    return row.model;
  }

  std::string elementText(const Written& written) {
    const CircuitPart& each = part(written.part);
    const ElementRow& row = *written.row;
    const std::string& reference = written.reference;
    // A fixed text counts as a value even when the drawing gives none.
    const bool hasValue = row.fixed || !each.value.empty();
    switch (row.form) {
      case ElementForm::Pot: {
        const std::string name = elementName('R', reference);
        const std::string a = node(each, row.pins[0]);
        const std::string b = node(each, row.pins[1]);
        const std::string wiper = node(each, row.pins[2]);
        std::string half;
        if (!hasValue) {
          noValue(each, reference);
        } else if (const auto read = readSpiceNumber(each.value)) {
          // Example: "10k" reads as 10000, so each half is 5000; a value readSpiceNumber cannot
          // read is written whole on both halves.
          half = " " + number(read->value / 2);
        } else {
          half = " " + numberValue(each, reference);
        }
        // The wiper stands in the middle.
        return name + "a " + a + " " + wiper + half + "\n" + name + "b " + wiper + " " + b + half +
               "\n";
      }
      case ElementForm::Transformer: {
        double ratio = 1;
        // The value is "N1:N2" turns, or "N1" for N1:1; an unreadable or non-positive side is
        // reported and leaves the ratio at 1.
        if (!each.value.empty()) {
          const std::string value = firstWord(each.value);
          const std::size_t colon = value.find(':');
          const auto primary = readSpiceNumber(value.substr(0, colon));
          const auto secondary = colon == std::string::npos
                                     ? std::optional<SpiceNumber>(SpiceNumber{"1", 1})
                                     : readSpiceNumber(value.substr(colon + 1));
          if (primary && secondary && primary->value > 0 && secondary->value > 0) {
            ratio = primary->value / secondary->value;
          } else {
            add(FindingKind::ValueNotNumber, labelOrBox(each),
                windows1252ToUtf8(each.value) + "\t" + windows1252ToUtf8(reference));
          }
        }
        const std::string name = spiceName(windows1252ToUtf8(reference));
        const std::string p1 = node(each, row.pins[0]);
        const std::string p2 = node(each, row.pins[1]);
        const std::string s1 = node(each, row.pins[2]);
        const std::string s2 = node(each, row.pins[3]);
        // 10 H on the primary; the secondary's inductance sets the turns ratio. Each winding has
        // 0.1 Ohm in series, so a source across it is no loop of ideal branches, and 1 GOhm to
        // ground, which a floating winding needs.
        const std::string pw = netName(-1);
        const std::string sw = netName(-1);
        // pw and sw are fresh nodes between each inductor and its winding resistance. Example:
        // "10:1" gives ratio 10 and a secondary of 10 / 100 = 0.1 H, since inductance goes with
        // the square of the turns.
        std::string out = "L" + name + "_P " + p1 + " " + pw + " 10\n" + "RW" + name + "_P " + pw +
                          " " + p2 + " 0.1\n" + "L" + name + "_S " + s1 + " " + sw + " " +
                          number(10 / (ratio * ratio)) + "\n" + "RW" + name + "_S " + sw + " " +
                          s2 + " 0.1\n" + "K" + name + " L" + name + "_P L" + name + "_S 0.999\n";
        // A winding whose second pin is already ground needs no resistor to it.
        if (p2 != "0") out += "R" + name + "_P " + p2 + " 0 1G\n";
        if (s2 != "0") out += "R" + name + "_S " + s2 + " 0 1G\n";
        return out;
      }
      case ElementForm::LeftOut:
        return {};
      case ElementForm::Element:
        break;
    }
    std::string line = elementName(row.letter, reference) + nodes(each, 0, row.pins.size(), row);
    switch (row.letter) {
      case 'D':
      case 'Q':
      case 'M':
      case 'J':
      case 'X':
        // Semiconductors and subcircuits take a model name instead of a number.
        line += " " + modelValue(each, row);
        break;
      case 'V':
      case 'I':
        // A fixed text from elements.ini wins over the drawn value and is written as it stands.
        if (row.fixed) {
          line += " " + *row.fixed;
        } else if (each.value.empty()) {
          noValue(each, reference);
        } else {
          line += " " + windows1252ToUtf8(spiceSourceValue(each.value));
        }
        break;
      default:
        if (row.fixed) {
          line += " " + *row.fixed;
        } else if (each.value.empty()) {
          noValue(each, reference);
        } else {
          line += " " + numberValue(each, reference);
        }
        break;
    }
    return line + "\n";
  }

  const Circuit& circuit_;
  const PinTable& pins_;
  const ElementTable& elements_;
  const NetlistOptions& options_;
  Netlist netlist_;
  std::vector<Written> written_;
  std::map<int, std::string> netNames_;
  std::set<std::string> takenNames_;
  // Shared by unlabelled nets and fresh nodes, so no number repeats.
  int numbered_ = 0;
  std::string directives_;
  std::set<std::string> defined_;     // upper case
  std::set<std::string> usedModels_;  // upper case
};

}  // namespace

Netlist writeNetlist(const Circuit& circuit, const PinTable& pins, const ElementTable& elements,
                     const NetlistOptions& options) {
  // A fresh Writer per call, since write() moves its result out.
  return Writer(circuit, pins, elements, options).write();
}

}  // namespace ombrex
