// The netlist of an LTspice schematic itself, and two netlists compared up to net names.
#include "import/asc_netlist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/file_io.h"

namespace ombrex {
namespace {

const LtspicePinTable& stockPins() {
  static const LtspicePinLoad load =
      loadLtspicePins(DataFolders(std::filesystem::path(OMBREX_DATA)));
  return load.table;
}

PartNetlist netlistOf(std::vector<NetlistPart> parts) {
  return PartNetlist{std::move(parts), {}};
}

TEST(PartNetlistCompare, EqualUpToNetNamesAndNothingMore) {
  // R1 and C1 in series from net 1 to net 2, as the first netlist numbers them.
  const PartNetlist base =
      netlistOf({{"R1", "res", {{"1", 1}, {"2", 3}}}, {"C1", "cap", {{"1", 3}, {"2", 2}}}});
  struct Case {
    const char* what;
    PartNetlist other;
    bool equal;
  };
  const Case cases[] = {
      {"nets renumbered, references in other case, parts in other order",
       netlistOf({{"c1", "cap", {{"2", 7}, {"1", 0}}}, {"r1", "res", {{"1", 5}, {"2", 0}}}}), true},
      {"a part's pins swapped",
       netlistOf({{"R1", "res", {{"1", 3}, {"2", 1}}}, {"C1", "cap", {{"1", 3}, {"2", 2}}}}),
       false},
      {"two nets merged",
       netlistOf({{"R1", "res", {{"1", 1}, {"2", 3}}}, {"C1", "cap", {{"1", 3}, {"2", 1}}}}),
       false},
      {"one net split (a pin on no net)",
       netlistOf({{"R1", "res", {{"1", 1}, {"2", 3}}}, {"C1", "cap", {{"1", -1}, {"2", 2}}}}),
       false},
      {"a part missing", netlistOf({{"R1", "res", {{"1", 1}, {"2", 3}}}}), false},
      {"a pin missing", netlistOf({{"R1", "res", {{"1", 1}}}, {"C1", "cap", {{"1", 3}, {"2", 2}}}}),
       false},
      {"a reference changed",
       netlistOf({{"R2", "res", {{"1", 1}, {"2", 3}}}, {"C1", "cap", {{"1", 3}, {"2", 2}}}}),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NetlistComparison forward = compareNetlists(base, c.other);
    const NetlistComparison backward = compareNetlists(c.other, base);
    EXPECT_EQ(forward.equal, c.equal);
    EXPECT_EQ(backward.equal, c.equal);
    EXPECT_EQ(forward.differences.empty(), c.equal);
  }
  // Two lone pins are two nets, not one.
  EXPECT_FALSE(compareNetlists(netlistOf({{"R1", "res", {{"1", -1}, {"2", -1}}}}),
                               netlistOf({{"R1", "res", {{"1", 4}, {"2", 4}}}}))
                   .equal);
  EXPECT_EQ(compareNetlists(base, netlistOf({{"R1", "res", {{"1", 1}, {"2", 3}}}}), "schematic",
                            "drawing")
                .differences,
            std::vector<std::string>{"part C1 (cap) only in schematic"});
}

// A wire end, a pin or a flag on a wire's middle joins it; wires that only cross do not; flags
// of one name (in any case) are one net, "0" is ground; a symbol of unknown pins is left out.
constexpr std::string_view kJoins =
    "Version 4\n"
    "SHEET 1 880 680\n"
    "WIRE 16 96 176 96\n"
    "WIRE 128 32 128 160\n"
    "WIRE 128 240 240 240\n"
    "FLAG 16 176 0\n"
    "FLAG 128 32 out\n"
    "FLAG 80 176 OUT\n"
    "FLAG 240 240 0\n"
    "SYMBOL voltage 16 80 R0\n"
    "SYMATTR InstName V1\n"
    "SYMATTR Value 5\n"
    "SYMBOL res 64 80 R0\n"
    "SYMATTR InstName R1\n"
    "SYMATTR Value 1k\n"
    "SYMBOL Misc\\\\res 112 144 R0\n"
    "SYMATTR Value 2k\n"
    "SYMATTR InstName R2\n"
    "SYMBOL LT1001 320 320 R0\n"
    "SYMATTR InstName U1\n";

TEST(SchematicNetlist, JoinsAsLTspiceJoins) {
  const SchematicNetlist netlist = schematicNetlist(kJoins, stockPins());
  EXPECT_EQ(schematicNetlistText(netlist, "joins.asc"),
            "* joins.asc\n"
            "V1 N001 0 5\n"
            "R1 N001 out 1k\n"
            "R2 out 0 2k\n"
            "* left out, their pins unknown: U1 (LT1001)\n"
            ".end\n");
}

TEST(SchematicNetlist, OrientationsPlaceThePins) {
  // The same resistor between the wire ends (0,0) and (0,80) (or (80,0)), turned and mirrored
  // as LTspice writes it: the pins must land on the two flags.
  struct Case {
    const char* symbol;
  };
  const Case cases[] = {{"SYMBOL res -16 -16 R0"},  {"SYMBOL res 16 -16 M0"},
                        {"SYMBOL res 96 -16 R90"},  {"SYMBOL res -16 16 R270"},
                        {"SYMBOL res 16 96 R180"},  {"SYMBOL res -16 96 M180"},
                        {"SYMBOL res -16 -16 M90"}, {"SYMBOL res 96 16 M270"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    const std::string_view symbol = c.symbol;
    const bool across =
        symbol.find("90") != std::string_view::npos || symbol.find("270") != std::string_view::npos;
    const std::string text = "Version 4\nFLAG 0 0 a\nFLAG " +
                             std::string(across ? "80 0" : "0 80") + " b\n" + std::string(symbol) +
                             "\nSYMATTR InstName R1\n";
    const std::string written = schematicNetlistText(schematicNetlist(text, stockPins()), "o");
    EXPECT_TRUE(written.find("R1 a b\n") != std::string::npos ||
                written.find("R1 b a\n") != std::string::npos)
        << written;
  }
}

}  // namespace
}  // namespace ombrex
