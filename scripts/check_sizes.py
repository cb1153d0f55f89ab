#!/usr/bin/env python3
"""Keeps src/ in small rooms: no file over 800 lines, no function over 100 lines.

A function is a body that opens at the end of a line closing a parameter list and ends where its
braces balance; control statements, lambdas and tables (brace initialisers) are not counted.
scripts/check-tree.sh runs it. Run from anywhere; prints what is too large and exits 1 when
anything is.
"""
import pathlib
import re
import sys

MAX_FILE_LINES = 800
MAX_FUNCTION_LINES = 100

root = pathlib.Path(__file__).resolve().parent.parent
# A body opens at the end of a line that closes a parameter list (a signature, perhaps spread
# over several lines); control statements and tables are not functions.
opening = re.compile(r"\)\s*(const\s*)?(noexcept\s*)?(override\s*)?(final\s*)?"
                     r"(->\s*[\w:<>,\s*&]+)?(:[^;]*)?\{\s*$")
control = re.compile(r"^\s*(\}\s*)?(else\s+)?(if|for|while|switch|catch|do)\b")
strip = re.compile(r'"(\\.|[^"\\])*"|\'(\\.|[^\'\\])*\'|//.*$')


def functions(lines):
    """(first line, last line) of every function body in a file."""
    clean = [strip.sub('""', line) for line in lines]
    for i, line in enumerate(clean):
        if not opening.search(line) or control.match(line) or "= {" in line or "](" in line:
            continue
        depth = 0
        for j in range(i, len(clean)):
            depth += clean[j].count("{") - clean[j].count("}")
            if depth <= 0:
                yield i, j
                break


def main():
    faults = []
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        name = path.relative_to(root)
        if len(lines) > MAX_FILE_LINES:
            faults.append(f"{name}: {len(lines)} lines (at most {MAX_FILE_LINES})")
        for first, last in functions(lines):
            length = last - first + 1
            if length > MAX_FUNCTION_LINES:
                faults.append(f"{name}:{first + 1}: a function of {length} lines "
                              f"(at most {MAX_FUNCTION_LINES})")
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"Sizes: no file in src/ over {MAX_FILE_LINES} lines, "
          f"no function over {MAX_FUNCTION_LINES}.")
    return 0


sys.exit(main())
