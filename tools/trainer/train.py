#!/usr/bin/python3
"""Trains the engine's network (768 -> H x 2 -> 1, clipped ReLU) on the records
of "marlix datagen" and exports the quantized network file.

The loss is the squared error between sigmoid(output) and a blend of the game
result and sigmoid(search score / scale), for the side to move; the output
times the scale is the network's value in 1/1000 pawn. Games whose number is a
multiple of --holdout-every are held out for validation (whole games, so that
no position of a held-out game is trained on).

Resumable: after every epoch the model, the optimiser and the epoch go to the
checkpoint; --resume goes on from it. Run with Debian's /usr/bin/python3, which
has python3-torch and python3-numpy.
"""
import argparse
import glob
import os
import sys
import time

import numpy as np
import torch

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import network_file  # noqa: E402
import records  # noqa: E402


def arguments():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--data", nargs="+", required=True, help="record files or folders of games-*.bin")
    p.add_argument("--out", required=True, help="the network file to write")
    p.add_argument("--checkpoint", required=True, help="checkpoint file (written every epoch)")
    p.add_argument("--resume", action="store_true", help="go on from the checkpoint")
    p.add_argument("--hidden", type=int, default=256)
    p.add_argument("--epochs", type=int, default=10)
    p.add_argument("--batch", type=int, default=16384)
    p.add_argument("--lr", type=float, default=1e-3)
    p.add_argument("--final-lr", type=float, default=5e-5, help="learning rate of the last epoch (cosine decay)")
    p.add_argument("--result-weight", type=float, default=0.3, help="weight of the game result in the target")
    p.add_argument("--scale", type=float, default=1500.0, help="score (1/1000 pawn) per unit of the output")
    p.add_argument("--holdout-every", type=int, default=50)
    p.add_argument("--threads", type=int, default=8)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--max-positions", type=int, default=0, help="use at most this many positions (0 = all)")
    return p.parse_args()


def data_files(paths):
    files = []
    for path in paths:
        files += sorted(glob.glob(os.path.join(path, "games-*.bin"))) if os.path.isdir(path) else [path]
    return files


def load(files, max_positions):
    """Every record of the files, decoded to feature indices once, with its
    targets and its game number (which decides what is held out)."""
    chunks = [np.asarray(records.open_records(f)) for f in files]
    all_records = np.concatenate(chunks) if chunks else np.zeros(0, records.RECORD)
    if max_positions:
        all_records = all_records[:max_positions]
    n = len(all_records)
    stm = np.empty((n, 32), dtype=np.int16)
    nstm = np.empty((n, 32), dtype=np.int16)
    step = 1 << 20
    for at in range(0, n, step):
        s, o = records.features(all_records[at:at + step])
        stm[at:at + step] = s
        nstm[at:at + step] = o
    score, result = records.targets(all_records)
    g = all_records["game"].astype(np.int64)
    game = g[:, 0] | (g[:, 1] << 8) | (g[:, 2] << 16)
    return stm, nstm, score, result, game


class Net(torch.nn.Module):
    def __init__(self, hidden):
        super().__init__()
        self.features = torch.nn.EmbeddingBag(records.INPUTS + 1, hidden, mode="sum", padding_idx=records.NO_FEATURE)
        self.bias = torch.nn.Parameter(torch.zeros(hidden))
        self.output = torch.nn.Linear(2 * hidden, 1)
        with torch.no_grad():
            self.features.weight.normal_(0, 0.05)
            self.features.weight[records.NO_FEATURE].zero_()
            self.output.weight.normal_(0, 0.05)
            self.output.bias.zero_()

    def forward(self, stm, nstm):
        us = self.features(stm) + self.bias
        them = self.features(nstm) + self.bias
        return self.output(torch.clamp(torch.cat([us, them], dim=1), 0.0, 1.0)).squeeze(1)

    def clip(self):
        # The engine adds up to 32 rows and a bias in 16 bits at the scale 255.
        with torch.no_grad():
            self.features.weight.clamp_(-1.98, 1.98)
            self.bias.clamp_(-1.98, 1.98)


