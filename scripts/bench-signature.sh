#!/usr/bin/env bash
# The search's signature: runs "marlix bench" and compares its node total with the
# figure recorded in tests/bench.signature. A commit that changes the searched tree
# on purpose runs this with --update, which writes the new figure there, and says
# "Bench: N" in its body.
# Usage: scripts/bench-signature.sh [--update] [path to marlix]   (default: build/marlix)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
update=0
if [ "${1:-}" = --update ]; then
  update=1
  shift
fi
marlix="$(realpath "${1:-$root/build/marlix}")"
signature_file="$root/tests/bench.signature"

# The bench opens no files, but a folder of its own keeps any stray one away.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
output="$(cd "$scratch" && "$marlix" bench </dev/null)"
echo "$output"
nodes="$(sed -n 's/^Bench: \([0-9][0-9]*\) nodes [0-9][0-9]* nps$/\1/p' <<<"$output")"
if [ -z "$nodes" ]; then
  echo "bench-signature: no \"Bench: N nodes M nps\" line from $marlix bench"
  exit 1
fi
if [ "$update" -eq 1 ]; then
  echo "$nodes" >"$signature_file"
  echo "bench-signature: tests/bench.signature is now $nodes (write \"Bench: $nodes\" in the commit body)"
  exit 0
fi
expected="$(tr -d '[:space:]' <"$signature_file")"
if [ "$nodes" != "$expected" ]; then
  echo "bench-signature: the bench searched $nodes nodes; tests/bench.signature says $expected."
  echo "A change of the searched tree that is meant updates the figure: scripts/bench-signature.sh --update"
  exit 1
fi
echo "bench-signature: $nodes nodes, as recorded"
