#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own, naming the
# file and the line. The layers, lowest first:
#   platform -> board -> eval -> search -> book -> driver (with epd, the glue)
# epdkit stands alone: it includes nothing of the engine but itself. main.cpp
# sits on top and may include anything.
set -euo pipefail
cd "$(dirname "$0")/.."

rank_of() {
  case "$1" in
    platform) echo 0 ;;
    board) echo 1 ;;
    eval) echo 2 ;;
    search) echo 3 ;;
    book) echo 4 ;;
    driver | epd) echo 5 ;;
    epdkit) echo epdkit ;;
    *) echo unknown ;;
  esac
}

found=0
while IFS= read -r file; do
  layer="${file#src/}"
  layer="${layer%%/*}"
  own="$(rank_of "$layer")"
  [ "$own" = unknown ] && continue
  while IFS=: read -r line header; do
    # A header named without a directory is a neighbour in the same layer.
    [[ "$header" == */* ]] || continue
    target="${header%%/*}"
    theirs="$(rank_of "$target")"
    problem=""
    if [ "$theirs" = unknown ]; then
      problem="includes $header, which belongs to no layer"
    elif [ "$own" = epdkit ] || [ "$theirs" = epdkit ]; then
      # epdkit stays self-contained; the engine reaches it only through the epd glue.
      if [ "$own" = epdkit ] && [ "$target" != epdkit ]; then
        problem="includes $header: epdkit includes nothing of the engine"
      elif [ "$own" != epdkit ] && [ "$own" -lt 5 ]; then
        problem="includes $header: only the driver layer and the epd glue use epdkit"
      fi
    elif [ "$theirs" -gt "$own" ]; then
      problem="includes $header, from the higher layer $target"
    fi
    if [ -n "$problem" ]; then
      echo "$file:$line: $layer $problem"
      found=1
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
           sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/' || true)
done < <(find src -mindepth 2 -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if [ "$found" -ne 0 ]; then
  echo "check-layers: a lower layer includes a higher one (order: platform, board, eval, search, book, driver)"
  exit 1
fi
echo "check-layers: no upward includes"
