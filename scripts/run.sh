#!/usr/bin/env bash
# Installs what is missing, builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
build_dir=${PAKURO_BUILD_DIR:-build}
if [ -x "$build_dir/bin/pakuro" ]; then
  exec "$build_dir/bin/pakuro"
fi
exec "$build_dir/bin/pakuro-transfer" --help
