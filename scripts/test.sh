#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. Window tests run on
# Qt's offscreen platform, so no display is needed. Before the tests, the
# Debian package is built, installed, started and removed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
bash scripts/build.sh
build_dir=${PAKURO_BUILD_DIR:-build}
export QT_QPA_PLATFORM=offscreen
bash scripts/check-package.sh
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"
