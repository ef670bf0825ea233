#!/usr/bin/env python3
"""Writes the game's sound effects and music loop as WAV files (synthesised, no samples)."""
import math
import struct
import sys
import wave
from pathlib import Path

RATE = 22050


def tone(freq, seconds, volume=0.5, attack=0.005, decay=None, shape="sine"):
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay:
            env *= math.exp(-t / decay)
        phase = 2 * math.pi * freq * t
        if shape == "square":
            v = 1.0 if math.sin(phase) >= 0 else -1.0
        elif shape == "tri":
            v = 2 / math.pi * math.asin(math.sin(phase))
        else:
            v = math.sin(phase)
        out.append(v * env * volume)
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def write(path, samples):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in samples))


def music():
    # A calm four-bar loop: bass and an arpeggio over C, A minor, F and G.
    chords = [(261.63, 329.63, 392.0), (220.0, 261.63, 329.63), (174.61, 220.0, 261.63), (196.0, 246.94, 293.66)]
    bars = []
    for root, third, fifth in chords:
        bass = tone(root / 2, 2.0, 0.18, attack=0.02, decay=1.5, shape="tri")
        notes = concat(*[tone(f, 0.25, 0.12, attack=0.01, decay=0.2) for f in (root, third, fifth, third * 2) * 2])
        bars.append(mix(bass, notes))
    return concat(*bars)


def main(folder):
    out = Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    write(out / "button_click.wav", tone(1200, 0.06, 0.5, attack=0.001, decay=0.015, shape="tri"))
    write(out / "correct_answer.wav", concat(tone(523.25, 0.09, 0.4, decay=0.1), tone(659.25, 0.09, 0.4, decay=0.1), tone(783.99, 0.25, 0.4, decay=0.15)))
    write(out / "wrong_answer.wav", mix(tone(140, 0.35, 0.35, decay=0.2, shape="square"), tone(147, 0.35, 0.25, decay=0.2, shape="square")))
    write(out / "music.wav", music())


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets" / "sounds")
