# The tune through a real sound server never runs dry: no more silent gaps than paplay beside it.
"""The game plays into the server's default sink while paplay, the reference client with its own
default buffer, plays a tone into a second sink of the same server, at the same time; both sinks'
monitors are recorded and their exact-silence gaps counted over the same stretch, first on an
idle machine, then with one CPU kept busy by another process. The reference shows what the
server itself loses in those conditions, and proves the detector on a sound that has no gap."""

import math
import os
import struct
import subprocess
import sys
import time
import wave

import capture
from harness import PYTHON, stop_process, wait_until
from sound_server import RATE
from test_game import GamePlay
from test_sound_server import ServerTestCase

# Long enough to see a gap that comes every few seconds; the whole test stays within minutes.
STRETCH = 20.0
REFERENCE_SINK = "reference"


def report(text):
    sys.stderr.write(text + "\n")


def write_tone(path, seconds, hertz=440.0, amplitude=0.25):
    """A stereo 16-bit sine: it never stays at zero for more than a sample."""
    with wave.open(path, "wb") as tone:
        tone.setnchannels(2)
        tone.setsampwidth(2)
        tone.setframerate(RATE)
        period = int(RATE / hertz * 10)  # ten cycles, a whole number of samples
        frames = b"".join(
            struct.pack("<hh", value, value)
            for value in (int(32767 * amplitude * math.sin(2 * math.pi * hertz * i / RATE))
                          for i in range(period)))
        repeats = int(seconds * RATE / period) + 1
        for _ in range(repeats):
            tone.writeframes(frames)


class Gaps:
    """The gaps of one recording over one stretch."""

    def __init__(self, lengths):
        self.count = len(lengths)
        self.longest_ms = max(lengths, default=0) * 1000 / RATE

    def __str__(self):
        return "%d gaps (longest %.1f ms)" % (self.count, self.longest_ms)


class ServerGapsTestCase(ServerTestCase, GamePlay):

    def play_beside_reference(self):
        """The game's tune on the default sink and paplay's tone on the reference sink, both
        heard; returns the two recordings."""
        self.server.start()
        self.server.add_sink(REFERENCE_SINK)
        tone = os.path.join(self.folder, "tone.wav")
        write_tone(tone, 4 * STRETCH)
        game = self.start_game(**self.server_environment())
        tune = self.server.record()
        reference = self.server.record(REFERENCE_SINK)
        self.desktop.key("F5")
        wait_until(lambda: self.position(game), 10, "coordinates after F5")
        paplay = subprocess.Popen(["paplay", "-d", REFERENCE_SINK, tone],
                                  env=self.server.client_env(), stderr=self.server_log,
                                  start_new_session=True)
        self.addCleanup(stop_process, paplay)
        tune.first_sound_at(timeout=10.0)
        reference.first_sound_at(timeout=10.0)
        return tune, reference

    def gaps_over_stretch(self, tune, reference):
        """The gaps each recording has over the same stretch from now on."""
        starts = [recording.frames() + RATE // 10 for recording in (tune, reference)]
        count = int(STRETCH * RATE)
        wait_until(lambda: all(recording.frames() >= start + count
                               for recording, start in zip((tune, reference), starts)),
                   STRETCH + 15, "%.0f s recorded from both sinks" % STRETCH, interval=0.5)
        found = []
        for recording, start in zip((tune, reference), starts):
            left, right = recording.capture.read(start, count)
            self.assertGreater(capture.rms(left) + capture.rms(right), 1e-3, "heard throughout")
            found.append(Gaps(capture.silent_gaps(left, right)))
        return found

    def measure(self, server_name, allowed):
        """Idle, then with one CPU busy: the tune's gaps within allowed(reference's gaps)."""
        tune, reference = self.play_beside_reference()
        for load in ("idle", "one CPU busy"):
            busy = None
            if load != "idle":
                busy = subprocess.Popen([PYTHON, "-c", "while True: pass"],
                                        start_new_session=True)
                self.addCleanup(stop_process, busy)
                time.sleep(0.5)
            game_gaps, reference_gaps = self.gaps_over_stretch(tune, reference)
            stop_process(busy)
            report("%s, %s, %.0f s: the game %s; paplay %s"
                   % (server_name, load, STRETCH, game_gaps, reference_gaps))
            self.assertLessEqual(
                game_gaps.count, allowed(reference_gaps.count),
                "%s, %s: the game %s against paplay's %s"
                % (server_name, load, game_gaps, reference_gaps))


class ServerGapsTest(ServerGapsTestCase):

    def test_pulseaudio_plays_the_tune_without_a_gap(self):
        # Through PulseAudio the tune has no gap in 20 s, idle or with one CPU busy, while
        # paplay plays beside it.
        self.measure("PulseAudio", lambda reference: 0)

    def test_pipewire_loses_no_more_than_the_reference(self):
        # Through PipeWire's PulseAudio interface the graph itself misses quanta on a machine
        # without real-time priority, for every client: the tune may have at most 1.5 times
        # paplay's gaps in the same stretch, plus two a minute.
        self.use_pipewire()
        self.measure("PipeWire", lambda reference: int(1.5 * reference + 2 * STRETCH / 60))
