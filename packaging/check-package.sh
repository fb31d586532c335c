#!/bin/sh
# Checks a built package as a distribution would: unpacks it, validates the
# desktop entry and the AppStream metainfo, runs the unpacked game (which must
# find its data beside itself) and makes sure no path of this checkout is
# compiled in. Usage: packaging/check-package.sh build/shuttle-duty_*.deb
set -eu
deb=$1
source_dir=$(cd "$(dirname "$0")/.." && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
game=$root/usr/games/shuttle-duty
[ -x "$game" ] || game=$root/usr/bin/shuttle-duty

desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml

version=$(dpkg-deb -f "$deb" Version)
test "$("$game" --version)" = "shuttle-duty $version" || { echo "--version is not $version"; exit 1; }
grep -q "release version=\"$version\"" "$root"/usr/share/metainfo/*.metainfo.xml ||
  { echo "the metainfo has no release $version"; exit 1; }
zcat "$root"/usr/share/man/man6/shuttle-duty.6.gz | grep -q "\"$version\"" ||
  { echo "the man page is not of $version"; exit 1; }

zcat "$root"/usr/share/doc/shuttle-duty/changelog.gz | head -1 | grep -qF "shuttle-duty ($version)" ||
  { echo "the changelog's top entry is not $version"; exit 1; }

HOME=$root "$game" --headless --frames 10 --ads none --data-dir "$root/store" >/dev/null
if strings "$game" | grep -F "$source_dir"; then
  echo "the binary holds a path of the checkout"
  exit 1
fi
echo "package ok: $deb"
