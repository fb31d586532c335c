#!/bin/sh
# A sixth bus from data alone: a copy of the shipped data whose catalogue
# lists one more bus (a staff car on the commander's model) takes
# --vehicle 5 and the autopilot completes a city and an off-road level in
# it; the shipped data refuses 5 with the range it has. Headless, no model
# file is opened: with every model file garbage the level plays the same
# and nothing is reported.
# Usage: sixth-bus.sh GAME DATA_DIR
set -eu
game=$1 data=$2
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
mkdir "$work/data"
for item in "$data"/*; do
  [ "$(basename "$item")" = vehicles.json ] || ln -s "$(cd "$item" 2>/dev/null && pwd || echo "$item")" "$work/data/"
done
sed 's/^  \]$/  ,{"name": "Staff Car", "model": "commander", "colour": "#5A2E2E", "price": 12000, "length": 10.6,\
     "wheelRadius": 0.46, "bars": {"speed": 0.95, "acceleration": 0.9, "braking": 0.9, "handling": 0.85, "grip": 0.9}}\
  ]/' "$data/vehicles.json" >"$work/data/vehicles.json"
grep -q "Staff Car" "$work/data/vehicles.json" || fail "the sixth bus was not added"
cat >"$work/play.scn" <<'END'
expect-active Bus5 true
expect-active Bus0 false
autopilot on
wait-until levelCompletePanel active 600
END
for mode in 0 1; do
  SHUTTLE_DUTY_DATA=$work/data "$game" --headless --seed 1 --ads none --data-dir "$work/store$mode" \
    --script "$work/play.scn" --scene "GamePlay 2" --mode $mode --level 0 --vehicle 5 >"$work/out" 2>&1 ||
    fail "mode $mode with the sixth bus: $(tail -5 "$work/out")"
done
cp "$work/out" "$work/out-models"
rm "$work/data/models"
mkdir "$work/data/models"
for model in "$data"/models/*.glb; do echo "not a model" >"$work/data/models/$(basename "$model")"; done
SHUTTLE_DUTY_DATA=$work/data "$game" --headless --seed 1 --ads none --data-dir "$work/store-garbage" \
  --script "$work/play.scn" --scene "GamePlay 2" --mode 1 --level 0 --vehicle 5 >"$work/out" 2>&1 ||
  fail "headless with garbage model files: $(tail -5 "$work/out")"
! grep -q "glTF\|models/" "$work/out" || fail "a headless run read a model file: $(grep "glTF\|models/" "$work/out")"
cmp -s "$work/out" "$work/out-models" || fail "the run differs with other model files"
set +e
SHUTTLE_DUTY_DATA=$data "$game" --headless --ads none --data-dir "$work/store" --vehicle 5 --frames 1 >"$work/out" 2>&1
code=$?
set -e
[ $code -eq 2 ] || fail "--vehicle 5 with five buses: exit $code"
grep -qx -- "--vehicle: 0 to 4" "$work/out" || fail "--vehicle 5 with five buses said: $(cat "$work/out")"
echo "sixth bus ok"
