#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ombrex {

struct SpiceNumber {
  std::string text;  // as SPICE reads it: "4.7k", "1Meg", "100n"
  double value = 0;
};

// A value as an engineer writes it on a drawing, read as a number: SI prefixes f p n u µ m k M G
// T, where M is mega and m milli ("1M" is written "1Meg", which SPICE would read as milli);
// the European forms 4R7, 4k7, 2n2 with the letter as the decimal point; a decimal comma; a unit
// after the number, even after a blank, is left out (10kOhm, 100nF, 5V, "4.7 k"). Only the first
// word counts ("100n 50V" is 100n). Nothing when the text does not start with a number.
std::optional<SpiceNumber> readSpiceNumber(std::string_view text);

// A source's value: a lone number as readSpiceNumber reads it ("5V" is 5), anything else as
// written ("DC 5", "AC 1", "SINE(0 1 1k)"), with µ as u.
std::string spiceSourceValue(std::string_view text);

}  // namespace ombrex