def loss_of(net, stm, nstm, score, result, args):
    target = args.result_weight * result + (1 - args.result_weight) * torch.sigmoid(score / args.scale)
    return torch.mean((torch.sigmoid(net(stm, nstm)) - target) ** 2)


def batches(indices, batch):
    for at in range(0, len(indices), batch):
        yield indices[at:at + batch]


def tensors(data, idx):
    stm, nstm, score, result = data
    return (torch.from_numpy(stm[idx].astype(np.int64)), torch.from_numpy(nstm[idx].astype(np.int64)),
            torch.from_numpy(score[idx]), torch.from_numpy(result[idx]))


def validate(net, data, indices, args):
    total, count = 0.0, 0
    with torch.no_grad():
        for idx in batches(indices, 65536):
            loss = loss_of(net, *tensors(data, idx), args)
            total += float(loss) * len(idx)
            count += len(idx)
    return total / max(count, 1)


def export(net, path, scale):
    w1 = net.features.weight.detach().numpy()[:records.INPUTS]
    b1 = net.bias.detach().numpy()
    w2 = net.output.weight.detach().numpy()[0]
    b2 = float(net.output.bias.detach().numpy()[0])
    network_file.write(path, *network_file.quantize(w1, b1, w2, b2), value_scale=scale)


def main():
    args = arguments()
    torch.set_num_threads(args.threads)
    torch.manual_seed(args.seed)
    files = data_files(args.data)
    started = time.time()
    stm, nstm, score, result, game = load(files, args.max_positions)
    held = (game % args.holdout_every) == 0
    train_idx = np.nonzero(~held)[0]
    valid_idx = np.nonzero(held)[0]
    print("data: %d files, %d positions (%d trained on, %d held out), read in %.1f s" %
          (len(files), len(stm), len(train_idx), len(valid_idx), time.time() - started), flush=True)
    data = (stm, nstm, score, result)

    net = Net(args.hidden)
    optimiser = torch.optim.Adam(net.parameters(), lr=args.lr)
    first_epoch = 0
    if args.resume and os.path.exists(args.checkpoint):
        state = torch.load(args.checkpoint)
        net.load_state_dict(state["net"])
        optimiser.load_state_dict(state["optimiser"])
        first_epoch = state["epoch"]
        print("resumed after epoch %d" % first_epoch, flush=True)
    rng = np.random.default_rng(args.seed)
    for epoch in range(first_epoch):
        rng.permutation(len(train_idx))  # the same shuffles as an unbroken run

    for epoch in range(first_epoch, args.epochs):
        progress = epoch / max(args.epochs - 1, 1)
        lr = args.final_lr + (args.lr - args.final_lr) * 0.5 * (1 + np.cos(np.pi * progress))
        for group in optimiser.param_groups:
            group["lr"] = lr
        order = train_idx[rng.permutation(len(train_idx))]
        start = time.time()
        total, count = 0.0, 0
        for idx in batches(order, args.batch):
            loss = loss_of(net, *tensors(data, idx), args)
            optimiser.zero_grad()
            loss.backward()
            optimiser.step()
            net.clip()
            total += float(loss) * len(idx)
            count += len(idx)
        seconds = time.time() - start
        valid = validate(net, data, valid_idx, args)
        print("epoch %d: train loss %.6f, validation loss %.6f, lr %.2e, %.1f s, %.0f positions/s" %
              (epoch + 1, total / max(count, 1), valid, lr, seconds, count / max(seconds, 1e-9)), flush=True)
        torch.save({"net": net.state_dict(), "optimiser": optimiser.state_dict(), "epoch": epoch + 1,
                    "args": vars(args)}, args.checkpoint + ".tmp")
        os.replace(args.checkpoint + ".tmp", args.checkpoint)
        export(net, args.out, args.scale)
    print("network written to %s (%.1f s in all)" % (args.out, time.time() - started), flush=True)


if __name__ == "__main__":
    main()
