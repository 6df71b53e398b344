# The guide used as a person uses it: pages read over AT-SPI, demos heard, the charged shot practised.
import os
import sys
import time

import capture
from harness import REFUSE_LIBRARY, DesktopTestCase, wait_until

SILENT = 1e-4
PAGES = [
    ("基本操作。矢印を押してください。",
     "今回ズモが逃げ込んだのは視覚が役に立たない世界。頼りになるのはエゴイスト除去委員会備品ズモ探知機だけ。"
     "音によってズモの位置を判断し、ズモを抹殺するゲームです。前進は上で左右は回転、スペースで攻撃。"),
    ("ズモの位置による聞こえ方", "左のバーを動かしてどのようにズモ探知機が反応するか試して下さい。"),
    ("ズモとの距離による音の聞こえ方",
     "左のバーを動かしてどのようにズモ探知機の音が聞こえるか試して下さい。右に行けば行くほど接近しているということです。"),
    ("弾はちゃんと撃てるかな？",
     "オプションでチャージが必要に設定した場合、攻撃はコントロールキーで行います。"
     "コントロールキーを二秒以上四秒以下押し続けた後にキーを離すと攻撃できます。"
     "試しにやってみて下さい。「死ねズモ！」と叫べば打てたということです。"),
    ("その他", "後は簡単。ズモを正面にとらえて攻撃すれば勝ち。ズモに捕まったら負けです。左下の表示はズモの相対位置。参考にして下さい。"),
]
# What each page shows besides its texts: Back, Next, the track bar (value, maximum).
CONTROLS = [(False, True, None), (True, True, (4, 8)), (True, True, (2, 7)), (True, True, None),
            (True, False, None)]
SHOT_TITLE = "死ねズモ！"
# Under the side page's own text, with no settings saved: how the side is heard with both ears.
BOTH_EARS_NOTE = ("いまは左右の音のかたよりで向きが分かります。"
                  "片耳やスピーカー一つで聞くときは、ゲームのオプションの「聞き方」で「片耳」を選んで下さい。")


def report(text):
    sys.stderr.write(text + "\n")


class GuideTestCase(DesktopTestCase):

    def setUp(self):
        super().setUp()
        self.guide = self.start_guide(**self.guide_environment())

    def guide_environment(self):
        """What the guide's environment changes besides the harness's disk capture."""
        return {}

    def node(self, role, name=None):
        return self.guide.find(name, role=role)

    def shown(self, node):
        return node is not None and "showing" in node["states"]

    def page(self):
        """Title, body, Back shown, Next shown, and the track bar (value, maximum) when shown."""
        nodes = self.guide.tree()
        labels = sorted((n for n in nodes if n["role"] == "label" and self.shown(n)),
                        key=lambda n: n["extents"][0])
        back = self.guide.find("戻る", role="push button", nodes=nodes)
        forward = self.guide.find("次に", role="push button", nodes=nodes)
        bar = self.guide.find(role="slider", nodes=nodes)
        bar_state = (int(bar["value"][1]), int(bar["value"][2])) if self.shown(bar) else None
        return ([n["name"] for n in labels], self.shown(back), self.shown(forward), bar_state)

    def press(self, caption):
        self.desktop.click_node(self.node("push button", caption))

    def wait_for_page(self, index):
        title, body = PAGES[index]
        texts = [title, body] + ([BOTH_EARS_NOTE] if index == 1 else [])
        wanted = (texts,) + CONTROLS[index]
        return wait_until(lambda: self.page() == wanted, 5, "page %d" % index)

    def glyph_buttons(self):
        """The play and stop buttons, found by the names a screen reader announces."""
        buttons = {n["name"]: n for n in self.guide.tree() if n["role"] == "push button"}
        return buttons["再生"], buttons["停止"]

    def open_practice_with_the_tune_stopped(self):
        # The charge practice page, its tune stopped so that only the shot can be heard, and
        # the window focused for the keys.
        for _ in range(3):
            self.press("次に")
        self.wait_for_page(3)
        wait_until(lambda: self.guide.capture.frames() > 0, 15, "the guide's tune")
        play, stop = self.glyph_buttons()
        self.desktop.click_node(stop)
        left, right = self.guide.listen(0.5)
        self.assertLess(capture.peak(left, right), SILENT, "the stop button silences the tune")
        self.desktop.xdotool("windowfocus", "--sync", self.guide.window)

    def bar_to(self, position):
        """Moves the track bar with the keyboard, as a user whose focus is on it does."""
        bar = self.node("slider")
        self.desktop.reader.act("zumohelp", bar, "SetFocus")
        wait_until(lambda: "focused" in self.node("slider")["states"], 5, "the track bar's focus")
        self.desktop.key("Home")
        self.desktop.key(*["Right"] * position)
        wait_until(lambda: int(self.node("slider")["value"][1]) == position, 5,
                   "the track bar at %d" % position)


