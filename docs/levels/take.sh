#!/bin/bash
# Retakes docs/levels/contact-sheet.jpg: every level photographed mid-route
# on bus 0 in the default chase view, driving: off-road halfway to the
# bay, in the city halfway from the first stop to the next. The times come
# from a headless autopilot run of each level. Run from the repository
# root after a build; needs a display or xvfb-run.
set -euo pipefail
game=${GAME:-build/src/shuttle-duty}
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
boarding=16  # seconds from holding a bay to driving on

# Seconds into the headless run at which "Parking :N" was logged.
parked() { sed -n "s/.*\"t\":\([0-9.]*\),\"log\":\"Parking :$2\".*/\1/p" "$1" | head -1; }

take() {
  local mode=$1 level=$2 name=$3 at
  "$game" --headless --ads none --data-dir "$work/$name-headless" --autopilot --scene "GamePlay 2" \
    --mode "$mode" --level "$level" --vehicle 0 --seconds 600 >"$work/$name-headless.log" 2>&1 || true
  if [ "$mode" = 1 ]; then
    at=$(awk "BEGIN { print $(parked "$work/$name-headless.log" 1) / 2 }")
  else
    at=$(awk "BEGIN { print ($(parked "$work/$name-headless.log" 1) + $boarding + $(parked "$work/$name-headless.log" 2)) / 2 }")
  fi
  mkdir -p "$work/$name/config"
  XDG_CONFIG_HOME="$work/$name/config" "$game" --data-dir "$work/$name" --ads none --autopilot \
    --scene "GamePlay 2" --mode "$mode" --level "$level" --vehicle 0 \
    --screenshot "$work/$name.png" --at "$at" --seconds "$(awk "BEGIN { print $at + 1 }")" \
    >"$work/$name.log" 2>&1 || true
  [ -s "$work/$name.png" ] && echo "took $name at $at s" || echo "FAILED $name (see $work/$name.log)"
}

names=()
for mode in 0 1; do
  for level in $(seq 0 14); do
    name=$(printf '%s_%02d' "$([ $mode = 0 ] && echo city || echo offroad)" "$level")
    names+=("$work/$name.png")
    take "$mode" "$level" "$name" &
    while [ "$(jobs -rp | wc -l)" -ge "${JOBS:-4}" ]; do wait -n; done
  done
done
wait
montage -label '%t' "${names[@]}" -geometry 250x141+5+5 -tile 5x -background white -quality 85 \
  docs/levels/contact-sheet.jpg
echo "contact sheet: docs/levels/contact-sheet.jpg"
