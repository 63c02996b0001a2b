"""Writing and reading the engine's network files (the format read by
src/eval/network.cpp): a 56-byte header, then the quantized weights,
little-endian."""
import struct

import numpy as np

MAGIC = b"MARLIXNN"
VERSION = 1
INPUTS = 768
ACTIVATION_CLIPPED_RELU = 1
ACTIVATION_LIMIT = 255  # the first layer's scale: the clipped ReLU's top
OUTPUT_WEIGHT_SCALE = 64
HEADER = struct.Struct("<8s9I4xQ")
assert HEADER.size == 56


def fnv1a64(data):
    """FNV-1a, 64 bits: the payload's checksum."""
    h = 0xCBF29CE484222325
    for b in bytes(data):
        h = ((h ^ b) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return h


def quantize(ft_weight, ft_bias, out_weight, out_bias):
    """Float weights (feature rows (768, H), biases (H,), output (2H,), bias) to
    the integers the engine adds."""
    qa, qb = ACTIVATION_LIMIT, OUTPUT_WEIGHT_SCALE
    w1 = np.round(np.asarray(ft_weight, dtype=np.float64) * qa)
    b1 = np.round(np.asarray(ft_bias, dtype=np.float64) * qa)
    w2 = np.round(np.asarray(out_weight, dtype=np.float64) * qb)
    b2 = int(round(float(out_bias) * qa * qb))
    for name, a in (("feature weights", w1), ("feature biases", b1), ("output weights", w2)):
        if np.abs(a).max() > 32767:
            raise ValueError(name + " do not fit 16 bits")
    return w1.astype("<i2"), b1.astype("<i2"), w2.astype("<i2"), b2


def write(path, w1, b1, w2, b2, value_scale):
    hidden = w1.shape[1]
    assert w1.shape == (INPUTS, hidden) and b1.shape == (hidden,) and w2.shape == (2 * hidden,)
    payload = (np.ascontiguousarray(w1, dtype="<i2").tobytes() + np.ascontiguousarray(b1, dtype="<i2").tobytes() +
               np.ascontiguousarray(w2, dtype="<i2").tobytes() + struct.pack("<i", b2))
    header = HEADER.pack(MAGIC, VERSION, INPUTS, hidden, 1, ACTIVATION_CLIPPED_RELU, ACTIVATION_LIMIT,
                         OUTPUT_WEIGHT_SCALE, int(value_scale), len(payload), fnv1a64(payload))
    with open(path, "wb") as f:
        f.write(header + payload)


def read(path):
    """The integers of a network file: (w1, b1, w2, b2, value_scale)."""
    data = open(path, "rb").read()
    (magic, version, inputs, hidden, outputs, activation, limit, scale, value_scale, size,
     checksum) = HEADER.unpack_from(data)
    if magic != MAGIC or version != VERSION or inputs != INPUTS or outputs != 1:
        raise ValueError(path + " is not a network file of this format")
    payload = data[HEADER.size:]
    if len(payload) != size or fnv1a64(payload) != checksum:
        raise ValueError(path + " is truncated or corrupt")
    at = 0
    w1 = np.frombuffer(payload, "<i2", INPUTS * hidden, at).reshape(INPUTS, hidden)
    at += 2 * INPUTS * hidden
    b1 = np.frombuffer(payload, "<i2", hidden, at)
    at += 2 * hidden
    w2 = np.frombuffer(payload, "<i2", 2 * hidden, at)
    at += 4 * hidden
    (b2,) = struct.unpack_from("<i", payload, at)
    return w1, b1, w2, b2, value_scale
