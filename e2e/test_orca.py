# The programs heard through the real screen reader: what Orca says, unprompted and on command.
import re
import subprocess
import time

import grid
from harness import GAME_TITLE_EN, GUIDE_TITLE_EN, wait_until
from orca_reader import ScreenReaderTestCase

LOSS_MESSAGE = "You Lose. Please try again."
GUIDE_PAGES = [
    ("基本操作。矢印を押してください。", "今回ズモが逃げ込んだのは視覚が役に立たない世界。"),
    ("ズモの位置による聞こえ方", "左のバーを動かしてどのようにズモ探知機が反応するか試して下さい。"),
    ("ズモとの距離による音の聞こえ方", "左のバーを動かしてどのようにズモ探知機の音が聞こえるか試して下さい。"),
]


ENGLISH = {"LANG": "en_US.UTF-8"}
LOSS_MESSAGE_EN = "Caught: you lose! F5 plays again."
MISS_MESSAGE_EN = "Miss: Zumo is not straight ahead."
BEFORE_GAME_EN = "Press F5 to start a game."
GUIDE_FIRST_PAGE_EN = ("Keys and the detector", "Zumo hides on a grid around you, unseen.")
# Kana, kanji and the full-width forms: what espeak-ng cannot say in an English voice.
JAPANESE = re.compile("[\u3000-\u30ff\u3400-\u9fff\uff00-\uffef]")


def espeak_phonemes(text):
    """What espeak-ng, Orca's default voice, says for text, as its phoneme mnemonics."""
    return subprocess.run(["espeak-ng", "-q", "-x", "-v", "en-us", "--", text], check=True,
                          capture_output=True, text=True).stdout


def status_panels(game):
    return [node["name"] for node in game.tree() if node["role"] == "label"]


def shown_position(game):
    panels = status_panels(game)
    return grid.parse_coordinates(panels[1], panels[2]) if len(panels) == 4 else None


class GameScreenReaderTest(ScreenReaderTestCase):

    def position(self, game):
        return shown_position(game)

    def start_round(self):
        """The game, focused and announced by Orca, with a round started; its position."""
        mark = self.orca.mark()
        game = self.start_game()
        self.orca.wait_for_speech("ズモバスタ－", mark)
        self.desktop.key("F5")
        return game, wait_until(lambda: self.position(game), 15, "coordinates in the status bar")

    def test_a_loss_is_spoken_with_no_command(self):
        # Stepping onto the target: Orca says the loss message by itself, and never reads the
        # coordinate panels on the way.
        game, position = self.start_round()
        mark = self.orca.mark()
        keys = grid.plan(position, grid.PLAYER)
        for key in keys:
            position = grid.MOVES[key](*position)
            self.desktop.key(key)
        said = self.orca.wait_for_speech(LOSS_MESSAGE, mark)
        self.assertFalse([line for line in said if "X = " in line or "Y = " in line],
                         "coordinates were read on a move: %r" % said)

    def test_status_bar_command_reads_the_panels(self):
        # Orca's title command says the caption; its status-bar command (pressed twice) reads
        # the message and the coordinates the status bar shows.
        game, position = self.start_round()
        panel_x, panel_y = grid.coordinate_texts(position)
        time.sleep(0.5)  # Orca tells a double press from two single ones by their timing
        mark = self.orca.mark()
        self.orca_command("KP_Enter", times=1)
        self.orca.wait_for_speech("ズモバスタ－", mark)
        time.sleep(1.0)
        mark = self.orca.mark()
        self.orca_command("KP_Enter", times=2)
        said = self.orca.wait_for_speech(panel_y, mark)
        self.assertTrue(any(panel_x in line for line in said), said)

    def test_f10_then_right_reaches_the_options_menu_without_turning(self):
        # F10 opens the system menu, Right moves to オプション and says so; the player did not
        # turn, and Escape gives the keys back to the game.
        game, position = self.start_round()
        mark = self.orca.mark()
        self.desktop.key("F10")
        self.orca.wait_for_speech("システム", mark)
        mark = self.orca.mark()
        self.desktop.key("Right")
        self.orca.wait_for_speech("オプション", mark)
        self.desktop.key("Escape")
        self.assertEqual(self.position(game), position, "the player turned")
        self.desktop.key("Left")
        turned = grid.MOVES["Left"](*position)
        wait_until(lambda: self.position(game) == turned, 10, "the keys to turn the player again")


class GuideScreenReaderTest(ScreenReaderTestCase):

    def test_pages_are_read_on_opening_and_after_next(self):
        # The guide reads page 0 when it opens; Space on 次に reads page 1, Enter reads page 2.
        mark = self.orca.mark()
        self.start_guide()
        title, body = GUIDE_PAGES[0]
        said = self.orca.wait_for_speech(title, mark)
        self.orca.wait_for_speech(body, mark)
        self.assertTrue(any("次に" in line for line in said), "the focused button: %r" % said)
        for key, page in (("space", 1), ("Return", 2)):
            mark = self.orca.mark()
            self.desktop.key(key)
            self.orca.wait_for_speech(GUIDE_PAGES[page][0], mark)
            self.orca.wait_for_speech(GUIDE_PAGES[page][1], mark)


