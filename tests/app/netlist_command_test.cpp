// `ombrex netlist`, checked by a real simulator: small circuits drawn with the editor's commands,
// the shipped examples and LTspice schematics are written as netlists, ngspice runs them in batch
// mode, and its figures are compared with those a person works out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "../support/circuit_lines.h"
#include "../support/run_binary.h"
#include "../support/temp_folder.h"
#include "base/file_io.h"

namespace ombrex {
namespace {

namespace fs = std::filesystem;
using testing_support::CircuitLines;

const fs::path kData = OMBREX_DATA;
const fs::path kFixtures = OMBREX_FIXTURES;

std::string quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

// The simulator is part of the test setup (scripts/deps.sh installs it): without it these tests
// fail and say so, rather than pass without having simulated anything.
#define OMBREX_NEED_NGSPICE()                                                                  \
  do {                                                                                         \
    if (std::system("command -v ngspice >/dev/null 2>&1") != 0) {                              \
      FAIL() << "ngspice is not installed: bash scripts/deps.sh (or apt-get install ngspice)"; \
    }                                                                                          \
  } while (false)

struct Simulation {
  int netlistStatus = -1;
  std::string netlist;
  std::string findings;                   // what netlist wrote to standard error
  int status = -1;                        // ngspice's
  std::string output;                     // ngspice's, both streams
  std::map<std::string, double> figures;  // "name = value" lines of the output, names in lower case

