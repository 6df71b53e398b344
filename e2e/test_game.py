# The game played as a person plays it: real keys and menus, the screen read over AT-SPI, the sound heard.
import configparser
import math
import os
import sys
import time

import capture
import grid
from harness import BIN_DIR, DesktopTestCase, end_process, session_processes, wait_until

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

    def position(self, game):
        panels = self.panels(game)
        return grid.parse_coordinates(panels[1], panels[2])

    def wait_for_message(self, game, text, timeout=10.0):
        return wait_until(lambda: self.panels(game)[0] == text, timeout,
                          "the message %r in the status bar" % text)

    def start_round(self, game):
        """F5, then the position the status bar shows once the tune has started."""
        self.desktop.key("F5")
        wait_until(lambda: game.capture.frames() > 0, 15, "the tune to start")
        position = wait_until(lambda: self.position(game), 10, "coordinates in the status bar")
        self.assertTrue(0 <= position[0] <= 3 and 0 <= position[1] <= 3,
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

        self.desktop.xdotool("keydown", "ctrl")
        held_at = game.capture.frames()
        time.sleep(2.5)
        self.desktop.xdotool("keyup", "ctrl")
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


class NoAudioDeviceTest(DesktopTestCase, GamePlay):

    def test_plays_silently_without_a_sound_card(self):
        # With no audio device to open, the game still runs a whole round and shows its messages.
        # ALSA with a configuration that names no device: opening the default output fails.
        no_cards = os.path.join(self.folder, "no-alsa.conf")
        with open(no_cards, "w") as config:
            config.write("# no cards\n")
        game = self.start_game(SDL_AUDIODRIVER="alsa", SDL_DISKAUDIOFILE=None,
                               ALSA_CONFIG_PATH=no_cards)
        self.desktop.key("F5")
        position = wait_until(lambda: self.position(game), 15, "coordinates after F5")
        position = self.walk_to(game, position, grid.AHEAD)
        self.desktop.key("space")
        self.wait_for_message(game, WIN_MESSAGE)
        self.desktop.key("F5")
        position = wait_until(lambda: self.position(game) != grid.AHEAD and self.position(game),
                              10, "a new round")
        self.walk_to(game, position, grid.AHEAD)
        self.desktop.key("Up")
        self.wait_for_message(game, LOSS_MESSAGE)
        self.assertIsNone(game.process.poll(), "the game keeps running")
        report("no audio device: both messages shown, game still running")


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

        # Pressed just after a step, so the start position is read before the next one.
        position = self.start_round(game)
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


class OptionsTest(DesktopTestCase, GamePlay):

    GROUPS = [["動かない", "ちょっぴり動く", "迫り来る"], ["する", "しない"], ["不要", "必要"],
              ["大きめ", "普通", "小さめ"]]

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
        self.assertEqual(self.checked(game), [["動かない"], ["する"], ["不要"], ["大きめ"]])
        self.choose(game, "オプション", "ズモの移動", "ちょっぴり動く")
        self.choose(game, "オプション", "ズモの座標表示", "しない")
        self.choose(game, "オプション", "弾のチャージ", "必要")
        self.choose(game, "オプション", "音の大きさ", "小さめ")
        wanted = [["ちょっぴり動く"], ["しない"], ["必要"], ["小さめ"]]
        wait_until(lambda: self.checked(game) == wanted, 5, "the new check marks")
        # Hiding the coordinates empties their panels.
        self.assertEqual(self.panels(game)[1:3], ["", ""])

        self.desktop.key("ctrl+q")
        self.assertEqual(game.wait_for_exit(), 0)
        self.assertEqual(self.settings(),
                         {"EMOVE": "2", "ZAHYO": "4", "CHARGE": "2", "SOUND": "3", "MOUSE": "2"})

        game = self.start_game()
        self.assertEqual(self.checked(game), wanted)
        self.choose(game, "オプション", "音の大きさ", "普通")
        self.choose(game, "オプション", "ズモの移動", "動かない")
        wait_until(lambda: self.checked(game)[3] == ["普通"], 5, "the loudness mark")
        self.desktop.close_box(game.window)
        self.assertEqual(game.wait_for_exit(), 0)
        self.assertEqual(self.settings(),
                         {"EMOVE": "1", "ZAHYO": "4", "CHARGE": "2", "SOUND": "2", "MOUSE": "2"})

        game = self.start_game()
        self.assertEqual(self.checked(game), [["動かない"], ["しない"], ["必要"], ["普通"]])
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


def midi_file(format_, division, tracks):
    """A standard MIDI file of the given tracks (lists of event bytes, end of track included)."""
    data = b"MThd" + (6).to_bytes(4, "big") + format_.to_bytes(2, "big")
    data += len(tracks).to_bytes(2, "big") + division.to_bytes(2, "big")
    for track in tracks:
        data += b"MTrk" + len(track).to_bytes(4, "big") + bytes(track)
    return data


ONE_NOTE = [0x00, 0x90, 0x3C, 0x40, 0x83, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00]


class HostileTuneTest(DesktopTestCase, GamePlay):

    # (what, bytes of back.mid, size of the file when larger: zeros follow, whether it plays)
    ROWS = [
        ("bad variable-length number",
         midi_file(0, 480, [[0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x90, 0x3C, 0x40]]), 0, False),
        ("no events", midi_file(0, 480, [[0x00, 0xFF, 0x2F, 0x00]]), 0, False),
        ("SMPTE time division", midi_file(0, 0xE728, [ONE_NOTE]), 0, False),
        ("128 tracks", midi_file(1, 480, [ONE_NOTE] * 128), 0, False),
        ("1 GiB: a tune, then zeros", midi_file(0, 480, [ONE_NOTE]), 1 << 30, True),
        ("60 MB single track",
         midi_file(0, 480, [[]])[:18] + (60000000).to_bytes(4, "big"), 60000022, False),
        ("1 000 000 note-ons at tick 0",
         midi_file(0, 480, [[0x00, 0x90, 0x3C, 0x40] + [0x00, 0x3C, 0x40] * 999999
                            + [0x00, 0xFF, 0x2F, 0x00]]), 0, False),
    ]

    def error_box(self, game):
        return next((n for n in game.tree() if n["role"] in ("dialog", "alert")), None)

    def test_hostile_tunes_are_refused_or_play_and_never_hang(self):
        # Each hostile back.mid either brings up the error box naming it or plays; the window
        # answers keys at once throughout, the program writes only a few lines, and Ctrl+Q ends
        # it within a second.
        for row, (what, data, size, plays) in enumerate(self.ROWS):
            with self.subTest(what):
                cwd = os.path.join(self.folder, "cwd-%d" % row)
                os.makedirs(cwd)
                tune = os.path.join(cwd, "back.mid")
                with open(tune, "wb") as out:
                    out.write(data)
                    if size > len(data):
                        out.truncate(size)
                game = self.start_game(cwd=cwd)
                pressed = time.monotonic()
                self.desktop.key("F5")
                if plays:
                    position = wait_until(lambda: self.position(game), 5, "coordinates after F5")
                    started = time.monotonic() - pressed
                    wait_until(lambda: game.capture.frames() > 48000, 5, "a second of sound")
                    key_at = time.monotonic()
                    self.move(game, "Left", position)
                    answered = time.monotonic() - key_at
                    left, right = game.capture.read(0, game.capture.frames())
                    self.assertGreater(capture.peak(left, right), SILENT, "the tune is heard")
                else:
                    box = wait_until(lambda: self.error_box(game), 5, "the error box")
                    started = time.monotonic() - pressed
                    texts = " ".join(n["name"] for n in game.tree())
                    self.assertIn(tune, texts, "the box names the file")
                    key_at = time.monotonic()
                    self.desktop.key("Return")
                    wait_until(lambda: self.error_box(game) is None, 5, "the box to close")
                    answered = time.monotonic() - key_at
                    self.assertIsNotNone(box)
                    # Without a window manager nothing gives the focus back to the window.
                    game.focus()
                self.assertLess(answered, 1.0, "the window answers a key")
                # What one reading of the window over AT-SPI takes: the measure's own resolution.
                read_at = time.monotonic()
                game.tree()
                reading = time.monotonic() - read_at
                quit_at = time.monotonic()
                self.desktop.key("ctrl+q")
                game.wait_for_exit(5)
                quit_took = time.monotonic() - quit_at
                self.assertLess(quit_took, 1.5, "Ctrl+Q ends the game at once")
                game.log.flush()
                logged = os.path.getsize(game.log_path)
                self.assertLess(logged, 4096, "a few lines of output at most")
                report("%s: %s after %.2f s, key answered in %.2f s (one AT-SPI reading: %.2f s), "
                       "Ctrl+Q exit in %.2f s, %d bytes of output"
                       % (what, "plays" if plays else "error box", started, answered, reading,
                          quit_took, logged))
                self.desktop.programs.remove(game)
                game.stop()
