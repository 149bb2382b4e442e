#!/usr/bin/env bash
# Builds the core libraries (file services, engine, presets, readers) and
# their tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ (or $PAKURO_SANITIZE_BUILD_DIR) and runs those tests: a
# memory error, undefined behaviour or a leak fails the test that meets it.
# The windows and their tests are left out (they take the longest to build
# and run no engine or reader code of their own).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${PAKURO_SANITIZE_BUILD_DIR:-build-sanitize}
jobs=$(nproc)

# The build runs test programs too (to list their tests), so these hold
# for it as well.
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/leak-suppressions.txt:print_suppressions=0"

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DPAKURO_SANITIZE=ON >/dev/null
cmake --build "$build_dir" -j"$jobs" --target core_tests
# The fuzzers are built and run by the main build, with sanitizers of their own.
for folder in platform engine presets formats; do
  ctest --test-dir "$build_dir/tests/$folder" --output-on-failure -j"$jobs" -E '_fuzz$'
done