class EnglishScreenReaderTest(ScreenReaderTestCase):
    """Both programs under an English locale: everything Orca says is English."""

    def assert_nothing_japanese_said(self):
        said = [line for line in self.orca.spoken() if JAPANESE.search(line)]
        self.assertEqual(said, [], "Japanese in the speech")

    def test_game_is_spoken_in_english(self):
        # The title, the status bar, an option with its mark and the loss, all in English.
        mark = self.orca.mark()
        game = self.start_game(title=GAME_TITLE_EN, **ENGLISH)
        self.orca.wait_for_speech(GAME_TITLE_EN, mark)
        self.desktop.key("F5")
        position = wait_until(lambda: shown_position(game), 15,
                              "coordinates in the status bar")

        time.sleep(0.5)
        mark = self.orca.mark()
        self.orca_command("KP_Enter", times=1)
        self.orca.wait_for_speech(GAME_TITLE_EN, mark)
        time.sleep(1.0)
        mark = self.orca.mark()
        self.orca_command("KP_Enter", times=2)
        self.orca.wait_for_speech(grid.coordinate_texts(position, grid.MINUS_SIGN)[1], mark)

        self.orca.settle()
        mark = self.orca.mark()
        self.desktop.key("F10")
        self.orca.wait_for_speech("Game", mark)
        self.desktop.key("Right")
        self.orca.wait_for_speech("Options", mark)
        self.desktop.key("Down")
        self.orca.wait_for_speech("Zumo Movement", mark)
        self.desktop.key("Right")
        self.orca.wait_for_speech("Stays Still", mark)
        # Orca's "where am I" (keypad Enter) says the focused item with its mark: a radio
        # button, selected.
        time.sleep(0.5)
        mark = self.orca.mark()
        self.desktop.key("KP_Enter")
        said = self.orca.wait_for_speech("selected", mark)
        self.assertTrue(any("Stays Still radio button" in line for line in said), said)
        self.desktop.key("Escape", "Escape", "Escape")

        position = shown_position(game)
        mark = self.orca.mark()
        for key in grid.plan(position, grid.PLAYER):
            self.desktop.key(key)
        self.orca.wait_for_speech(LOSS_MESSAGE_EN, mark)
        self.assert_nothing_japanese_said()

    def test_signs_and_a_miss_are_spoken_in_english(self):
        # The window opens saying how to start. After F5 and a turn Zumo is ahead or behind with
        # a minus (every start is ahead and to the left); the status-bar command says the panels
        # with a minus espeak-ng says, and a shot that misses is told as a miss.
        mark = self.orca.mark()
        game = self.start_game(title=GAME_TITLE_EN, **ENGLISH)
        self.orca.wait_for_speech(GAME_TITLE_EN, mark)
        # The window says how to begin before anything else is pressed.
        self.orca.wait_for_speech(BEFORE_GAME_EN, mark)
        self.desktop.key("F5")
        start = wait_until(lambda: shown_position(game), 15, "coordinates in the status bar")
        self.desktop.key("Left")
        turned = grid.MOVES["Left"](*start)
        wait_until(lambda: shown_position(game) == turned, 10, "the turn")
        negative = [text for text in grid.coordinate_texts(turned) if "-" in text]

        time.sleep(1.0)  # Orca tells a double press from two single ones by their timing
        mark = self.orca.mark()
        self.orca_command("KP_Enter", times=2)
        said = self.orca.wait_for_speech(negative[0][:4], mark)
        spoken = [line for line in said if negative[0][:4] in line]
        phonemes = espeak_phonemes(spoken[0])
        self.assertIn("m'aIn@s", phonemes, "the minus was lost: %r spoken as %r"
                      % (spoken[0], phonemes))

        mark = self.orca.mark()
        self.desktop.key("space")
        self.orca.wait_for_speech(MISS_MESSAGE_EN, mark)
        self.assert_nothing_japanese_said()

    def test_listening_choice_is_spoken_with_its_mark(self):
        # The Listening submenu, reached by keys from the end of the options menu: its first
        # choice is said with its role and its mark, and the other one as a radio button too.
        mark = self.orca.mark()
        self.start_game(title=GAME_TITLE_EN, **ENGLISH)
        self.orca.wait_for_speech(GAME_TITLE_EN, mark)
        self.orca.settle()
        self.desktop.key("F10")
        time.sleep(0.5)
        mark = self.orca.mark()
        self.desktop.key("Right", "Up")
        self.orca.wait_for_speech("Listening", mark)
        self.desktop.key("Right")
        self.orca.wait_for_speech("Both Ears", mark)
        time.sleep(0.5)
        mark = self.orca.mark()
        self.desktop.key("KP_Enter")
        said = self.orca.wait_for_speech("selected", mark)
        self.assertTrue(any("Both Ears radio button" in line for line in said), said)
        mark = self.orca.mark()
        self.desktop.key("Down")
        said = self.orca.wait_for_speech("One Ear", mark)
        self.assertTrue(any("radio button" in line for line in said), said)
        self.desktop.key("Escape", "Escape", "Escape")

    def test_guide_first_page_is_spoken_in_english(self):
        mark = self.orca.mark()
        self.start_guide(title=GUIDE_TITLE_EN, **ENGLISH)
        title, body = GUIDE_FIRST_PAGE_EN
        self.orca.wait_for_speech(GUIDE_TITLE_EN, mark)
        self.orca.wait_for_speech(title, mark)
        said = self.orca.wait_for_speech(body, mark)
        self.assertTrue(any("Next" in line for line in said), "the focused button: %r" % said)
        self.assert_nothing_japanese_said()
