"""Reading the training records that "marlix datagen" writes (32 bytes each, the
layout documented in src/driver/training_record.h) as numpy arrays, and turning
them into the network's sparse feature indices."""
import numpy as np

RECORD = np.dtype([
    ("occupied", "<u8"),
    ("codes", "u1", (16,)),
    ("score", "<i2"),
    ("flags", "u1"),
    ("result", "u1"),
    ("fifty", "u1"),
    ("game", "u1", (3,)),
])
assert RECORD.itemsize == 32

KINDS = 6
INPUTS = 2 * KINDS * 64
NO_FEATURE = INPUTS  # the padding index: a zero row


def open_records(path):
    """The file's records as a read-only memory map (whole records only)."""
    import os
    count = os.path.getsize(path) // RECORD.itemsize
    if count == 0:
        return np.zeros(0, dtype=RECORD)
    return np.memmap(path, dtype=RECORD, mode="r", shape=(count,))


def squares_and_codes(records):
    """For each record, its 32 slots: square (0..63) and 4-bit code of each man in
    rising square order, and a mask of the slots in use."""
    n = len(records)
    occ = np.ascontiguousarray(records["occupied"]).astype("<u8")
    bits = np.unpackbits(occ.view(np.uint8).reshape(-1, 8), axis=1, bitorder="little")  # (n, 64)
    rows, squares = np.nonzero(bits)  # row-major: each record's squares rising
    count = bits.sum(axis=1).astype(np.int64)
    start = np.concatenate(([0], np.cumsum(count)[:-1]))
    slot = np.arange(len(rows)) - start[rows]
    square_slots = np.zeros((n, 32), dtype=np.int64)
    square_slots[rows, slot] = squares
    used = np.arange(32)[None, :] < count[:, None]
    codes = np.ascontiguousarray(records["codes"])
    nibbles = np.empty((n, 32), dtype=np.int64)
    nibbles[:, 0::2] = codes & 15
    nibbles[:, 1::2] = codes >> 4
    return square_slots, nibbles, used


def features(records):
    """Feature indices (n, 32) from the side to move's view and from the other
    side's, padded with NO_FEATURE, as the engine's FeatureIndex numbers them."""
    squares, nibbles, used = squares_and_codes(records)
    kind = nibbles & 7
    black = (nibbles >> 3) & 1
    white_to_move = (records["flags"] & 1).astype(np.int64)[:, None]
    # White's view: own men are White's; Black's view: the board turned.
    white_view = (black * KINDS + kind) * 64 + squares
    black_view = ((1 - black) * KINDS + kind) * 64 + (squares ^ 56)
    stm = np.where(white_to_move == 1, white_view, black_view)
    nstm = np.where(white_to_move == 1, black_view, white_view)
    stm = np.where(used, stm, NO_FEATURE)
    nstm = np.where(used, nstm, NO_FEATURE)
    return stm, nstm


def targets(records):
    """Score for the side to move (1/1000 pawn) and the result for the side to
    move (0 lost, 0.5 drawn, 1 won)."""
    score = records["score"].astype(np.float32)
    white = (records["flags"] & 1).astype(np.float32)
    result_white = records["result"].astype(np.float32) / 2
    result = np.where(white == 1, result_white, 1 - result_white)
    return score, result


LETTERS = "PNBRQK"


def fen(record):
    """The placement and side to move of one record, as FEN text."""
    squares, nibbles, used = squares_and_codes(np.asarray([record]))
    board = [None] * 64
    for sq, nib, u in zip(squares[0], nibbles[0], used[0]):
        if u:
            letter = LETTERS[nib & 7]
            board[sq] = letter.lower() if nib & 8 else letter
    rows = []
    for rank in range(7, -1, -1):
        row, empty = "", 0
        for file in range(8):
            p = board[8 * rank + file]
            if p is None:
                empty += 1
            else:
                row += (str(empty) if empty else "") + p
                empty = 0
        rows.append(row + (str(empty) if empty else ""))
    return "/".join(rows) + (" w" if record["flags"] & 1 else " b")
