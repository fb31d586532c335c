#!/bin/sh
# The package is reproducible: this checkout's commit, cloned into another
# folder and packaged there from scratch, gives the same bytes as the package
# given. Usage: packaging/check-reproducible.sh build-package/shuttle-duty_*.deb
set -eu
deb=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone -q --no-hardlinks "$source_dir" "$work/elsewhere/shuttle-duty"
make -C "$work/elsewhere/shuttle-duty" package ${JOBS:+JOBS=$JOBS} >"$work/package.log" 2>&1 ||
  { tail -20 "$work/package.log"; echo "the second checkout's package failed"; exit 1; }
again=$(ls "$work"/elsewhere/shuttle-duty/build-package/shuttle-duty_*.deb)
if ! cmp "$deb" "$again"; then
  echo "not reproducible: $deb and a package of the same commit from another folder differ"
  echo "(diffoscope shows where)"
  exit 1
fi
echo "reproducible: $deb"
