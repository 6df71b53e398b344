# The game on faulty sound: no audio device at all, and hostile tunes in place of its own.
import os
import subprocess
import time

import capture
import grid
from game_play import LOSS_MESSAGE, SILENT, WIN_MESSAGE, GamePlay, report
from harness import HIDE_FUNCTION, REFUSE_LIBRARY, DesktopTestCase, wait_until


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


class BrokenInstallTest(DesktopTestCase, GamePlay):

    # (the library the programs open once their window is up, the Debian package that brings it)
    ROWS = [
        ("libfluidsynth.so.3", "libfluidsynth3"),
        ("libSDL2-2.0.so.0", "libsdl2-2.0-0"),
        ("libpulse.so.0", "libpulse0"),
    ]

    def error_boxes(self, game):
        return [n for n in game.tree() if n["role"] in ("dialog", "alert")]

    def test_a_missing_sound_library_is_named_and_the_game_runs_on(self):
        # With one of its sound libraries missing, F5 brings up an error box that names the
        # package to install; once it is closed, Ctrl+Q ends the game as usual.
        for library, package in self.ROWS:
            with self.subTest(library):
                game = self.start_game(LD_PRELOAD=REFUSE_LIBRARY, ZUMO_REFUSED_LIBRARY=library)
                try:
                    self.desktop.key("F5")
                    wait_until(lambda: self.error_boxes(game), 10, "the error box")
                    texts = " ".join(n["name"] for n in game.tree())
                    self.assertIn(package, texts, "the box names the package")
                    self.desktop.key("Return")
                    wait_until(lambda: not self.error_boxes(game), 5, "the box to close")
                    # Without a window manager nothing gives the focus back to the window.
                    game.focus()
                    self.desktop.key("ctrl+q")
                    self.assertEqual(game.wait_for_exit(5), 0, "the game ends as usual")
                    report("%s missing: the box names %s, the game ran on" % (library, package))
                finally:
                    self.desktop.programs.remove(game)
                    game.stop()

    def test_an_old_sound_library_names_the_version_it_needs(self):
        # FluidSynth without one function the game requires: F5 brings up an error box that
        # names the function, the version the game was built with and the package to update.
        version = subprocess.run(["pkg-config", "--modversion", "fluidsynth"], check=True,
                                 capture_output=True, text=True).stdout.strip()
        game = self.start_game(LD_PRELOAD=HIDE_FUNCTION,
                               ZUMO_HIDDEN_FUNCTION="fluid_player_get_total_ticks")
        try:
            self.desktop.key("F5")
            wait_until(lambda: self.error_boxes(game), 10, "the error box")
            texts = " ".join(n["name"] for n in game.tree())
            for named in ("fluid_player_get_total_ticks", version, "libfluidsynth3"):
                self.assertIn(named, texts, "the box names " + named)
            self.desktop.key("Return")
            wait_until(lambda: not self.error_boxes(game), 5, "the box to close")
            game.focus()
            self.desktop.key("ctrl+q")
            self.assertEqual(game.wait_for_exit(5), 0, "the game ends as usual")
            report("FluidSynth without fluid_player_get_total_ticks: the box names %s" % version)
        finally:
            self.desktop.programs.remove(game)
            game.stop()
