#!/usr/bin/env bash
# A short run of one fuzzing target from a seed corpus made of the tests' data:
#   scripts/fuzz-smoke.sh TARGET KIND [SECONDS]
# KIND is position_text, move_text, pgn_reader, command_stream, book_file,
# learn_import, position_file or polyglot_book. Prints the fuzzer's figures; fails on any
# finding (crash, sanitizer report, leak, timeout).
set -euo pipefail
target="$1"
kind="$2"
seconds="${3:-${MARLIX_FUZZ_SECONDS:-4}}"
root="$(cd "$(dirname "$0")/.." && pwd)"
data="$root/tests/data"
transcripts="$root/tests/transcripts"
corpus="$(mktemp -d)"
log="$corpus.log"
trap 'rm -rf "$corpus" "$log"' EXIT

n=0
seed() { n=$((n + 1)); printf '%s' "$1" > "$corpus/seed$n"; }
case "$kind" in
  position_text)
    # Every position text of the suites and transcripts.
    while IFS= read -r line; do seed "${line#*setboard }"; done < <(grep -h "setboard " "$data"/* "$transcripts"/*.in)
    ;;
  move_text)
    # Every word of the game file, against each of the target's positions: the
    # first byte picks the position (bytes 12 to 17, which a shell string keeps).
    for word in $(tr -s ' \n{}()' '\n' < "$data/annotated_games.pgn" | sort -u | head -300); do
      seed "$(printf "$(printf '\\%03o' $((12 + n % 6)))")$word"
    done
    ;;
  pgn_reader)
    cp "$data/annotated_games.pgn" "$corpus/games.pgn"
    for file in "$transcripts"/*.pgn "$transcripts"/read*.in; do [ -f "$file" ] && cp "$file" "$corpus/"; done
    ;;
  command_stream)
    cp "$transcripts"/*.in "$corpus/"
    ;;
  book_file | learn_import | position_file)
    # Books and learning files written by the program from the tests' games.
    "$(dirname "$target")/fuzz_seeds" "$kind" "$corpus" "$data/annotated_games.pgn" > /dev/null
    ;;
  polyglot_book)
    # Entries for the standard position (e2e4, d2d4) and for the one after e4,
    # and the head of Debian's gnuchess-book when it is installed.
    printf '\x46\x3b\x96\x18\x16\x91\xfc\x9c\x03\x1c\x00\x03\x00\x00\x00\x00' > "$corpus/start"
    printf '\x46\x3b\x96\x18\x16\x91\xfc\x9c\x02\xdb\x00\x01\x00\x00\x00\x07' >> "$corpus/start"
    printf '\x82\x3c\x9b\x50\xfd\x11\x41\x96\x0f\xad\x00\x02\x00\x00\x00\x00' >> "$corpus/start"
    book=/usr/share/games/gnuchess/book.bin
    if [ -f "$book" ]; then head -c 4096 "$book" > "$corpus/gnuchess"; fi
    ;;
  *) echo "unknown kind $kind" >&2; exit 2 ;;
esac

# A huge allocation is an answer the program handles, not a finding. The seed is
# fixed so that a run explores the same inputs each time (a slower machine only
# stops earlier in the same sequence): a finding here is reproducible, and longer
# runs with other seeds are for exploring.
export ASAN_OPTIONS="allocator_may_return_null=1:${ASAN_OPTIONS:-}"
"$target" -seed="${MARLIX_FUZZ_SEED:-1}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 \
  "$corpus" > "$log" 2>&1 || { cat "$log"; exit 1; }
grep -E "^(Done|stat::number_of_executed_units|stat::peak_rss_mb)" "$log" || true
