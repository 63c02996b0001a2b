#!/usr/bin/env bash
# Adds Marlix (in its UCI mode) to GNOME Chess's engine list when GNOME Chess is
# installed; run by the install target. GNOME Chess reads the user's
# ~/.config/gnome-chess/engines.conf instead of the system's list when there is
# one, so the entry goes into the user's file when it exists and into the
# system's when that can be written; when neither can take it, a new user file
# starts as a copy of the system's list. An entry already there keeps its
# settings and only takes the new binary. The system's list is written only for
# a program installed under /usr or /usr/local (or with --system): an install
# to another prefix is that prefix's and the user's own business.
# Usage: scripts/gnome-chess-entry.sh [--system] <installed marlix binary> [system engines.conf]
set -euo pipefail
system_wanted=no
if [ "${1:-}" = "--system" ]; then
  system_wanted=yes
  shift
fi
binary="${1:?usage: gnome-chess-entry.sh [--system] <marlix binary> [system engines.conf]}"
system="${2:-/etc/gnome-chess/engines.conf}"
case "$binary" in
  /usr/bin/* | /usr/games/* | /usr/local/bin/* | /usr/local/games/*) system_wanted=yes ;;
esac
user="${XDG_CONFIG_HOME:-${HOME:-/nonexistent}/.config}/gnome-chess/engines.conf"

# A staged install (DESTDIR) belongs to a package, which ships its own entry.
if [ -n "${DESTDIR:-}" ] || [ ! -f "$system" ]; then exit 0; fi

add_entry() {
  local conf="$1"
  if grep -q '^\[Marlix\]' "$conf"; then
    local updated
    updated="$(awk -v binary="$binary" '
      /^\[/ { inside = ($0 == "[Marlix]") }
      inside && /^binary=/ { $0 = "binary=" binary }
      { print }' "$conf")"
    if [ "$updated" != "$(cat "$conf")" ]; then
      # Written beside the list and moved over it: the list is never left half-written.
      local fresh
      if fresh="$(mktemp "$conf.XXXXXX")" && printf '%s\n' "$updated" >"$fresh" && chmod --reference="$conf" "$fresh" &&
        mv "$fresh" "$conf"; then
        echo "gnome-chess-entry: Marlix in $conf now runs $binary"
      else
        rm -f "${fresh:-}"
        echo "gnome-chess-entry: could not update $conf; set binary=$binary in its [Marlix] entry by hand"
      fi
    fi
    return
  fi
  cat >>"$conf" <<ENTRY

[Marlix]
protocol=uci
binary=$binary
arg-easy-0=uci
arg-normal-0=uci
arg-hard-0=uci
option-easy-0=UCI_LimitStrength true
option-easy-1=UCI_Elo 1400
option-normal-0=UCI_LimitStrength true
option-normal-1=UCI_Elo 2000
option-hard-0=UCI_LimitStrength false
uci-go-option-hard-0=movetime 5000
ENTRY
  echo "gnome-chess-entry: Marlix added to $conf"
}

targets=()
if [ -f "$user" ] && [ -w "$user" ]; then targets+=("$user"); fi
if [ "$system_wanted" = yes ] && [ -w "$system" ]; then targets+=("$system"); fi
if [ ${#targets[@]} -eq 0 ]; then
  if [ -f "$user" ] || ! mkdir -p "$(dirname "$user")" || ! cp "$system" "$user"; then
    echo "gnome-chess-entry: neither $system nor $user can take the entry; add it from the README by hand"
    exit 0
  fi
  echo "gnome-chess-entry: GNOME Chess now reads your own list, $user (a copy of $system)"
  targets+=("$user")
fi
for conf in "${targets[@]}"; do add_entry "$conf"; done
