// The fitted LTspice import of one schematic tiled 1 to 16 times side by side: the time should
// grow with the number of tiles, not with its square (each doubling at most 2.3 times longer).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "base/file_io.h"
#include "import/asc_fit.h"
#include "symbols/library_file.h"

namespace ombrex {
namespace {

// A schematic with parts the library lacks (boxes), flags and grounds, so every place that
// looks for what is near a point is exercised.
const char* kTile =
    "WIRE 0 0 96 0\nWIRE 96 0 96 96\nWIRE 96 96 0 96\nWIRE 0 96 0 0\nWIRE 96 0 192 0\n"
    "WIRE 192 0 192 64\nWIRE 256 0 192 0\nWIRE 320 0 320 96\nWIRE 352 160 320 160\n"
    "FLAG 0 96 0\nFLAG 192 64 out\nFLAG 320 96 0\nFLAG 352 160 in\n"
    "SYMBOL res 176 -16 R90\nSYMATTR InstName R1\nSYMATTR Value 1k\n"
    "SYMBOL cap 304 96 R0\nSYMATTR InstName C1\nSYMATTR Value 1u\n"
    "SYMBOL MyLib\\\\widget 288 0 R0\nSYMATTR InstName U1\n"
    "TEXT 0 192 Left 2 !.tran 1m\n";

// The tile repeated `count` times, each moved by its own offset on a grid four tiles wide.
std::string tiled(int count) {
  std::ostringstream out;
  out << "Version 4\nSHEET 1 880 680\n";
  for (int t = 0; t < count; ++t) {
    const long long dx = (t % 4) * 512, dy = (t / 4) * 320;
    std::istringstream lines(kTile);
    std::string line;
    while (std::getline(lines, line)) {
      std::istringstream fields(line);
      std::string word;
      fields >> word;
      if (word == "WIRE") {
        long long x1, y1, x2, y2;
        fields >> x1 >> y1 >> x2 >> y2;
        out << "WIRE " << x1 + dx << ' ' << y1 + dy << ' ' << x2 + dx << ' ' << y2 + dy << '\n';
      } else if (word == "FLAG" || word == "SYMBOL" || word == "TEXT") {
        std::string name;
        long long x, y;
        if (word == "SYMBOL") fields >> name;
        fields >> x >> y;
        std::string rest;
        std::getline(fields, rest);
        out << word << ' ' << (name.empty() ? "" : name + " ") << x + dx << ' ' << y + dy << rest
            << '\n';
      } else if (word == "SYMATTR" && line.find("InstName") != std::string::npos) {
        out << line << '_' << t << '\n';
      } else {
        out << line << '\n';
      }
    }
  }
  return out.str();
}

void fittedImport(benchmark::State& state) {
  static const SymbolTable library =
      parseLibrary(readFile(std::filesystem::path(OMBREX_DATA) / "component2.ini").bytes).table;
  static const AscFitData data = loadAscFitData(DataFolders(std::filesystem::path(OMBREX_DATA)));
  const std::string bytes = tiled(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(importAscFitted(bytes, library, data, std::pair{200, 70}));
  }
  state.SetComplexityN(state.range(0));
}
// With OMBREX_BENCH_ITERATIONS a fixed number of iterations, for instruction counts
// (bench/instructions.py), the steady figure on a loaded machine.
void tiles(benchmark::internal::Benchmark* row) {
  row->RangeMultiplier(2)->Range(1, 16)->Complexity(benchmark::oN);
  if (const char* n = std::getenv("OMBREX_BENCH_ITERATIONS")) row->Iterations(std::atoi(n));
}
BENCHMARK(fittedImport)->Apply(tiles);

}  // namespace
}  // namespace ombrex
