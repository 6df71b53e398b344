# Writes the game's background tune: eight bars in A minor at 100 beats a minute that loop seamlessly.
"""Usage: compose_tune.py OUT.mid

The tune is made for listening to where it is and how fast it goes:
- a kick drum and a bass note fall on every beat, so a change of tempo is
  heard at once, whatever the speed;
- every channel is panned to the centre and sends nothing to reverb or
  chorus, and only instruments whose samples sound centred in the General
  MIDI SoundFont are used, so the player's balance alone places the tune;
- every note ends before the last tick and the file ends exactly on the
  bar line, so seeking back to tick 0 at the end loops without a seam.
"""

import sys

import smf

TICKS_PER_BEAT = 480
BEATS_PER_BAR = 4
BARS = 8
BPM = 100
END_TICK = BARS * BEATS_PER_BAR * TICKS_PER_BEAT

BASS, PAD, MELODY, DRUMS = 0, 1, 2, 9
FINGER_BASS, WARM_PAD, VIBRAPHONE = 33, 88, 11
KICK, SIDE_STICK = 36, 37

# One chord a bar: the bass root and the pad's three voices (MIDI keys).
CHORDS = [
    (45, (57, 60, 64)),  # A minor
    (41, (57, 60, 65)),  # F major
    (48, (55, 60, 64)),  # C major
    (43, (55, 59, 62)),  # G major
    (45, (57, 60, 64)),  # A minor
    (41, (57, 60, 65)),  # F major
    (38, (57, 62, 65)),  # D minor
    (40, (56, 59, 64)),  # E major, leading back to A minor
]

# The melody, bar by bar: (beat within the bar, length in beats, key).
MELODY_BARS = [
    [(0, 1, 69), (1, 0.5, 72), (1.5, 0.5, 76), (2, 1, 81), (3, 0.5, 79), (3.5, 0.5, 76)],
    [(0, 1.5, 77), (1.5, 0.5, 76), (2, 1, 72), (3, 1, 69)],
    [(0, 0.5, 67), (0.5, 0.5, 72), (1, 1, 76), (2, 1, 79), (3, 0.5, 76), (3.5, 0.5, 72)],
    [(0, 1.5, 74), (1.5, 0.5, 71), (2, 2, 67)],
    [(0, 0.5, 69), (0.5, 0.5, 72), (1, 1, 76), (2, 1, 81), (3, 1, 84)],
    [(0, 1, 81), (1, 0.5, 77), (1.5, 0.5, 81), (2, 1, 84), (3, 1, 81)],
    [(0, 1, 86), (1, 0.5, 84), (1.5, 0.5, 81), (2, 1, 77), (3, 1, 74)],
    [(0, 1, 76), (1, 1, 80), (2, 1.5, 83)],
]

# Bass pattern within a bar: the interval above the root on each beat.
BASS_STEPS = [0, 0, 7, 12]


def ticks(beats):
    return round(beats * TICKS_PER_BEAT)


def set_up(track, channel, program, volume):
    """Centre the channel, silence its effect sends and choose its sound."""
    if program is not None:
        track.program(0, channel, program)
    track.controller(0, channel, 7, volume)
    track.controller(0, channel, 10, 64)
    track.controller(0, channel, 91, 0)
    track.controller(0, channel, 93, 0)


def bass_track():
    track = smf.Track("Bass")
    set_up(track, BASS, FINGER_BASS, 112)
    for bar, (root, _) in enumerate(CHORDS):
        for beat, step in enumerate(BASS_STEPS):
            start = ticks(bar * BEATS_PER_BAR + beat)
            accent = 112 if beat == 0 else 96
            track.note(start, BASS, root + step, accent, ticks(0.8))
    return track


def pad_track():
    track = smf.Track("Pad")
    set_up(track, PAD, WARM_PAD, 72)
    for bar, (_, voices) in enumerate(CHORDS):
        start = ticks(bar * BEATS_PER_BAR)
        for key in voices:
            track.note(start, PAD, key, 64, ticks(BEATS_PER_BAR) - 20)
    return track


def melody_track():
    track = smf.Track("Melody")
    set_up(track, MELODY, VIBRAPHONE, 100)
    for bar, notes in enumerate(MELODY_BARS):
        for beat, length, key in notes:
            start = ticks(bar * BEATS_PER_BAR + beat)
            velocity = 96 if beat == int(beat) else 84
            track.note(start, MELODY, key, velocity, ticks(length) - 20)
    return track


def drum_track():
    track = smf.Track("Drums")
    set_up(track, DRUMS, None, 110)
    for beat in range(BARS * BEATS_PER_BAR):
        start = ticks(beat)
        track.note(start, DRUMS, KICK, 110 if beat % 4 == 0 else 100, ticks(0.25))
        if beat % 2 == 1:
            track.note(start, DRUMS, SIDE_STICK, 70, ticks(0.25))
    return track


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    conductor = smf.Track("Zumo loop")
    conductor.tempo(0, BPM)
    conductor.time_signature(0, BEATS_PER_BAR, 2)
    tracks = [conductor, bass_track(), pad_track(), melody_track(), drum_track()]
    smf.write(sys.argv[1], TICKS_PER_BEAT, tracks, END_TICK)


if __name__ == "__main__":
    main()
