# The tune through a real sound server never runs dry: no more silent gaps than paplay alone there.
"""paplay, the reference client with its own default buffer, plays a tone alone into the server's
default sink, then the game plays its tune there; the sink's monitor is recorded and the
exact-silence gaps of each counted over the same length of stretch, first on an idle machine,
then with one CPU kept busy by another process. Neither plays beside the other: through PipeWire
the whole graph runs the shortest cycle any client asks for, so a reference beside the game
would share the game's cycle and could not show what that cycle costs. The graph's quantum
while each plays is printed beside its count. The reference shows what the server itself loses
in those conditions, and proves the detector on a sound that has no gap."""

import math
import os
import struct
import subprocess
import sys
import time
import wave

import capture
from harness import PYTHON, stop_process, wait_until
from sound_server import LONG_LATENCY_MSEC, RATE
from test_game import GamePlay
from test_sound_server import ServerTestCase

# Long enough to see a gap that comes every few seconds; the whole test stays within minutes.
STRETCH = float(os.environ.get("ZUMO_E2E_GAP_SECONDS", "20"))
LOADS = ("idle", "one CPU busy")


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
    """The gaps of one recording over one stretch, and the graph's cycle meanwhile."""

    def __init__(self, lengths, quantum):
        self.count = len(lengths)
        self.longest_ms = max(lengths, default=0) * 1000 / RATE
        self.quantum = quantum

    def __str__(self):
        cycle = "" if self.quantum is None else ", graph quantum %d frames" % self.quantum
        return "%d gaps (longest %.1f ms%s)" % (self.count, self.longest_ms, cycle)


class ServerGapsTestCase(ServerTestCase, GamePlay):

    def gaps_over_stretch(self, recording):
        """The gaps the recording has over a stretch from now on, and the graph's quantum at its
        start."""
        start = recording.frames() + RATE // 10
        quantum = self.server.graph_quantum()
        count = int(STRETCH * RATE)
        wait_until(lambda: recording.frames() >= start + count, STRETCH + 15,
                   "%.0f s recorded from the sink" % STRETCH, interval=0.5)
        left, right = recording.capture.read(start, count)
        self.assertGreater(capture.rms(left) + capture.rms(right), 1e-3, "heard throughout")
        return Gaps(capture.silent_gaps(left, right), quantum)

    def idle_and_busy(self, recording):
        found = []
        for load in LOADS:
            busy = None
            if load != "idle":
                busy = subprocess.Popen([PYTHON, "-c", "while True: pass"],
                                        start_new_session=True)
                self.addCleanup(stop_process, busy)
                time.sleep(0.5)
            found.append(self.gaps_over_stretch(recording))
            stop_process(busy)
        return found

    def measure(self, server_name, allowed):
        """paplay alone, then the game, each idle and with one CPU busy: the tune's gaps within
        allowed(paplay's gaps) under the same load."""
        self.server.start()
        # A recorder that asks for a short latency would set the graph's cycle itself.
        recording = self.server.record(latency_msec=LONG_LATENCY_MSEC)
        tone = os.path.join(self.folder, "tone.wav")
        write_tone(tone, 2 * len(LOADS) * STRETCH + 20)
        paplay = subprocess.Popen(["paplay", tone], env=self.server.client_env(),
                                  stderr=self.server_log, start_new_session=True)
        self.addCleanup(stop_process, paplay)
        recording.first_sound_at(timeout=10.0)
        references = self.idle_and_busy(recording)
        stop_process(paplay)

        game = self.start_game(**self.server_environment())
        self.desktop.key("F5")
        wait_until(lambda: self.position(game), 10, "coordinates after F5")
        wait_until(lambda: self.server.sink_inputs(), 10, "the game's stream")
        time.sleep(1.0)
        tunes = self.idle_and_busy(recording)
        for load, tune, reference in zip(LOADS, tunes, references):
            report("%s, %s, %.0f s: the game %s; paplay alone before it %s"
                   % (server_name, load, STRETCH, tune, reference))
        for load, tune, reference in zip(LOADS, tunes, references):
            self.assertLessEqual(tune.count, allowed(reference.count),
                                 "%s, %s: the game %s against paplay's %s"
                                 % (server_name, load, tune, reference))


class ServerGapsTest(ServerGapsTestCase):

    def test_pulseaudio_plays_the_tune_without_a_gap(self):
        # Through PulseAudio the tune has no gap in 20 s, idle or with one CPU busy, where
        # paplay alone before it has none either.
        self.measure("PulseAudio", lambda reference: reference)

    def test_pipewire_loses_no_more_than_the_reference(self):
        # Through PipeWire's PulseAudio interface the tune has no more gaps than paplay alone
        # before it, but for the cycles a loaded machine misses before the stream lengthens its
        # own (two for each step) and two a minute (the figures are printed).
        self.use_pipewire()
        self.measure("PipeWire", lambda reference: reference + 4 + int(2 * STRETCH / 60))
