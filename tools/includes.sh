#!/usr/bin/env bash
# The includes between the folders of src/, resolved to the files they name.
#   tools/includes.sh           one line per pair of folders: "from -> to  count"
#   tools/includes.sh --engine  each include by the engine (src/platform) of a
#                               project header outside it, as file:line; exit 1 on any
# A folder is src/platform/<module> for the engine, src/<folder> for the game;
# system and third-party headers, and includes within a folder, are left out.
set -euo pipefail
cd "$(dirname "$0")/.."

folder() {  # src/platform/core/Log.h -> platform/core; src/levels/Level.h -> levels
  local rel=${1#src/}
  case $rel in
    platform/*/*) rel=${rel#platform/}; echo "platform/${rel%%/*}" ;;
    */*) echo "${rel%%/*}" ;;
    *) echo "${rel%.*}" ;;
  esac
}

# Every include of a project file: "including-file line included-file".
resolved() {
  git ls-files "$1/*.cpp" "$1/*.h" | while read -r file; do
    { grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$file" || true; } | while IFS= read -r hit; do
      local line=${hit%%:*} name=${hit#*:}
      name=${name#*include}
      name=$(echo "$name" | sed -E 's/^[[:space:]]*[<"]([^>"]+)[>"].*/\1/')
      for candidate in "$(dirname "$file")/$name" "src/$name"; do
        if [ -f "$candidate" ]; then
          echo "$file $line $(realpath -m --relative-to=. "$candidate")"
          break
        fi
      done
    done
  done
}

if [ "${1:-}" = "--engine" ]; then
  broken=0
  while read -r file line included; do
    case $included in src/platform/*) continue ;; esac
    echo "$file:$line: the engine includes $included, outside src/platform"
    broken=1
  done < <(resolved src/platform)
  exit $broken
fi

resolved src | while read -r file line included; do
  from=$(folder "$file") to=$(folder "$included")
  [ "$from" = "$to" ] || echo "$from -> $to"
done | sort | uniq -c | awk '{ printf "%-20s -> %-20s %4d\n", $2, $4, $1 }'