  double figure(const std::string& name) const {
    const auto found = figures.find(name);
    return found == figures.end() ? NAN : found->second;
  }
  // ngspice did not start, or said "Error"; its exit status is 1 after a good batch run too.
  bool failed() const {
    std::string lower = output;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return status < 0 || status == 127 || status == 124 || lower.find("error") != std::string::npos;
  }
  std::string shown() const { return "netlist:\n" + netlist + findings + "ngspice:\n" + output; }
};

// Writes the drawing's netlist, adds a control block with `commands` before its ".end", and runs
// ngspice on it.
Simulation simulate(const fs::path& folder, const fs::path& drawing, const std::string& commands) {
  Simulation run;
  const fs::path netlist = folder / (drawing.stem().string() + ".cir");
  const fs::path errors = folder / "netlist.err";
  run.netlistStatus =
      testing_support::runOmbrex("netlist --library " + quoted(kData / "component2.ini") +
                                     " --out " + quoted(netlist) + " " + quoted(drawing),
                                 errors.string(), testing_support::isolatedUserData() + " LC_ALL=C")
          .status;
  run.netlist = readFile(netlist).bytes;
  run.findings = readFile(errors).bytes;
  std::string deck = run.netlist;
  const std::size_t end = deck.rfind(".end\n");
  if (end == std::string::npos) return run;
  deck.insert(end, ".control\n" + commands + "\n.endc\n");
  const fs::path cir = folder / "run.cir";
  EXPECT_FALSE(writeFileAtomically(cir, deck).has_value());
  FILE* pipe =
      ::popen(("cd " + quoted(folder) + " && timeout 120 ngspice -b run.cir 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string name, equals;
    double value = 0;
    if (words >> name >> equals >> value && equals == "=") {
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      run.figures[name] = value;
    }
  }
  return run;
}

// The drawing as `ombrex export-asc` writes it, an LTspice schematic beside it.
fs::path exportedAsc(const fs::path& folder, const fs::path& drawing) {
  const fs::path asc = folder / (drawing.stem().string() + "-exported.asc");
  testing_support::runOmbrex("export-asc --library " + quoted(kData / "component2.ini") +
                                 " --out " + quoted(asc) + " " + quoted(drawing),
                             "/dev/null", testing_support::isolatedUserData() + " LC_ALL=C");
  return asc;
}

// A netlist without its title line, which names the file.
std::string withoutTitle(const std::string& netlist) {
  return netlist.substr(std::min(netlist.size(), netlist.find('\n') + 1));
}

fs::path writeDrawing(const fs::path& folder, const std::string& name, const std::string& text) {
  const fs::path file = folder / name;
  EXPECT_FALSE(writeFileAtomically(file, text).has_value());
  return file;
}

std::string exampleWith(const std::string& example, const CircuitLines& more) {
  return readFile(kData / "examples" / example).bytes + more.file();
}

// The first node of the element line that starts with `element`.
std::string firstNode(const std::string& netlist, const std::string& element) {
  const std::size_t at = netlist.find("\n" + element + " ");
  if (at == std::string::npos) return {};
  std::istringstream words(netlist.substr(at + 1 + element.size()));
  std::string node;
  words >> node;
  return node;
}

struct Figure {
  std::string name;  // as ngspice prints it
  double low;
  double high;
};

// Within 1 % of `value`.
Figure near(const std::string& name, double value) {
  const double margin = std::abs(value) * 0.01;
  return {name, value - margin, value + margin};
}

TEST(NetlistSimulation, SmallCircuitsGiveTheFiguresWorkedOutByHand) {
  OMBREX_NEED_NGSPICE();
  const testing_support::TempFolder folder("netlist-sim-");
  // A source above a ground is the input; parts between two labels are in series.
  const auto source = [](const std::string& value) {
    return CircuitLines().part(0, 0, 23, "in", "", "V1 " + value);
  };
  // Two circuits whose wires cross: 10 V over 1k + 1k beside 4 V over 1k + 1k. A joint at the
  // crossing would put both sources on one net.
  CircuitLines crossing;
  crossing.part(0, 0, 23, "h1", "", "V1 10")
      .add("line:0,20,13,40,13")
      .add("line:0,30,10,30,16")
      .text("h1", 18, 13)
      .text("h2", 41, 13)
      .text("v1", 28, 10)
      .text("v2", 28, 16)
      .part(50, 0, 1, "h2", "outa", "R1 1k")
      .part(66, 0, 1, "outa", "", "R2 1k")
      .part(0, 20, 23, "v1", "", "V2 4")
      .part(16, 20, 1, "v2", "outb", "R3 1k")
      .part(32, 20, 1, "outb", "", "R4 1k")
      .text(".op", 0, 40);
  const double rc = 1 / (2 * M_PI * 1e3 * 100e-9);
  struct Case {
    std::string name;
    std::string drawing;
    std::string commands;
    std::vector<Figure> figures;
    // Exported to LTspice and imported again, it is the same circuit (a transformer goes as two
    // coupled inductors and comes back whole).
    bool roundTrip = true;
  };
  const Case cases[] = {
      {"divider: 10 V over 1k and 3k",
       source("10")
           .part(16, 0, 1, "in", "out", "R1 1k")
           .part(32, 0, 1, "out", "", "R2 3k")
           .text(".op", 0, 14)
           .file(),
       "run\nprint v(out)",
       {near("v(out)", 7.5)}},
      {"RC low-pass: 1k and 100n, -3 dB at 1/(2 pi R C)",
       source("AC 1")
           .part(16, 0, 1, "in", "out", "R1 1k")
           .part(32, 0, 4, "out", "", "C1 100n")
           .text(".ac dec 100 10 1Meg", 0, 14)
           .file(),
       "run\nmeas ac f3db when vdb(out)=-3.0103",
       {near("f3db", rc)}},
      {"LED with 330 Ohm from 5 V: (5 V - 1.9 V) / 330 = 9.4 mA",
       source("5")
           .part(16, 0, 1, "in", "a", "R1 330")
           .part(32, 0, 12, "a", "", "D1")
           .text(".op", 0, 14)
           .file(),
       "run\nlet led = -i(v1)\nprint led v(a)",
       {{"led", 8e-3, 10.5e-3}, {"v(a)", 1.7, 2.2}}},
      {"crossing wires without a joint stay two circuits",
       crossing.file(),
       "run\nprint v(outa) v(outb)",
       {near("v(outa)", 5), near("v(outb)", 2)}},
      {"bridge rectifier: 325 V peak, 24:1, two diodes: about +12 V",
       readFile(kData / "examples" / "bridge-rectifier.obx").bytes,
       "run\nmeas tran vmin min v(OUT) from=60m to=100m\nmeas tran vmax max v(OUT) from=60m "
       "to=100m",
       {{"vmin", 11, 13}, {"vmax", 11, 13}}},
      {"inverting op-amp: -100k / 10k times 0.1 V",
       exampleWith("opamp-inverting.obx",
                   CircuitLines().part(60, 0, 23, "IN", "", "V9 0.1").text(".op", 60, 14)),
       "run\nprint v(out)",
       {near("v(out)", -1.0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path drawing = writeDrawing(folder.path(), "drawing.obx", c.drawing);
    const Simulation run = simulate(folder.path(), drawing, c.commands);
    std::vector<const Simulation*> runs{&run};
    Simulation back;
    if (c.roundTrip) {
      back = simulate(folder.path(), exportedAsc(folder.path(), drawing), c.commands);
      EXPECT_EQ(withoutTitle(back.netlist), withoutTitle(run.netlist));
      runs.push_back(&back);
    }
    for (const Simulation* each : runs) {
      EXPECT_EQ(each->netlistStatus, 0) << each->shown();
      EXPECT_FALSE(each->failed()) << each->shown();
      for (const Figure& figure : c.figures) {
        const double value = each->figure(figure.name);
        EXPECT_TRUE(value >= figure.low && value <= figure.high)
            << figure.name << " = " << value << ", expected " << figure.low << " to " << figure.high
            << "\n"
            << each->shown();
      }
    }
  }
}

// The amplifier with a 12 V supply, its input held at 0 V and its output loaded with 100k (left
// open, both would float at DC): the divider 47k / 10k sets the base near 2.1 V, the emitter is a
// Vbe lower over 1k, so about 1.3 mA flows and the collector sits near 12 V - 4k7 x 1.3 mA,
// about 6 V: between the rails, where an amplifier is biased.
TEST(NetlistSimulation, CommonEmitterStageFindsItsOperatingPoint) {
  OMBREX_NEED_NGSPICE();
  const testing_support::TempFolder folder("netlist-sim-");
  CircuitLines more;
  more.add("comp:29,1,60,0,n,Supply rail")
      .text("+12V", 66, 0)
      .part(60, 6, 23, "", "", "V9 12")
      .part(76, 0, 23, "IN", "", "V8 0")
      .part(92, 0, 1, "OUT", "", "R9 100k")
      .text(".op", 60, 20);
  const fs::path drawing =
      writeDrawing(folder.path(), "amplifier.obx", exampleWith("transistor-amplifier.obx", more));
  const std::string netlist =
      testing_support::runOmbrex("netlist --library " + quoted(kData / "component2.ini") + " " +
                                 quoted(drawing))
          .out;
  const std::string collector = firstNode(netlist, "Q1");
  ASSERT_FALSE(collector.empty()) << netlist;
  const Simulation run = simulate(folder.path(), drawing,
                                  "run\nlet collector = v(" + collector + ")\nprint collector");
  EXPECT_FALSE(run.failed()) << run.shown();
  EXPECT_NEAR(run.figure("collector"), 6.0, 1.0) << run.shown();
}

TEST(NetlistSimulation, ShippedExamplesAndLtspiceSchematicsSimulate) {
  OMBREX_NEED_NGSPICE();
  const testing_support::TempFolder folder("netlist-sim-");
  for (const char* example :
       {"bridge-rectifier.obx", "opamp-inverting.obx", "transistor-amplifier.obx"}) {
    SCOPED_TRACE(example);
    // Each has an output named OUT.
    const Simulation run =
        simulate(folder.path(), kData / "examples" / example, "op\nprint v(out)");
    EXPECT_EQ(run.netlistStatus, 0) << run.shown();
    EXPECT_FALSE(run.failed()) << run.shown();
    EXPECT_TRUE(std::isfinite(run.figure("v(out)"))) << run.shown();
  }
  // Schematics drawn in LTspice, through the fitted import: 9 V over 2k and 1k; an LED whose
  // model the schematic names but does not define, so the default LED takes its place.
  const Simulation divider =
      simulate(folder.path(), kFixtures / "netlist" / "divider.asc", "run\nprint v(out)");
  EXPECT_EQ(divider.netlistStatus, 0) << divider.shown();
  EXPECT_NEAR(divider.figure("v(out)"), 3.0, 0.03) << divider.shown();
  const Simulation led = simulate(folder.path(), kFixtures / "netlist" / "led.asc",
                                  "run\nlet led = -i(v1)\nprint led");
  EXPECT_NE(led.findings.find("model NSPW500BS is not defined"), std::string::npos) << led.shown();
  EXPECT_GT(led.figure("led"), 8e-3) << led.shown();
  EXPECT_LT(led.figure("led"), 10.5e-3) << led.shown();
}

// What the command says and how it ends, for scripts.
TEST(NetlistCommand, ExitsByWhatTheNetlistLacks) {
  const testing_support::TempFolder folder("netlist-cmd-");
  const auto netlist = [&](const std::string& arguments) {
    return testing_support::runOmbrex(
        "netlist --library " + quoted(kData / "component2.ini") + " " + arguments,
        (folder.path() / "err").string(), testing_support::isolatedUserData() + " LC_ALL=C");
  };
  const fs::path sound = writeDrawing(
      folder.path(), "sound.obx",
      CircuitLines().part(0, 0, 23, "in", "", "V1 5").part(16, 0, 1, "in", "", "R1 1k").file());
  const auto clean = netlist(quoted(sound));
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.out, "* sound.obx\nR1 in 0 1k\nV1 in 0 5\n.end\n");

  // A resistor without a value is written, and the status says the netlist will not run.
  const fs::path open = writeDrawing(
      folder.path(), "open.obx",
      CircuitLines().part(0, 0, 23, "in", "", "V1 5").part(16, 0, 1, "in", "", "R1").file());
  const auto lacking = netlist(quoted(open));
  EXPECT_EQ(lacking.status, 1);
  EXPECT_NE(lacking.out.find("R1 in 0\n"), std::string::npos) << lacking.out;
  EXPECT_EQ(readFile(folder.path() / "err").bytes, "22,2: R1 has no value\n");

  const fs::path out = folder.path() / "sound.cir";
  EXPECT_EQ(netlist("--out " + quoted(out) + " " + quoted(sound)).status, 0);
  EXPECT_EQ(readFile(out).bytes, clean.out);

  EXPECT_EQ(netlist(quoted(folder.path() / "missing.obx")).status, 2);
  EXPECT_EQ(netlist("").status, 2);
  EXPECT_EQ(netlist("--frobnicate " + quoted(sound)).status, 2);
}

}  // namespace
}  // namespace ombrex
