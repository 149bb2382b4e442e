#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian (any error fails, and
# so does a program without Debian's hardening or with needless sections),
# installs it on this machine, validates its AppStream metadata (offline),
# starts both programs from the installed paths and removes the package
# again.
# Run as root (or through sudo), after scripts/build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$(realpath "${PAKURO_BUILD_DIR:-build}")
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

(cd "$build_dir" && rm -f pakuro_*.deb && cpack -G DEB >/dev/null)
package=$(ls "$build_dir"/pakuro_*.deb)

if command -v lintian >/dev/null; then
  # Errors fail the check; warnings and notes are shown. Of the notes, those
  # about a program built without Debian's hardening flags or shipping
  # sections it does not need fail it too.
  lintian_status=0
  lintian_report=$(lintian --display-info --fail-on error "$package") || lintian_status=$?
  [ -z "$lintian_report" ] || echo "$lintian_report"
  [ "$lintian_status" -eq 0 ] || { echo "check-package: lintian found errors in $(basename "$package")"; exit 1; }
  if grep -E ' (hardening-[a-z-]+|binary-has-unneeded-section|unstripped-binary-or-object) ' <<<"$lintian_report"; then
    echo "check-package: the programs in $(basename "$package") lack hardening or stripping"; exit 1
  fi
else
  echo "check-package: lintian is missing (scripts/install-deps.sh installs it); the package is not checked"
fi

if dpkg-query -W -f='${Status}' pakuro 2>/dev/null | grep -q 'install ok installed'; then
  echo "check-package: a pakuro package is already installed here; leaving it alone and skipping the check"
  exit 0
fi
# Others may be installing packages on this machine meanwhile: wait for
# the package database instead of failing (or, worse, leaving the package
# installed because the removal found the database locked).
apt_get=(env DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=300 -y -qq)
remove_package() {
  "${apt_get[@]}" remove pakuro >/dev/null 2>&1 || echo "check-package: could not remove the pakuro package again; remove it by hand"
}
trap remove_package EXIT
"${apt_get[@]}" install "$package" >/dev/null

/usr/bin/pakuro-transfer --help >/dev/null
for page in pakuro pakuro-transfer; do
  [ -f "/usr/share/man/man1/$page.1.gz" ] || { echo "check-package: the manual page of $page is missing"; exit 1; }
done
# Offline: the metadata's own rules, without fetching any address it gives.
metainfo=$(dpkg -L pakuro | grep '^/usr/share/metainfo/.*\.metainfo\.xml$')
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$metainfo" >/dev/null \
    || { appstreamcli validate --no-net --pedantic "$metainfo"; echo "check-package: $metainfo is not valid AppStream"; exit 1; }
  echo "check-package: $metainfo is valid AppStream (checked offline)"
fi
for file in working.avi Pakuro.hlp; do
  [ -f "/usr/lib/pakuro/$file" ] || { echo "check-package: /usr/lib/pakuro/$file is missing"; exit 1; }
done
status=0
home=$(mktemp -d)
( cd "$home" && HOME="$home" QT_QPA_PLATFORM=offscreen timeout 3 /usr/bin/pakuro ) >"$home/window.log" 2>&1 || status=$?
if [ "$status" -ne 124 ]; then
  echo "check-package: the installed window program ended early (status $status):"; cat "$home/window.log"; exit 1
fi
rm -rf "$home"
echo "check-package: $(basename "$package") installed, both programs started, removed again"
