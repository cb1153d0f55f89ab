#!/usr/bin/env bash
# Checks what a compiler does not: every C++ file formatted as .clang-format says, with the
# clang-format of Debian 12; no include in src/ that climbs out of its folder by a relative path
# (it would step past the folder views the build compiles against); src/README.md's folder
# table saying what CMakeLists.txt builds; and no file in src/ over 800 lines or function over
# 100 (scripts/check_sizes.py), so the rooms stay small. Prints what differs and fails when anything does.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format)
mapfile -t files < <(git ls-files '*.cpp' '*.h')
failed=0
bad=()
for f in "${files[@]}"; do
  "$format" --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if ((${#bad[@]})); then
  echo "Not formatted (run: clang-format -i FILE):"
  printf '  %s\n' "${bad[@]}"
  failed=1
else
  echo "Formatting: ${#files[@]} files as .clang-format says."
fi

# A path with a ./ or ../ step is resolved from the including file's real folder, outside its view.
if relative=$(git grep --untracked -nE '^\s*#\s*include\s*[<"]([^">]*/)?\.\.?/' -- src); then
  echo "Relative includes (write the folder from src/, as \"base/cell.h\"):"
  echo "$relative" | sed 's/^/  /'
  failed=1
fi

python3 scripts/check_layers.py || failed=1
python3 scripts/check_sizes.py || failed=1
exit $failed
