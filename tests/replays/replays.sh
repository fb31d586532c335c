#!/bin/sh
# Recorded runs play back to the same run: autopilot runs of a city and an
# off-road level headless, and one recorded in a window (Xvfb, real frame
# times) played headless. Bad files get one message and exit 1; a replay
# writes no store. Usage: replays.sh GAME DATA [window]; window runs on $DISPLAY.
game=$1 data=$2
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/home" XDG_CONFIG_HOME="$work/config"
fail() { echo "FAIL: $*"; exit 1; }
# The lines a recording and its replay must share: events and the outcome.
events() { grep -E '"(log|scene|run)"' "$1" | sed 's/^{"frame":[0-9]*,"t":[0-9.]*,//'; }

record_and_replay() {  # name, then the options of the recorded run
  name=$1
  shift
  "$game" --headless --ads none --data-dir "$work/$name-store" --record "$work/$name.sdreplay" "$@" \
    >"$work/$name.rec" 2>&1 || fail "$name: the recorded run failed"
  "$game" --headless --replay "$work/$name.sdreplay" >"$work/$name.play" 2>&1 || fail "$name: the replay failed"
  grep -q '"completed":true' "$work/$name.rec" || fail "$name: the autopilot did not complete the level"
  diff "$work/$name.rec" "$work/$name.play" || fail "$name: the replay's event log differs"
  for kept in last best; do
    ls "$work/$name-store/replays/"*"-$kept.sdreplay" >/dev/null 2>&1 || fail "$name: no $kept run kept"
  done
}

if [ "$3" = window ]; then
  "$game" --mode 0 --level 1 --autopilot --seconds 25 --ads none --log-stdout \
    --data-dir "$work/window-store" --record "$work/window.sdreplay" >"$work/window.rec" 2>&1 ||
    fail "the window run failed"
  "$game" --headless --replay "$work/window.sdreplay" >"$work/window.play" 2>&1 || fail "the window replay failed"
  recorded=$(sed -n 's/.*"run":\(.*\)}$/\1/p' "$work/window.rec")
  replayed=$(sed -n 's/.*"run":\(.*\)}$/\1/p' "$work/window.play")
  [ -n "$recorded" ] && [ "$recorded" = "$replayed" ] || fail "window run $recorded, replayed $replayed"
  # The window's log lines (among the sound system's) are the replay's, in order.
  sed -n 's/.*"log":"\(.*\)"}$/\1/p' "$work/window.play" >"$work/played"
  sed -n 's/.*"log":"\(.*\)"}$/\1/p' "$work/window.rec" >"$work/logged"
  grep -Fx -f "$work/played" "$work/logged" >"$work/seen"
  [ -s "$work/played" ] && cmp -s "$work/played" "$work/seen" || fail "the window replay logged other lines"
  echo "window run replayed: $replayed"
  exit 0
fi

record_and_replay city --mode 0 --level 0 --autopilot --seconds 400
record_and_replay offroad --mode 1 --level 2 --autopilot --seconds 400
# A run its player put back on the road replays to the same run.
record_and_replay back --mode 0 --level 1 --script "$(dirname "$0")/back-to-road.scn"
grep -q '"log":"Back to the road at 15 m"' "$work/back.play" || fail "back: the replay did not put the bus back"
good="$work/city.sdreplay"

# An unfinished run is kept as the last, never as the best.
kept="$work/city-store/replays/city-00"
cp "$kept-best.sdreplay" "$work/best-before"
"$game" --headless --ads none --data-dir "$work/city-store" --mode 0 --level 0 --seconds 5 >/dev/null 2>&1
cmp -s "$kept-best.sdreplay" "$work/best-before" || fail "an unfinished run replaced the best"
grep -aq '^outcome unfinished' "$kept-last.sdreplay" || fail "the unfinished run is not the last"

# A --record file that cannot be written fails the run at its end, saying
# why once; the kept copy is written all the same.
printf 'not a folder\n' >"$work/plain"
"$game" --headless --ads none --data-dir "$work/unwritable-store" --mode 0 --level 0 --seconds 5 \
  --record "$work/plain/run.sdreplay" >/dev/null 2>"$work/err"
code=$?
[ $code -eq 1 ] || fail "an unwritable --record file: exit $code"
[ "$(cat "$work/err")" = "--record: cannot write $work/plain/run.sdreplay: its folder cannot be made: Not a directory" ] ||
  fail "an unwritable --record file: $(cat "$work/err")"
[ -s "$work/unwritable-store/replays/city-00-last.sdreplay" ] || fail "an unwritable --record file: no last run kept"

# A script watches a replay: it gives no input, yet the level is completed.
"$game" --headless --replay "$good" --script "$(dirname "$0")/watch.scn" >"$work/watch" 2>&1 ||
  fail "the script watching the replay: $(grep '"fail"' "$work/watch")"

# Bad files: what is wrong, once, on standard error; nothing on standard output.
sed 's/^version .*/version 0.0.1/' "$good" >"$work/old.sdreplay"
head -c 600 "$good" >"$work/cut.sdreplay"
python3 - "$good" "$work/flipped.sdreplay" <<'PY'
import sys
data = bytearray(open(sys.argv[1], 'rb').read())
data[-20] ^= 0x40
open(sys.argv[2], 'wb').write(data)
PY
printf 'a shopping list\n' >"$work/foreign.sdreplay"
sed 's/^i 25:SelectedLevelSelectedMode 0$/i 25:SelectedLevelSelectedMode 7/' "$good" >"$work/edited.sdreplay"
while read -r file expected; do
  "$game" --headless --replay "$work/$file" >"$work/out" 2>"$work/err"
  code=$?
  [ $code -eq 1 ] || fail "$file: exit $code"
  [ ! -s "$work/out" ] || fail "$file: the game ran: $(head -1 "$work/out")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$file: $(cat "$work/err")"
  grep -q "^Cannot play the replay .*$file: $expected" "$work/err" || fail "$file: $(cat "$work/err")"
done <<TABLE
old.sdreplay it was recorded by version 0.0.1 of the game
cut.sdreplay it is damaged (the inputs)
flipped.sdreplay it is damaged (the inputs)
foreign.sdreplay it is not a Shuttle Duty replay
edited.sdreplay it is damaged (it does not match its checksum)
TABLE

# A level file changed on disk, found through the data folder.
cp -R "$data" "$work/data" || fail "no data folder to copy"
echo >>"$work/data/levels/city/00.json"
SHUTTLE_DUTY_DATA="$work/data" "$game" --headless --replay "$good" 2>"$work/err" >/dev/null
[ $? -eq 1 ] && grep -q "has changed since it was recorded" "$work/err" || fail "changed level file: $(cat "$work/err")"

# A replay writes no store: the player's (here XDG_DATA_HOME) stays as it was.
mkdir -p "$work/home/shuttle-duty"
"$game" --headless --ads none --seconds 1 >/dev/null 2>&1
before=$(ls -lR --time-style=+%s.%N "$work/home" | md5sum)
"$game" --headless --replay "$good" >/dev/null 2>&1 || fail "the replay failed"
[ "$(ls -lR --time-style=+%s.%N "$work/home" | md5sum)" = "$before" ] || fail "the replay wrote the player's folder"
echo "replays match; bad files refused"
