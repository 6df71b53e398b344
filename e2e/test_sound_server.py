# Both programs through a real sound server that goes away and comes back: heard again, as before.
import os
import sys
import time

import capture
import grid
from harness import DesktopTestCase, wait_until
from sound_server import PipeWireServer, PulseServer
from test_game import GamePlay
from test_guide import GuideTestCase

# The longest a fault may keep the program away from the server once it can play again.
BACK_WITHIN = 2.0
# A null sink that has just been loaded renders its first block of up to 2 s (its latency while
# no client has asked for less) before it takes a new stream's data: a client that connects at
# once is heard about 2 s after the load, whichever program it is. What is heard is judged with
# this much more.
NULL_SINK_FIRST_BLOCK = 0.5


def report(text):
    sys.stderr.write(text + "\n")


class ServerTestCase(DesktopTestCase):
    """A private PulseAudio beside the test's desktop; the programs play through it."""

    def setUp(self):
        super().setUp()
        self.server_log = open(os.path.join(self.folder, "server.log"), "w")
        self.server = PulseServer(self.folder, self.server_log)
        self.addCleanup(self.server_log.close)
        self.addCleanup(self.server.remove)

    def use_pipewire(self):
        """PipeWire, its session manager and its PulseAudio interface in place of PulseAudio, as
        on a current desktop; on the desktop's own D-Bus."""
        self.server = PipeWireServer(self.folder, self.server_log,
                                     self.desktop.env["DBUS_SESSION_BUS_ADDRESS"])
        self.addCleanup(self.server.remove)

    def server_environment(self):
        """The programs' environment: SDL chooses its driver, the server is the test's own."""
        env = {"SDL_AUDIODRIVER": None, "SDL_DISKAUDIOFILE": None}
        env.update({key: value for key, value in self.server.client_env().items()
                    if key.startswith("PULSE_")})
        return env

    def time_to_sound(self, ready_at, what):
        """The seconds from ready_at until the program plays into the server again, and the
        recording of the sink in which its tune is then heard.

        The program's part is its stream appearing in the server (each look at the server takes
        a few tens of milliseconds: the figure errs long). The recording starts at once; the
        newest frame parec has written is 'now' (within its 10 ms), so the first loud frame's
        time is counted back from there; parec's own data flows only after the sink's first
        block, so that figure too is an upper bound."""
        recording = self.server.record()
        wait_until(lambda: self.server.sink_inputs(), 10, "%s: the program's stream" % what,
                   interval=0.02)
        stream = time.monotonic() - ready_at
        heard_at, _ = recording.first_sound_at(timeout=10.0)
        delay = heard_at - ready_at
        report("%s: stream back after %.2f s, tune heard %.2f s after the server could play"
               % (what, stream, delay))
        self.assertLess(stream, BACK_WITHIN, "%s: back in the server too late" % what)
        self.assertLess(delay, BACK_WITHIN + NULL_SINK_FIRST_BLOCK, "%s: heard too late" % what)
        return recording

    def assert_told_once(self, program, lost):
        """The program's output tells a loss and a return once each, and nothing of ALSA."""
        with open(program.log_path) as log:
            lines = log.read().splitlines()
        self.assertFalse([line for line in lines if line.startswith("ALSA lib")],
                         "ALSA's probing is not printed")
        self.assertEqual(sum("was lost" in line for line in lines), lost, lines)
        self.assertEqual(sum("output is back" in line for line in lines), lost, lines)


