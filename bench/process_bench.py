#!/usr/bin/env python3
"""Whole-process timings: each command and its baseline run alternately, round after round, so
both see the same machine; medians of wall time, CPU time (user + system) and peak memory, and
the ratio against the baseline. Peak memory comes from /usr/bin/time around a separate run: a
child that Python forks (or vforks) inherits the interpreter's peak, which wait4 would report.

  python3 bench/process_bench.py [--build DIR] [--today OMBREX] [--rounds N] [--start]

--build   the build folder (default build/)
--today   an `ombrex` built from an earlier commit, timed beside the current one
--start   also time the editor window from start to its first paint against a Qt Widgets
          hello-world, and against a hello-world as large as the window (needs a display for
          xcb; always done on the offscreen platform); with
          --today, its window too, which must know OMBREX_QUIT_AFTER_FIRST_PAINT (a run that
          has not ended after 20 s is stopped, and the benchmark ends saying so)
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


TIME = "/usr/bin/time"


TIMEOUT = 20  # seconds; a window that does not quit after its first paint would run forever


def peak_memory(argv, env):
    """The program's own peak resident memory in MiB, measured by /usr/bin/time (whose small
    fork is what the program's peak starts from), or None without it."""
    if not os.access(TIME, os.X_OK):
        return None
    with tempfile.NamedTemporaryFile("r") as out:
        subprocess.run([TIME, "-f", "%M", "-o", out.name, *argv], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, env=env, timeout=TIMEOUT)
        return int(out.read().split()[-1]) / 1024


def run_once(argv, env):
    start = time.perf_counter()
    process = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    stop = threading.Timer(TIMEOUT, process.kill)
    stop.start()
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    stop.cancel()
    if wall > TIMEOUT:
        sys.exit(f"{argv[0]} did not end within {TIMEOUT} s")
    process.returncode = status
    rss = peak_memory(argv, env)
    return wall * 1000, (usage.ru_utime + usage.ru_stime) * 1000, rss


def compare(title, programs, rounds, env=None):
    """programs: (name, argv) pairs; the first is the baseline of the ratios."""
    env = env or os.environ.copy()
    samples = {name: [] for name, _ in programs}
    for name, argv in programs:  # warm the page cache
        run_once(argv, env)
    for _ in range(rounds):
        for name, argv in programs:
            samples[name].append(run_once(argv, env))
    print(f"\n{title}  ({rounds} rounds, medians)")
    base = None
    for name, _ in programs:
        wall = statistics.median(s[0] for s in samples[name])
        cpu = statistics.median(s[1] for s in samples[name])
        rss_samples = [s[2] for s in samples[name] if s[2] is not None]
        rss = f"{statistics.median(rss_samples):6.1f} MiB" if rss_samples else "   n/a MiB"
        if base is None:
            base = (wall, cpu)
        print(f"  {name:34} {wall:7.1f} ms wall {cpu:6.1f} ms CPU {rss}"
              f"   {wall / base[0]:5.2f}x wall {cpu / max(base[1], 0.001):5.2f}x CPU")


