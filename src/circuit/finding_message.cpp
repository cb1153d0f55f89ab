/*
 * Builds the German and English text of a finding from the first kFindingTexts row of its kind;
 * each '%' takes the next tab-separated piece of the subject, so "% became %" with "R1\tR3" reads
 * "R1 became R3".
 */
#include "base/messages.h"
#include "circuit/circuit.h"

namespace ombrex {

std::string findingMessage(const Finding& finding) {
  for (const FindingText& row : kFindingTexts) {
    if (row.kind != finding.kind) continue;
    const auto fill = [&finding](std::string_view text) {
      std::string out;
      std::string_view pieces = finding.subject;
      for (const char c : text) {
        if (c != '%') {
          out += c;
          continue;
        }
        const std::size_t tab = pieces.find('\t');
        out += pieces.substr(0, tab);
        pieces = tab == std::string_view::npos ? std::string_view() : pieces.substr(tab + 1);
      }
      return out;
    };
    return bilingual(fill(row.german), fill(row.english));
  }
  return {};
}

}  // namespace ombrex
