# The tune follows the desktop's default output: to headphones plugged in, and back when they go.
import time

import capture
import grid
from harness import wait_until
from sound_server import SINK
from test_game import SILENT, GamePlay
import test_sound_server
from test_sound_server import BACK_WITHIN, ServerTestCase, report

HEADPHONES = "headphones"


class DefaultOutputTest(ServerTestCase, GamePlay):

    def plug_in_headphones(self):
        """A second sink, recorded and past its first block, so that what it plays is heard at
        once when it becomes the default."""
        module = self.server.add_sink(HEADPHONES)
        recording = self.server.record(HEADPHONES)
        wait_until(lambda: recording.frames() > 0, 10, "the new sink's first block")
        return module, recording

    def assert_moved(self, server_name, to, away_from, changed_at, position, what):
        """Heard on `to` within the move's bound, at the cell's balance; silent on `away_from`."""
        heard_at, _ = to.first_sound_at(start_frame=to.frames(), timeout=10.0)
        delay = heard_at - changed_at
        when = "%s, %s" % (server_name, what)
        report("%s: heard on the new default %.2f s after the change" % (when, delay))
        self.assertLess(delay, BACK_WITHIN, "%s: the tune moved too late" % when)
        test_sound_server.GameThroughServerTest.assert_balance(self, to, position, when)
        if away_from is not None:
            left, right = away_from.listen(1.0)
            self.assertLess(capture.peak(left, right), SILENT,
                            "%s: silent on the old output" % when)

    def follow_headphones(self, server_name):
        """Headphones made the default take the tune; removed, the tune is back on the speakers,
        each within two seconds and at the same balance."""
        self.server.start()
        game = self.start_game(**self.server_environment())
        speakers = self.server.record()
        self.desktop.key("F5")
        position = wait_until(lambda: self.position(game), 10, "coordinates after F5")
        speakers.first_sound_at(timeout=10.0)
        # The cell straight ahead is centred; move until the ears differ.
        if grid.balance(position) == 0:
            position = self.move(game, "Left", position)

        module, headphones = self.plug_in_headphones()
        left, right = headphones.listen(0.5)
        self.assertLess(capture.peak(left, right), SILENT,
                        "%s: the new output is silent before it is the default" % server_name)
        changed_at = self.server.set_default_sink(HEADPHONES)
        self.assert_moved(server_name, headphones, speakers, changed_at, position,
                          "headphones plugged in")

        removed_at = time.monotonic()
        self.server.pactl("unload-module", module)
        wait_until(lambda: self.server.default_sink() == SINK, 10, "the speakers as the default")
        self.assert_moved(server_name, speakers, None, removed_at, position,
                          "headphones removed")

    def test_pulseaudio_tune_follows_the_default_output(self):
        # Through PulseAudio the tune moves to a new default output and back when it goes.
        self.follow_headphones("PulseAudio")

    def test_pipewire_tune_follows_the_default_output(self):
        # Through PipeWire's PulseAudio interface too, where the session manager places streams.
        self.use_pipewire()
        self.follow_headphones("PipeWire")
