#!/usr/bin/env bash
# Installs what building and running Pakuro need, builds the window program
# alone (no tests, no fuzzers: scripts/test.sh builds those) and starts it.
# Arguments go to the program: bash scripts/run.sh /media/$USER/CARD
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
bash scripts/build.sh window
program="${PAKURO_BUILD_DIR:-build}/bin/pakuro"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: $program is built, but there is no display to show its window on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  exit 1
fi
exec "$program" "$@"
