#!/usr/bin/env bash
# The whole pipeline of the learned evaluation from nothing: builds the engine,
# generates self-play data (marlix datagen), trains the network
# (tools/trainer/train.py), exports the network file and checks it statically
# against the hand-set evaluation (tools/trainer/correlate.py). Every step goes
# on from what an earlier run left in the work folder: datagen keeps every
# finished game, the trainer resumes from its checkpoint.
#
# usage: scripts/train-net.sh [--work DIR] [--games N] [--procs P] [--nodes N]
#                             [--seed S] [--epochs E] [--threads T] [--out FILE]
# Defaults: --work build/nnue, 2000 games (some 120,000 positions), 6 processes,
# 5000 nodes a move, seed 1, 10 epochs, 8 training threads, the network to
# WORK/marlix.nnue. Sizes: datagen makes some 540 positions/s per process at
# 5000 nodes; training runs at some 115,000 positions/s.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
work="$top/build/nnue" games=2000 procs=6 nodes=5000 seed=1 epochs=10 threads=8 out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --work) work="$2" ;;
    --games) games="$2" ;;
    --procs) procs="$2" ;;
    --nodes) nodes="$2" ;;
    --seed) seed="$2" ;;
    --epochs) epochs="$2" ;;
    --threads) threads="$2" ;;
    --out) out="$2" ;;
    *) echo "train-net: unknown argument $1 (see the head of $0)" >&2; exit 2 ;;
  esac
  shift 2
done
out="${out:-$work/marlix.nnue}"

# Debian's own interpreter has Debian's torch and numpy; a python3 found
# earlier on PATH may be another one without them.
python=/usr/bin/python3
if ! "$python" -c "import torch, numpy" >/dev/null 2>&1; then
  echo "installing: python3-torch python3-numpy"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq python3-torch python3-numpy
fi

cd "$top"
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target marlix >/dev/null
mkdir -p "$work"

echo "== datagen: $games games, $procs processes, $nodes nodes a move, seed $seed"
nice -n 10 build/marlix datagen "out=$work/data" "games=$games" "procs=$procs" "nodes=$nodes" "seed=$seed" \
  "openings=$top/data/openings-eco240.txt" random=4 progress=30

echo "== training: $epochs epochs"
"$python" tools/trainer/train.py --data "$work/data" --out "$out" --checkpoint "$work/checkpoint.pt" --resume \
  --epochs "$epochs" --threads "$threads" --seed "$seed"

echo "== static check on held-out positions"
"$python" tools/trainer/correlate.py --engine build/marlix --net "$out" --data "$work/data"

echo "== match against the shipped network"
echo "skipped: the search does not read nets yet"
echo "network: $out"
