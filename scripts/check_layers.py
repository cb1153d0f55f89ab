#!/usr/bin/env python3
"""Holds src/README.md's folder table to the build's graph.

The graph is written once, in the ombrex_layer calls of CMakeLists.txt: each folder's USES names
the folders it builds on directly, and its PARTS the subfolders built into its library (they
share its row). This reads those calls and the table's "May include" column,
expands both to the set of folders each folder sees, and fails when they differ, when a folder
of src/ is missing from the table, or when a row names a folder that has no library or program.
Prints what differs; exit 1 on any difference, 0 otherwise.

    python3 scripts/check_layers.py [ROOT]
"""
import pathlib
import re
import sys


def read_layers(cmake_text):
    """Folder -> (target, Qt?, direct USES), in the order CMakeLists.txt makes them."""
    text = re.sub(r"#[^\n]*", "", cmake_text)
    layers = {}
    for call in re.finditer(r"\bombrex_layer\(([^)]*)\)", text):
        words = call.group(1).split()
        target, folder, rest = words[0], words[1], words[2:]
        qt, uses, section = False, [], None
        for word in rest:
            if word == "QT":
                qt = True
            elif word in ("USES", "LINKS", "PARTS"):
                section = word
            elif section == "USES":
                if "$" in word:
                    raise SystemExit(f"CMakeLists.txt: {folder} uses {word}; name the folders")
                uses.append(word)
        layers[folder] = (target, qt, uses)
    return layers


def part_folders(cmake_text):
    """Subfolders built into their folder's library (PARTS), as src/ paths."""
    text = re.sub(r"#[^\n]*", "", cmake_text)
    found = set()
    for call in re.finditer(r"\bombrex_layer\(([^)]*)\)", text):
        words = call.group(1).split()
        if "PARTS" not in words:
            continue
        for word in words[words.index("PARTS") + 1:]:
            if word in ("QT", "USES", "LINKS"):
                break
            found.add(f"{words[1]}/{word}")
    return found


def program_folders(cmake_text):
    """Folders whose sources are built straight into a program, not into a folder library."""
    found = set()
    for call in re.finditer(r"\badd_executable\(([^)]*)\)", cmake_text):
        for source in re.findall(r"\bsrc/(\S+)/[^/\s]+\.cpp", call.group(1)):
            found.add(source)
    return found


def read_table(readme_text):
    """[(folders of the row, "May include" cell)] in the table's order."""
    rows = []
    for line in readme_text.splitlines():
        if not line.startswith("| `"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        folders = [f.rstrip("/") for f in re.findall(r"`([^`]+)`", cells[0])]
        rows.append((folders, cells[-1]))
    return rows


def roots(folders):
    """The folders as a view holds them: one inside another is already in view."""
    return {f for f in folders if not any(f.startswith(o + "/") for o in folders if o != f)}


def table_views(rows, core_end):
    """Folder -> (folders it sees, Qt?) as the table words it."""
    seen, qt, above, core = {}, {}, [], None
    for folders, cell in rows:
        view, uses_qt = set(), False
        for part in (p.strip() for p in cell.split(",")):
            named = re.fullmatch(r"`([^`]+)/`( and below)?", part)
            if named:
                folder = named.group(1)
                if folder not in seen:
                    raise ValueError(f"{folders[0]}/ may include {folder}/, which has no row above it")
                view |= seen[folder] if named.group(2) else {folder}
                uses_qt |= qt[folder]
            elif part in ("the core: every folder above", "all of the above"):
                view |= set(above)
                uses_qt |= any(qt[f] for f in above)
            elif part == "the core":
                if core is None:
                    raise ValueError(f"{folders[0]}/ names the core before its last row")
                view |= core
            elif part == "Qt":
                uses_qt = True
            elif part != "the standard library":
                raise ValueError(f"{folders[0]}/: cannot read \"{part}\" in the May include column")
        for folder in folders:
            seen[folder], qt[folder] = view | {folder}, uses_qt
        above += folders
        if core_end in folders:
            core = set(above)
    return seen, qt


def check(root):
    cmake_text = (root / "CMakeLists.txt").read_text()
    readme_text = (root / "src" / "README.md").read_text()
    layers = read_layers(cmake_text)
    programs = program_folders(cmake_text)
    parts = part_folders(cmake_text)
    core_end = re.search(r"The core \(every folder down to `([^`]+)/`\)", readme_text)
    if not core_end:
        return ["src/README.md: no sentence says where the core ends"]
    try:
        readme_view, readme_qt = table_views(read_table(readme_text), core_end.group(1))
    except ValueError as error:
        return [f"src/README.md: {error}"]

    cmake_view = {}
    for folder, (_, _, uses) in layers.items():
        cmake_view[folder] = {folder}.union(*(cmake_view.get(u, {u}) for u in uses))

    faults = []
    for folder, (target, qt, _) in layers.items():
        if folder not in readme_view:
            faults.append(f"{folder}/ ({target}) has no row in src/README.md")
            continue
        want, have = roots(cmake_view[folder]), roots(readme_view[folder])
        for extra in sorted(want - have):
            faults.append(f"{folder}/: CMakeLists.txt lets it include {extra}/, src/README.md does not")
        for extra in sorted(have - want):
            faults.append(f"{folder}/: src/README.md lets it include {extra}/, CMakeLists.txt does not")
        if qt != readme_qt[folder]:
            said = "with" if readme_qt[folder] else "without"
            faults.append(f"{folder}/: src/README.md says {said} Qt, CMakeLists.txt the opposite")
    for folder in readme_view:
        if folder not in layers and folder not in programs:
            faults.append(f"src/README.md: {folder}/ is neither a folder library nor a program's folder")
    for directory in sorted(p for p in (root / "src").rglob("*") if p.is_dir()):
        if any(directory.glob("*.cpp")) or any(directory.glob("*.h")):
            folder = directory.relative_to(root / "src").as_posix()
            if folder not in readme_view and folder not in parts:
                faults.append(f"src/{folder}/ has sources but no row in src/README.md")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    faults = check(root)
    if faults:
        print("The folder graph of CMakeLists.txt and src/README.md differ:")
        for fault in faults:
            print("  " + fault)
        return 1
    print("Layers: CMakeLists.txt and src/README.md agree.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
