#!/bin/sh
# The editor's commands make a level from nothing (build_level.scn); the
# saved file is then checked, played by the autopilot from the command line,
# and compared with the level undone and redone.
game=$1 here=$(dirname "$0")
store=$(mktemp -d) || exit 2
trap 'rm -rf "$store"' EXIT
fail() { echo "editor: $*" >&2; exit 1; }

"$game" --headless --seed 1 --ads none --data-dir "$store" --script "$here/build_level.scn" >"$store/run.log" ||
  { cat "$store/run.log"; fail "the scenario failed"; }
levels=$store/levels
cmp "$levels/two-bays.json" "$levels/redone.json" || fail "redoing every edit did not give the saved level"
grep -q '"route": \[\]' "$levels/undone.json" || fail "undoing every edit did not give the empty map"
"$game" --check-levels "$levels/two-bays.json" >"$store/check.txt" || { cat "$store/check.txt"; fail "the check failed"; }
grep -qx 'two-bays  route 499 m  clock 183 s  ok' "$store/check.txt" || { cat "$store/check.txt"; fail "unexpected check"; }
"$game" --headless --seed 1 --ads none --data-dir "$store" --play-level "$levels/two-bays.json" --autopilot \
  --script "$here/../levels/autopilot.scn" >"$store/play.log" || { tail -5 "$store/play.log"; fail "not completed"; }
ls "$store/replays" | grep -q '^custom-[0-9a-f]*-best.sdreplay$' || fail "no best run kept as custom-<hash>-best"
echo "editor: ok"
