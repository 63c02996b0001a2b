#!/usr/bin/env bash
# Adds Marlix (in its UCI mode) to GNOME Chess's engine list when GNOME Chess is
# installed and the list has no Marlix entry yet; run by the install target.
# Usage: scripts/gnome-chess-entry.sh <installed marlix binary> [engines.conf]
set -euo pipefail
binary="${1:?usage: gnome-chess-entry.sh <marlix binary> [engines.conf]}"
conf="${2:-/etc/gnome-chess/engines.conf}"

# A staged install (DESTDIR) belongs to a package, which ships its own entry.
if [ -n "${DESTDIR:-}" ] || [ ! -f "$conf" ]; then exit 0; fi
if grep -q '^\[Marlix\]' "$conf"; then exit 0; fi
if [ ! -w "$conf" ]; then
  echo "gnome-chess-entry: $conf is not writable; add the entry from the README by hand"
  exit 0
fi
cat >> "$conf" <<ENTRY

[Marlix]
protocol=uci
binary=$binary
arg-easy-0=uci
arg-normal-0=uci
arg-hard-0=uci
uci-go-option-easy-0=depth 1
uci-go-option-normal-0=depth 4
uci-go-option-hard-0=movetime 5000
ENTRY
echo "gnome-chess-entry: Marlix added to $conf"
