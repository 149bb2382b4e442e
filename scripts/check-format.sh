#!/usr/bin/env bash
# Fails when a C++ file of the project is not laid out as .clang-format says.
#   check-format.sh        lists the files that differ
#   check-format.sh fix    lays them out
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
  'tools/*.cpp' 'tools/*.h')
case ${1:-check} in
  fix) clang-format -i "${files[@]}" ;;
  check)
    differing=()
    for file in "${files[@]}"; do
      clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || differing+=("$file")
    done
    if [ ${#differing[@]} -gt 0 ]; then
      echo "Not laid out as .clang-format says (scripts/check-format.sh fix):" >&2
      printf '  %s\n' "${differing[@]}" >&2
      exit 1
    fi
    ;;
  *) echo "usage: check-format.sh [fix]" >&2; exit 2 ;;
esac
