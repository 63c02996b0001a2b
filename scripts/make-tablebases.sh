#!/usr/bin/env bash
# make-tablebases.sh GENERATOR DIR [CLASS ...]: makes the named tablebase
# classes (with the classes they reach), or every class with at most two men
# besides the kings, into DIR. A DIR made by the same generator program for the
# same classes is kept as it is. The files are made in DIR.part and moved into
# place when all are written, so DIR never holds a part of a set.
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
"$generator" "$dir.part" "$@"
printf '%s\n' "$stamp" > "$dir.part/made-by"
rm -rf "$dir"
mv "$dir.part" "$dir"
