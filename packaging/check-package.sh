#!/bin/sh
# Checks a built package as a distribution would: lintian finds no hardening
# or stripping fault, it unpacks with the data where Debian keeps a game's,
# the desktop entry and the AppStream metainfo validate (with a content
# rating), the dependencies take either General MIDI SoundFont, the man page
# has its sections, the unpacked game runs (finding its data beside itself)
# and no path of this checkout is compiled in.
# Usage: packaging/check-package.sh build-package/shuttle-duty_*.deb
set -eu
deb=$1
source_dir=$(cd "$(dirname "$0")/.." && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
fail() {
  echo "$deb: $*"
  exit 1
}
game=$root/usr/games/shuttle-duty
[ -x "$game" ] || fail "no /usr/games/shuttle-duty"
[ -f "$root/usr/share/games/shuttle-duty/vehicles.json" ] || fail "the data is not in /usr/share/games/shuttle-duty"

# Lintian's other findings are shown; these two kinds fail the package.
report=$(lintian --pedantic -I "$deb" 2>&1 | grep -v "running with root privileges" || true)
[ -z "$report" ] || echo "$report"
if echo "$report" | grep -E "(hardening-|binary-has-unneeded-section)" >/dev/null; then
  fail "lintian: the binary is not hardened or not stripped as Debian strips"
fi
dpkg-deb -f "$deb" Depends | grep -qF "timgm6mb-soundfont | sf2-soundfont-gm" ||
  fail "Depends does not take timgm6mb-soundfont | sf2-soundfont-gm"

desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
grep -q '<content_attribute id="money-advertising">' "$root"/usr/share/metainfo/*.metainfo.xml ||
  fail "the metainfo's content rating does not declare the adverts"

version=$(dpkg-deb -f "$deb" Version)
test "$("$game" --version)" = "shuttle-duty $version" || { echo "--version is not $version"; exit 1; }
grep -q "release version=\"$version\"" "$root"/usr/share/metainfo/*.metainfo.xml ||
  { echo "the metainfo has no release $version"; exit 1; }
man=$root/usr/share/man/man6/shuttle-duty.6.gz
zcat "$man" | grep -q "\"$version\"" || fail "the man page is not of $version"
for section in DESCRIPTION OPTIONS CONTROLS ENVIRONMENT FILES EXAMPLES; do
  zcat "$man" | grep -qx "\.SH $section" || fail "the man page has no $section section"
done

zcat "$root"/usr/share/doc/shuttle-duty/changelog.gz | head -1 | grep -qF "shuttle-duty ($version)" ||
  { echo "the changelog's top entry is not $version"; exit 1; }
zcat "$root"/usr/share/doc/shuttle-duty/changelog.gz >"$root/changelog"
released=$(LC_ALL=C date -u -d "@$(dpkg-parsechangelog -l "$root/changelog" -STimestamp)" "+%B %Y")
zcat "$man" | grep -q "^\.TH .* \"$released\" " || fail "the man page is not dated $released, as the changelog"

HOME=$root "$game" --headless --frames 10 --ads none --data-dir "$root/store" >/dev/null
if strings "$game" | grep -F "$source_dir"; then
  echo "the binary holds a path of the checkout"
  exit 1
fi
echo "package ok: $deb"
