#!/usr/bin/env python3
"""Writes every sound of the game's content: the cue sounds of the mission flow and the
looping background music, as 22.05 kHz 16-bit mono WAV files in content/assets/audio/.

    python3 tools/make_sounds.py                 # writes them all
    python3 tools/make_sounds.py --out DIR       # somewhere else

Everything is made from sine waves and a few of their harmonics by plain arithmetic (no random
source), so each run writes the same bytes. Only the standard library is used.
"""

import argparse
import math
import os
import struct
import wave

RATE = 22050
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# ---------------------------------------------------------------------------------------------
# Voices: functions of the phase (in cycles) giving -1..1


def sine(phase):
    return math.sin(2 * math.pi * phase)


def soft_square(phase):
    """A square wave's first three odd harmonics: hollow like a square, without its buzz."""
    p = 2 * math.pi * phase
    return (math.sin(p) + math.sin(3 * p) / 3 + math.sin(5 * p) / 5) * 0.8


def bell(phase):
    """A sine with a touch of its octave and twelfth, for the chimes."""
    p = 2 * math.pi * phase
    return math.sin(p) * 0.75 + math.sin(2 * p) * 0.18 + math.sin(3 * p) * 0.07


def note_hz(name):
    """"A4" is 440 Hz; sharps as "C#5", flats as "Eb4"."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 440.0 * 2 ** ((semis + 12 * (int(rest) - 4)) / 12)


# ---------------------------------------------------------------------------------------------
# Rendering into a buffer of floats


def envelope(t, length, attack, release):
    """Rises over `attack` s, falls over the last `release` s of `length`, smoothly (raised
    cosine), so notes never click."""
    if t < 0 or t >= length:
        return 0.0
    a = 1.0 if attack <= 0 else min(1.0, t / attack)
    r = 1.0 if release <= 0 else min(1.0, (length - t) / release)
    return (0.5 - 0.5 * math.cos(math.pi * a)) * (0.5 - 0.5 * math.cos(math.pi * r))


def add_note(buf, start, length, hz, voice=sine, gain=0.5, attack=0.005, release=0.05,
             decay=0.0, glide_to=None, wrap=False):
    """Adds one note to `buf` from `start` s for `length` s. `decay` (1/s) fades it
    exponentially as it sounds; `glide_to` slides the pitch there over the note; `wrap` adds
    what runs past the end of the buffer to its start (for loops)."""
    first = int(round(start * RATE))
    count = int(round(length * RATE))
    phase = 0.0
    for i in range(count):
        t = i / RATE
        f = hz if glide_to is None else hz + (glide_to - hz) * (t / length)
        phase += f / RATE
        v = voice(phase) * gain * envelope(t, length, attack, release)
        if decay:
            v *= math.exp(-decay * t)
        j = first + i
        if j >= len(buf):
            if not wrap:
                break
            j %= len(buf)
        buf[j] += v


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def write(path, buf, peak=0.8):
    """Scales `buf` to `peak` of full scale and writes it as 16-bit mono."""
    top = max(abs(v) for v in buf) or 1.0
    scale = peak * 32767 / top
    frames = b"".join(struct.pack("<h", int(round(v * scale))) for v in buf)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


# ---------------------------------------------------------------------------------------------
# The cues: each keeps the name and length the game's content has always had


def click():
    buf = silence(0.05)
    add_note(buf, 0, 0.05, 1800, sine, attack=0.001, release=0.01, decay=90)
    add_note(buf, 0, 0.05, 3600, sine, gain=0.15, attack=0.001, release=0.01, decay=160)
    return buf


def popup():
    buf = silence(0.15)
    add_note(buf, 0, 0.15, 620, sine, attack=0.005, release=0.06, glide_to=1240)
    return buf


def task():
    buf = silence(0.25)
    add_note(buf, 0, 0.25, note_hz("G5"), bell, attack=0.003, release=0.08, decay=8)
    add_note(buf, 0.09, 0.16, note_hz("C6"), bell, attack=0.003, release=0.08, decay=8)
    return buf


def correct():
    buf = silence(0.2)
    add_note(buf, 0, 0.1, note_hz("C6"), bell, attack=0.003, release=0.03, decay=6)
    add_note(buf, 0.08, 0.12, note_hz("E6"), bell, attack=0.003, release=0.06, decay=6)
    return buf


def wrong():
    buf = silence(0.2)
    add_note(buf, 0, 0.2, 220, soft_square, gain=0.4, attack=0.005, release=0.06,
             glide_to=170)
    return buf


def win():
    buf = silence(0.4)
    for i, n in enumerate(["C5", "E5", "G5"]):
        add_note(buf, i * 0.07, 0.12, note_hz(n), bell, attack=0.003, release=0.05, decay=5)
    add_note(buf, 0.21, 0.19, note_hz("C6"), bell, gain=0.6, attack=0.003, release=0.12,
             decay=4)
    return buf


def lose():
    buf = silence(0.4)
    for i, n in enumerate(["G4", "Eb4"]):
        add_note(buf, i * 0.11, 0.14, note_hz(n), soft_square, gain=0.35, attack=0.005,
                 release=0.05)
    add_note(buf, 0.22, 0.18, note_hz("C4"), soft_square, gain=0.4, attack=0.005,
             release=0.12, glide_to=note_hz("C4") * 0.97)
    return buf


# ---------------------------------------------------------------------------------------------
# The music: four bars of C, A minor, F and G at 80 beats a minute, 12 s, made to loop (notes
# that ring past the end are wrapped round to the start)

BEAT = 0.75
CHORDS = [("C3", ["C4", "E4", "G4"]), ("A2", ["A3", "C4", "E4"]),
          ("F2", ["F3", "A3", "C4"]), ("G2", ["G3", "B3", "D4"])]
TUNE = [  # (beat, beats, note) over the 16 beats
    (0, 1.5, "E5"), (1.5, 0.5, "D5"), (2, 2, "C5"),
    (4, 1.5, "C5"), (5.5, 0.5, "D5"), (6, 2, "E5"),
    (8, 1, "F5"), (9, 1, "E5"), (10, 2, "C5"),
    (12, 1.5, "D5"), (13.5, 0.5, "E5"), (14, 2, "D5"),
]


def music():
    buf = silence(len(CHORDS) * 4 * BEAT)
    for bar, (root, triad) in enumerate(CHORDS):
        start = bar * 4 * BEAT
        for n in triad:  # the pad: slow in, slow out, overlapping the next bar a little
            add_note(buf, start, 4 * BEAT + 0.3, note_hz(n), sine, gain=0.12, attack=0.4,
                     release=0.8, wrap=True)
        for beat in range(4):  # the bass: root and fifth on the beats
            hz = note_hz(root) * (1.5 if beat % 2 else 1.0)
            add_note(buf, start + beat * BEAT, BEAT * 0.9, hz, sine, gain=0.3, attack=0.01,
                     release=0.2, decay=1.5)
        for step in range(8):  # a soft arpeggio in eighths
            n = triad[[0, 1, 2, 1][step % 4]]
            add_note(buf, start + step * BEAT / 2, BEAT / 2, note_hz(n) * 2, soft_square,
                     gain=0.05, attack=0.01, release=0.15, decay=3)
    for beat, beats, n in TUNE:
        add_note(buf, beat * BEAT, beats * BEAT, note_hz(n), sine, gain=0.16, attack=0.03,
                 release=0.25, decay=0.6, wrap=True)
    return buf


def tick():
    """The clock's last ten seconds: a short dry wood-block knock, one per second."""
    buf = silence(0.08)
    add_note(buf, 0, 0.08, 1250, sine, gain=0.6, attack=0.001, release=0.02, decay=55)
    add_note(buf, 0, 0.08, 2500, sine, gain=0.2, attack=0.001, release=0.02, decay=90)
    return buf


def bite():
    """The player is bitten: a low thud under a falling snarl, short enough to repeat."""
    buf = silence(0.3)
    add_note(buf, 0, 0.3, 150, soft_square, gain=0.5, attack=0.002, release=0.08,
             decay=10, glide_to=70)
    add_note(buf, 0, 0.12, 520, soft_square, gain=0.25, attack=0.002, release=0.04,
             decay=25, glide_to=260)
    return buf


SOUNDS = {"click": click, "popup": popup, "task": task, "correct": correct, "wrong": wrong,
          "win": win, "lose": lose, "music": music, "tick": tick, "bite": bite}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "content", "assets", "audio"),
                    help="the folder to write to (default: the content's audio folder)")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, make in SOUNDS.items():
        path = os.path.join(args.out, name + ".wav")
        buf = make()
        write(path, buf, 0.6 if name == "music" else 0.8)
        print(f"{path}: {len(buf) / RATE:.2f} s, {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main()
