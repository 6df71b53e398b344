# The game's menu commands as a mouse user chooses them: the options saved and restored, and help
# starting the guide.
import configparser
import os

import capture
from game_play import SILENT, GamePlay, report
from harness import BIN_DIR, DesktopTestCase, end_process, session_processes, wait_until


class OptionsTest(DesktopTestCase, GamePlay):

    GROUPS = [["動かない", "ちょっぴり動く", "迫り来る"], ["する", "しない"], ["不要", "必要"],
              ["大きめ", "普通", "小さめ"], ["両耳", "片耳"]]

    def checked(self, game):
        nodes = game.tree()
        marks = []
        for group in self.GROUPS:
            items = [game.find(name, role="radio button", nodes=nodes) for name in group]
            self.assertTrue(all(items), "menu items of %s" % group)
            marks.append([item["name"] for item in items if "checked" in item["states"]])
        return marks

    def settings(self):
        path = os.path.join(self.desktop.env["XDG_CONFIG_HOME"], "Brimtor", "Noxwell.conf")
        parser = configparser.ConfigParser()
        parser.optionxform = str
        self.assertTrue(parser.read(path), "the settings file %s" % path)
        return dict(parser["Option"])

    def test_options_are_saved_on_close_and_restored(self):
        # Menu choices move the check marks, Ctrl+Q and the close box both save them, and the
        # next start shows them again.
        game = self.start_game()
        self.assertEqual(self.checked(game), [["動かない"], ["する"], ["不要"], ["大きめ"], ["両耳"]])
        self.choose(game, "オプション", "ズモの移動", "ちょっぴり動く")
        self.choose(game, "オプション", "ズモの座標表示", "しない")
        self.choose(game, "オプション", "弾のチャージ", "必要")
        self.choose(game, "オプション", "音の大きさ", "小さめ")
        self.choose(game, "オプション", "聞き方", "片耳")
        wanted = [["ちょっぴり動く"], ["しない"], ["必要"], ["小さめ"], ["片耳"]]
        wait_until(lambda: self.checked(game) == wanted, 5, "the new check marks")
        # Hiding the coordinates empties their panels.
        self.assertEqual(self.panels(game)[1:3], ["", ""])

        self.desktop.key("ctrl+q")
        self.assertEqual(game.wait_for_exit(), 0)
        self.assertEqual(self.settings(),
                         {"EMOVE": "2", "ZAHYO": "4", "CHARGE": "2", "SOUND": "3", "MOUSE": "2",
                          "EAR": "1"})

        game = self.start_game()
        self.assertEqual(self.checked(game), wanted)
        self.choose(game, "オプション", "音の大きさ", "普通")
        self.choose(game, "オプション", "ズモの移動", "動かない")
        wait_until(lambda: self.checked(game)[3] == ["普通"], 5, "the loudness mark")
        self.desktop.close_box(game.window)
        self.assertEqual(game.wait_for_exit(), 0)
        self.assertEqual(self.settings(),
                         {"EMOVE": "1", "ZAHYO": "4", "CHARGE": "2", "SOUND": "2", "MOUSE": "2",
                          "EAR": "1"})

        game = self.start_game()
        self.assertEqual(self.checked(game), [["動かない"], ["しない"], ["必要"], ["普通"], ["片耳"]])
        # With the coordinates hidden the panels keep their first texts.
        self.assertEqual(self.panels(game)[1:3], ["X = ", "Y ="])
        report("options: marks %s saved by Ctrl+Q and the close box, restored at start"
               % self.checked(game))


class HelpCommandTest(DesktopTestCase, GamePlay):

    def test_help_starts_the_guide_and_stops_the_tune(self):
        # The help command starts the guide that sits beside the game and silences the game's tune.
        game = self.start_game()
        self.start_round(game)
        left, right = game.listen(1.0)
        self.assertGreater(capture.peak(left, right), 1e-2, "the tune plays before help")
        help_item = game.find("ヘルプ", role="menu item")
        self.desktop.click_node(help_item)
        guides = wait_until(lambda: session_processes(self.desktop, "zumohelp"), 15,
                            "a zumohelp process")
        for pid, _ in guides:
            self.addCleanup(end_process, pid)
        self.assertEqual([exe for _, exe in guides],
                         [os.path.realpath(os.path.join(BIN_DIR, "zumohelp"))])
        wait_until(lambda: "zumohelp" in self.desktop.reader.apps(), 15, "the guide's window")
        # The guide writes its own sound from the start of the shared capture file, far behind
        # the game; the newest frames are still the game's, and they are silent.
        stopped_at = game.capture.frames()
        game.wait_for_frames(stopped_at + int(1.5 * capture.RATE))
        left, right = game.capture.read(game.capture.frames() - capture.RATE, capture.RATE)
        self.assertLess(capture.peak(left, right), SILENT, "the game's tune stops")
        report("help: guide %s started, the game's last second peak %.1e"
               % (guides[0][1], capture.peak(left, right)))
