#!/usr/bin/env bash
# Deep move-generator check: the standard perft positions counted to depth 6 (the
# start position) or 5 (the others) against their known leaf totals.
# Usage: scripts/perft.sh [path to marlix [position name...]]
# (default: build/marlix and every position; names: start kiwipete position3 to 6)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
marlix="$(realpath "${1:-$root/build/marlix}")"
wanted=("${@:2}")

# The program's perft adds up the legal moves of every level, so the leaves of
# depth d are the total of depth d less the total of depth d - 1.
positions=(
  "start 6 119060324 rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"
  "kiwipete 5 193690690 r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -"
  "position3 5 674624 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -"
  "position4 5 15833292 r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -"
  "position5 5 89941194 rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -"
  "position6 5 164075551 r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -"
)

# The program writes its log and game files into the folder it runs in.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

failed=0
checked=0
for entry in "${positions[@]}"; do
  read -r name depth expected fen <<<"$entry"
  [ ${#wanted[@]} -eq 0 ] || [[ " ${wanted[*]} " == *" $name "* ]] || continue
  checked=$((checked + 1))
  start=$(date +%s%N)
  totals=$(printf 'setboard %s\nperft %d\nperft %d\nquit\n' "$fen" "$depth" $((depth - 1)) | "$marlix" |
           sed -n 's/.*total moves=\([0-9]*\).*/\1/p')
  read -r deep shallow <<<"$(echo $totals)"
  millis=$((($(date +%s%N) - start) / 1000000))
  leaves=$((${deep:-0} - ${shallow:-0}))
  if [ -n "${deep:-}" ] && [ -n "${shallow:-}" ] && [ "$leaves" -eq "$expected" ]; then
    printf 'perft %d %s: %d (%d ms)\n' "$depth" "$fen" "$leaves" "$millis"
  else
    got="$leaves"
    [ -n "${deep:-}" ] && [ -n "${shallow:-}" ] || got="no count"
    printf 'perft %d %s: %s, expected %d\n' "$depth" "$fen" "$got" "$expected"
    failed=1
  fi
done
if [ "$checked" -eq 0 ]; then
  echo "perft: no position named ${wanted[*]}"
  exit 1
fi
[ "$failed" -eq 0 ] && echo "perft: all counts match"
exit "$failed"
