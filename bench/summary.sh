#!/bin/sh
# The performance summary: each figure measured on the real binary, as a
# player or a test run starts it, beside its goal. Medians of a few runs;
# the machine's load is printed with the table, as it moves every figure.
# Usage: bench/summary.sh BUILD_DIR
set -eu
build=${1:-build}
game=$build/src/shuttle-duty
switch_bench=$build/bench/switch_in_bench
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Tunes the game renders are kept here, not in the player's cache: the
# first window run below fills it, later ones read them back.
export XDG_CACHE_HOME="$work/cache"

printf 'autopilot on\nwait-until levelCompletePanel active 900\n' >"$work/autopilot.scn"
# City level 1 with bus 0, as --scene "GamePlay 2" --mode 0 --level 1 --vehicle 0 opens it.
level() { "$@" --ads none --scene "GamePlay 2" --mode 0 --level 1 --vehicle 0 --data-dir "$work/store"; }

median() { sort -n | awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : 0 }'; }
now_s() { date +%s.%N; }
field() { sed -n "s/.*\"$1\": \([0-9.e+-]*\).*/\1/p" | tail -n 1; }

# A store that exists already, as a player's does.
level "$game" --headless --frames 1 >/dev/null

# Headless, the whole process: city level 1 by the autopilot.
: >"$work/speed"
: >"$work/memory"
: >"$work/cpu"
for i in 1 2 3 4 5; do
  begin=$(now_s)
  level /usr/bin/time -f '%M %U %S' -o "$work/rss" "$game" --headless --script "$work/autopilot.scn" --frame-stats \
    >"$work/out"
  end=$(now_s)
  frames=$(field frames <"$work/out")
  echo "$begin $end $frames" | awk '{ printf "%.1f %.3f %.1f\n", $3 / 60 / ($2 - $1), $2 - $1, $3 / 60 }' >>"$work/speed"
  awk '{ printf "%.1f\n", $1 / 1024 }' "$work/rss" >>"$work/memory"
  awk '{ printf "%.2f\n", $2 + $3 }' "$work/rss" >>"$work/cpu"
done
speed=$(cut -d' ' -f1 "$work/speed" | median)
wall=$(cut -d' ' -f2 "$work/speed" | median)
played=$(cut -d' ' -f3 "$work/speed" | head -n 1)
memory=$(median <"$work/memory")
cpu=$(median <"$work/cpu")

# Headless, every level by the autopilot (whole processes, median of three
# each): the slowest level, and all 30 played one after another. The CPU
# time of all threads is given too: on a loaded machine it moves less.
: >"$work/levels"
for mode in 0 1; do
  for number in $(seq 0 14); do
    for i in 1 2 3; do
      begin=$(now_s)
      "$game" --ads none --scene "GamePlay 2" --mode "$mode" --level "$number" --vehicle 0 --data-dir "$work/store" \
        --headless --script "$work/autopilot.scn" --frame-stats >"$work/out"
      end=$(now_s)
      echo "$begin $end $(field frames <"$work/out")" | awk '{ printf "%.4f %d\n", $2 - $1, $3 }'
    done | sort -n | sed -n 2p | awk -v name="$mode-$number" '{ print name, $1, $2 }' >>"$work/levels"
  done
