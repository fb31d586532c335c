#!/bin/sh
# Every data/models/*.glb through the Khronos glTF Validator, installed at
# the version art/validator/package-lock.json pins into a cache folder.
set -eu
cd "$(dirname "$0")/.."
cache=${ART_VALIDATOR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/shuttle-duty/gltf-validator}
if ! cmp -s art/validator/package-lock.json "$cache/package-lock.json" 2>/dev/null; then
  mkdir -p "$cache"
  cp art/validator/package.json art/validator/package-lock.json "$cache/"
  (cd "$cache" && npm ci --no-audit --no-fund --silent)
fi
NODE_PATH="$cache/node_modules" node art/validate.js data/models/*.glb