class GuidePagesTest(GuideTestCase):

    def test_pages_forward_and_back(self):
        # Next walks pages 0 to 4 and Back returns; each page shows its texts and controls.
        self.wait_for_page(0)
        for index in range(1, 5):
            self.press("次に")
            self.wait_for_page(index)
        for index in range(3, -1, -1):
            self.press("戻る")
            self.wait_for_page(index)
        report("guide: five pages read forward and back; titles %s" % [t for t, _ in PAGES])


class GuideDemosTest(GuideTestCase):

    def test_track_bar_moves_the_tune(self):
        # Page 1's bar pans the tune across the nine balances; page 2's sets the eight speeds.
        wait_until(lambda: self.guide.capture.frames() > 0, 15, "the guide's tune")
        self.press("次に")
        self.wait_for_page(1)
        for position, balance in [(8, 10000), (6, 1000), (4, 0), (2, -1000), (0, -10000)]:
            self.bar_to(position)
            left, right = self.guide.listen(1.0)
            difference = capture.left_minus_right_db(left, right)
            fault = capture.balance_fault(left, right, balance)
            self.assertIsNone(fault, "at %d: %s" % (position, fault))
            report("balance demo at %d: L-R %.1f dB (balance %d)" % (position, difference, balance))
        # Showing page 2 puts its thumb at 2 but changes nothing heard: still fully left, own speed.
        self.press("次に")
        self.wait_for_page(2)
        left, right = self.guide.listen(3.0)
        self.assertEqual(capture.rms(right), 0.0, "the balance chosen on page 1 stays")
        tempo = capture.beats_per_second(left, right) / capture.TUNE_BEATS_PER_SECOND
        self.assertAlmostEqual(tempo, 1.0, delta=0.04, msg="paging sets no rate")
        report("page 2 shown: right ear still silent, tempo x%.3f" % tempo)
        for position, rate in [(0, 0.7), (2, 1.0), (4, 2.4), (7, 6.0)]:
            self.bar_to(position)
            left, right = self.guide.listen(3.0 if rate < 2 else 2.0)
            tempo = capture.beats_per_second(left, right) / capture.TUNE_BEATS_PER_SECOND
            self.assertAlmostEqual(tempo / rate, 1.0, delta=0.04,
                                   msg="tempo at %d: x%.3f for rate %.1f" % (position, tempo, rate))
            report("rate demo at %d: tempo x%.3f (rate %.1f)" % (position, tempo, rate))


class ChargePracticeTest(GuideTestCase):

    def charge(self, seconds):
        """Holds Ctrl for the given time; returns what was heard from the press to a second after."""
        pressed_at = self.guide.capture.frames()
        self.desktop.hold("ctrl", seconds)
        released_at = self.guide.capture.frames()
        end = released_at + int(1.3 * capture.RATE)
        self.guide.wait_for_frames(end)
        left, right = self.guide.capture.read(pressed_at, end - pressed_at)
        spans = capture.sounding_spans(left, right, threshold=SILENT)
        return sum(stop - start for start, stop in spans) / capture.RATE

    def test_only_a_charge_between_two_and_four_seconds_fires(self):
        # With the tune stopped, Ctrl held 2.5 s plays the shot voice; 1 s and 5 s stay silent.
        self.open_practice_with_the_tune_stopped()
        for seconds, fires in [(1.0, False), (2.5, True), (5.0, False)]:
            heard = self.charge(seconds)
            if fires:
                self.assertAlmostEqual(heard, 0.8, delta=0.15, msg="the voice after %.1f s" % seconds)
            else:
                self.assertEqual(heard, 0.0, "no voice after %.1f s" % seconds)
            wait_until(lambda: self.page()[0][0] == SHOT_TITLE, 5, "the title " + SHOT_TITLE)
            report("charge held %.1f s: %.2f s of voice heard, title %s" % (seconds, heard, SHOT_TITLE))
            # Paging away and back restores the page's own title.
            self.press("次に")
            self.wait_for_page(4)
            self.press("戻る")
            self.wait_for_page(3)
            self.desktop.xdotool("windowfocus", "--sync", self.guide.window)


