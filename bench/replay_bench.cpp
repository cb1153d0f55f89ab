// Replay of a 65,536-line circuit file, against the drawing floor (bench/floor/): the least work
// that makes the same cells, parse and draw, and draw alone from parsed plain structs. The
// figures of record are the replay's ratios to the floor in one run. Each row runs with the
// shipped MagLine table and with a two-entry table whose cells are all 'x'.
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/file_io.h"
#include "document/circuit_file.h"
#include "document/document.h"
#include "floor/floor.h"
#include "floor/large_list.h"

namespace ombrex {
namespace {

using bench::largeListFile;
using bench::MagLines;

// Milliseconds; with OMBREX_BENCH_ITERATIONS a fixed number of iterations, so that the
// difference of two runs under callgrind is the instructions of the iterations alone
// (bench/instructions.py).
void rows(benchmark::internal::Benchmark* row) {
  row->Unit(benchmark::kMillisecond);
  if (const char* n = std::getenv("OMBREX_BENCH_ITERATIONS")) row->Iterations(std::atoi(n));
}

// The old yardstick: read the file whole, split it, parse each line's numbers and write one
// cell. A real list draws about nine cells a line, so this is no floor for a replay.
void BM_BareParseAndWriteLoop(benchmark::State& state) {
  const auto& path = largeListFile();
  std::array<std::uint8_t, kGridColumns * kGridRows> cells{};
  for (auto _ : state) {
    const FileRead file = readFile(path);
    std::string_view text = file.bytes;
    cells.fill(0);
    while (!text.empty()) {
      const char* end = static_cast<const char*>(std::memchr(text.data(), '\n', text.size()));
      const std::size_t length = end ? static_cast<std::size_t>(end - text.data()) : text.size();
      std::string_view line = text.substr(0, length);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      text.remove_prefix(end ? length + 1 : length);
      if (line.size() < 6) continue;
      std::array<int, 5> numbers{};
      const char* p = line.data() + 5;
      const char* last = line.data() + line.size();
      for (int& n : numbers) {
        p = std::from_chars(p, last, n).ptr;
        if (p == last) break;
        ++p;
      }
      const unsigned cell = static_cast<unsigned>(numbers[1] * kGridRows + numbers[2]);
      cells[cell % cells.size()] = static_cast<std::uint8_t>(line[0]);
    }
    benchmark::DoNotOptimize(cells.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kMaxReplayLines));
}
BENCHMARK(BM_BareParseAndWriteLoop)->Apply(rows);

// The floor of reading and replaying: the file read, each line parsed into a plain struct, every
// cell drawn.
void BM_ParseAndDrawFloor(benchmark::State& state, MagLines magLines) {
  const std::string path = largeListFile().string();
  const drawfloor::Tables tables = bench::floorTables(bench::largeListDocument(magLines));
  drawfloor::Drawing drawing;
  for (auto _ : state) {
    const std::string file = drawfloor::readWhole(path.c_str());
    const std::vector<drawfloor::Item> items = drawfloor::parse(file);
    drawfloor::draw(items, file, tables, drawing);
    benchmark::DoNotOptimize(drawing.cells.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kMaxReplayLines));
}
BENCHMARK_CAPTURE(BM_ParseAndDrawFloor, shipped_table, MagLines::Shipped)->Apply(rows);
BENCHMARK_CAPTURE(BM_ParseAndDrawFloor, any_cell_table, MagLines::AnyCell)->Apply(rows);

// The floor of a replay: drawing alone, the lines already parsed.
void BM_DrawFloor(benchmark::State& state, MagLines magLines) {
  const std::string file = drawfloor::readWhole(largeListFile().string().c_str());
  const std::vector<drawfloor::Item> items = drawfloor::parse(file);
  const drawfloor::Tables tables = bench::floorTables(bench::largeListDocument(magLines));
  drawfloor::Drawing drawing;
  for (auto _ : state) {
    drawfloor::draw(items, file, tables, drawing);
    benchmark::DoNotOptimize(drawing.cells.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kMaxReplayLines));
}
BENCHMARK_CAPTURE(BM_DrawFloor, shipped_table, MagLines::Shipped)->Apply(rows);
BENCHMARK_CAPTURE(BM_DrawFloor, any_cell_table, MagLines::AnyCell)->Apply(rows);

// The real thing: read the circuit file into the command list and replay it.
void BM_ReadAndReplay(benchmark::State& state, MagLines magLines) {
  const auto& path = largeListFile();
  Document document = bench::largeListDocument(magLines);
  for (auto _ : state) {
    CircuitRead circuit = readCircuitFile(path);
    document.replace(std::move(circuit.commands), Step::Reset);
    const ReplayResult result = document.replay();
    if (!result.messages.empty()) state.SkipWithError(result.messages.front().c_str());
    benchmark::DoNotOptimize(document.grid().cells().data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kMaxReplayLines));
}
BENCHMARK_CAPTURE(BM_ReadAndReplay, shipped_table, MagLines::Shipped)->Apply(rows);
BENCHMARK_CAPTURE(BM_ReadAndReplay, any_cell_table, MagLines::AnyCell)->Apply(rows);

// Reading alone: the file into the command list, each line parsed (what opening a file costs
// before the drawing is made).
void BM_Read(benchmark::State& state) {
  const auto& path = largeListFile();
  for (auto _ : state) {
    CircuitRead circuit = readCircuitFile(path);
    benchmark::DoNotOptimize(circuit.commands.size());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kMaxReplayLines));
}
BENCHMARK(BM_Read)->Apply(rows);

// The replay alone, the list already in memory (what F5 and undo cost).
void BM_Replay(benchmark::State& state, MagLines magLines) {
  Document document = bench::largeListDocument(magLines);
  document.replace(readCircuitFile(largeListFile()).commands, Step::Reset);
  for (auto _ : state) {
    document.replay();
    benchmark::DoNotOptimize(document.grid().cells().data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kMaxReplayLines));
}
BENCHMARK_CAPTURE(BM_Replay, shipped_table, MagLines::Shipped)->Apply(rows);
BENCHMARK_CAPTURE(BM_Replay, any_cell_table, MagLines::AnyCell)->Apply(rows);

}  // namespace
}  // namespace ombrex

BENCHMARK_MAIN();