class GameThroughServerTest(ServerTestCase, GamePlay):

    def assert_balance(self, recording, position, when):
        """The tune's level difference between the ears, heard through the server, is the cell's.

        The tempo is not judged here: on a loaded machine the stream may run dry for a moment
        (the gaps are reported), which the beat count of the disk-driver tests would misread."""
        left, right = recording.listen(3.0)
        balance = grid.balance(position)
        difference = capture.left_minus_right_db(left, right)
        fault = capture.balance_fault(left, right, balance)
        self.assertIsNone(fault, "%s: %s" % (when, fault))
        self.assertGreater(capture.rms(left) + capture.rms(right), 1e-3, "%s: heard" % when)
        report("%s at %s: L-R %.1f dB (balance %d); %d gaps in 3 s"
               % (when, grid.coordinate_texts(position), difference, balance,
                  len(capture.silent_gaps(left, right))))

    def start_round_heard(self, game, recording):
        self.desktop.key("F5")
        position = wait_until(lambda: self.position(game), 10, "coordinates after F5")
        recording.first_sound_at(timeout=10.0)
        return position

    def test_server_restart_and_sink_reload_bring_the_tune_back(self):
        # The tune's balance through the server matches the cell; after the server is killed and
        # started again, and after its only sink is unloaded and loaded again, the tune is heard
        # again within two seconds at the same balance.
        self.server.start()
        game = self.start_game(**self.server_environment())
        recording = self.server.record()
        position = self.start_round_heard(game, recording)
        # The cell straight ahead is centred; move until the ears differ.
        if grid.balance(position) == 0:
            position = self.move(game, "Left", position)
        self.assert_balance(recording, position, "through the server")

        self.server.kill()
        time.sleep(0.5)
        ready_at = self.server.start()
        recording = self.time_to_sound(ready_at, "server killed and started again")
        self.assert_balance(recording, position, "after the restart")

        self.server.unload_sink()
        wait_until(lambda: not self.server.sink_inputs(), 5, "the stream to go with the sink")
        time.sleep(0.5)
        ready_at = self.server.load_sink()
        recording = self.time_to_sound(ready_at, "only sink unloaded and loaded again")
        self.assert_balance(recording, position, "after the sink came back")
        self.assert_told_once(game, lost=2)

    def test_started_without_server_moves_to_it(self):
        # With no server at start the game plays silently; a server started before F5, and one
        # started after it, is found and the tune heard within two seconds, at the cell's balance.
        game = self.start_game(**self.server_environment())
        ready_at = self.server.start()
        self.desktop.key("F5")
        recording = self.time_to_sound(ready_at, "server started before F5")
        position = wait_until(lambda: self.position(game), 10, "coordinates after F5")
        self.assert_balance(recording, position, "server started before F5")
        game.stop()
        self.server.stop()

        game = self.start_game(**self.server_environment())
        self.desktop.key("F5")
        position = wait_until(lambda: self.position(game), 10, "coordinates after F5")
        time.sleep(1.0)
        ready_at = self.server.start()
        recording = self.time_to_sound(ready_at, "server started after F5")
        self.assert_balance(recording, position, "server started after F5")
        self.assert_told_once(game, lost=0)


class GuideThroughServerTest(ServerTestCase, GuideTestCase):

    def guide_environment(self):
        # The server is up before the guide starts: its tune plays from the start. It is made
        # here, in the middle of GuideTestCase.setUp, and ended even if the guide fails to start.
        self.server_log = open(os.path.join(self.folder, "server.log"), "w")
        self.addCleanup(self.server_log.close)
        self.server = PulseServer(self.folder, self.server_log)
        self.addCleanup(self.server.remove)
        self.server.start()
        return self.server_environment()

    def setUp(self):
        # GuideTestCase's own, not ServerTestCase's: the guide starts there, after
        # guide_environment has started the server.
        GuideTestCase.setUp(self)

    def test_guide_hears_its_tune_again_after_a_server_restart(self):
        # The guide's balance demo is heard through the server, and again within two seconds of
        # the server's restart at the same balance, with no button pressed.
        self.press("次に")
        self.wait_for_page(1)
        self.bar_to(6)
        recording = self.server.record()
        left, right = recording.listen(1.0)
        before = capture.left_minus_right_db(left, right)
        self.assertAlmostEqual(before, -10.0, delta=1.0, msg="balance 1000 through the server")

        self.server.kill()
        time.sleep(0.5)
        ready_at = self.server.start()
        recording = self.time_to_sound(ready_at, "guide: server killed and started again")
        left, right = recording.listen(1.0)
        after = capture.left_minus_right_db(left, right)
        self.assertAlmostEqual(after, before, delta=1.0, msg="the same balance after the restart")
        report("guide: L-R %.1f dB before the restart, %.1f dB after" % (before, after))
        self.assert_told_once(self.guide, lost=1)


class PipeWireRestartTest(ServerTestCase, GamePlay):
    """The same restart behind PipeWire's PulseAudio interface, as on a current desktop."""

    def setUp(self):
        super().setUp()
        self.use_pipewire()

    def test_pipewire_restart_brings_the_tune_back(self):
        # PipeWire, its session manager and its PulseAudio interface killed and started again:
        # the tune is heard again within two seconds at the cell's balance.
        self.server.start()
        game = self.start_game(**self.server_environment())
        self.desktop.key("F5")
        position = wait_until(lambda: self.position(game), 10, "coordinates after F5")
        recording = self.time_to_sound(time.monotonic(), "PipeWire: first F5")
        GameThroughServerTest.assert_balance(self, recording, position, "through PipeWire")

        self.server.kill()
        time.sleep(0.5)
        ready_at = self.server.start()
        recording = self.time_to_sound(ready_at, "PipeWire killed and started again")
        GameThroughServerTest.assert_balance(self, recording, position, "after PipeWire's restart")
        self.assert_told_once(game, lost=1)
