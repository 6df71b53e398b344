# What every game scenario does: read the status bar, move, listen; and what it expects to read.
import sys
import time

import capture
import grid
from harness import wait_until

WIN_MESSAGE = "Congratulations! Please try again."
LOSS_MESSAGE = "You Lose. Please try again."
SILENT = 1e-4  # peak sample value below which nothing is heard
# Commands and submenus are menu items; the options are radio buttons, one choice of several.
MENU_ROLES = ("menu item", "radio button")


def report(text):
    sys.stderr.write(text + "\n")


class GamePlay:
    """What every game scenario does: read the status bar, move, listen."""

    def panels(self, game):
        labels = game.labels()
        self.assertEqual(len(labels), 4, "the status bar should show four panels: %r" % labels)
        return labels

    def panels_if_read(self, game):
        """The four panels, or None while the window is too busy to answer the screen reader (it
        waits on a sound of a win or a loss): a wait polls again rather than failing."""
        labels = game.labels()
        return labels if len(labels) == 4 else None

    def position(self, game):
        panels = self.panels_if_read(game)
        return grid.parse_coordinates(panels[1], panels[2]) if panels else None

    def wait_for_message(self, game, text, timeout=10.0):
        return wait_until(lambda: (self.panels_if_read(game) or [None])[0] == text, timeout,
                          "the message %r in the status bar" % text)

    def start_round(self, game, steps_a_second=0.0):
        """F5, then the position the status bar shows once the tune has started. A target that
        closes in `steps_a_second` may have stepped toward the player before that read: one step
        for each tick since the key, and one more for the read's own moment."""
        pressed = time.monotonic()
        self.desktop.key("F5")
        wait_until(lambda: game.capture.frames() > 0, 15, "the tune to start")
        position = wait_until(lambda: self.position(game), 10, "coordinates in the status bar")
        steps = int((time.monotonic() - pressed) * steps_a_second) + 1 if steps_a_second else 0
        beyond = max(0, position[0] - 3) + max(0, position[1] - 3)
        self.assertTrue(0 <= position[0] <= 4 and 0 <= position[1] <= 4 and beyond <= steps,
                        "a game starts ahead and to the left, not at %s" % (position,))
        return position

    def move(self, game, key, start):
        expected = grid.MOVES[key](*start)
        self.desktop.key(key)
        wait_until(lambda: self.position(game) == expected, 5,
                   "%s to move the target from %s to %s" % (key, start, expected))
        return expected

    def choose(self, game, *path):
        """Clicks through the menu bar and submenus as a mouse user does."""
        for name in path:
            node = wait_until(
                lambda: next((n for n in game.tree() if n["name"] == name and n["role"] in MENU_ROLES
                              and "showing" in n["states"] and n["extents"][2] > 0), None),
                5, "the menu item %s to show" % name)
            self.desktop.click_node(node)

    def choose_option(self, game, submenu, choice):
        """Chooses an option from the options menu and waits for its check mark."""
        self.choose(game, "オプション", submenu, choice)
        wait_until(lambda: "checked" in (game.find(choice, role="radio button") or {"states": []})["states"],
                   5, "the check mark on %s" % choice)

    def assert_cues(self, game, position, when):
        """The tune's balance and speed, heard over three seconds, match the shown position."""
        left, right = game.listen(3.0)
        balance = grid.balance(position)
        difference = capture.left_minus_right_db(left, right)
        if abs(balance) == 10000:
            quiet, loud = (right, left) if balance < 0 else (left, right)
            self.assertEqual(capture.rms(quiet), 0.0, "%s: one ear should hear nothing" % when)
            self.assertGreater(capture.rms(loud), 1e-3, "%s: the other ear hears the tune" % when)
        else:
            self.assertAlmostEqual(difference, -balance / 100, delta=1.0,
                                   msg="%s: left minus right level" % when)
        tempo = capture.beats_per_second(left, right) / capture.TUNE_BEATS_PER_SECOND
        self.assertAlmostEqual(tempo / grid.rate(position), 1.0, delta=0.04,
                               msg="%s: tempo %.3f for rate %.1f" % (when, tempo, grid.rate(position)))
        report("%s at %s: L-R %.1f dB (balance %d), tempo x%.3f (rate %.1f)"
               % (when, grid.coordinate_texts(position), difference, balance, tempo,
                  grid.rate(position)))

    def assert_win(self, game, shot_at, what):
        """The win as it is read and heard, from the moment the shot was fired."""
        self.wait_for_message(game, WIN_MESSAGE)
        message_at = game.capture.frames()
        # The voice is waited for before the message appears; the fanfare follows it.
        self.assertGreater((message_at - shot_at) / capture.RATE, 0.6)
        end = message_at + 3 * capture.RATE
        game.wait_for_frames(end)
        left, right = game.capture.read(shot_at, end - shot_at)
        spans = capture.sounding_spans(left, right, threshold=SILENT)
        self.assertTrue(spans, "the shot should be heard")
        # The tune stops at the shot; the voice (0.8 s) and then the fanfare (about 1.4 s audible)
        # follow without a gap, and after them nothing is heard.
        heard_until = spans[-1][1] / capture.RATE
        self.assertGreater(heard_until, 2.0, "the voice and the fanfare after the shot")
        self.assertLess(heard_until, 2.8, "nothing after the fanfare")
        tail_left, tail_right = left[spans[-1][1]:], right[spans[-1][1]:]
        self.assertGreater(len(tail_left), capture.RATE, "a second of silence was captured")
        self.assertLess(capture.peak(tail_left, tail_right), SILENT, "silence after the win")
        report("%s: message %r read %.2f s after the shot; sound until %.2f s, then %.2f s of silence"
               % (what, WIN_MESSAGE, (message_at - shot_at) / capture.RATE, heard_until,
                  len(tail_left) / capture.RATE))

    def walk_to(self, game, position, goal):
        for key in grid.plan(position, goal):
            position = self.move(game, key, position)
        return position
