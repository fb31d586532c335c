#!/bin/sh
# Fails when a committed model is older than what it was built from: each
# .glb names its sources and their sha256 in its scene's extras, and every
# source under art/buses/ must have its model.
set -eu
root=${1:-$(dirname "$0")/..}
cd "$root"
stale=0
for source in art/buses/*.py; do
  model=data/models/$(basename "$source" .py).glb
  [ -f "$model" ] || { echo "$model: missing (make art builds it from $source)"; stale=1; }
done
for model in data/models/*.glb; do
  length=$(od -An -tu4 -j12 -N4 "$model" | tr -d ' ')
  sources=$(tail -c +21 "$model" | head -c "$length" | grep -o '"sources":{[^}]*}' || true)
  if [ -z "$sources" ]; then echo "$model: names no sources"; stale=1; continue; fi
  for pair in $(printf '%s' "$sources" | grep -o '"[^"]*":"[0-9a-f]\{64\}"'); do
    path=$(printf '%s' "$pair" | cut -d'"' -f2)
    want=$(printf '%s' "$pair" | cut -d'"' -f4)
    if [ ! -f "$path" ]; then echo "$model: source $path is gone"; stale=1; continue; fi
    have=$(sha256sum "$path" | cut -d' ' -f1)
    [ "$have" = "$want" ] || { echo "$model: older than $path (run make art)"; stale=1; }
  done
done
exit $stale
