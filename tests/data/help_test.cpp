// The manual in data/help ships next to the program and opens offline, so its pages may link
// only to files beside them. Every drawing it shows is marked with the example file it was made
// from, and must still be what `ombrex render` makes of that file: a changed symbol, MagLine
// table or drawing routine shows up here instead of in a stale manual.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "../support/run_binary.h"
#include "base/file_io.h"
#include "base/version.h"
#include "base/windows1252.h"
#include "circuit/circuit.h"

namespace ombrex {
namespace {

namespace fs = std::filesystem;

const fs::path kData = OMBREX_DATA;
const fs::path kHelp = kData / "help";

std::string pageText(const fs::path& page) {
  const FileRead read = readFile(page);
  EXPECT_TRUE(read.ok) << page << ": " << read.error;
  return read.bytes;
}

std::vector<fs::path> pages() {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(kHelp)) {
    if (entry.path().extension() == ".html") found.push_back(entry.path());
  }
  return found;
}

// The value of an attribute in a tag's attribute text: "" for a bare attribute, nothing when
// absent.
std::optional<std::string> attribute(const std::string& attributes, const std::string& name) {
  const std::regex pattern("(?:^|\\s)" + name + "(?:\\s*=\\s*\"([^\"]*)\")?(?=\\s|/|$)");
  std::smatch match;
  if (!std::regex_search(attributes, match, pattern)) return std::nullopt;
  return match[1].matched ? match[1].str() : std::string();
}

std::string unescape(std::string text) {
  static const std::pair<const char*, const char*> kEntities[] = {{"&lt;", "<"},    {"&gt;", ">"},
                                                                  {"&quot;", "\""}, {"&#39;", "'"},
                                                                  {"&#x27;", "'"},  {"&amp;", "&"}};
  for (const auto& [entity, ch] : kEntities) {
    for (std::size_t at = text.find(entity); at != std::string::npos;
         at = text.find(entity, at + 1)) {
      text.replace(at, std::string_view(entity).size(), ch);
    }
  }
  return text;
}

std::string escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::set<std::string> ids(const std::string& html) {
  std::set<std::string> found;
  const std::regex id("\\sid=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), id); it != std::sregex_iterator();
       ++it) {
    found.insert((*it)[1].str());
  }
  return found;
}

TEST(Manual, NamesTheVersionTheProgramIsBuiltAs) {
  // The manual is static text: a version bump in CMakeLists.txt must reach it too.
  const std::regex named("Ombrex v?([0-9]+\\.[0-9]+\\.[0-9]+)");
  int mentions = 0;
  for (const fs::path& page : pages()) {
    const std::string html = pageText(page);
    for (auto it = std::sregex_iterator(html.begin(), html.end(), named);
         it != std::sregex_iterator(); ++it, ++mentions) {
      EXPECT_EQ((*it)[1].str(), kVersion) << page.filename();
    }
  }
  EXPECT_GT(mentions, 0);
}

TEST(Manual, PagesLinkOnlyToFilesAndAnchorsOfTheHelpFolder) {
  ASSERT_TRUE(fs::is_regular_file(kHelp / "index.html"));
  const std::regex link("\\s(href|src)\\s*=\\s*\"([^\"]*)\"");
  for (const fs::path& page : pages()) {
    const std::string html = pageText(page);
    for (auto it = std::sregex_iterator(html.begin(), html.end(), link);
         it != std::sregex_iterator(); ++it) {
      const std::string target = (*it)[2].str();
      SCOPED_TRACE(page.filename().string() + " links to \"" + target + "\"");
      const std::size_t hash = target.find('#');
      const std::string file = target.substr(0, hash);
      const std::string anchor = hash == std::string::npos ? "" : target.substr(hash + 1);
      // Nothing outside the folder: no scheme, no absolute path, no way up.
      EXPECT_EQ(file.find(':'), std::string::npos);
      EXPECT_FALSE(file.starts_with("/"));
      EXPECT_EQ(file.find(".."), std::string::npos);
      const fs::path linked = file.empty() ? page : kHelp / file;
      ASSERT_TRUE(fs::is_regular_file(linked));
      if (!anchor.empty()) {
        ASSERT_EQ(linked.extension(), ".html");
        EXPECT_TRUE(ids(pageText(linked)).contains(anchor)) << "no id \"" << anchor << "\"";
      }
    }
  }
}

using testing_support::BinaryRun;

BinaryRun render(const std::string& arguments) {
  return testing_support::runOmbrex("render --library '" + (kData / "component2.ini").string() +
                                    "' --autoline '" + (kData / "autoline.ini").string() + "' " +
                                    arguments);
}

// What the clipboard copy gives for a rendered drawing: the rows without the empty ones at the
// end, then (when asked) the trailer line; LF line ends, as the page shows them.
std::string asShown(const std::string& rendered, bool withTrailer) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = rendered.find("\r\n"); end != std::string::npos;
       end = rendered.find("\r\n", start)) {
    lines.push_back(rendered.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_EQ(start, rendered.size()) << "output does not end with CR LF";
  if (lines.empty()) return {};
  const std::string trailer = lines.back();
  lines.pop_back();
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (withTrailer) lines.push_back(trailer);
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return windows1252ToUtf8(text);
}

// The <pre> elements of a page: attribute text and body. Found by plain search, since a
// regular expression over a whole drawing recurses once per character.
struct Pre {
  std::string attributes;
  std::string body;
};

std::vector<Pre> preElements(const std::string& html) {
  std::vector<Pre> found;
  for (std::size_t at = html.find("<pre"); at != std::string::npos;
       at = html.find("<pre", at + 1)) {
    const std::size_t tagEnd = html.find('>', at);
    const std::size_t close = html.find("</pre>", tagEnd);
    if (tagEnd == std::string::npos || close == std::string::npos) {
      ADD_FAILURE() << "unclosed <pre>";
      break;
    }
    found.push_back(
        {html.substr(at + 4, tagEnd - at - 4), html.substr(tagEnd + 1, close - tagEnd - 1)});
  }
  return found;
}

TEST(Manual, EveryDrawingIsWhatRenderMakesOfItsExampleFile) {
  int drawings = 0;
  for (const fs::path& page : pages()) {
    for (const Pre& element : preElements(pageText(page))) {
      const std::string& attributes = element.attributes;
      std::string body = element.body;
      if (body.starts_with("\n")) body.erase(0, 1);  // as the browser drops it
      const std::string shown = unescape(body);
      const auto example = attribute(attributes, "data-render");
      const auto listing = attribute(attributes, "data-file");
      const auto cls = attribute(attributes, "class");
      SCOPED_TRACE(page.filename().string() + ": <pre" + attributes + ">");
      // A drawing must come from an example file, never be drawn by hand.
      EXPECT_TRUE(example || cls != "drawing");
      if (example) {
        ++drawings;
        std::string arguments;
        if (const auto size = attribute(attributes, "data-size"))
          arguments += "--size " + *size + " ";
        const BinaryRun run = render(arguments + "'" + (kHelp / *example).string() + "'");
        ASSERT_EQ(run.status, 0) << *example << " does not render cleanly";
        const std::string expected =
            asShown(run.out, attribute(attributes, "data-trailer").has_value());
        EXPECT_EQ(shown, expected) << "regenerate: the <pre> of " << *example << " should hold\n"
                                   << escape(expected);
      }
      if (listing) {
        const FileRead file = readFile(kHelp / *listing);
        ASSERT_TRUE(file.ok) << *listing;
        std::string text = file.bytes;
        for (std::size_t at = text.find("\r\n"); at != std::string::npos;
             at = text.find("\r\n", at)) {
          text.erase(at, 1);
        }
        EXPECT_EQ(shown, windows1252ToUtf8(text)) << *listing;
      }
    }
  }
  EXPECT_GT(drawings, 0);
}

TEST(Manual, MagLinePageListsTheShippedTableInOrder) {
  std::vector<std::string> entries;
  for (const auto& line : splitLines(readFile(kData / "autoline.ini").bytes)) {
    if (line.size() == 11) entries.push_back(line);
  }
  ASSERT_FALSE(entries.empty());
  // A row shows the attribute's pattern as three rows (a space as a middle dot) and its char.
  const std::string html = pageText(kHelp / "magline.html");
  const std::regex row(
      "<tr data-autoline=\"([^\"]*)\"><td class=\"num\">(\\d+)</td><td class=\"glyph\">([^<]*)</td>"
      "<td>[^<]*</td><td class=\"glyph\">([^<]*)</td>");
  std::size_t n = 0;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), row); it != std::sregex_iterator();
       ++it, ++n) {
    const std::string entry = unescape((*it)[1].str());
    SCOPED_TRACE("entry " + (*it)[2].str() + " " + entry);
    ASSERT_LT(n, entries.size()) << "more rows than autoline.ini has entries";
    EXPECT_EQ(entry, entries[n]);
    EXPECT_EQ((*it)[2].str(), std::to_string(n + 1));
    std::string grid;
    for (std::size_t i = 0; i < 9 && i < entry.size(); ++i) {
      grid += entry[i] == ' ' ? std::string("\xc2\xb7") : std::string(1, entry[i]);
      if (i == 2 || i == 5) grid += "\n";
    }
    EXPECT_EQ(unescape((*it)[3].str()), grid);
    EXPECT_EQ(unescape((*it)[4].str()), entry.substr(10, 1));
  }
  EXPECT_EQ(n, entries.size());
}

// Each rule of the circuit model has its paragraph on the "Circuits" page, under its title.
TEST(Manual, CircuitsPageHasAParagraphForEveryRule) {
  const std::string html = pageText(kHelp / "circuits.html");
  for (const CircuitRuleRow& row : kCircuitRules) {
    EXPECT_NE(html.find(">" + std::string(row.title) + "</h3>"), std::string::npos) << row.title;
  }
}

}  // namespace
}  // namespace ombrex
