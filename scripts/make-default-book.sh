#!/usr/bin/env bash
# Builds the default opening book with the program's own "book create":
# book.bin from the ECO classification lines of Debian's scid-data package
# (installed when missing), books.bin from data/books.pgn.
# Usage: scripts/make-default-book.sh [MARLIX [FOLDER]]: the program (default
# build/marlix, which scripts/start.sh builds first) and the folder the book
# goes to (default build/book). The install step runs it when no book was made.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
marlix="${1:-$top/build/marlix}"
out="${2:-$top/build/book}"
eco=/usr/share/scid/data/scid.eco
if [ ! -f "$eco" ]; then
  echo "installing: scid-data (the ECO lines of the default book)"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    # Without a password prompt only: an install step must not wait for one.
    if ! sudo -n true 2>/dev/null; then
      echo "the default book needs Debian's scid-data: install it (sudo apt-get install scid-data) and run this again" >&2
      exit 1
    fi
    sudo_cmd=(sudo -n)
  fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq scid-data
fi
mkdir -p "$out"
awk -f "$top/scripts/eco-to-pgn.awk" "$eco" > "$out/eco.pgn"
cp "$top/data/books.pgn" "$out/books.pgn"
cd "$out"
rm -f book.bin books.bin
printf 'verbose 0\nbook create eco.pgn\nbooks create books.pgn\nquit\n' | "$marlix" > build.log
if [ ! -s book.bin ] || [ ! -s books.bin ]; then
  echo "the default book could not be built; see $out/build.log" >&2
  exit 1
fi
