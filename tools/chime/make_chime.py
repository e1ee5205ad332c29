#!/usr/bin/python3
"""Writes Tavora's start-up chime: a short two-note bell, 16-bit mono PCM.

The sound is computed, not recorded, so every build writes the same bytes.
Usage: make_chime.py <output.wav>
"""
import math
import struct
import sys
import wave

RATE = 22050
# Two bell-like notes (E5 then B5), each with a soft overtone, overlapping.
NOTES = [(0.00, 659.25), (0.14, 987.77)]
LENGTH = 0.9  # seconds
DECAY = 5.0   # per second


def sample(t):
    value = 0.0
    for start, freq in NOTES:
        if t < start:
            continue
        local = t - start
        attack = min(1.0, local / 0.005)
        envelope = attack * math.exp(-DECAY * local)
        value += envelope * (math.sin(2 * math.pi * freq * local)
                             + 0.3 * math.sin(2 * math.pi * 2 * freq * local))
    return value


def main(path):
    frames = int(RATE * LENGTH)
    raw = [sample(i / RATE) for i in range(frames)]
    peak = max(abs(v) for v in raw)
    scale = 0.6 * 32767 / peak
    data = b"".join(struct.pack("<h", int(round(v * scale))) for v in raw)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(data)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_chime.py <output.wav>")
    main(sys.argv[1])
