#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each, seeded from the shipped files:
#   fuzz/run.sh BUILD_DIR SECONDS
# New inputs collect in BUILD_DIR/fuzz/corpus/<target>; an input that crashes
# a target is kept as BUILD_DIR/fuzz/crashes/<target>-crash-<hash> and the
# run fails. One line per target gives its executions and time.
set -uo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=$2
out=$build/fuzz
mkdir -p "$out/crashes"

seed() {  # target, then the shipped files that seed it
  local target=$1
  shift
  mkdir -p "$out/corpus/$target"
  cp -n "$@" "$out/corpus/$target/"
}
seed level_file data/levels/city/*.json data/levels/offroad/*.json
seed script tests/scenarios/*.scn
seed settings data/settings.json
seed progress_store fuzz/seeds/progress_store/*
seed replay fuzz/seeds/replay/*
seed replay_inputs fuzz/seeds/replay_inputs/*
seed options fuzz/seeds/options/*
seed model_file data/models/*.glb

# The settings, options and store targets write a file each run: on tmpfs that is ten
# times faster. Their files go with the folder when the run ends.
scratch=$(mktemp -d "$([ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/shuttle-duty-fuzz-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch

failed=0
for target in level_file script settings progress_store replay replay_inputs options model_file; do
  log=$out/$target.log
  start=$(date +%s)
  "$out/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$out/crashes/$target-" \
    "$out/corpus/$target" >"$log" 2>&1
  code=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz $target: ${execs:-?} executions in $(($(date +%s) - start)) s, exit $code"
  if [ "$code" -ne 0 ]; then
    failed=1
    grep -m1 -E "ERROR|runtime error" "$log"
    ls "$out/crashes/$target-"* 2>/dev/null
  fi
done
exit $failed
