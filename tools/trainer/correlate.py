#!/usr/bin/python3
"""The static check of a network without the search: on held-out positions
(the games train.py holds out), how well the network's value and the hand-set
evaluation's each follow the search score of the data, and the game's result. Both values are read
from the engine's "eval" command (the network for the side to move, the
evaluation's total for White), so the engine must be built with, or pointed by
--net at, the network to check.
"""
import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import records  # noqa: E402


def arguments():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--engine", required=True, help="the marlix program")
    p.add_argument("--data", nargs="+", required=True, help="record files or folders of games-*.bin")
    p.add_argument("--net", help="a network file to load first (default: the built-in network)")
    p.add_argument("--positions", type=int, default=5000)
    p.add_argument("--holdout-every", type=int, default=50)
    return p.parse_args()


def held_out(files, every, count):
    chunks = []
    for f in files:
        r = np.asarray(records.open_records(f))
        g = r["game"].astype(np.int64)
        game = g[:, 0] | (g[:, 1] << 8) | (g[:, 2] << 16)
        chunks.append(r[game % every == 0])
    picked = np.concatenate(chunks)
    step = max(1, len(picked) // count)
    return picked[::step][:count]


def values(engine, fens, net):
    lines = ["verbose 1"]
    if net:
        lines.append("evalfile " + net)
    for fen in fens:
        lines += ["setboard " + fen, "eval"]
    lines.append("quit")
    with tempfile.TemporaryDirectory() as folder:
        out = subprocess.run([os.path.abspath(engine)], input="\n".join(lines) + "\n", capture_output=True,
                             text=True, cwd=folder).stdout
    network = [float(x) for x in re.findall(r"for the side to move: ([-+]?[0-9.]+)", out)]
    total = [float(x) for x in re.findall(r"total evaluation\.+ +([-+]?[0-9.]+)", out)]
    if len(network) != len(fens) or len(total) != len(fens):
        raise SystemExit("the engine's eval output could not be read (%d, %d of %d)" %
                         (len(network), len(total), len(fens)))
    return np.array(network) * 1000, np.array(total) * 1000


def main():
    args = arguments()
    files = []
    for path in args.data:
        files += sorted(glob.glob(os.path.join(path, "games-*.bin"))) if os.path.isdir(path) else [path]
    picked = held_out(files, args.holdout_every, args.positions)
    fens = [records.fen(r) for r in picked]
    score, result = records.targets(picked)
    network, total_white = values(args.engine, fens, args.net)
    white = (picked["flags"] & 1) == 1
    hand = np.where(white, total_white, -total_white)  # for the side to move
    # Without castling rights in the records, the evaluation's castling terms
    # read every position as one that has lost them: also measured on positions
    # where neither king is on its first square, where those terms do not count.
    squares, nibbles, used = records.squares_and_codes(picked)
    white_king_home = ((nibbles == 5) & used & (squares == 4)).any(axis=1)
    black_king_home = ((nibbles == 13) & used & (squares == 60)).any(axis=1)
    moot = ~white_king_home & ~black_king_home
    print("%d held-out positions (every %dth game)" % (len(fens), args.holdout_every))
    for name, mask in (("all", np.ones(len(fens), bool)), ("kings off e1/e8", moot)):
        r_net = np.corrcoef(network[mask], score[mask])[0, 1]
        r_hand = np.corrcoef(hand[mask], score[mask])[0, 1]
        print("%-16s n=%5d  correlation with the search score: network %.3f, hand-set evaluation %.3f" %
              (name, mask.sum(), r_net, r_hand))
    r_net = np.corrcoef(network, result)[0, 1]
    r_hand = np.corrcoef(hand, result)[0, 1]
    r_search = np.corrcoef(score, result)[0, 1]
    print("correlation with the game result: network %.3f, hand-set evaluation %.3f (the search score %.3f)" %
          (r_net, r_hand, r_search))
    mae_net = np.abs(network - score).mean()
    mae_hand = np.abs(hand - score).mean()
    print("mean absolute difference from the search score: network %.0f, hand-set %.0f (1/1000 pawn)" %
          (mae_net, mae_hand))


if __name__ == "__main__":
    main()
