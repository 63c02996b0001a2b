#!/usr/bin/env bash
# The search's signature: runs "marlix bench" and compares its node total with the
# figure recorded in tests/bench.signature. A commit that changes the searched tree
# on purpose runs this with --update, which writes the new figure there, and says
# "Bench: N" in its body. Each search style has its own signature: classic in
# tests/bench.signature, modern in tests/bench-modern.signature.
# Usage: scripts/bench-signature.sh [--update] [--style classic|modern] [path to marlix]
#        (default: classic, build/marlix)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
update=0
if [ "${1:-}" = --update ]; then
  update=1
  shift
fi
style=classic
if [ "${1:-}" = --style ]; then
  style="${2:-}"
  shift 2
fi
case "$style" in
  classic) signature_file="$root/tests/bench.signature" ;;
  modern) signature_file="$root/tests/bench-modern.signature" ;;
  *)
    echo "bench-signature: no search style \"$style\" (classic or modern)"
    exit 1
    ;;
esac
marlix="$(realpath "${1:-$root/build/marlix}")"

# The bench opens no files, but a folder of its own keeps any stray one away.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
output="$(cd "$scratch" && "$marlix" bench "$style" </dev/null)"
echo "$output"
nodes="$(sed -n 's/^Bench: \([0-9][0-9]*\) nodes [0-9][0-9]* nps$/\1/p' <<<"$output")"
if [ -z "$nodes" ]; then
  echo "bench-signature: no \"Bench: N nodes M nps\" line from $marlix bench"
  exit 1
fi
if [ "$update" -eq 1 ]; then
  echo "$nodes" >"$signature_file"
  echo "bench-signature: ${signature_file#"$root"/} is now $nodes (write \"Bench: $nodes\" in the commit body)"
  exit 0
fi
expected="$(tr -d '[:space:]' <"$signature_file")"
if [ "$nodes" != "$expected" ]; then
  echo "bench-signature: the $style bench searched $nodes nodes; ${signature_file#"$root"/} says $expected."
  echo "A change of the searched tree that is meant updates the figure: scripts/bench-signature.sh --update"
  exit 1
fi
echo "bench-signature: $style $nodes nodes, as recorded"