class NoAudioDeviceGuideTest(GuideTestCase):

    def guide_environment(self):
        # ALSA with a configuration that names no device: opening the default output fails.
        no_cards = os.path.join(self.folder, "no-alsa.conf")
        with open(no_cards, "w") as config:
            config.write("# no cards\n")
        return {"SDL_AUDIODRIVER": "alsa", "SDL_DISKAUDIOFILE": None, "ALSA_CONFIG_PATH": no_cards}

    def assert_no_error_box(self, when):
        nodes = self.guide.tree()
        boxes = [n for n in nodes if n["role"] in ("dialog", "alert")]
        self.assertEqual(boxes, [], "%s: no error box" % when)
        windows = [n["role"] for n in nodes if len(n["path"]) == 1]
        self.assertEqual(len(windows), 1, "%s: the guide's window alone: %s" % (when, windows))

    def indicator(self):
        """The media player's picture, named after what it shows."""
        return next(n["name"] for n in self.guide.tree() if n["name"] in ("演奏中", "停止中"))

    def test_works_silently_without_a_sound_card(self):
        # With no audio device to open, the guide shows no error box: the pages turn, the demos'
        # bars move, stop and play switch the player, and a charge still sets the shot title.
        started = time.monotonic()
        # The tune is started once the window is shown, and the player shows it plays only once
        # the start has returned: an error of the start would be on screen by then.
        wait_until(lambda: self.indicator() == "演奏中", 5, "the player to show it plays")
        self.assert_no_error_box("after the start")
        self.wait_for_page(0)
        self.press("次に")
        self.wait_for_page(1)
        for position in (8, 0):
            self.bar_to(position)
        self.press("次に")
        self.wait_for_page(2)
        for position in (7, 0):
            self.bar_to(position)
        self.press("次に")
        self.wait_for_page(3)
        play, stop = self.glyph_buttons()
        self.desktop.click_node(stop)
        wait_until(lambda: self.indicator() == "停止中", 5, "the player to show it stopped")
        self.desktop.click_node(play)
        wait_until(lambda: self.indicator() == "演奏中", 5, "the player to show it plays again")
        self.desktop.xdotool("windowfocus", "--sync", self.guide.window)
        self.desktop.hold("ctrl", 2.5)
        wait_until(lambda: self.page()[0][0] == SHOT_TITLE, 5, "the title " + SHOT_TITLE)
        self.press("次に")
        self.wait_for_page(4)
        self.assert_no_error_box("after every page and control")
        self.assertIsNone(self.guide.process.poll(), "the guide keeps running")
        with open(self.guide.log_path) as log:
            output = log.read().strip()
        report("no audio device: pages 0-4, bars, stop/play (%s), charge title %s, no error box, "
               "%.1f s; the guide's output: %r" % (self.indicator(), SHOT_TITLE,
                                                   time.monotonic() - started, output[-300:]))


class BrokenInstallGuideTest(GuideTestCase):

    def guide_environment(self):
        # libpulse missing, and no driver named: the output looks for a sound server through it.
        return {"LD_PRELOAD": REFUSE_LIBRARY, "ZUMO_REFUSED_LIBRARY": "libpulse.so.0",
                "SDL_AUDIODRIVER": None, "SDL_DISKAUDIOFILE": None}

    def error_boxes(self):
        return [n for n in self.guide.tree() if n["role"] in ("dialog", "alert")]

    def test_a_missing_sound_library_is_named_and_the_guide_runs_on(self):
        # The tune cannot load: its error box names the package. The pages still turn and a
        # charge still fires its shot, whose sound starts the output without its library; the
        # close box then ends the guide as usual.
        wait_until(self.error_boxes, 10, "the error box")
        texts = " ".join(n["name"] for n in self.guide.tree())
        self.assertIn("libpulse0", texts, "the box names the package")
        # The box came over a window that had the focus: its button takes the click.
        self.press("OK")
        wait_until(lambda: not self.error_boxes(), 5, "the box to close")
        for _ in range(3):
            self.press("次に")
        self.wait_for_page(3)
        self.desktop.xdotool("windowfocus", "--sync", self.guide.window)
        self.desktop.hold("ctrl", 2.5)
        ended = lambda: self.guide.process.poll() is not None
        wait_until(lambda: ended() or self.page()[0][0] == SHOT_TITLE, 5, "the shot's title")
        self.assertFalse(ended(), "the guide runs on after the shot")
        self.desktop.close_box(self.guide.window)
        self.assertEqual(self.guide.wait_for_exit(5), 0, "the guide ends as usual")
        report("libpulse missing: the box names libpulse0, pages and the shot work, clean exit")
