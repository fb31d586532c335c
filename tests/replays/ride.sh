#!/bin/sh
# The passengers' ride score: a jerky drive of city 1 scores below the
# autopilot's and logs its hard braking; the autopilot scores 90 or more on
# every city level and stops smoothly in every bay; a kerb climbed is logged; each
# replays to the same score and lines; a level without passengers has no
# score and no passengers' lines. Usage: ride.sh GAME SCRIPTS
game=$1 scripts=$2
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/home" XDG_CONFIG_HOME="$work/config"
fail() { echo "FAIL: $*"; exit 1; }
lines() { grep -E '"(log|run)"' "$1" | sed 's/^{"frame":[0-9]*,"t":[0-9.]*,//'; }
ride() { sed -n 's/.*"run":{.*"ride":\([0-9]*\).*/\1/p' "$1"; }

drive() {  # name, then the options of the recorded run
  name=$1
  shift
  "$game" --headless --seed 1 --ads none --data-dir "$work/$name-store" --record "$work/$name.sdreplay" \
    --scene "GamePlay 2" --vehicle 0 "$@" >"$work/$name.rec" 2>&1 || fail "$name: the run failed"
  "$game" --headless --replay "$work/$name.sdreplay" >"$work/$name.play" 2>&1 || fail "$name: the replay failed"
  lines "$work/$name.rec" >"$work/$name.rec.lines"
  lines "$work/$name.play" >"$work/$name.play.lines"
  diff "$work/$name.rec.lines" "$work/$name.play.lines" || fail "$name: the replay scores another ride"
}

drive autopilot --mode 0 --level 1 --autopilot --seconds 300
drive jerky --mode 0 --level 1 --script "$scripts/jerky.scn"
smooth=$(ride "$work/autopilot.rec") jerky=$(ride "$work/jerky.rec")
[ -n "$smooth" ] && [ -n "$jerky" ] || fail "no ride score: autopilot '$smooth', jerky '$jerky'"
[ "$jerky" -lt "$smooth" ] || fail "the jerky drive scored $jerky, the autopilot $smooth"
grep -q '"log":"Passengers: \(very \)\?hard braking [0-9.]* m/s²"' "$work/jerky.rec" || fail "no hard braking logged"
[ "$smooth" -ge 90 ] || fail "the autopilot scored $smooth"
# The autopilot drives every city level as its passengers like it, and rolls
# gently into every bay.
for level in $(seq 0 14); do
  "$game" --headless --seed 1 --ads none --data-dir "$work/city-$level-store" --scene "GamePlay 2" --vehicle 0 \
    --mode 0 --level "$level" --autopilot --seconds 300 >"$work/city-$level.rec" 2>&1 || fail "city $level: the run failed"
  score=$(ride "$work/city-$level.rec")
  [ -n "$score" ] && [ "$score" -ge 90 ] || fail "city $level: the autopilot scored '$score'"
  ! grep -q '"log":"Passengers: rough stop' "$work/city-$level.rec" || fail "city $level: the autopilot stopped roughly in a bay"
done

# The smoothest run is kept beside the fastest: a rougher run after it leaves it.
"$game" --headless --seed 1 --ads none --data-dir "$work/autopilot-store" --scene "GamePlay 2" --vehicle 0 \
  --mode 0 --level 1 --script "$scripts/jerky.scn" >/dev/null 2>&1 || fail "the second run failed"
kept="$work/autopilot-store/replays/city-01"
grep -aq "^outcome completed [^ ]* $smooth\$" "$kept-smoothest.sdreplay" || fail "the smoothest run is not the autopilot's"
grep -aq "^outcome completed [^ ]* $jerky\$" "$kept-last.sdreplay" || fail "the last run is not the jerky one"

drive kerb --mode 0 --level 1 --script "$scripts/kerb.scn"
grep -q '"log":"Passengers: kerb strike at [0-9]* km/h"' "$work/kerb.rec" || fail "no kerb strike logged"

drive offroad --mode 1 --level 2 --autopilot --seconds 300
grep -q '"completed":true' "$work/offroad.rec" || fail "offroad: not completed"
! grep -q '"ride"' "$work/offroad.rec" || fail "offroad: a ride score with no passengers"
! grep -q 'Passengers: ' "$work/offroad.rec" || fail "offroad: passengers' lines with no passengers"
echo "ride: autopilot $smooth, jerky $jerky"
