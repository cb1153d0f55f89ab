#include "circuit/spice_value.h"

#include <charconv>
#include <cstdint>

namespace ombrex {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

struct Prefix {
  std::string_view written;  // as on the drawing, case as given
  std::string_view spice;
  double factor;
};

// Longest first, so "meg" is not read as milli. Upper-case M is mega, as engineers write it; F
// stays the farad, f is femto. R is a decimal point or the ohm, not a prefix.
constexpr Prefix kPrefixes[] = {
    {"meg", "Meg", 1e6}, {"Meg", "Meg", 1e6}, {"MEG", "Meg", 1e6}, {"T", "T", 1e12},
    {"G", "G", 1e9},     {"M", "Meg", 1e6},   {"k", "k", 1e3},     {"K", "k", 1e3},
    {"m", "m", 1e-3},    {"u", "u", 1e-6},    {"U", "u", 1e-6},    {"\xB5", "u", 1e-6},
    {"n", "n", 1e-9},    {"N", "n", 1e-9},    {"p", "p", 1e-12},   {"P", "p", 1e-12},
    {"f", "f", 1e-15},   {"R", "", 1},        {"r", "", 1},
};

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<SpiceNumber> readSpiceNumber(std::string_view text) {
  text = trimmed(text);
  std::size_t i = 0;
  std::string mantissa;
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && isDigit(text[i])) mantissa += text[i++];
    return i > start;
  };
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    if (text[i] == '-') mantissa += '-';
    ++i;
  }
  bool any = digits();
  bool point = false;
  if (i + 1 < text.size() && (text[i] == '.' || text[i] == ',') && isDigit(text[i + 1])) {
    mantissa += '.';
    ++i;
    point = true;
    any = digits() || any;
  }
  // "R47": the ohm sign as the decimal point before any digit.
  if (!any && i + 1 < text.size() && (text[i] == 'R' || text[i] == 'r') && isDigit(text[i + 1])) {
    mantissa += "0.";
    ++i;
    digits();
    point = true;
    any = true;
  }
  if (!any) return std::nullopt;
  if (i + 1 < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
    if (j < text.size() && isDigit(text[j])) {
      mantissa += 'e';
      mantissa.append(text.substr(i + 1, j - i - 1));
      i = j;
      digits();
    }
  }
  // A blank may stand between the number and its prefix or unit: "4.7 k", "5 V".
  std::size_t after = i;
  while (after < text.size() && text[after] == ' ') ++after;
  if (after > i && after < text.size() && !isDigit(text[after])) i = after;
  std::string_view suffix;
  double factor = 1;
  for (const Prefix& prefix : kPrefixes) {
    if (text.substr(i).starts_with(prefix.written)) {
      suffix = prefix.spice;
      factor = prefix.factor;
      i += prefix.written.size();
      // "4k7": the prefix as the decimal point.
      if (!point && i < text.size() && isDigit(text[i])) {
        mantissa += '.';
        digits();
      }
      break;
    }
  }
  // The unit runs to the next blank and holds no digit ("1k2k" is no value).
  for (; i < text.size() && text[i] != ' '; ++i) {
    if (isDigit(text[i])) return std::nullopt;
  }
  SpiceNumber number;
  const char* first = mantissa.data();
  const char* last = first + mantissa.size();
  const auto parsed = std::from_chars(first, last, number.value);
  if (parsed.ec != std::errc() || parsed.ptr != last) return std::nullopt;
  number.value *= factor;
  number.text = mantissa + std::string(suffix);
  return number;
}

std::string spiceSourceValue(std::string_view text) {
  text = trimmed(text);
  // "5V" and "5 V" are a number with its unit; "DC 5", "5 AC 1" are written as they stand.
  const std::size_t blank = text.find(' ');
  const std::string_view unit = blank == std::string_view::npos ? "" : trimmed(text.substr(blank));
  const bool lone = unit.empty() || (unit.size() <= 2 && unit != "AC" && unit != "DC" &&
                                     unit.find_first_of("0123456789 (") == std::string_view::npos);
  if (lone) {
    if (const auto number = readSpiceNumber(text)) return number->text;
  }
  std::string out;
  for (const char c : text) {
    if (c == '\xB5') {
      out += 'u';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace ombrex
