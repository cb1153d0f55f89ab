// Replay of a 65,536-line circuit file, against a bare parse-and-write loop over the same file.
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "base/file_io.h"
#include "document/circuit_file.h"
#include "document/command.h"
#include "document/document.h"

namespace ombrex {
namespace {

// A mixed list like a large drawing: every command kind, short wires and symbols spread over a
// 200 x 70 area, a few items reaching past it.
const std::filesystem::path& benchmarkFile() {
  static const std::filesystem::path path = [] {
    std::mt19937 random(2026);
    auto number = [&](int below) { return static_cast<int>(random() % below); };
    CommandList lines;
    while (lines.size() < kMaxReplayLines) {
      const int x = number(205), y = number(72);
      const int length = 1 + number(20);
      const bool across = number(2) == 0;
      const int x2 = across ? x + length : x, y2 = across ? y : y + length / 3;
      // Row and column shifts are rare in real drawings: about one command in a hundred.
      if (number(100) == 0) {
        const int kind = number(4);
        lines.push_back(formatShift(kind == 0   ? CommandKind::InsertRow
                                    : kind == 1 ? CommandKind::DeleteRow
                                    : kind == 2 ? CommandKind::InsertColumn
                                                : CommandKind::DeleteColumn,
                                    kind < 2 ? number(70) : number(200)));
        continue;
      }
      switch (number(10)) {
        case 0:
          lines.push_back(formatComp(1 + number(3), 1 + number(4), x, y, number(2), "R"));
          break;
        case 1:
          lines.push_back(formatText("R" + std::to_string(number(100)) + " 4k7", x, y));
          break;
        case 2:
          lines.push_back(formatChar(static_cast<std::uint8_t>(33 + number(90)), x, y));
          break;
        case 3:
          lines.push_back(
              formatTwoPoint(CommandKind::Rect, 0, x, y, x + length, y + 1 + length / 4));
          break;
        case 4:
        case 5:
          lines.push_back(formatTwoPoint(CommandKind::Line, "\0o+'"[number(4)], x, y, x2, y2));
          break;
        case 6:
        case 7:
          lines.push_back(formatTwoPoint(CommandKind::MagLine, number(8) != 0, x, y, x + length,
                                         y + number(8)));
          break;
        case 8:
          lines.push_back(formatTwoPoint(CommandKind::DirLine, 0, x, y, x + length, y + number(6)));
          break;
        default:
          lines.push_back("a note in the list, ignored");
          break;
      }
    }
    const auto file = std::filesystem::temp_directory_path() / "ombrex-bench-65536.obx";
    writeCircuitFile(file, lines);
    return file;
  }();
  return path;
}

Document benchmarkDocument() {
  Document document;
  document.grid.setActiveSize(200, 70);
  for (int n = 1; n <= 3; ++n) {
    Symbol symbol;
    symbol.name = "R" + std::to_string(n);
    for (auto& block : symbol.blocks) {
      for (int r = 0; r < kBlockRows; r += 2) block.set(4, r, '|');
    }
    document.symbols.append(symbol);
  }
  MagLineEntry any;
  any.matrix.fill('x');
  any.startChar = '+';
  document.magLines.entries[0] = any;
  any.startDirection = 1;
  document.magLines.entries[1] = any;
  document.magLines.count = 2;
  return document;
}

// The floor: read the file whole, split it, parse each line's numbers and write one cell.
void BM_BareParseAndWriteLoop(benchmark::State& state) {
  const auto& path = benchmarkFile();
  std::array<std::uint8_t, kGridColumns * kGridRows> cells{};
  for (auto _ : state) {
    const FileRead file = readFile(path);
    std::string_view text = file.bytes;
    cells.fill(0);
    while (!text.empty()) {
      // The honest floor: memchr finds each line end, the CR before it is dropped.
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
BENCHMARK(BM_BareParseAndWriteLoop)->Unit(benchmark::kMillisecond);

// The real thing: read the circuit file into the command list and replay it.
void BM_ReadAndReplay(benchmark::State& state) {
  const auto& path = benchmarkFile();
  Document document = benchmarkDocument();
  for (auto _ : state) {
    CircuitRead circuit = readCircuitFile(path);
    document.commands = std::move(circuit.commands);
    const ReplayResult result = replay(document);
    if (!result.messages.empty()) state.SkipWithError(result.messages.front().c_str());
    benchmark::DoNotOptimize(document.grid.cells().data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kMaxReplayLines));
}
BENCHMARK(BM_ReadAndReplay)->Unit(benchmark::kMillisecond);

// Reading alone: the file into the command list, each line parsed (what opening a file costs
// before the drawing is made).
void BM_Read(benchmark::State& state) {
  const auto& path = benchmarkFile();
  for (auto _ : state) {
    CircuitRead circuit = readCircuitFile(path);
    benchmark::DoNotOptimize(circuit.commands.size());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kMaxReplayLines));
}
BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond);

// The replay alone, the list already in memory (what F5 and undo cost).
void BM_Replay(benchmark::State& state) {
  Document document = benchmarkDocument();
  document.commands = readCircuitFile(benchmarkFile()).commands;
  for (auto _ : state) {
    replay(document);
    benchmark::DoNotOptimize(document.grid.cells().data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kMaxReplayLines));
}
BENCHMARK(BM_Replay)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ombrex

BENCHMARK_MAIN();
