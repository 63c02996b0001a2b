#!/usr/bin/env bash
# The modern style's threaded search, measured through UCI on five middle-game
# positions: nodes per second at 1, 2, 4, 8 and 14 threads (SECONDS a position,
# default 10) as ratios to one thread, and the time to depth 20 (geometric mean
# over the positions) with 1 and 4 threads. Run it on otherwise idle cores.
#
# Usage: scripts/thread-scaling.sh [MARLIX] [SECONDS] [THREAD COUNTS...]
# TTD_DEPTH sets the depth of the time-to-depth figure (default 20).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
marlix="${1:-$root/build/marlix}"
seconds="${2:-10}"
shift $(($# > 2 ? 2 : $#))
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1 2 4 8 14)
positions=(
  "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1"
  "2rq1rk1/pp1bppbp/2np1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R b - - 0 1"
  "r4rk1/1b3ppp/p3p3/1p2P3/3N4/1B6/PP3PPP/R4RK1 b - - 0 1"
  "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
  "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 1"
)

# One search: threads, the go command, the fen. Prints the last info line's
# nodes and time (ms) once the bestmove arrived.
search() {
  local threads="$1" go="$2" fen="$3"
  {
    printf 'uci\nsetoption name Style value modern\nsetoption name Hash value 256\n'
    printf 'setoption name Threads value %s\nucinewgame\nisready\n' "$threads"
    printf 'position fen %s\n%s\n' "$fen" "$go"
    # Wait for the answer before quitting: the engine reads quit only after it.
    sleep 1
    while ! grep -q '^bestmove' "$out" 2>/dev/null; do sleep 0.2; done
    printf 'quit\n'
  } | "$marlix" uci >"$out"
  grep '^info depth.* nodes ' "$out" | tail -1 | sed -E 's/.* nodes ([0-9]+) .* time ([0-9]+) .*/\1 \2/'
}
out="$(mktemp)"
trap 'rm -f "$out"' EXIT

echo "nodes per second, ${seconds} s a position (sum over the positions):"
base=""
for t in "${counts[@]}"; do
  nodes=0
  ms=0
  for fen in "${positions[@]}"; do
    read -r n m < <(search "$t" "go movetime $((seconds * 1000))" "$fen")
    nodes=$((nodes + n))
    ms=$((ms + m))
  done
  nps=$((nodes * 1000 / ms))
  [ -n "$base" ] || base=$nps
  awk -v t="$t" -v nps="$nps" -v base="$base" 'BEGIN { printf "  %2d threads: %10d nodes/s  %.2fx\n", t, nps, nps / base }'
done

depth="${TTD_DEPTH:-20}"
echo "time to depth $depth (geometric mean over the positions):"
for t in 1 4; do
  logsum=0
  for fen in "${positions[@]}"; do
    read -r n m < <(search "$t" "go depth $depth" "$fen")
    logsum=$(awk -v s="$logsum" -v m="$m" 'BEGIN { print s + log(m > 0 ? m : 1) }')
  done
  awk -v t="$t" -v s="$logsum" -v k="${#positions[@]}" 'BEGIN { printf "  %d threads: %.2f s\n", t, exp(s / k) / 1000 }'
done
