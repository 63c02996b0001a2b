#!/usr/bin/env bash
# Builds the default opening book into build/book with the program's own
# "book create": book.bin from the ECO classification lines of Debian's
# scid-data package (installed when missing), books.bin from data/books.pgn.
# Needs build/marlix (scripts/start.sh builds it first).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
eco=/usr/share/scid/data/scid.eco
if [ ! -f "$eco" ]; then
  echo "installing: scid-data (the ECO lines of the default book)"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq scid-data
fi
out="$top/build/book"
mkdir -p "$out"
awk -f "$top/scripts/eco-to-pgn.awk" "$eco" > "$out/eco.pgn"
cp "$top/data/books.pgn" "$out/books.pgn"
cd "$out"
rm -f book.bin books.bin
printf 'verbose 0\nbook create eco.pgn\nbooks create books.pgn\nquit\n' | "$top/build/marlix" > build.log
if [ ! -s book.bin ] || [ ! -s books.bin ]; then
  echo "the default book could not be built; see $out/build.log" >&2
  exit 1
fi
