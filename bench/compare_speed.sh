#!/usr/bin/env bash
# Speed of one build against another, measured on one pinned core with the runs of
# the two builds alternated (A B, B A, A B, ...), so that a change of the machine's
# load falls on both. Prints for each figure the median of the per-pair ratios
# (old time / new time: above 1 is faster) with their spread, and the medians of
# the CPU times themselves. Each run's time is the least of a few repetitions.
#
# Usage: bench/compare_speed.sh OLD_BUILD NEW_BUILD [pairs [core]]
#        bench/compare_speed.sh --prepare COMMIT FOLDER
#
# OLD_BUILD and NEW_BUILD are build folders holding marlix, bench_search and
# bench_eval (Release, built from the same CMakeLists flags). --prepare makes a
# git worktree of COMMIT in FOLDER and builds it in FOLDER/build, with this tree's
# bench_search.cpp (which takes the table size as its argument; its modern-style
# case is left out for commits without that style).
#
# Figures: bench_search at the default table (8192 entries), the bench command's
# 6 MB (65536) and 256 MB (2097152); perft 6 from the start position (the marlix
# command, user time); bench_eval with a warm pawn hash.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if [ "${1:-}" = --prepare ]; then
  commit="$2"
  folder="$3"
  git -C "$root" worktree add "$folder" "$commit"
  sed -e '/#include "search\/style.h"/d' \
    -e '/^\/\/ The same positions and depth under the modern search style./,/^BENCHMARK(BM_SearchFixedDepthModern)/d' \
    "$root/bench/bench_search.cpp" >"$folder/bench/bench_search.cpp"
  taskset -c 6-13 cmake -S "$folder" -B "$folder/build" -DCMAKE_BUILD_TYPE=Release -DMARLIX_TESTS=OFF >/dev/null
  taskset -c 6-13 cmake --build "$folder/build" -j4 --target marlix bench_search bench_eval
  exit 0
fi

old="$(realpath "$1")"
new="$(realpath "$2")"
pairs="${3:-10}"
core="${4:-14}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"  # marlix writes its log and game files where it runs

# One measurement: prints the CPU seconds of the figure named by $1 for the build
# $2. Each is the least of a few runs in a row, the one the machine's load
# disturbed least.
measure() {
  local what="$1" build="$2"
  case "$what" in
    search-*)
      taskset -c "$core" "$build/bench_search" --benchmark_filter="BM_SearchFixedDepth/${what#search-}\$" \
        --benchmark_min_time=0.0001 --benchmark_repetitions=4 --benchmark_format=csv 2>/dev/null |
        awk -F, '/^"BM_/ && !/_(mean|median|stddev|cv)"/ {t = $4 / 1e3; if (!n++ || t < m) m = t} END {print m}'
      ;;
    perft6)
      for run in 1 2; do
        { /usr/bin/time -f '%U' taskset -c "$core" "$build/marlix" <<<$'perft 6\nquit' >/dev/null; } 2>&1 | tail -1
      done | sort -g | head -1
      ;;
    eval)
      taskset -c "$core" "$build/bench_eval" --benchmark_filter=BM_EvaluateWithPawnHash --benchmark_min_time=0.5 \
        --benchmark_repetitions=4 --benchmark_format=csv 2>/dev/null |
        awk -F, '/^"BM_/ && !/_(mean|median|stddev|cv)"/ {t = $4 / 1e9; if (!n++ || t < m) m = t} END {print m}'
      ;;
  esac
}

figures=(search-8192 search-65536 search-2097152 perft6 eval)
for ((i = 1; i <= pairs; i++)); do
  for what in "${figures[@]}"; do
    if ((i % 2)); then
      a="$(measure "$what" "$old")"
      b="$(measure "$what" "$new")"
    else
      b="$(measure "$what" "$new")"
      a="$(measure "$what" "$old")"
    fi
    echo "$what $a $b" | tee -a results
  done
done

echo
echo "figure: median ratio (min..max) over $pairs pairs; median seconds old / new"
for what in "${figures[@]}"; do
  awk -v w="$what" '
    function median(v, n,   i, j, t) {
      for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    $1 == w { n++; r[n] = $2 / $3; a[n] = $2; b[n] = $3 }
    END {
      lo = r[1]; hi = r[1]
      for (i = 1; i <= n; i++) { if (r[i] < lo) lo = r[i]; if (r[i] > hi) hi = r[i] }
      printf "%-15s %.3fx (%.3f..%.3f); %.6f / %.6f\n", w, median(r, n), lo, hi, median(a, n), median(b, n)
    }' results
done
