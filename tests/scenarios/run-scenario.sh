#!/bin/sh
# Runs one scenario headless with a progress store of its own.
game=$1 script=$2
shift 2
store=$(mktemp -d) || exit 2
"$game" --headless --seed 1 --ads none --data-dir "$store" --script "$script" "$@"
code=$?
rm -rf "$store"
exit $code
