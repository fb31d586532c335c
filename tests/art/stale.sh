#!/bin/sh
# art/check-fresh.sh on a copy of the tree: fresh passes; an edited source,
# an edited shared module, a missing model and a model naming no sources
# each fail, naming the file.
set -eu
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
fresh() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/data"
  cp -r "$source_dir/art" "$work/tree/"
  cp -r "$source_dir/data/models" "$work/tree/data/"
}
fresh
"$work/tree/art/check-fresh.sh" "$work/tree" >"$work/out" || fail "a fresh copy is stale: $(cat "$work/out")"
# what is changed | what the message must name
while IFS='|' read -r change named; do
  fresh
  (cd "$work/tree" && sh -c "$change")
  if "$work/tree/art/check-fresh.sh" "$work/tree" >"$work/out"; then fail "not caught: $change"; fi
  grep -q "$named" "$work/out" || fail "$change: message does not name $named: $(cat "$work/out")"
done <<'END'
echo "# edited" >>art/buses/shuttle.py|shuttle.glb: older than art/buses/shuttle.py
echo "# edited" >>art/lib/busbody.py|commander.glb: older than art/lib/busbody.py
rm data/models/commander.glb|commander.glb: missing
printf 'glTF\002\000\000\000\040\000\000\000\014\000\000\000JSON{"asset":{}}' >data/models/shuttle.glb|shuttle.glb: names no sources
END
echo "art freshness ok"
