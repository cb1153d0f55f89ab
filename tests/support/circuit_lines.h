#pragma once

#include <string>
#include <vector>

namespace ombrex::testing_support {

// The command lines of a small circuit drawn as the editor draws it: upright parts of the
// English library (1 resistor, 4 capacitor, 9 diode, 12 LED, 15 NPN, 21 op-amp, 23 voltage
// source, 27 ground, 55 controlled source) whose pins are joined by net labels.
struct CircuitLines {
  std::vector<std::string> lines;

  // A part whose block stands at (x, y): the text `top` left of its upper pin names that pin's
  // net, `bottom` the lower pin's, or a ground symbol under it when `bottom` is empty; `label`
  // (reference and value) right of its body.
  CircuitLines& part(int x, int y, int symbol, const std::string& top, const std::string& bottom,
                     const std::string& label) {
    add("comp:" + std::to_string(symbol) + ",1," + at(x, y) + ",n,P");
    if (!top.empty()) text(top, x + 4 - static_cast<int>(top.size()), y);
    if (bottom.empty()) {
      add("comp:27,1," + at(x, y + 6) + ",n,G");
    } else {
      text(bottom, x + 4 - static_cast<int>(bottom.size()), y + 5);
    }
    if (!label.empty()) text(label, x + 6, y + 2);
    return *this;
  }
  CircuitLines& text(const std::string& text, int x, int y) {
    return add("text:" + text + "," + at(x, y));
  }
  CircuitLines& add(const std::string& line) {
    lines.push_back(line);
    return *this;
  }
  std::string file() const {
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
  }

 private:
  static std::string at(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
};

}  // namespace ombrex::testing_support