done
slowest=$(awk '{ s = $3 / 60 / $2; if (NR == 1 || s < low) { low = s; name = $1 } }
  END { split(name, n, "-"); printf "%.0fx (%s level %d)", low, n[1] == 0 ? "city" : "off-road", n[2] + 1 }' "$work/levels")
in_a_row=$(awk '{ wall += $2; frames += $3 } END { printf "%.1f s: %.0fx", wall, frames / 60 / wall }' "$work/levels")
: >"$work/levels-cpu"
for mode in 0 1; do
  for number in $(seq 0 14); do
    /usr/bin/time -f '%U %S' -o "$work/rss" "$game" --ads none --scene "GamePlay 2" --mode "$mode" --level "$number" \
      --vehicle 0 --data-dir "$work/store" --headless --script "$work/autopilot.scn" --frame-stats >"$work/out"
    echo "$(field frames <"$work/out") $(cat "$work/rss")" >>"$work/levels-cpu"
  done
done
in_a_row_cpu=$(awk '{ frames += $1; cpu += $2 + $3 } END { printf "%.0fx (CPU %.2f s)", frames / 60 / cpu, cpu }' \
  "$work/levels-cpu")

# Headless start-up to the end of the first frame.
: >"$work/startup"
for i in 1 2 3 4 5 6 7 8 9; do
  begin=$(now_s)
  level "$game" --headless --frames 1 >/dev/null
  end=$(now_s)
  echo "$begin $end" | awk '{ printf "%.1f\n", ($2 - $1) * 1000 }' >>"$work/startup"
done
startup=$(median <"$work/startup")

# Windows under Xvfb (software GL): frames of the level under the autopilot
# at two sizes, and the peak memory from the menu into the level. Each
# quality has an options file of its own, so the player's does not count.
for quality in low medium high; do
  mkdir -p "$work/config-$quality/shuttle-duty"
  printf '{"graphicsQuality": "%s"}\n' "$quality" >"$work/config-$quality/shuttle-duty/options.json"
done
# $1, $2: mode and level index; $3: the quality; $4: the size; the rest:
# what the game runs under (taskset, ...).
window_frames() {
  mode=$1 number=$2 quality=$3 size=$4
  shift 4
  env XDG_CONFIG_HOME="$work/config-$quality" "$@" xvfb-run -a -s "-screen 0 ${size}x24" "$game" --ads none \
    --scene "GamePlay 2" --mode "$mode" --level "$number" --vehicle 0 --data-dir "$work/store" --size "$size" \
    --autopilot --seconds 20 --frame-stats 2>/dev/null | tail -n 1
}
hd=$(window_frames 0 1 medium 1280x720)
hd_high=$(window_frames 0 1 high 1280x720)
fhd=$(window_frames 0 1 medium 1920x1080)
high_ratio=$(echo "$(echo "$hd_high" | field median_ms) $(echo "$hd" | field median_ms)" | awk '{ printf "%.2f", $1 / $2 }')

# Two cores and no GPU: the game, its X server and the software rasteriser
# on the machine's last two cores; levels 1 and 3 of the selection (indexes
# 0 and 2) of city and off-road.
cores="$(($(nproc) - 2)),$(($(nproc) - 1))"
two_cores() { window_frames "$2" "$3" "$1" 1280x720 taskset -c "$cores" env LP_NUM_THREADS=2; }
two_city=$(two_cores medium 0 0)
two_offroad=$(two_cores medium 1 2)
two_city_low=$(two_cores low 0 0)
two_offroad_low=$(two_cores low 1 2)
two() { echo "median $(echo "$1" | field median_ms) ms, p95 $(echo "$1" | field p95_ms) ms, period $(echo "$1" | field period_ms) ms"; }

# The floor: glmark2's full-screen 2-D effect and its shaded model, at the
# same size on the same cores; our medium frame against the sum of theirs.
taskset -c "$cores" env LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" glmark2 -s 1280x720 \
  -b effect2d:duration=5 -b shading:duration=5 --results-file "$work/glmark2.csv" >/dev/null 2>&1 || true
floor() { awk -F'","' -v scene="$1" 'index($1, "[" scene "]") { printf "%.2f", $3 }' "$work/glmark2.csv" 2>/dev/null; }
floor_effect2d=$(floor effect2d)
floor_shading=$(floor shading)
floor_ratio=$(echo "$(echo "$two_city" | field median_ms) ${floor_effect2d:-0} ${floor_shading:-0}" |
  awk '{ if ($2 + $3 > 0) printf "%.2fx", $1 / ($2 + $3); else print "?" }')

# $1: the tune cache to run with (an empty one is a first start); $2, if
# given, the sound output: "null" is OpenAL's silent device, which mixes as
# a sound card would (the machines this runs on mostly have none).
window_memory() {
  rm -rf "$work/fresh"
  XDG_CACHE_HOME=$1 ALSOFT_DRIVERS=${2:-} xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/time -f '%M' \
    -o "$work/window-rss" "$game" --ads none --script "$here/menu_to_level.scn" --data-dir "$work/fresh" >/dev/null 2>&1
  awk '{ printf "%.0f", $1 / 1024 }' "$work/window-rss"
}
window_memory_first=$(window_memory "$work/no-cache")
window_memory=$(window_memory "$XDG_CACHE_HOME")
window_memory_sound=$(window_memory "$XDG_CACHE_HOME" null)
# A window opened and closed after one frame: leaving waits for no tune.
window_once() {
  rm -rf "$work/fresh"
  begin=$(now_s)
  XDG_CACHE_HOME=$1 xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/time -f '%U %S' -o "$work/once-cpu" \
    "$game" --ads none --frames 1 --data-dir "$work/fresh" >/dev/null 2>&1
  end=$(now_s)
  echo "$begin $end $(cat "$work/once-cpu")" | awk '{ printf "%.0f ms (CPU %.0f ms)", ($2 - $1) * 1000, ($3 + $4) * 1000 }'
}
once_first=$(window_once "$work/no-cache-once")
once=$(window_once "$XDG_CACHE_HOME")

# The frame that switches the level in from the loading screen, in a window,
# on the first load of a session.
xvfb-run -a -s "-screen 0 1280x720x24" "$switch_bench" --benchmark_format=json >"$work/switch" 2>/dev/null || true
switch_in=$(field median_ms <"$work/switch" | awk '{ printf "%.1f", $1 }')
switch_in_cpu=$(field main_cpu_median_ms <"$work/switch" | awk '{ printf "%.1f", $1 }')

# One physics step of a busy level, and of the same with ten times the
# static colliders (physics_bench).
"$build/bench/physics_bench" --benchmark_format=csv 2>/dev/null >"$work/physics" || true
step() { awk -F, -v name="\"BM_PhysicsStep/$1\"" '$1 == name { printf "%.1f", $4 }' "$work/physics"; }
step_plain=$(step 300)
step_tenfold=$(step 3000)

load=$(cut -d' ' -f1 /proc/loadavg)
echo
echo "== Performance summary (load average $load on $(nproc) cores: every figure moves with it)"
echo "| figure | now | goal |"
echo "|---|---|---|"
echo "| headless whole process, city level 1 by the autopilot ($played s of play) | $wall s: ${speed}x real time (CPU of all threads $cpu s) | >= 1500x |"
echo "| headless, each of the 30 levels by the autopilot, slowest | $slowest | >= 1500x |"
echo "| headless, all 30 levels in a row | $in_a_row real time; by CPU time $in_a_row_cpu | >= 1500x |"
echo "| physics step, 300 static colliders / 3000 (physics_bench, CPU) | ${step_plain:-?} us / ${step_tenfold:-?} us | < 300 us; the same with 3000 |"
echo "| headless start-up to the first frame (--frames 1) | $startup ms | <= 30 ms |"
echo "| headless peak memory | $memory MB | <= 40 MB |"
echo "| window 1280x720, city level 1 under the autopilot, work per frame | median $(echo "$hd" | field median_ms) ms, p95 $(echo "$hd" | field p95_ms) ms (main thread CPU $(echo "$hd" | field main_cpu_ms) ms) | median <= 8 ms, p95 <= 12 ms |"
echo "| same, GL work per frame (medians, --frame-stats) | $(echo "$hd" | field draw_calls) draw calls, $(echo "$hd" | field state_changes) state changes | fewer |"
echo "| window 1280x720 high against medium, work per frame | median $(echo "$hd_high" | field median_ms) ms: ${high_ratio}x | <= 1.5x |"
echo "| two cores ($cores, LP_NUM_THREADS=2), 1280x720 medium, city level 1 / off-road level 3 | $(two "$two_city") / $(two "$two_offroad") | median <= 16.7 ms, p95 <= 20 ms |"
echo "| same, low | $(two "$two_city_low") / $(two "$two_offroad_low") | median <= 10 ms |"
echo "| two cores, medium city level 1 against glmark2 effect2d + shading on them ($floor_effect2d + $floor_shading ms) | $floor_ratio | <= 2.5x |"
echo "| window 1920x1080, same | median $(echo "$fhd" | field median_ms) ms (main thread CPU $(echo "$fhd" | field main_cpu_ms) ms) | median <= 12 ms |"
echo "| window peak memory, menu -> level | $window_memory MB (with a sound device: $window_memory_sound MB; first start, no tunes kept yet: $window_memory_first MB) | <= 160 MB |"
echo "| frame that switches the gameplay scene in (first load, window, switch_in_bench) | ${switch_in:-?} ms (main thread CPU ${switch_in_cpu:-?} ms) | <= 16 ms |"
echo "| window start-up to exit after one frame | $once (first start: $once_first) | - |"
