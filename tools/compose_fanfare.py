# Writes the victory fanfare: a quick rising trumpet call that lands on a full C major brass chord.
"""Usage: compose_fanfare.py OUT.mid"""

import sys

import smf

TICKS_PER_BEAT = 480
BPM = 160
TRUMPET, BRASS, TIMPANI = 56, 61, 47
LEAD, CHORD, DRUM = 0, 1, 2

# The call: (start in beats, length in beats, key).
CALL = [(0, 0.25, 67), (0.25, 0.25, 72), (0.5, 0.25, 76), (0.75, 2.25, 79)]
# The chord that the call lands on, with the timpani beneath it.
LANDING = 0.75
LANDING_CHORD = [60, 64, 67, 72]
TIMPANI_KEYS = [48, 36]
END_BEATS = 3.5


def ticks(beats):
    return round(beats * TICKS_PER_BEAT)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    track = smf.Track("Fanfare")
    track.tempo(0, BPM)
    for channel, program in ((LEAD, TRUMPET), (CHORD, BRASS), (DRUM, TIMPANI)):
        track.program(0, channel, program)
        track.controller(0, channel, 10, 64)
        track.controller(0, channel, 91, 0)
        track.controller(0, channel, 93, 0)
    for start, length, key in CALL:
        track.note(ticks(start), LEAD, key, 120, ticks(length) - 10)
    for key in LANDING_CHORD:
        track.note(ticks(LANDING), CHORD, key, 110, ticks(2.25) - 10)
    for key in TIMPANI_KEYS:
        track.note(ticks(LANDING), DRUM, key, 120, ticks(2))
    smf.write(sys.argv[1], TICKS_PER_BEAT, [track], ticks(END_BEATS))


if __name__ == "__main__":
    main()
