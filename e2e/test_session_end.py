# The session ends under the programs: a stop signal closes them as the close box does, options saved.
import os
import select
import signal
import subprocess
import sys

import test_game_menu
from game_play import GamePlay
from harness import BUILD_DIR, DesktopTestCase, Timeout, stop_process, wait_until


def report(text):
    sys.stderr.write(text + "\n")


class SignalTest(DesktopTestCase, GamePlay):

    # Imported as a function, not as the scenario class, which would run here too.
    settings = test_game_menu.OptionsTest.settings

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
            self.assertEqual(sorted(saved), ["CHARGE", "EAR", "EMOVE", "MOUSE", "SOUND", "ZAHYO"])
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


class SaveRequestTest(DesktopTestCase, GamePlay):
    """A session manager of the test's own (e2e/session_manager) with the game as its client."""

    settings = test_game_menu.OptionsTest.settings

    def start_manager(self):
        program = os.path.join(BUILD_DIR, "e2e", "session_manager", "zumo_save_request_manager")
        manager = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=self.desktop.log, env=self.desktop.env, text=True,
                                   start_new_session=True)
        self.addCleanup(manager.stdout.close)
        self.addCleanup(manager.stdin.close)
        self.addCleanup(stop_process, manager)
        return manager

    def expect(self, manager, line, timeout=10.0):
        ready, _, _ = select.select([manager.stdout], [], [], timeout)
        if not ready:
            raise Timeout("the session manager said nothing within %.0f s" % timeout)
        self.assertEqual(manager.stdout.readline().strip(), line)

    def test_save_request_saves_and_the_game_runs_on(self):
        # The session manager's save request before a logout saves the option just chosen; the
        # game stays open, and its own close saves again.
        manager = self.start_manager()
        ready, _, _ = select.select([manager.stdout], [], [], 10)
        self.assertTrue(ready, "the session manager's address")
        address = manager.stdout.readline().strip()
        self.assertTrue(address.startswith("SESSION_MANAGER=local/"), address)
        game = self.start_game(SESSION_MANAGER=address.split("=", 1)[1])
        self.expect(manager, "registered")
        self.choose_option(game, "ズモの移動", "迫り来る")
        self.assertFalse(os.path.exists(self.settings_path()), "nothing saved before the request")

        manager.stdin.write("save\n")
        manager.stdin.flush()
        self.expect(manager, "saved")
        self.assertEqual(self.settings()["EMOVE"], "3")
        self.assertIsNone(game.process.poll(), "the game runs on after saving")
        report("save request: settings %s, game still running" % self.settings())

        self.choose_option(game, "ズモの移動", "ちょっぴり動く")
        self.desktop.key("ctrl+q")
        self.assertEqual(game.wait_for_exit(), 0)
        self.assertEqual(self.settings()["EMOVE"], "2")

    def settings_path(self):
        return os.path.join(self.desktop.env["XDG_CONFIG_HOME"], "Brimtor", "Noxwell.conf")
