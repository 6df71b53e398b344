# A tiny Standard MIDI File writer (format 1, standard library only) for the tune and the fanfare.
"""Build tracks from absolute-tick events and write them as one format-1 file.

Events are sorted by tick; at equal ticks note-offs come first, then
controller and program changes, then note-ons, so a note that ends where
the next one starts never swallows it and every channel is set up before it
sounds.
"""

import struct

# Order of events sharing one tick: meta, note-off, set-up, note-on.
_META, _NOTE_OFF, _SETUP, _NOTE_ON = 0, 1, 2, 3


def _var_len(value):
    """The variable-length quantity that precedes every event."""
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


class Track:
    """One track: events placed at absolute ticks, closed at a fixed end tick."""

    def __init__(self, name):
        self.events = []
        self.meta(0, 0x03, name.encode("ascii"))

    def meta(self, tick, kind, data):
        self.events.append((tick, _META, bytes([0xFF, kind]) + _var_len(len(data)) + data))

    def tempo(self, tick, bpm):
        micros = round(60_000_000 / bpm)
        self.meta(tick, 0x51, micros.to_bytes(3, "big"))

    def time_signature(self, tick, numerator, denominator_power):
        self.meta(tick, 0x58, bytes([numerator, denominator_power, 24, 8]))

    def program(self, tick, channel, program):
        self.events.append((tick, _SETUP, bytes([0xC0 | channel, program])))

    def controller(self, tick, channel, number, value):
        self.events.append((tick, _SETUP, bytes([0xB0 | channel, number, value])))

    def note(self, tick, channel, key, velocity, length):
        if length <= 0:
            raise ValueError("a note needs a positive length")
        self.events.append((tick, _NOTE_ON, bytes([0x90 | channel, key, velocity])))
        self.events.append((tick + length, _NOTE_OFF, bytes([0x80 | channel, key, 0])))

    def chunk(self, end_tick):
        """The MTrk chunk, its End of Track placed exactly at end_tick."""
        body = bytearray()
        now = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            if tick > end_tick:
                raise ValueError("an event lies after the end of the track")
            body += _var_len(tick - now) + data
            now = tick
        body += _var_len(end_tick - now) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def write(path, ticks_per_beat, tracks, end_tick):
    """Write a format-1 file whose every track ends at end_tick."""
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), ticks_per_beat)
    with open(path, "wb") as out:
        out.write(header)
        for track in tracks:
            out.write(track.chunk(end_tick))
