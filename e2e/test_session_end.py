# The session ends under the programs: a stop signal closes them as the close box does, options saved.
import os
import signal
import sys

import test_game
from harness import DesktopTestCase
from test_game import GamePlay


def report(text):
    sys.stderr.write(text + "\n")


class SignalTest(DesktopTestCase, GamePlay):

    # Imported as a function, not as the scenario class, which would run here too.
    settings = test_game.OptionsTest.settings

    def test_each_stop_signal_saves_the_options_and_exits_zero(self):
        # SIGTERM, SIGHUP and SIGINT each run the close query: the option just chosen on the menu
        # is in the settings file beside those saved before, and the game ends with status 0.
        cases = [(signal.SIGTERM, ("ズモの移動", "迫り来る"), {"EMOVE": "3"}),
                 (signal.SIGHUP, ("弾のチャージ", "必要"), {"CHARGE": "2"}),
                 (signal.SIGINT, ("音の大きさ", "小さめ"), {"SOUND": "3"})]
        expected = {}
        for number, (submenu, choice), changed in cases:
            game = self.start_game()
            self.choose_option(game, submenu, choice)
            os.kill(game.process.pid, number)
            status = game.wait_for_exit()
            expected.update(changed)
            self.assertEqual(status, 0, "exit status after %s" % number.name)
            saved = self.settings()
            self.assertEqual(sorted(saved), ["CHARGE", "EMOVE", "MOUSE", "SOUND", "ZAHYO"])
            self.assertEqual({key: saved[key] for key in expected}, expected,
                             "settings after %s" % number.name)
            report("%s: exit %d, settings %s" % (number.name, status, self.settings()))

    def test_guide_ends_cleanly_on_each_stop_signal(self):
        # The guide has nothing to save; each stop signal ends it with status 0.
        for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            guide = self.start_guide()
            os.kill(guide.process.pid, number)
            status = guide.wait_for_exit()
            self.assertEqual(status, 0, "exit status after %s" % number.name)
            report("guide, %s: exit %d" % (number.name, status))
