#!/bin/bash
# Retakes docs/levels/contact-sheet.jpg: every level photographed about
# halfway through the autopilot's run on bus 0 (the time taken from the
# level table bench), in the default chase view. Run from the repository
# root after a build; needs a display or xvfb-run.
set -euo pipefail
game=${GAME:-build/src/shuttle-duty}
bench=${BENCH:-build/bench/level_table_bench}
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

take() {
  local mode=$1 level=$2 at=$3 name=$4
  mkdir -p "$work/$name/config"
  XDG_CONFIG_HOME="$work/$name/config" "$game" --data-dir "$work/$name" --ads none --autopilot \
    --scene "GamePlay 2" --mode "$mode" --level "$level" --vehicle 0 \
    --screenshot "$work/$name.png" --at "$at" --seconds "$(awk "BEGIN { print $at + 1 }")" \
    >"$work/$name.log" 2>&1 || true
  [ -s "$work/$name.png" ] && echo "took $name at $at s" || echo "FAILED $name (see $work/$name.log)"
}

# mode  level  route  clock  autopilot  ...: one row a level
"$bench" 2>/dev/null | awk '$1 == "city" || $1 == "off-road"' >"$work/table"
names=()
while read -r kind level _ _ seconds _; do
  mode=0 folder=city
  [ "$kind" = off-road ] && mode=1 folder=offroad
  name=$(printf '%s_%02d' "$folder" "$level")
  names+=("$work/$name.png")
  take "$mode" "$level" "$(awk "BEGIN { print ${seconds%s} / 2 + 2 }")" "$name" &
  while [ "$(jobs -rp | wc -l)" -ge "${JOBS:-4}" ]; do wait -n; done
done <"$work/table"
wait
montage -label '%t' "${names[@]}" -geometry 250x141+5+5 -tile 5x -background white -quality 85 \
  docs/levels/contact-sheet.jpg
echo "contact sheet: docs/levels/contact-sheet.jpg"
