#!/usr/bin/env python3
"""Renders every symbol of a library in its four orientations, plain and mirrored, with
`ombrex render`, and writes the result to data/help/symbol-sheet.txt.

Usage: make_symbol_sheet.py OMBREX [LIBRARY]   (LIBRARY defaults to data/component2.ini)
"""

import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
PER_LINE = 2          # symbols side by side
BAND = 8              # rows per symbol line: label, six block rows, a gap
SHEET_ROWS = 70


def names(library):
    """The symbol names in file order, read as the loader reads them."""
    result = []
    inside = False
    for line in library.read_bytes().split(b"\r\n"):
        if not inside and line.startswith(b"<"):
            result.append(line[1:line.index(b">")].decode("cp1252"))
            inside = True
        elif line.startswith(b"</>"):
            inside = False
    return result


def page_commands(symbols):
    """symbols: list of (number, name). Each symbol: orientations 1-4, then 1-4 mirrored."""
    commands = []
    for k, (number, name) in enumerate(symbols):
        x0 = 1 + (k % PER_LINE) * 98
        y0 = (k // PER_LINE) * BAND
        commands.append(f"text:{number} {name},{x0},{y0}")
        for o in range(1, 5):
            for m, flag in enumerate("ns"):
                x = x0 + (o - 1) * 11 + m * 48
                commands.append(f"comp:{number},{o},{x},{y0 + 1},{flag},{name}")
    return commands


def main():
    ombrex = sys.argv[1]
    library = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else ROOT / "data/component2.ini"
    symbols = list(enumerate(names(library), start=1))
    per_page = PER_LINE * (SHEET_ROWS // BAND)
    text = ["Every symbol of the library: orientations 1 to 4, then the same four mirrored.", ""]
    for start in range(0, len(symbols), per_page):
        with tempfile.NamedTemporaryFile("w", suffix=".obx", delete=False) as f:
            f.write("\r\n".join(page_commands(symbols[start:start + per_page])) + "\r\n")
        out = subprocess.run([ombrex, "render", "--size", "4", "--library", str(library), f.name],
                             check=True, capture_output=True).stdout.decode("cp1252")
        rows = out.split("\r\n")[:-2]   # drop the trailer line
        while rows and not rows[-1]:
            rows.pop()
        text.extend(rows)
        text.append("")
    (ROOT / "data/help/symbol-sheet.txt").write_bytes("\r\n".join(text).encode("cp1252") + b"\r\n")


if __name__ == "__main__":
    main()
