# The cues where they should be from the first sample: the tune's start after F5, and the charge
# with both Ctrl keys, played with real keys and heard through the capture.
import os
import shutil
import sys

import capture
import grid
from game_play import GamePlay
from harness import BIN_DIR, GAME_TITLE, DesktopTestCase, wait_until
from test_guide import SHOT_TITLE, GuideTestCase

SILENT = 1e-4  # peak sample value below which nothing is heard
FIRST = int(0.1 * capture.RATE)  # the first 100 ms of the tune
ATTACK = int(0.005 * capture.RATE)  # its first 5 ms
# Cells whose balance a glide from the centre would spoil in the first 100 ms: the quiet ear
# hears the glide at 50 dB below, or should hear nothing at all.
TELLING_BALANCES = (-5000, -10000)
ATTEMPTS = 30
QUIET = int(0.3 * capture.RATE)


def report(text):
    sys.stderr.write(text + "\n")


def first_sound(left, right):
    """The frame where the first sample above SILENT lies, or None."""
    for index, (a, b) in enumerate(zip(left, right)):
        if abs(a) > SILENT or abs(b) > SILENT:
            return index
    return None


class TuneStartTest(DesktopTestCase, GamePlay):

    def game_alone(self):
        """The game from a folder of its own, with its sounds and no guide beside it: the help
        command then only stops the tune, which gives a silent start for the next F5."""
        root = os.path.join(self.folder, "alone")
        os.makedirs(os.path.join(root, "bin"))
        shutil.copy2(os.path.join(BIN_DIR, "zumobuster"), os.path.join(root, "bin"))
        shutil.copytree(os.path.join(BIN_DIR, "..", "share", "zumobuster"),
                        os.path.join(root, "share", "zumobuster"))
        return self.desktop.start_program(os.path.join(root, "bin", "zumobuster"), GAME_TITLE,
                                          "zumobuster")

    def wait_for_silence(self, game):
        def quiet():
            end = game.capture.frames()
            if end < QUIET:
                return False
            left, right = game.capture.read(end - QUIET, QUIET)
            return len(left) == QUIET and capture.peak(left, right) < SILENT
        wait_until(quiet, 10, "silence")

    def start_from_silence(self, game):
        """F5 with the device running and nothing heard; the drawn cell and the tune's first
        100 ms."""
        self.wait_for_silence(game)
        pressed_at = game.capture.frames()
        self.desktop.key("F5")
        game.wait_for_frames(pressed_at + capture.RATE)
        cell = self.position(game)
        left, right = game.capture.read(pressed_at, capture.RATE)
        start = first_sound(left, right)
        self.assertIsNotNone(start, "the tune within a second of F5")
        return cell, left[start:start + FIRST], right[start:start + FIRST]

    def test_first_100_ms_after_f5_are_at_the_cells_balance(self):
        # With the device already running (a shot before the first game), the tune's first 100 ms
        # after F5 already differ between the ears by the drawn cell's figure, within 1.5 dB; a
        # cell fully to one side leaves the other ear silent from the first sample. The help
        # command stops the tune between games, until a cell is drawn where a glide from the
        # previous balance would show.
        game = self.game_alone()
        self.desktop.key("space")
        wait_until(lambda: game.capture.frames() > 0, 15, "the shot to open the audio device")
        told = False
        for attempt in range(ATTEMPTS):
            cell, left, right = self.start_from_silence(game)
            balance = grid.balance(cell)
            difference = capture.left_minus_right_db(left, right)
            attack = capture.left_minus_right_db(left[:ATTACK], right[:ATTACK])
            report("game %d, cell %s, balance %d: first 100 ms L-R %.1f dB, first 5 ms %.1f dB"
                   % (attempt + 1, grid.coordinate_texts(cell), balance, difference, attack))
            quiet = right if balance < 0 else left
            if abs(balance) == 10000:
                self.assertEqual(capture.rms(quiet), 0.0, "the far ear hears nothing at %d" % balance)
            else:
                self.assertAlmostEqual(difference, -balance / 100, delta=1.5,
                                       msg="first 100 ms at balance %d" % balance)
            if balance in TELLING_BALANCES:
                told = True
                break
            self.choose(game, "ヘルプ")
        self.assertTrue(told, "no cell at -5000 or -10000 in %d games" % ATTEMPTS)


class BothCtrlKeysTest(GuideTestCase):

    def test_one_of_two_ctrl_keys_released_keeps_the_charge(self):
        # On the practice page, both Ctrl keys held and the left one let go after 0.5 s: the
        # timing goes on, and letting go of the right one 2.5 s after the press fires the shot.
        self.open_practice_with_the_tune_stopped()

        pressed_at = self.guide.capture.frames()
        self.desktop.xdotool("keydown", "Control_L", "keydown", "Control_R")
        # The keys are held for as long as the guide's sound runs on, the clock this test hears
        # the judgement on.
        self.guide.wait_for_frames(pressed_at + capture.RATE // 2)
        self.desktop.xdotool("keyup", "Control_L")
        self.guide.wait_for_frames(pressed_at + int(2.5 * capture.RATE))
        # Had the first release been judged, the title would be the shot's and the second
        # release, below, would play nothing.
        title_after_first = self.page()[0][0]
        self.desktop.xdotool("keyup", "Control_R")
        released_at = self.guide.capture.frames()
        end = released_at + int(1.3 * capture.RATE)
        self.guide.wait_for_frames(end)
        left, right = self.guide.capture.read(pressed_at, end - pressed_at)
        spans = capture.sounding_spans(left, right, threshold=SILENT)
        heard = sum(stop - start for start, stop in spans) / capture.RATE
        report("both Ctrl keys, left let go at 0.5 s, right at 2.5 s: title %r after the first, "
               "%.2f s of voice heard" % (title_after_first, heard))
        self.assertNotEqual(title_after_first, SHOT_TITLE, "the first release judged nothing")
        self.assertAlmostEqual(heard, 0.8, delta=0.15, msg="the voice after the second release")
        wait_until(lambda: self.page()[0][0] == SHOT_TITLE, 5, "the title " + SHOT_TITLE)
