#!/usr/bin/env bash
# make-tablebases.sh GENERATOR DIR [CLASS ...]: makes the named tablebase
# classes (with the classes they reach), or every class with at most two men
# besides the kings, into DIR. A DIR made by the same generator program for the
# same classes is kept as it is. The files are made in DIR.part and moved into
# place when all are written, so DIR never holds a part of a set.
#
# The whole set is made by several generators at once (MARLIX_TB_JOBS, default
# the number of cores), in waves: each wave's classes reach only classes of the
# waves before, which the generators read from DIR.part instead of making them.
set -euo pipefail
generator="$1"
dir="$2"
shift 2
stamp="$(sha256sum < "$generator" | cut -d' ' -f1) $*"
if [ -f "$dir/made-by" ] && [ "$(cat "$dir/made-by")" = "$stamp" ]; then
  echo "$dir: made by this generator already"
  exit 0
fi
rm -rf "$dir.part"
mkdir -p "$dir.part"
if [ "$#" -gt 0 ]; then
  "$generator" "$dir.part" "$@"
else
  jobs="${MARLIX_TB_JOBS:-$(nproc)}"
  waves=(
    "KQK KRK KBK KNK KPK"
    "KQQK KQRK KQBK KQNK KRRK KRBK KRNK KBBK KBNK KNNK KQKQ KQKR KQKB KQKN KRKR KRKB KRKN KBKB KBKN KNKN"
    "KQPK KRPK KBPK KNPK KQKP KRKP KBKP KNKP"
    "KPPK KPKP"
  )
  for wave in "${waves[@]}"; do
    # One generator a class; xargs fails when one of them does.
    if ! made="$(printf '%s\n' $wave | xargs -P "$jobs" -I{} "$generator" "$dir.part" {})"; then
      echo "make-tablebases: cannot make the classes $wave in $dir.part" >&2
      exit 1
    fi
    printf '%s\n' "$made" | grep -v ' classes in ' || true
  done
fi
printf '%s\n' "$stamp" > "$dir.part/made-by"
rm -rf "$dir"
mv "$dir.part" "$dir"
