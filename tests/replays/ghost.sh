#!/bin/sh
# The ghost bus: a run with it gives the same event log as without; it
# drives the recorded run when the player does not. Watching a replay while
# cycling the watching camera gives the recorded run, headless and in a window.
# Usage: ghost.sh GAME SCRIPTS [window]; window runs on $DISPLAY.
game=$1 scripts=$2
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/home" XDG_CONFIG_HOME="$work/config"
fail() { echo "FAIL: $*"; exit 1; }
events() { grep -E '"(log|scene|run)"' "$1" | sed 's/^{"frame":[0-9]*,"t":[0-9.]*,//'; }
level="--mode 1 --level 2"

# Records an autopilot run of S seconds into NAME.sdreplay (and NAME/replays).
record() {
  "$game" --headless --ads none $level --autopilot --seconds "$2" --data-dir "$work/$1" \
    --record "$work/$1.sdreplay" >"$work/$1.log" 2>&1 || fail "the recorded run $1 failed"
}
# Watches NAME.sdreplay with the cameras cycled: the recorded outcome, and headless the same events.
watch_cycling() {
  "$game" "$@" --replay "$work/$name.sdreplay" --script "$scripts/cameras.scn" >"$work/watch.log" 2>&1 ||
    fail "watching with the cameras cycled: $(grep '"fail"' "$work/watch.log")"
  recorded=$(grep -o '"run":{.*}' "$work/$name.log" | sed 's/^run: //')
  watched=$(grep -o '"run":{.*}' "$work/watch.log")
  [ -n "$recorded" ] && [ "$recorded" = "$watched" ] || fail "recorded $recorded, watched $watched"
}

if [ "$3" = window ]; then
  name=short
  record short 9
  watch_cycling --ads none
  echo "cameras cycled while watching in a window; same outcome: $watched"
  exit 0
fi

name=best
record best 400
grep -aq '^outcome completed' "$work/best/replays/offroad-02-best.sdreplay" || fail "no best run kept"
watch_cycling --headless
events "$work/best.log" >"$work/recorded.events"
events "$work/watch.log" >"$work/watched.events"
diff "$work/recorded.events" "$work/watched.events" || fail "cycling the cameras changed the replay"

store() {  # a fresh store holding only the best run
  mkdir -p "$work/$1/replays" && cp "$work/best/replays/offroad-02-best.sdreplay" "$work/$1/replays/"
}
# The same run raced against its ghost, and without: the same events.
store plain
store raced
"$game" --headless --ads none $level --autopilot --seconds 400 --data-dir "$work/plain" \
  >"$work/plain.log" 2>&1 || fail "the run without the ghost failed"
"$game" --headless --ads none $level --autopilot --seconds 400 --data-dir "$work/raced" --ghost \
  --script "$scripts/ghost-shown.scn" >"$work/raced.log" 2>&1 ||
  fail "the run with the ghost: $(grep '"fail"' "$work/raced.log")"
events "$work/plain.log" >"$work/plain.events"
events "$work/raced.log" >"$work/raced.events"
[ -s "$work/plain.events" ] || fail "no events"
diff "$work/plain.events" "$work/raced.events" || fail "the ghost changed the run"

# A player standing still sees the ghost drive off (it hides only beside the bus).
store still
"$game" --headless --ads none $level --seconds 30 --data-dir "$work/still" --ghost \
  --script "$scripts/ghost-drives.scn" >"$work/still.log" 2>&1 ||
  fail "the ghost did not drive off: $(grep '"fail"' "$work/still.log")"
echo "the ghost races without touching the run; the watching cameras leave the replay alone"
