# One ear and the volume, heard: with EAR=1 both channels carry the same sound and a turn moves
# the tune's pitch toward the target's new side; Quiet is quieter by its designed 12 dB.
import os
import struct

import capture
import grid
from game_play import GamePlay, report
from harness import DesktopTestCase

PITCH_STEP_CENTS = 150  # between neighbouring pan levels
QUIET_DB = -12.0


def steady_tune():
    """Organ A4 struck again on every beat, legato, for four beats: one steady pitch, and the same
    level over any two seconds."""
    events = bytes([0x00, 0xC0, 19])
    for _ in range(4):
        events += bytes([0x00, 0x90, 69, 100, 0x83, 0x60, 0x80, 69, 0])  # 480 ticks later: off
    events += bytes([0x00, 0xFF, 0x2F, 0x00])
    return (b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + b"MTrk" + struct.pack(">I", len(events))
            + events)


def period(samples, shortest=48, longest=480, size=4096):
    """The tone's period in frames: the shortest lag whose autocorrelation comes within 10% of
    the highest, refined between its neighbours (a waveform's shape may change with its pitch,
    its repetition does not)."""
    energy = sum(v * v for v in samples[:size])
    similarity = {lag: sum(samples[i] * samples[i + lag] for i in range(size)) / energy
                  for lag in range(shortest - 1, longest + 2)}
    highest = max(similarity.values())
    lag = min(lag for lag in range(shortest, longest + 1)
              if similarity[lag] >= 0.9 * highest
              and similarity[lag - 1] <= similarity[lag] >= similarity[lag + 1])
    a, b, c = similarity[lag - 1], similarity[lag], similarity[lag + 1]
    return lag + 0.5 * (a - c) / (a - 2 * b + c)


def pitch(left):
    """The tone's frequency, the median of three readings half a second apart."""
    readings = sorted(capture.RATE / period(left[start:]) for start in (0, 24000, 48000))
    return readings[1]


def level(position):
    x, y = position
    return grid.PAN_LEVEL[y][x]


class OneEarTest(DesktopTestCase, GamePlay):

    def test_one_ear_tells_the_side_by_pitch_and_quiet_is_quieter(self):
        cwd = os.path.join(self.folder, "cwd")
        os.makedirs(cwd)
        with open(os.path.join(cwd, "back.mid"), "wb") as tune:
            tune.write(steady_tune())
        settings = os.path.join(self.desktop.env["XDG_CONFIG_HOME"], "Brimtor")
        os.makedirs(settings)
        with open(os.path.join(settings, "Noxwell.conf"), "w") as stored:
            stored.write("[Option]\nEAR=1\n")
        game = self.start_game(cwd=cwd)
        position = self.start_round(game)
        left, right = game.listen(2.0)
        self.assertEqual(left, right, "one ear: the two channels are the same")
        before = pitch(left)

        # A left turn from the start area (ahead and to the left) puts the target on the right:
        # the tune goes up by the levels it crossed.
        turned = self.move(game, "Left", position)
        left, right = game.listen(2.0)
        self.assertEqual(left, right, "one ear after the turn")
        after = pitch(left)
        steps = level(turned) - level(position)
        self.assertGreater(steps, 0)
        expected = 2 ** (steps * PITCH_STEP_CENTS / 1200)
        self.assertAlmostEqual(after / before, expected, delta=0.01 * expected,
                               msg="pitch ratio for %d levels to the right" % steps)
        loud = capture.rms(left)

        self.choose_option(game, "音の大きさ", "小さめ")
        left, right = game.listen(2.0)
        self.assertEqual(left, right)
        quiet_db = capture.level_db(capture.rms(left)) - capture.level_db(loud)
        self.assertAlmostEqual(quiet_db, QUIET_DB, delta=1.0)
        report("one ear: level %d -> %d, %.1f Hz -> %.1f Hz, x%.4f (designed x%.4f); Quiet %+.2f dB"
               " (designed %+.0f)" % (level(position), level(turned), before, after, after / before,
                                     expected, quiet_db, QUIET_DB))
