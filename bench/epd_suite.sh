#!/usr/bin/env bash
# epdpfga on the tactics suite (tests/data/tactics.suite turned into EPD with bm
# and id, the moves brought into SAN by epdpfdr), one second a position, then
# epdscor on the result: the solve percent and the mean node frequency.
# Usage: bench/epd_suite.sh [marlix binary] [seconds]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
binary="${1:-$top/build/marlix}"
seconds="${2:-1}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
awk '/^title/ { $1 = ""; title = substr($0, 2) }
     /^setboard/ { fields = $2 " " $3 " - -" }
     /^solution/ { $1 = ""; printf "%s bm%s; id \"%s\";\n", fields, $0, title }' \
  "$top/tests/data/tactics.suite" > "$work/suite.epd"
count="$(wc -l < "$work/suite.epd")"
echo "positions: $count, $seconds s each"
# Commands waiting in the input would reach the searches as typed commands: the
# scoring and quit are sent only once the analysis has written every record.
mkfifo "$work/input"
exec 3<>"$work/input"
(cd "$work" && "$binary" <&3 > output) &
program=$!
printf 'xboard\nverbose 0\nst %s\nepdpfdr suite.epd fixed.epd\nepdpfga fixed.epd result.epd\n' "$seconds" >&3
until [ -f "$work/result.epd" ] && [ "$(wc -l < "$work/result.epd")" -ge "$count" ]; do
  kill -0 "$program" 2>/dev/null || { echo "the program ended early" >&2; exit 1; }
  sleep 1
done
printf 'epdscor result.epd\nquit\n' >&3
wait "$program"
exec 3>&-
grep -E '^(total|solve|unsol)' "$work/output"