def large_circuit(path, lines=65536):
    """A mixed list like a large drawing, the mix of the replay benchmark: wires, MagLines,
    direction lines, rectangles, symbols, texts and characters over a 200 x 70 area."""
    import random
    rnd = random.Random(2026)
    out = []
    while len(out) < lines:
        x, y, length = rnd.randrange(205), rnd.randrange(72), 1 + rnd.randrange(20)
        kind = rnd.randrange(10)
        if kind == 0:
            out.append(f"comp:{1 + rnd.randrange(3)},{1 + rnd.randrange(4)},{x},{y},"
                       f"{'sn'[rnd.randrange(2)]},R")
        elif kind == 1:
            out.append(f"text:R{rnd.randrange(100)} 4k7,{x},{y}")
        elif kind == 2:
            out.append(f"char:{33 + rnd.randrange(90)},{x},{y}")
        elif kind == 3:
            out.append(f"rect:0,{x},{y},{x + length},{y + 1 + length // 4}")
        elif kind in (4, 5):
            out.append(f"line:{rnd.choice([0, 111, 43, 39])},{x},{y},{x + length},{y}")
        elif kind in (6, 7):
            out.append(f"MagL:{int(rnd.randrange(8) != 0)},{x},{y},{x + length},{y + rnd.randrange(8)}")
        elif kind == 8:
            out.append(f"DirL:0,{x},{y},{x + length},{y + rnd.randrange(6)}")
        else:
            out.append("a note in the list, ignored")
    with open(path, "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in out))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--today")
    parser.add_argument("--rounds", type=int, default=40)
    parser.add_argument("--start", action="store_true")
    args = parser.parse_args()
    front = os.path.join(args.build, "ombrex")
    window = os.path.join(args.build, "ombrex-window")
    circuit = os.path.join(ROOT, "data", "examples", "opamp-inverting.obx")
    asc = os.path.join(ROOT, "tests", "fixtures", "import", "lowpass.asc")

    def rows(subcommand):
        # The Qt-free front is the baseline; the window program runs the same code with Qt
        # loaded, as `ombrex` did before the front.
        programs = [("ombrex (no Qt)", [front, *subcommand]),
                    ("ombrex-window (same code, Qt linked)", [window, *subcommand])]
        if args.today:
            programs.append(("ombrex of --today", [args.today, *subcommand]))
        return programs

    compare("render of a 15-line file",
            rows(["render", circuit]) + [("cat of the file", ["cat", circuit])], args.rounds)
    with tempfile.TemporaryDirectory() as folder:
        large = os.path.join(folder, "large.obx")
        large_circuit(large)
        compare("render of a 65,536-line file (200 x 70)",
                rows(["render", "--size", "4", large]) + [("cat of the file", ["cat", large])],
                args.rounds)
        # The floor of a render: a static program that reads, parses, draws and prints the same
        # file with the least code (bench/floor/); it must print the same bytes. Goal 1.3x.
        floor = [os.path.join(args.build, "ombrex_floor_render"), large]
        render = [front, "render", "--size", "4", large]
        if subprocess.run(floor, capture_output=True).stdout != \
                subprocess.run(render, capture_output=True).stdout:
            sys.exit("the floor renderer's output differs from ombrex render's")
        compare("render of the 65,536-line file against the static floor renderer",
                [("static floor renderer", floor), ("ombrex render --size 4", render)], args.rounds)
        # The circuit model replays the list once more, recording which command wrote each
        # cell, and reads parts, wires, labels and findings from it; the netlist writes that
        # model as SPICE lines: each at most twice the render.
        compare("check and netlist beside render of the same 65,536-line file",
                [("ombrex render --size 4", [front, "render", "--size", "4", large]),
                 ("ombrex check", [front, "check", large]),
                 ("ombrex netlist", [front, "netlist", large])], args.rounds)
    compare("import-asc", rows(["import-asc", asc]), args.rounds)
    compare("--help", rows(["--help"]), args.rounds)

    if args.start:
        hello = os.path.join(args.build, "ombrex_hello_window")
        with tempfile.TemporaryDirectory() as home:
            env = os.environ.copy()
            for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"):
                env[name] = os.path.join(home, name.lower())
            env["HOME"] = home
            env["OMBREX_QUIT_AFTER_FIRST_PAINT"] = "1"
            platforms = ["offscreen"] + (["xcb"] if env.get("DISPLAY") else [])
            for platform in platforms:
                env["QT_QPA_PLATFORM"] = platform
                programs = [("Qt Widgets hello-world", [hello]), ("ombrex (window)", [front])]
                # The window says its size as it ends: a hello-world of that size shows what the
                # window's area alone costs (backing store and first paint of its pixels).
                size = subprocess.run([front], env=env, capture_output=True, text=True,
                                      timeout=20).stdout.strip()
                if "x" in size:
                    programs.insert(1, (f"hello-world at the window's {size}", [hello, size]))
                if args.today:
                    programs.append(("ombrex of --today (window)", [args.today]))
                compare(f"start to the first paint ({platform})", programs, max(args.rounds // 2, 5),
                        env)


if __name__ == "__main__":
    sys.exit(main())
