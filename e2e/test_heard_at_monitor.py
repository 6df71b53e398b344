# A turn, a shot and a step's change of tempo pressed through X are heard at the sound server's sink soon after the key.
"""The game plays through the test's own server; the sink's monitor is read in 5 ms pieces
stamped on arrival (monitor.MonitorPieces) and keys are pressed through XTEST at a known moment.
Each figure runs from the key press to the first piece that carries the change, so it holds the
X path, the window, the engine, the server's queue and the recorder's own few milliseconds.

The bound is the median over several changes: a queue that a change has to wait behind (100 ms
or more) puts the median far beyond it, while a loaded machine's stall delays a change or two and
shows in the worst, which is reported.

A step's change of tempo is placed by the onsets of a tune of regular clicks that the test puts in
the game's working directory (the game plays a back.mid found there). Splices are heard as
clicks: the monitor's sharp steps are counted while turns come every 120-200 ms, idle and with
one CPU busy, each against the tune alone just before in the same run."""

import os
import random
import subprocess
import sys
import time
import unittest

import grid
from game_play import GamePlay
from harness import PYTHON, stop_process, wait_until
from monitor import MonitorPieces, XTestKeys, first_of_run, median, pan_of_balance
from sound_server import LONG_LATENCY_MSEC, SINK
from test_sound_server import ServerTestCase

TURNS = 10
SHOTS = 8
# From the key to the first piece at the monitor: 15-55 ms when the change is written over the
# server's queue at once (the X path, the window, the splice's margin, a graph cycle of 10.7 ms
# or more through PipeWire, the recorder's piece), 100 ms or more once it waits behind the queue.
MEDIAN_BOUND_MS = 60.0
# Each change is judged on this much of the monitor after its key.
JUDGED = 1.0
# sinezumo.wav, the effect of a shot that misses, and a little for the quiet ear to fall silent.
EFFECT_SECONDS = 0.9
TEMPO_CHANGES = 10
# The clicks of the regular tune: an eighth note at 100 beats a minute, 300 ms apart at rate 1.
CLICK_APART_SECONDS = 0.3
# Seconds of rapid turns, and of the tune alone, whose clicks are counted.
CLICK_SECONDS = float(os.environ.get("ZUMO_E2E_CLICK_SECONDS", "10"))
# Spare clicks allowed over the tune alone's, for a loaded machine's missed cycles.
SPARE_CLICKS = 2


def report(text):
    sys.stderr.write(text + "\n")


def figures(latencies):
    return "median %.1f ms, worst %.1f ms, all %s" % (
        median(latencies), max(latencies), " ".join("%.1f" % value for value in latencies))


def regular_clicks_midi():
    """A standard MIDI file of one track: 64 claves on the drum channel an eighth note apart at
    100 beats a minute, the track ending an interval after the last so the loop keeps the grid."""
    def number(value, count):
        return value.to_bytes(count, "big")

    def delta(ticks):
        groups = [ticks & 0x7f]
        while ticks > 127:
            ticks >>= 7
            groups.append(0x80 | (ticks & 0x7f))
        return bytes(reversed(groups))

    apart = 240
    track = delta(0) + b"\xff\x51\x03" + number(600000, 3)
    for note in range(64):
        track += delta(0 if note == 0 else apart - 30) + bytes([0x99, 75, 127])
        track += delta(30) + bytes([0x89, 75, 0])
    track += delta(apart - 30) + b"\xff\x2f\x00"
    return (b"MThd" + number(6, 4) + number(0, 2) + number(1, 2) + number(480, 2) +
            b"MTrk" + number(len(track), 4) + track)


def onsets(pieces):
    """The milliseconds (counted from the first piece) in which a click starts: eight times the
    energy of the millisecond 3 ms before, well above the tail of the last click, 20 ms at least
    after it."""
    energies = [energy for piece in pieces for energy in piece.milliseconds]
    loudest = max(energies, default=0.0)
    found = []
    for index in range(3, len(energies)):
        if (energies[index] > 8 * energies[index - 3] and energies[index] > loudest / 100
                and (not found or index - found[-1] >= 20)):
            found.append(index)
    return found


# Onsets looked at on either side of a change, each run at one tempo.
STEADY = 3


