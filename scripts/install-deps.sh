#!/usr/bin/env bash
# Installs the Debian packages Pakuro needs, skipping the ones already there.
#   install-deps.sh        what the build, the tests, the package check and the benchmarks need
#   install-deps.sh run    only what building the programs and running them need
# Run as root (or through sudo).
set -euo pipefail

# Building the programs and running them.
run_packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-translations-l10n fonts-ipafont-gothic
  # pakuro-transfer's message catalogues (lupdate, lrelease)
  qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools
  # the icon's large sizes are drawn from its SVG
  qt6-svg-dev
  libxxhash-dev
  # previews: TIFF, WebP and more through Qt's plug-ins; camera RAW; HEIF
  # (Debian's libheif also encodes HEIC, which the preview tests use)
  qt6-image-formats-plugins libraw-dev libheif-dev
)

packages=(
  "${run_packages[@]}"
  libgtest-dev
  # fault tests: a real small disk (tmpfs needs nothing) and a card that is pulled out
  exfatprogs exfat-fuse fuse3 util-linux mount procps
  # NTFS through FUSE (with its short names set through attr), and a FUSE
  # file system that cannot be read back
  ntfs-3g attr bindfs
  # FAT through FUSE, for its file size limit
  fusefat dosfstools
  # a D-Bus of the tests' own, for the card's eject against a fake UDisks2
  dbus-daemon
  # power-cut tests: a disk of our own (FUSE) that keeps only flushed writes, ext4 on it
  libfuse3-dev e2fsprogs
  # fuzzing the readers of slot files, the clip and the help file
  clang libclang-rt-14-dev
  # package and desktop metadata checks; Debian's build flags
  appstream desktop-file-utils dpkg-dev file
  # manual pages made from --help, the completion's helpers, and the package's own check
  help2man bash-completion lintian
  # the layout check of the code
  clang-format
  # benchmarks
  bc time rsync
)

case ${1:-all} in
  run) wanted=("${run_packages[@]}") ;;
  all) wanted=("${packages[@]}") ;;
  *) echo "usage: install-deps.sh [run]" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
