# A turn and a shot pressed through X are heard at the sound server's sink soon after the key.
"""The game plays through the test's own server; the sink's monitor is read in 5 ms pieces
stamped on arrival (monitor.MonitorPieces) and keys are pressed through XTEST at a known moment.
Each figure runs from the key press to the first piece that carries the change, so it holds the
X path, the window, the engine, the server's queue and the recorder's own few milliseconds.

The bound is the median over several changes: a queue that a change has to wait behind (100 ms
or more) puts the median far beyond it, while a loaded machine's stall delays a change or two and
shows in the worst, which is reported."""

import sys
import time

import grid
from game_play import GamePlay
from harness import wait_until
from monitor import MonitorPieces, XTestKeys, first_of_run, median, pan_of_balance
from sound_server import SINK
from test_sound_server import ServerTestCase

TURNS = 10
SHOTS = 8
# From the key to the first piece at the monitor: 20-40 ms when the change reaches the server's
# queue at once (the X path, the window, a 21 ms graph cycle through PipeWire, the recorder's
# piece), 70 ms or more once it waits behind a queue of 100 ms.
MEDIAN_BOUND_MS = 60.0
# Each change is judged on this much of the monitor after its key.
JUDGED = 1.0
# sinezumo.wav, the effect of a shot that misses, and a little for the quiet ear to fall silent.
EFFECT_SECONDS = 0.9


def report(text):
    sys.stderr.write(text + "\n")


def figures(latencies):
    return "median %.1f ms, worst %.1f ms, all %s" % (
        median(latencies), max(latencies), " ".join("%.1f" % value for value in latencies))


class HeardAtMonitorTestCase(ServerTestCase, GamePlay):

    def play_heard(self):
        """The game through the server, a round started and its tune heard at the monitor;
        returns the game, the monitor, the keys and the shown position."""
        self.server.start()
        game = self.start_game(**self.server_environment())
        monitor = MonitorPieces(self.server, SINK)
        self.addCleanup(monitor.stop)
        keys = XTestKeys(self.desktop.display)
        self.addCleanup(keys.close)
        self.desktop.key("F5")
        position = wait_until(lambda: self.position(game), 10, "coordinates after F5")
        wait_until(lambda: any(piece.pan() is not None for piece in monitor.pieces()), 10,
                   "the tune at the sink's monitor")
        return game, monitor, keys, position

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
        report("%s: a turn heard at the monitor, %d turns from the X key press: %s"
               % (server_name, TURNS, figures(latencies)))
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