def change_at(found, first_after, old_apart, new_apart):
    """At which millisecond the tempo changed, from the onsets around it, or None. The tune's
    position is continuous across the change: counted in notes from the last onset heard before
    the key (at the old spacing) to each of the last onsets (at the new), it is the stretch
    before the change at the old spacing plus the stretch after it at the new. Each of the last
    onsets gives the change's moment, their mean is taken, and every note between must fall
    where that moment puts it. No single spacing is sorted into old or new: the note that
    straddles the change may come near either."""
    def steady(times, apart):
        return len(times) == STEADY and all(0.9 * apart < b - a < 1.1 * apart
                                            for a, b in zip(times, times[1:]))

    before = [at for at in found if at < first_after]
    after = [at for at in found if at >= first_after]
    if not steady(before[-STEADY:], old_apart) or not steady(after[-STEADY:], new_apart):
        return None
    last_old = before[-1]

    def notes_until(at, change):
        """Notes played from the last old onset to `at`, the tempo changing at `change`."""
        if at <= change:
            return (at - last_old) / old_apart
        return (change - last_old) / old_apart + (at - change) / new_apart

    # notes = (change - last_old) / old + (at - change) / new, solved for the change.
    moments = [last_old + (count - (at - last_old) / new_apart) / (1 / old_apart - 1 / new_apart)
               for count, at in enumerate(after, start=1)][-STEADY:]
    change = sum(moments) / len(moments)
    if not last_old <= change <= after[-STEADY]:
        return None
    if any(abs(notes_until(at, change) - count) > 0.15 for count, at in enumerate(after, start=1)):
        return None  # a note missed or doubled (a graph's missed cycle among them)
    return change


def sharp_steps(samples, window=480, factor=12.0, floor=0.02):
    """Samples where the waveform steps far more sharply than around it: a splice that does not
    join, heard as a click. The second difference against its own RMS over the window around
    it; one count for each 5 ms. The edges of a run of exact silence are left out: that is a gap,
    which the gap scenarios count."""
    count, last = 0, -window
    seconds = [samples[i] - 2 * samples[i - 1] + samples[i - 2] for i in range(2, len(samples))]
    for start in range(0, len(seconds) - window, window):
        block = seconds[start:start + window]
        rms = (sum(value * value for value in block) / window) ** 0.5
        for offset, value in enumerate(block):
            at = start + offset
            if (abs(value) > max(factor * rms, floor) and at - last > 240
                    and 0.0 not in samples[max(0, at - 2):at + 5]):
                count += 1
                last = at
    return count


