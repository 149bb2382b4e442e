#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses it from there:
#   install_tree_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

program_dir="$prefix/lib/pakuro"
for file in pakuro pakuro-transfer working.avi Pakuro.hlp; do
  [ -f "$program_dir/$file" ] || { echo "missing in the program folder: $file"; exit 1; }
done
for file in bin/pakuro bin/pakuro-transfer share/applications/pakuro.desktop \
            share/metainfo/com.example.pakuro.metainfo.xml share/icons/hicolor/32x32/apps/pakuro.png \
            share/icons/hicolor/256x256/apps/pakuro.png; do
  [ -e "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
[ "$(readlink -f "$prefix/bin/pakuro")" = "$(readlink -f "$program_dir/pakuro")" ] || { echo "bin/pakuro does not lead to the program folder"; exit 1; }

# A small transfer with the installed command-line program.
mkdir -p "$work/card" "$work/disk"
printf 'one' > "$work/card/DSC0001.JPG"
printf 'two' > "$work/card/DSC0002.JPG"
"$prefix/bin/pakuro-transfer" --rename --pattern 'img##' --delete "$work/card" "$work/disk"
[ "$(cat "$work/disk/img02.jpg")" = two ] || { echo "the installed pakuro-transfer did not copy"; exit 1; }
[ -z "$(ls -A "$work/card")" ] || { echo "the sources were not deleted"; exit 1; }

# The installed window program starts and keeps running (it has no end of its own).
status=0
( cd "$work" && HOME="$work" QT_QPA_PLATFORM=offscreen timeout 3 "$prefix/bin/pakuro" ) >"$work/window.log" 2>&1 || status=$?
if [ "$status" -ne 124 ]; then
  echo "the installed window program ended early (status $status):"; cat "$work/window.log"; exit 1
fi
