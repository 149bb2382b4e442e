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
            share/metainfo/io.github.pakuro.pakuro.metainfo.xml share/icons/hicolor/scalable/apps/pakuro.svg share/icons/hicolor/32x32/apps/pakuro.png \
            share/icons/hicolor/256x256/apps/pakuro.png share/man/man1/pakuro.1.gz \
            share/man/man1/pakuro-transfer.1.gz share/bash-completion/completions/pakuro-transfer \
            share/doc/pakuro/copyright share/doc/pakuro/changelog.gz; do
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

gzip -dc "$prefix/share/man/man1/pakuro-transfer.1.gz" | grep -q 'dry\\-run' || { echo "the manual page does not describe --dry-run"; exit 1; }
gzip -dc "$prefix/share/man/man1/pakuro-transfer.1.gz" | grep -qi 'exit status' || { echo "the manual page does not give the exit status"; exit 1; }
# The page as text, without troff's fonts and escaped dashes.
manual=$(gzip -dc "$prefix/share/man/man1/pakuro-transfer.1.gz" | sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g')
for option in '-n, --dry-run' '-v, --verbose'; do
  grep -qF -- "$option" <<<"$manual" || { echo "the manual page does not give $option"; exit 1; }
done

# The installed completion offers the short options beside the long ones.
if [ -f /usr/share/bash-completion/bash_completion ]; then
  offered=$(bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    COMP_WORDS=(pakuro-transfer -); COMP_CWORD=1; COMP_LINE="pakuro-transfer -"; COMP_POINT=${#COMP_LINE}
    _pakuro_transfer pakuro-transfer - pakuro-transfer
    printf "%s\n" "${COMPREPLY[@]}"' _ "$prefix/share/bash-completion/completions/pakuro-transfer")
  for option in -n -v --dry-run --verbose --delete; do
    grep -qx -- "$option" <<<"$offered" || { echo "the completion does not offer $option: $offered"; exit 1; }
  done
else
  echo "install_tree: bash-completion is not installed, so the completion is not tried"
fi

# A preset from the card to the named folder, as the window saves it.
preset() { printf '"%s","%s","","###",0,0,0,0,0,0\r\n' "$work/card" "$1"; }
chmod 755 "$work" "$prefix"
printf 'three' > "$work/card/DSC0003.JPG"

# Runs a command as the given user ("" for the current one) with HOME set.
as_user() {
  local user=$1 home=$2; shift 2
  if [ -z "$user" ]; then
    env -u XDG_CONFIG_HOME HOME="$home" "$@"
  else
    setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups env -u XDG_CONFIG_HOME HOME="$home" "$@"
  fi
}

# Where the presets of a copy live and what its window writes at start, for
# the installed tree and for a portable copy of the same programs, as the
# current user and, run as root, as an ordinary user too.
portable="$work/unpacked/pakuro"
mkdir -p "$work/unpacked"
cp -a "$program_dir" "$portable"
users=("")
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1 && command -v setpriv >/dev/null; then
  users+=(nobody)
else
  echo "install_tree: not run as root, so only as $(id -un): the check as an ordinary user is skipped"
fi
for user in "${users[@]}"; do
  who=${user:-$(id -un)}
  home="$work/home-$who"
  mkdir -p "$home/.config/Pakuro" "$work/to-$who-installed" "$work/to-$who-portable" "$work/decoy-$who"
  preset "$work/to-$who-installed" > "$home/.config/Pakuro/vemli2.ini"
  preset "$work/decoy-$who" > "$program_dir/vemli2.ini"    # beside an installed copy: never read
  preset "$work/to-$who-portable" > "$portable/vemli2.ini"
  [ -z "$user" ] || chown -R "$user" "$home" "$work/to-$who-installed" "$work/to-$who-portable" "$work/decoy-$who"

  as_user "$user" "$home" "$prefix/bin/pakuro-transfer" --preset 2 \
    || { echo "$who: the installed pakuro-transfer --preset 2 failed"; exit 1; }
  [ -f "$work/to-$who-installed/dsc0003.jpg" ] && [ -z "$(ls -A "$work/decoy-$who")" ] \
    || { echo "$who: the installed copy did not take its preset from ~/.config/Pakuro"; exit 1; }
  as_user "$user" "$home" "$portable/pakuro-transfer" --preset 2 \
    || { echo "$who: the portable pakuro-transfer --preset 2 failed"; exit 1; }
  [ -f "$work/to-$who-portable/dsc0003.jpg" ] || { echo "$who: the portable copy did not take its preset from beside itself"; exit 1; }
  rm "$program_dir/vemli2.ini"

  # The installed window program starts and keeps running (it has no end
  # of its own), and writes nothing: no preset folder before a save, nothing
  # in the program folder even for root.
  fresh="$work/fresh-$who"
  mkdir -p "$fresh"
  [ -z "$user" ] || chown "$user" "$fresh"
  status=0
  ( cd "$fresh" && as_user "$user" "$fresh" env QT_QPA_PLATFORM=offscreen timeout 3 "$prefix/bin/pakuro" ) >"$work/window.log" 2>&1 || status=$?
  if [ "$status" -ne 124 ]; then
    echo "$who: the installed window program ended early (status $status):"; cat "$work/window.log"; exit 1
  fi
  [ ! -e "$fresh/.config/Pakuro" ] || { echo "$who: the window made its preset folder before any save"; exit 1; }
  leftovers=$(cd "$program_dir" && ls vemli* 2>/dev/null || true)
  [ -z "$leftovers" ] || { echo "$who: the window wrote into the program folder: $leftovers"; exit 1; }
done
