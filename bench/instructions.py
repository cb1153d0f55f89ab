#!/usr/bin/env python3
"""Instructions, counted by callgrind: the steady figure beside the timings of a loaded machine.

Each replay row of ombrex_bench runs twice under callgrind with a fixed number of iterations
(OMBREX_BENCH_ITERATIONS 1 and 3); the difference halved is what one iteration costs, without the
setup and the first iteration's caches. Then the ratios of record: read + replay to the parse +
draw floor, replay to the draw floor, each with the shipped MagLine table and the small one; and
the whole processes `ombrex render --size 4` of the 65,536-line file of process_bench.py against
the static floor renderer (their outputs must be equal).

  python3 bench/instructions.py [--build DIR]
"""
import argparse
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from process_bench import large_circuit  # noqa: E402


def instructions(argv, env=None):
    """Instructions of one run of argv under callgrind."""
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", *argv],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, check=True)
        with open(out) as f:
            for line in f:
                if line.startswith(("summary:", "totals:")):
                    return int(line.split()[1])
    sys.exit(f"no instruction count for {argv}")


def per_iteration(bench, row):
    counts = []
    for n in (1, 3):
        env = dict(os.environ, OMBREX_BENCH_ITERATIONS=str(n))
        counts.append(instructions([bench, f"--benchmark_filter=^{row}(/iterations:.*)?$"], env))
    return (counts[1] - counts[0]) / 2


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    args = parser.parse_args()
    bench = os.path.join(args.build, "ombrex_bench")
    print("Instructions per iteration (callgrind), 65,536 lines")
    for table in ("shipped_table", "any_cell_table"):
        cost = {}
        for row in ("BM_ParseAndDrawFloor", "BM_ReadAndReplay", "BM_DrawFloor", "BM_Replay"):
            cost[row] = per_iteration(bench, f"{row}/{table}")
            print(f"  {row + '/' + table:36} {cost[row] / 1e6:8.2f} M")
        print(f"  read + replay / parse + draw floor   {cost['BM_ReadAndReplay'] / cost['BM_ParseAndDrawFloor']:8.2f}x"
              "   (goal 1.25x)")
        print(f"  replay / draw floor                  {cost['BM_Replay'] / cost['BM_DrawFloor']:8.2f}x"
              "   (goal 1.2x)")

    print("Fitted LTspice import of a schematic tiled 1 to 16 times (instructions per iteration)")
    previous = None
    for tiles in (1, 2, 4, 8, 16):
        cost = per_iteration(bench, f"fittedImport/{tiles}")
        growth = f"   {cost / previous:5.2f}x per doubling (goal 2.3x)" if previous else ""
        print(f"  {tiles:2} tiles {cost / 1e6:8.2f} M{growth}")
        previous = cost

    with tempfile.TemporaryDirectory() as folder:
        large = os.path.join(folder, "large.obx")
        large_circuit(large)
        render = [os.path.join(args.build, "ombrex"), "render", "--size", "4", large]
        floor = [os.path.join(args.build, "ombrex_floor_render"), large]
        if subprocess.run(render, capture_output=True).stdout != \
                subprocess.run(floor, capture_output=True).stdout:
            sys.exit("the floor renderer's output differs from ombrex render's")
        whole = instructions(render)
        least = instructions(floor)
        print("Whole processes (callgrind), the 65,536-line file of process_bench.py")
        print(f"  ombrex render --size 4               {whole / 1e6:8.2f} M")
        print(f"  static floor renderer                {least / 1e6:8.2f} M")
        print(f"  render / floor renderer              {whole / least:8.2f}x   (goal 1.3x)")


if __name__ == "__main__":
    sys.exit(main())
