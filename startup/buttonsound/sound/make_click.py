"""Writes the button-sound program's click, WATERDROP.wav: a drop of water as a sine whose
pitch rises quickly while it fades, 16-bit mono at 22050 Hz, 70 ms long. Made from these numbers
at build time, the same bytes every time."""

import math
import struct
import sys
import wave

RATE = 22050
LENGTH_S = 0.070
# The drop's "plink": the pitch climbs from 700 Hz to 1900 Hz in the first 20 ms and holds.
START_HZ, END_HZ, SWEEP_S = 700.0, 1900.0, 0.020
# 2 ms to full level (no click at the start), then a decay to about 1 % by the end.
ATTACK_S, DECAY_PER_S = 0.002, 65.0
PEAK = 0.6 * 32767


def samples():
    phase = 0.0
    for n in range(int(RATE * LENGTH_S)):
        t = n / RATE
        hz = START_HZ + (END_HZ - START_HZ) * min(t / SWEEP_S, 1.0)
        phase += 2 * math.pi * hz / RATE
        envelope = min(t / ATTACK_S, 1.0) * math.exp(-DECAY_PER_S * t)
        yield int(round(PEAK * envelope * math.sin(phase)))


def main(path):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", s) for s in samples()))


if __name__ == "__main__":
    main(sys.argv[1])
