/*
 * Tells, by character scans that count only ASCII letters and digits, whether a word reads as a
 * part reference, a value or a ground name.
 */
#include "circuit/wire_table.h"

#include <string>

namespace ombrex::circuit_cells {

namespace {

bool isUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

bool readsAsReference(std::string_view word) {
  std::size_t i = 0;
  while (i < word.size() && isUpper(word[i])) ++i;
  // One to three capitals are required: "ABCD1" reaches i=4 and fails.
  if (i == 0 || i > 3) return false;
  const std::size_t digits = i;
  while (i < word.size() && isDigit(word[i])) ++i;
  if (i == digits) return false;
  // At most one trailing capital, as in "U1A"; any character after it fails.
  if (i < word.size() && isUpper(word[i])) ++i;
  return i == word.size();
}

bool readsAsValue(std::string_view word) {
  std::size_t i = 0;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
  if (i < word.size() && word[i] == '.') ++i;
  return i < word.size() && isDigit(word[i]);
}

bool namesGround(std::string_view word) {
  if (word == "0") return true;
  if (word.size() != 3) return false;
  std::string lower(word);
  // Setting bit 0x20 folds "GND" and "Gnd" to "gnd".
  for (char& c : lower) c = static_cast<char>(c | 0x20);
  return lower == "gnd";
}

}  // namespace ombrex::circuit_cells
