#!/bin/sh
# The man page as a reader wants it: what the game is, the player's options
# before those for tests and tools, the controls (every row of the README's
# key table), the files and the environment, examples with the level
# numbers the game shows, and the changelog's date.
# Usage: man_page.sh MAN_PAGE.6.gz SOURCE_DIR
set -eu
man=$1
source_dir=$2
fail() {
  echo "FAIL: $*"
  exit 1
}
page=$(zcat "$man")
section() {  # the lines of one .SH section
  printf "%s\n" "$page" | awk -v name="$1" '/^\.SH / { inside = ($0 == ".SH " name || $0 == ".SH \"" name "\"") ; next } inside'
}
for name in NAME SYNOPSIS DESCRIPTION OPTIONS CONTROLS ENVIRONMENT FILES EXAMPLES; do
  [ -n "$(section $name)" ] || fail "no $name section"
done
[ "$(section DESCRIPTION | grep -vc '^\.')" -ge 4 ] || fail "DESCRIPTION is not a paragraph: $(section DESCRIPTION)"

options=$(section OPTIONS)
line_of() { printf "%s\n" "$options" | grep -n -m1 -F -- "$1" | cut -d: -f1; }
tools=$(line_of '.SS "Options for tests and tools:"')
[ -n "$tools" ] || fail "OPTIONS has no part for tests and tools"
for player in '\-\-mode' '\-\-level' '\-\-fullscreen' '\-\-replay'; do
  at=$(line_of "\\fB$player\\fR")
  [ -n "$at" ] && [ "$at" -lt "$tools" ] || fail "$player is not among the player's options"
done
for tool in '\-\-script' '\-\-monkey' '\-\-check\-levels' '\-\-ads' '\-\-frame\-stats'; do
  at=$(line_of "\\fB$tool\\fR")
  [ -n "$at" ] && [ "$at" -gt "$tools" ] || fail "$tool is not among the options for tests and tools"
done

# Each action of the README's key table, as the word before its note.
controls=$(section CONTROLS)
actions=$(sed -n '/^## Controls/,/^Every key/p' "$source_dir/README.md" | sed -n 's/^| \([a-z][^|(:]*[a-z]\)[ (:|].*/\1/p')
[ -n "$actions" ] || fail "no key table in the README"
echo "$actions" | while read -r action; do
  printf "%s\n" "$controls" | grep -qx "\\.B $action" || fail "CONTROLS has no $action"
done

for file in progress.sqlite replays/ options.json settings.json .cache/shuttle log.txt; do
  section FILES | grep -qF "$file" || fail "FILES does not name $file"
done
for variable in SHUTTLE_DUTY_DATA XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_STATE_HOME; do
  section ENVIRONMENT | grep -qx "\\.B $variable" || fail "ENVIRONMENT does not name $variable"
done

# An example's --level N is level N+1 in the game.
section EXAMPLES | awk '
  /^\.B .*\\-\\-level [0-9]+/ { match($0, /\\-\\-level [0-9]+/); n = substr($0, RSTART + 9, RLENGTH - 9) + 1; want = 1; next }
  want { if ($0 !~ ("level " n "([^0-9]|$)")) { print "FAIL: the example for level " n " says: " $0; bad = 1 } want = 0 }
  END { exit bad }' || exit 1

released=$(LC_ALL=C date -u -d "@$(dpkg-parsechangelog -l "$source_dir/packaging/changelog" -STimestamp)" "+%B %Y")
printf "%s\n" "$page" | grep -q "^\\.TH .* \"$released\" " || fail "not dated $released as the changelog: $(printf "%s\n" "$page" | grep '^\.TH')"
echo "man page ok"
