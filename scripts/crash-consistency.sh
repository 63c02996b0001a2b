#!/usr/bin/env bash
# Kills the program at each write (and each flush to the disk and rename) of a
# save, of the tablebase classes marlix-tbgen writes, of a learning update and
# of an import, with strace's fault injection (SIGKILL at the K-th call of one
# system call), and checks what the kill left: every file must be the old one
# or the new one, never lost or cut; learning must be as before or as after the
# update (book.bin and book.lrn together) once the next start has run; and an
# import run again must end where one that was never stopped ends.
# A measurement tool, not a test of scripts/test.sh: it runs for a minute or two.
#   scripts/crash-consistency.sh [BUILD]   (default: build; needs marlix and marlix-tbgen)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$top/build}" && pwd)"
marlix="$build/marlix"
tbgen="$build/marlix-tbgen"
if ! command -v strace >/dev/null; then
  echo "installing: strace"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq strace
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
syscalls=write,pwrite64,fsync,fdatasync,rename,renameat,renameat2,ftruncate,unlink,unlinkat

# The kill points of a run: "SYSCALL INDEX" for each call (counted per system
# call, as strace's when= counts them) whose line in the trace matches pattern.
kill_points() {
  local trace="$1" pattern="$2"
  awk -v pattern="$pattern" '
    { line = $0; sub(/^[0-9]+ +/, "", line); name = line; sub(/\(.*/, "", name)
      if (name !~ /^[a-z0-9_]+$/) next
      count[name]++
      if (line ~ pattern) print name, count[name] }' "$trace"
}

# Runs "$@" in folder $1 with input $2, killed at the INDEX-th SYSCALL ($3 $4).
killed_run() {
  local folder="$1" input="$2" syscall="$3" index="$4"
  shift 4
  # (The shell's word that the program was killed is no news here.)
  { (cd "$folder" && exec strace -f -o /dev/null -e trace="$syscall" -e inject="$syscall:signal=KILL:when=$index" \
    "$@" < "$input" > /dev/null 2>&1) || true; } 2>/dev/null
}

report() { printf '%-18s %3d kills: %d lost or cut, %d inconsistent or applied twice\n' "$1" "$2" "$3" "$4"; }
total_bad=0

# --- A save over an earlier one (a game of 15000 half-moves: some 30 writes).
save() {
  local folder="$work/save"
  mkdir -p "$folder"
  awk 'BEGIN { for (i = 1; i <= 3750; i++) printf "%d. Nf3 Nf6 %d. Ng1 Ng8 ", 2 * i - 1, 2 * i; print "*" }' \
    > "$folder/long.pgn"
  printf 'read short.pgn\nsavegame g.pgn\nsavepos p.pos\nquit\n' > "$folder/old.in"
  printf '[Event "old"]\n\n1. e4 e5 *\n' > "$folder/short.pgn"
  (cd "$folder" && "$marlix" < old.in > /dev/null 2>&1)
  cp "$folder/g.pgn" "$work/g.old"
  cp "$folder/p.pos" "$work/p.old"
  printf 'read long.pgn\nsavegame g.pgn\nsavepos p.pos\nquit\n' > "$folder/new.in"
  (cd "$folder" && strace -f -y -o "$work/save.trace" -e trace="$syscalls" "$marlix" < new.in > /dev/null 2>&1)
  cp "$folder/g.pgn" "$work/g.new"
  cp "$folder/p.pos" "$work/p.new"
  local kills=0 bad=0
  while read -r syscall index; do
    cp "$work/g.old" "$folder/g.pgn"
    cp "$work/p.old" "$folder/p.pos"
    rm -f "$folder"/log.* "$folder"/game.*
    killed_run "$folder" "$folder/new.in" "$syscall" "$index" "$marlix"
    kills=$((kills + 1))
    for f in g:pgn p:pos; do
      local name="${f%:*}.${f#*:}"
      if ! cmp -s "$folder/$name" "$work/${f%:*}.old" && ! cmp -s "$folder/$name" "$work/${f%:*}.new"; then
        bad=$((bad + 1))
        echo "  save: killed at $syscall #$index: $name is neither the old nor the new file" >&2
      fi
    done
  done < <(kill_points "$work/save.trace" '(g\.pgn|p\.pos)')
  report save "$kills" "$bad" 0
  total_bad=$((total_bad + bad))
}

# --- marlix-tbgen writing classes whose files are there already.
tablebases() {
  local folder="$work/tb"
  mkdir -p "$folder"
  local classes=(KQK KRK KBK KNK KPK)
  "$tbgen" "$folder" "${classes[@]}" > /dev/null
  mkdir -p "$work/tb.good"
  cp "$folder"/*.tb? "$work/tb.good/"
  strace -f -y -o "$work/tb.trace" -e trace="$syscalls" "$tbgen" "$folder" "${classes[@]}" > /dev/null 2>&1
  local kills=0 bad=0
  while read -r syscall index; do
    rm -f "$folder"/*
    cp "$work/tb.good"/* "$folder/"
    killed_run "$folder" /dev/null "$syscall" "$index" "$tbgen" "$folder" "${classes[@]}"
    kills=$((kills + 1))
    for good in "$work/tb.good"/*; do
      if ! cmp -s "$good" "$folder/$(basename "$good")"; then
        bad=$((bad + 1))
        echo "  tablebases: killed at $syscall #$index: $(basename "$good") lost or cut" >&2
      fi
    done
  done < <(kill_points "$work/tb.trace" '\.tb[wb]')
  report tablebases "$kills" "$bad" 0
  total_bad=$((total_bad + bad))
}

# --- Learning: book lines imported into a book (one line: one learning update;
# twenty lines: an import). References: the book and journal after the first j
# lines, for every j; a killed run, after the next start, must be one of them,
# and the import run again must end at the last.
learning() {
  local label="$1" lines="$2"
  local folder="$work/$label"
  mkdir -p "$folder"
  local moves=(e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 O-O Be7 Re1 b5 Bb3 d6 c3 O-O h3 Nb8 d4 Nbd7)
  {
    for ((g = 0; g < lines; g++)); do
      printf '[Event "g%d"]\n[Result "1-0"]\n\n' "$g"
      local n=1
      for ((k = 0; k < ${#moves[@]} - g % 5; k++)); do
        if ((k % 2 == 0)); then printf '%d. ' "$n"; n=$((n + 1)); fi
        printf '%s ' "${moves[k]}"
      done
      printf '1-0\n\n'
    done
  } > "$work/$label.pgn"
  : > "$work/$label.lrn"
  for ((g = 0; g < lines; g++)); do
    printf '[White "Marlix v0.1"]\n[Black "someone"]\n[Date "2026.01.01"]\n' >> "$work/$label.lrn"
    local text=""
    for ((k = 0; k < ${#moves[@]} - g % 5; k++)); do text+=" ${moves[k]}"; done
    printf '%s {%d 12 0}\n' "$text" $((g * 37 - 300)) >> "$work/$label.lrn"
  done
  # The fresh book, and the references.
  local fresh="$work/$label.fresh"
  mkdir -p "$fresh"
  cp "$work/$label.pgn" "$fresh/games.pgn"
  (cd "$fresh" && printf 'learn 1\nbook create games.pgn\nquit\n' | "$marlix" > /dev/null 2>&1)
  rm -f "$fresh"/log.* "$fresh"/game.* "$fresh"/book.lrn
  for ((j = 0; j <= lines; j++)); do
    local ref="$work/$label.ref$j"
    rm -rf "$ref"
    mkdir -p "$ref"
    cp "$fresh/book.bin" "$ref/"
    awk -v records="$j" '/^\[White/ { seen++ } seen <= records' "$work/$label.lrn" > "$ref/part.lrn"
    (cd "$ref" && printf 'learn 1\nimport part.lrn\nquit\n' | "$marlix" > /dev/null 2>&1)
    rm -f "$ref"/log.* "$ref"/game.* "$ref/part.lrn"
  done
  local run="$work/$label.run"
  reset_run() {
    rm -rf "$run"
    mkdir -p "$run"
    cp "$fresh/book.bin" "$run/"
    cp "$work/$label.lrn" "$run/lines.lrn"
    printf 'learn 1\nimport lines.lrn\nquit\n' > "$run/import.in"
    printf 'learn 1\nquit\n' > "$run/start.in"
  }
  reset_run
  (cd "$run" && strace -f -y -o "$work/$label.trace" -e trace="$syscalls" "$marlix" < import.in > /dev/null 2>&1)
  local kills=0 bad=0 twice=0
  while read -r syscall index; do
    reset_run
    killed_run "$run" "$run/import.in" "$syscall" "$index" "$marlix"
    kills=$((kills + 1))
    (cd "$run" && "$marlix" < start.in > /dev/null 2>&1)
    local found=-1
    for ((j = 0; j <= lines; j++)); do
      if cmp -s "$run/book.bin" "$work/$label.ref$j/book.bin" &&
        cmp -s "$run/book.lrn" "$work/$label.ref$j/book.lrn"; then
        found=$j
        break
      fi
    done
    if [ "$found" -lt 0 ]; then
      bad=$((bad + 1))
      echo "  $label: killed at $syscall #$index: book.bin and book.lrn are no state of the import" >&2
      continue
    fi
    (cd "$run" && "$marlix" < import.in > /dev/null 2>&1)
    if ! cmp -s "$run/book.bin" "$work/$label.ref$lines/book.bin" ||
      ! cmp -s "$run/book.lrn" "$work/$label.ref$lines/book.lrn"; then
      twice=$((twice + 1))
      echo "  $label: killed at $syscall #$index after $found lines: the import run again ends elsewhere" >&2
    fi
  done < <(kill_points "$work/$label.trace" 'book\.(bin|lrn)')
  report "$label" "$kills" "$bad" "$twice"
  total_bad=$((total_bad + bad + twice))
}

save
tablebases
learning learning-update 1
learning import 20
if [ "$total_bad" -ne 0 ]; then
  echo "crash-consistency: $total_bad files lost, cut or learned twice"
  exit 1
fi
echo "crash-consistency: no file lost or cut"
