#!/usr/bin/env bash
# Configures and builds into build/ (or $PAKURO_BUILD_DIR).
#   build.sh          everything: both programs, the package's files, the tests,
#                     the fuzzers and the benchmarks
#   build.sh window   the window program and what it reads beside itself, nothing more
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${PAKURO_BUILD_DIR:-build}
jobs=$(nproc)
case ${1:-all} in
  all)
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
    cmake --build "$build_dir" -j"$jobs"
    ;;
  window)
    # A folder configured earlier keeps its settings (tests and all): the
    # window program needs nothing they lack.
    if [ -f "$build_dir/CMakeCache.txt" ]; then
      cmake -S . -B "$build_dir" >/dev/null
    else
      cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
    fi
    cmake --build "$build_dir" -j"$jobs" --target pakuro
    ;;
  *) echo "usage: build.sh [window]" >&2; exit 2 ;;
esac
