# The game played as a person plays it: rounds won and lost, the charged shot and the drift, with
# real keys, the screen read over AT-SPI and the sound heard.
import time

import capture
import grid
from game_play import LOSS_MESSAGE, SILENT, GamePlay, report
from harness import DesktopTestCase


class GameRoundTest(DesktopTestCase, GamePlay):

    def test_turn_step_and_shoot_the_target_ahead(self):
        # The cues follow the shown position after a start, a turn and a step; a shot at the
        # target straight ahead wins: the voice and fanfare play, the message shows, then silence.
        game = self.start_game()
        position = self.start_round(game)
        self.assert_cues(game, position, "after the start")
        # A left turn from the start area puts the target on the right, ahead of the player.
        position = self.move(game, "Left", position)
        self.assert_cues(game, position, "after a left turn")
        position = self.move(game, "Up", position)
        self.assert_cues(game, position, "after a step")
        position = self.walk_to(game, position, grid.AHEAD)
        self.assertEqual(self.panels(game)[1:3], ["X = 0", "Y = -1"])

        shot_at = game.capture.frames()
        self.desktop.key("space")
        self.assert_win(game, shot_at, "win")

    def test_charge_required_refuses_space_and_fires_on_ctrl(self):
        # With a charge required, Space at the target ahead does nothing (no message, no voice,
        # the tune plays on); Ctrl held 2.5 s and released wins with the voice and the fanfare.
        game = self.start_game()
        self.choose_option(game, "弾のチャージ", "必要")
        position = self.walk_to(game, self.start_round(game), grid.AHEAD)
        self.assertEqual(self.panels(game)[1:3], ["X = 0", "Y = -1"])
        before = game.listen(1.0)
        pressed_at = game.capture.frames()
        self.desktop.key("space")
        game.wait_for_frames(pressed_at + int(1.5 * capture.RATE))
        self.assertEqual(self.panels(game)[0], "", "no message after a refused shot")
        after = game.capture.read(pressed_at, int(1.5 * capture.RATE))
        # A shot, hit or miss, would add the 0.8 s voice (a hit also stops the tune): the level
        # and the tempo of the tune at the cell ahead stay what they were before Space.
        level_change = capture.level_db(capture.rms(after[0] + after[1])) - \
            capture.level_db(capture.rms(before[0] + before[1]))
        self.assertLess(abs(level_change), 1.5, "the level after Space: %+.2f dB" % level_change)
        tempo = capture.beats_per_second(*after) / capture.TUNE_BEATS_PER_SECOND
        self.assertAlmostEqual(tempo / grid.rate(position), 1.0, delta=0.04,
                               msg="the tune plays on at rate %.1f: x%.3f" % (grid.rate(position), tempo))
        report("charge required: Space refused, message %r, level %+.2f dB, tempo x%.3f"
               % (self.panels(game)[0], level_change, tempo))

        held_at = game.capture.frames()
        self.desktop.hold("ctrl", 2.5)
        released_at = game.capture.frames()
        # Nothing fires while Ctrl is held: the tune was still playing just before the release.
        left, right = game.capture.read(released_at - capture.RATE // 2, capture.RATE // 2)
        self.assertGreater(capture.peak(left, right), 1e-2, "the tune plays while Ctrl is held")
        report("Ctrl held for %.2f s of sound" % ((released_at - held_at) / capture.RATE))
        self.assert_win(game, released_at, "charged win")

    def test_stepping_onto_the_target_loses(self):
        # Walking into the target on the cell ahead loses: the cry, the message, then silence.
        game = self.start_game()
        position = self.walk_to(game, self.start_round(game), grid.AHEAD)
        step_at = game.capture.frames()
        self.desktop.key("Up")
        self.wait_for_message(game, LOSS_MESSAGE)
        self.assertEqual(self.panels(game)[1:3], ["X = 0", "Y = 0"])
        game.wait_for_frames(step_at + 2 * capture.RATE)
        # The tune stops at once; the short cry is all that follows, and then nothing.
        left, right = game.capture.read(step_at + int(0.1 * capture.RATE), 2 * capture.RATE)
        spans = capture.sounding_spans(left, right, threshold=SILENT)
        heard = sum(end - start for start, end in spans) / capture.RATE
        self.assertLess(heard, 0.8, "only the short cry after the loss, heard %.2f s" % heard)
        self.assertLess(capture.peak(left[-capture.RATE:], right[-capture.RATE:]), SILENT)
        report("loss: message %r, %.2f s of sound after the step, then silence" % (LOSS_MESSAGE, heard))


class DriftTest(DesktopTestCase, GamePlay):

    TICK = 1.0  # seconds between drift steps when the target closes in
    TIMER_LATENESS = 0.1  # seconds a timer may fire late on a loaded machine

    def watch(self, game, position, done, timeout, what):
        """Reads the status bar until done(panels); every change of the shown position is a
        step straight toward the player, never away and never past.

        Returns the changes as (seconds since the watch began, position) and the longest time
        between two readings.
        """
        began = last_read = time.monotonic()
        changes, longest_gap = [], 0.0
        while True:
            panels = self.panels(game)
            now = time.monotonic()
            gap, last_read = now - last_read, now
            longest_gap = max(longest_gap, gap)
            shown = grid.parse_coordinates(panels[1], panels[2])
            if shown is not None and shown != position:
                old_x, old_y = position[0] - 4, position[1] - 4
                new_x, new_y = shown[0] - 4, shown[1] - 4
                self.assertTrue(0 <= new_x * old_x and abs(new_x) <= abs(old_x)
                                and 0 <= new_y * old_y and abs(new_y) <= abs(old_y),
                                "the target moved from %s to %s, not toward the player"
                                % (grid.coordinate_texts(position), grid.coordinate_texts(shown)))
                # Steps are on one axis at a time: one step for each tick that fits in the gap.
                drop = abs(old_x) + abs(old_y) - abs(new_x) - abs(new_y)
                ticks = int(gap / self.TICK) + 1
                self.assertLessEqual(drop, ticks, "%d cells in %.2f s, from %s to %s"
                                     % (drop, gap, grid.coordinate_texts(position),
                                        grid.coordinate_texts(shown)))
                position = shown
                changes.append((now - began, shown))
            if done(panels, changes):
                return changes, longest_gap
            if now - began > timeout:
                raise AssertionError("timed out after %.1f s waiting for %s; seen %s"
                                     % (timeout, what, changes))
            time.sleep(0.05)

    def test_closing_in_drifts_toward_the_player_until_caught(self):
        # Choosing 迫り来る moves the target from its first cell (0, 0) one step a second toward
        # the player at once, before any game; a game start keeps it drifting until it catches
        # the player, which loses and silences the tune.
        game = self.start_game()
        self.assertEqual(self.panels(game)[1:3], ["X = ", "Y ="])
        self.choose(game, "オプション", "ズモの移動", "迫り来る")
        # From (0, 0) every tick moves: neither axis is aligned with the player yet.
        changes, gap = self.watch(game, (0, 0), lambda panels, changes: len(changes) >= 3, 6.0,
                                  "three drift steps before any game")
        self.assertIn(changes[0][1], [(1, 0), (0, 1)], "the first step from (0, 0)")
        self.assertLess(changes[0][0], 4.0, "the drift starts within four seconds")
        # A step is seen up to one read after it happened, so an interval between two steps is
        # off by less than the longest gap between reads; the game's own timer may fire a little
        # late on a busy machine too.
        intervals = [b[0] - a[0] for a, b in zip(changes, changes[1:])]
        tolerance = gap + self.TIMER_LATENESS
        self.assertTrue(all(abs(interval - self.TICK) < tolerance for interval in intervals),
                        "one step a second: %s (within %.2f s)" % (intervals, tolerance))
        # The device opens with the first sound: nothing has been written before a game.
        written = game.capture.frames()
        self.assertLess(capture.peak(*game.capture.read(0, written)) if written else 0.0, SILENT,
                        "no tune before a game")
        report("before a game: steps to %s at %s s after the choice (reads at most %.2f s apart)"
               % ([grid.coordinate_texts(p) for _, p in changes],
                  ["%.2f" % t for t, _ in changes], gap))

        # The drift goes on from the key: a step may come before the start position is read.
        position = self.start_round(game, steps_a_second=1.0 / self.TICK)
        started = time.monotonic()
        caught = lambda panels, changes: panels[0] == LOSS_MESSAGE
        changes, gap = self.watch(game, position, caught, 40.0, "the target to catch the player")
        took = time.monotonic() - started
        self.assertEqual(changes[-1][1], grid.PLAYER)
        self.assertEqual(self.panels(game)[1:3], ["X = 0", "Y = 0"])
        left, right = game.listen(1.0)
        self.assertLess(capture.peak(left, right), SILENT, "the tune stops at the loss")
        report("game from %s: caught after %.1f s in %d steps at %s s; message %r, then silence "
               "(peak %.1e; reads at most %.2f s apart)"
               % (grid.coordinate_texts(position), took, len(changes),
                  ["%.1f" % t for t, _ in changes], LOSS_MESSAGE, capture.peak(left, right), gap))