class HeardAtMonitorTestCase(ServerTestCase, GamePlay):

    def play_heard(self, tune=None):
        """The game through the server, a round started and its tune (the game's own, or the
        given MIDI file's bytes put in its working directory) heard at the monitor; returns the
        game, the monitor, the keys and the shown position."""
        self.server.start()
        cwd = os.path.join(self.folder, "cwd")
        if tune is not None:
            os.makedirs(cwd, exist_ok=True)
            with open(os.path.join(cwd, "back.mid"), "wb") as file:
                file.write(tune)
        game = self.start_game(cwd=cwd, **self.server_environment())
        monitor = MonitorPieces(self.server, SINK)
        self.addCleanup(monitor.stop)
        keys = XTestKeys(self.desktop.display)
        self.addCleanup(keys.close)
        self.desktop.key("F5")
        position = wait_until(lambda: self.position(game), 10, "coordinates after F5")
        wait_until(lambda: any(piece.pan() is not None for piece in monitor.pieces()), 10,
                   "the tune at the sink's monitor")
        return game, monitor, keys, position

    def graph_note(self):
        """The graph's cycle once the changes are over, through PipeWire: the stream lengthens
        it when the graph misses cycles, and each change waits a cycle longer for it."""
        quantum = self.server.graph_quantum()
        return "" if quantum is None else "; graph quantum %d frames after them" % quantum

    def settle(self, index):
        """A pause after which the last change has long been heard, at a moment that does not
        follow the server's cycle."""
        time.sleep(0.5 + 0.037 * index)

    def turns_heard(self, server_name):
        game, monitor, keys, position = self.play_heard()
        latencies = []
        for index in range(TURNS):
            self.settle(index)
            # Whichever turn moves the balance most from where the target stands.
            old_pan = pan_of_balance(grid.balance(position))
            key = max(("Left", "Right"), key=lambda name: abs(
                pan_of_balance(grid.balance(grid.MOVES[name](*position))) - old_pan))
            target = grid.MOVES[key](*position)
            new_pan = pan_of_balance(grid.balance(target))
            before = [piece.pan() for piece in monitor.pieces(after=time.monotonic() - 0.3)]
            before = [pan for pan in before if pan is not None]
            self.assertTrue(before, "%s, turn %d: the tune is heard before the key"
                            % (server_name, index))
            heard_pan = median(before)
            halfway = (heard_pan + new_pan) / 2
            direction = 1 if new_pan > heard_pan else -1

            pressed_at = keys.press(key)
            pieces = monitor.wait_for(int(JUDGED * 200), pressed_at, JUDGED + 5)
            crossed = first_of_run(pieces, lambda piece: None if piece.pan() is None
                                   else (piece.pan() - halfway) * direction > 0)
            self.assertIsNotNone(crossed, "%s, turn %d (%s from %s): the balance never crossed "
                                 "half-way to %.2f at the monitor within %.1f s"
                                 % (server_name, index, key, position, new_pan, JUDGED))
            latencies.append((crossed.arrived - pressed_at) * 1000)
            wait_until(lambda: self.position(game) == target, 5,
                       "%s to move the target from %s to %s" % (key, position, target))
            # The tune settles at the new balance: the crossing was the turn, not a passing note.
            settled = [piece.pan() for piece in pieces[-40:] if piece.pan() is not None]
            self.assertTrue(settled, "%s, turn %d: the tune is heard after the turn"
                            % (server_name, index))
            self.assertGreater((median(settled) - halfway) * direction, 0,
                               "%s, turn %d: the balance did not stay past half-way"
                               % (server_name, index))
            position = target
        report("%s: a turn heard at the monitor, %d turns from the X key press: %s%s"
               % (server_name, TURNS, figures(latencies), self.graph_note()))
        self.assertLessEqual(median(latencies), MEDIAN_BOUND_MS,
                             "%s: turns heard %s" % (server_name, figures(latencies)))

    def shots_heard(self, server_name):
        game, monitor, keys, position = self.play_heard()
        # Fully to one side the other ear hears nothing of the tune; the effect is not panned, so
        # its first piece is the first sound in that ear.
        goal = (3, 4) if grid.balance(position) <= 0 else (5, 4)
        position = self.walk_to(game, position, goal)
        quiet = "right" if grid.balance(position) < 0 else "left"
        latencies = []
        for index in range(SHOTS):
            self.settle(index)
            before = monitor.pieces(after=time.monotonic() - 0.3)
            self.assertTrue(before, "%s: the monitor goes on" % server_name)
            floor = max(getattr(piece, quiet) for piece in before)
            self.assertEqual(floor, 0.0, "%s, shot %d: the %s ear hears nothing before the shot"
                             % (server_name, index, quiet))
            pressed_at = keys.press("space")
            pieces = monitor.wait_for(int(JUDGED * 200), pressed_at, JUDGED + 5)
            # The effect is at least a hundredth of full scale in that ear from its first
            # millisecond (sinezumo.wav).
            heard = first_of_run(pieces, lambda piece: getattr(piece, quiet) > 1e-4 * 240, run=2)
            self.assertIsNotNone(heard, "%s, shot %d: the effect was not heard in the %s ear "
                                 "within %.1f s" % (server_name, index, quiet, JUDGED))
            latencies.append((heard.arrived - pressed_at) * 1000)
            time.sleep(max(0.0, EFFECT_SECONDS - JUDGED))
        self.assertEqual(self.position(game), position, "a missed shot leaves the target")
        report("%s: a shot's effect heard at the monitor, %d shots from the X key press: %s"
               % (server_name, SHOTS, figures(latencies)))
        self.assertLessEqual(median(latencies), MEDIAN_BOUND_MS,
                             "%s: shots heard %s" % (server_name, figures(latencies)))


    def tempo_heard(self, server_name):
        game, monitor, keys, position = self.play_heard(regular_clicks_midi())
        # Down the column two to the left: ↑ brings the target a row nearer each time, then
        # past the player's row and away, and wraps; the rates along it differ by a quarter at
        # least between neighbours but at the far ends (1.0 and 1.2), which are not timed.
        position = self.walk_to(game, position, (2, 0))
        latencies = []
        unplaced = 0
        while len(latencies) < TEMPO_CHANGES:
            target = grid.MOVES["Up"](*position)
            old_rate, new_rate = grid.rate(position), grid.rate(target)
            time.sleep(3 * CLICK_APART_SECONDS / old_rate + 0.037 * len(latencies))
            pressed_at = keys.press("Up")
            wait_until(lambda: self.position(game) == target, 5,
                       "Up to move the target from %s to %s" % (position, target))
            position = target
            if max(old_rate, new_rate) / min(old_rate, new_rate) < 1.25:
                continue
            time.sleep(5 * CLICK_APART_SECONDS / new_rate + 0.3)
            # Three notes at the old tempo before the key, at the slowest of them.
            pieces = monitor.pieces(after=pressed_at - 1.6)
            per_piece = len(pieces[0].milliseconds)
            first_after = per_piece * next(index for index, piece in enumerate(pieces)
                                           if piece.arrived > pressed_at)
            ms_apart = CLICK_APART_SECONDS * 1000
            found = change_at(onsets(pieces), first_after, ms_apart / old_rate,
                              ms_apart / new_rate)
            if found is None:
                # A graph's missed cycle among the notes around the change hides its place.
                unplaced += 1
                self.assertLessEqual(unplaced, TEMPO_CHANGES // 2, "%s: %d changes of tempo not "
                                     "placed at the monitor" % (server_name, unplaced))
                continue
            latencies.append((pieces[int(found) // per_piece].arrived - pressed_at) * 1000)
        report("%s: a step's change of tempo heard at the monitor, %d steps from the X key press "
               "(%d more not placed): %s%s" % (server_name, TEMPO_CHANGES, unplaced,
                                               figures(latencies), self.graph_note()))
        # Rendered again from the splice, as a turn is mixed again: the same bound.
        self.assertLessEqual(median(latencies), MEDIAN_BOUND_MS,
                             "%s: changes of tempo heard %s" % (server_name, figures(latencies)))

    def clicks_heard(self, server_name):
        game, monitor, keys, position = self.play_heard()
        recording = self.server.record(latency_msec=LONG_LATENCY_MSEC)
        time.sleep(1.0)

        def steps_over(seconds, during):
            start = recording.frames()
            during(seconds)
            count = int(seconds * 48000)
            wait_until(lambda: recording.frames() >= start + count, seconds + 10, "the recording")
            left, right = recording.capture.read(start, count)
            return sharp_steps(left) + sharp_steps(right)

        def turn_rapidly(seconds):
            end = time.monotonic() + seconds
            turns = 0
            while time.monotonic() < end:
                keys.press(random.choice(("Left", "Right")), hold=0.03)
                turns += 1
                time.sleep(random.uniform(0.09, 0.17))
            self.turns = turns

        def alone_then_turning(load):
            alone = steps_over(CLICK_SECONDS, time.sleep)
            turned = steps_over(CLICK_SECONDS, turn_rapidly)
            report("%s, %s, %.0f s: %d sharp steps during %d turns 120-200 ms apart; %d with the "
                   "tune alone just before%s" % (server_name, load, CLICK_SECONDS, turned,
                                                 self.turns, alone, self.graph_note()))
            return alone, turned

        idle = alone_then_turning("idle")
        busy = subprocess.Popen([PYTHON, "-c", "while True: pass"], start_new_session=True)
        self.addCleanup(stop_process, busy)
        time.sleep(1.0)
        loaded = alone_then_turning("one CPU busy")
        stop_process(busy)
        for load, (alone, turned) in (("idle", idle), ("one CPU busy", loaded)):
            self.assertLessEqual(turned, alone + SPARE_CLICKS,
                                 "%s, %s: clicks during turns %d against %d alone"
                                 % (server_name, load, turned, alone))


class HeardAtMonitorTest(HeardAtMonitorTestCase):

    def test_pulseaudio_turn_heard_soon_after_the_key(self):
        # Through PulseAudio a turn's new balance reaches the sink within 60 ms of the key press,
        # in the median of ten turns.
        self.turns_heard("PulseAudio")

    def test_pulseaudio_shot_heard_soon_after_the_key(self):
        # Through PulseAudio a missed shot's effect reaches the sink within 60 ms of Space, in the
        # median of eight shots.
        self.shots_heard("PulseAudio")

    def test_pipewire_turn_heard_soon_after_the_key(self):
        # Through PipeWire's PulseAudio interface a turn's new balance reaches the sink within
        # 60 ms of the key press, in the median of ten turns.
        self.use_pipewire()
        self.turns_heard("PipeWire")

    def test_pipewire_shot_heard_soon_after_the_key(self):
        # Through PipeWire's PulseAudio interface a missed shot's effect reaches the sink within
        # 60 ms of Space, in the median of eight shots.
        self.use_pipewire()
        self.shots_heard("PipeWire")

    def test_pulseaudio_tempo_heard_soon_after_the_key(self):
        # Through PulseAudio a step's change of tempo reaches the sink soon after the key, in
        # the median of ten steps.
        self.tempo_heard("PulseAudio")

    def test_pipewire_tempo_heard_soon_after_the_key(self):
        # Through PipeWire a step's change of tempo reaches the sink soon after the key, in the
        # median of ten steps.
        self.use_pipewire()
        self.tempo_heard("PipeWire")

    def test_pulseaudio_turns_do_not_click(self):
        # Through PulseAudio rapid turns, idle and under load, splice the queue without clicks:
        # no more sharp steps than the tune alone has.
        self.clicks_heard("PulseAudio")

    def test_pipewire_turns_do_not_click(self):
        # Through PipeWire rapid turns, idle and under load, splice the queue without clicks.
        self.use_pipewire()
        self.clicks_heard("PipeWire")


def clicks_around(change, old_apart, new_apart, last_old, until=900, jitter=(0, 1, -1, 1)):
    """Onsets (whole milliseconds, with a millisecond's jitter) of a tune of clicks old_apart
    until `change` and new_apart after it, from 900 ms before the key at 0, one at last_old."""
    first = last_old - old_apart * int((last_old + 900) / old_apart)
    times, notes = [], 0
    while True:
        at = first + notes * old_apart
        if at > change:
            at = change + (notes - (change - first) / old_apart) * new_apart
        if at > until:
            return times
        times.append(round(at) + jitter[len(times) % len(jitter)])
        notes += 1


class ChangeAtTest(unittest.TestCase):
    """The change of tempo placed from onsets built around a known moment, the key at 0."""

    def test_the_change_is_placed_whichever_spacing_the_straddling_note_comes_near(self):
        # (old spacing, new spacing, last onset before the key, moment of the change)
        for old, new, last_old, change in (
                (250.0, 125.0, -131, 41),     # 1.2 to 2.4: the straddling note 211 ms after
                (62.5, 250 / 3, -49, 46),     # 4.8 to 3.6: straddling note 71 ms, near the old
                (300.0, 50.0, -200, 60),      # 1 to 6
                (50.0, 300.0, -20, 40),       # 6 to 1: a whole old note after the key
                (125.0, 250.0, -10, 112)):    # a change just before an old note
            with self.subTest(old=old, new=new, change=change):
                found = [at + 1000 for at in clicks_around(change, old, new, last_old)]
                placed = change_at(found, 1000, old, new)
                self.assertIsNotNone(placed)
                self.assertAlmostEqual(placed - 1000, change, delta=5.0)

    def test_a_missed_note_or_no_change_is_not_placed(self):
        found = [at + 1000 for at in clicks_around(41, 250.0, 125.0, -131)]
        missed = [at for at in found if not 1150 < at < 1250]
        self.assertEqual(len(missed), len(found) - 1)
        self.assertIsNone(change_at(missed, 1000, 250.0, 125.0))
        unchanged = [at + 1000 for at in clicks_around(10000, 250.0, 125.0, -131)]
        self.assertIsNone(change_at(unchanged, 1000, 250.0, 125.0))
