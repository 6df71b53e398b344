# The real screen reader for a test's desktop: Orca speaking through its own speech-dispatcher.
"""Starts speech-dispatcher and Orca inside one test's desktop and reads what Orca says.

speech-dispatcher runs as the test's own child on a socket of its own, with its sound sent to
libao's null driver, so nothing is heard. Orca runs from a copy of its
launcher under another process name (Orca refuses to start while another process of the same
user is called "orca") and writes a line-buffered debug file; every utterance appears there as
a line "SPEECH OUTPUT: '...'". Orca is stopped before speech-dispatcher: its last words would
otherwise start a new speech-dispatcher of their own.
"""

import os
import re
import shutil
import subprocess
import tempfile
import time

from harness import DesktopTestCase, PYTHON, stop_process, wait_until

ORCA_LAUNCHER = "/usr/bin/orca"
# The utterance, then maybe the voice's name and its settings: "SPEECH OUTPUT: 'text'{...}".
SPEECH_LINE = re.compile(r"SPEECH OUTPUT: '(.*?)'\s*(?:voice=\S+\s*)?(?:\{.*\})?\s*$")
# Orca's modifier in its desktop layout, and the keypad Enter its title and status-bar commands use.
ORCA_MODIFIER = "Insert"


def launcher_copy(folder, process_name):
    """Orca's launcher, renamed, with its debug file written line by line."""
    with open(ORCA_LAUNCHER, encoding="utf-8") as original:
        source = original.read()
    changes = [
        ("setProcessName('orca')", "setProcessName(%r)" % process_name),
        ("'pgrep -u %s -x orca'", "'pgrep -u %%s -x %s'" % process_name),
        ("open(args.debug_file, 'w')", "open(args.debug_file, 'w', buffering=1)"),
    ]
    for old, new in changes:
        if source.count(old) != 1:
            raise AssertionError("Orca's launcher has changed: %r not found once" % old)
        source = source.replace(old, new)
    path = os.path.join(folder, process_name)
    with open(path, "w", encoding="utf-8") as copy:
        copy.write(source)
    return path


class Orca:
    """Orca and its speech-dispatcher, started for one desktop and ended with it."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.folder = os.path.join(desktop.folder, "orca")
        os.makedirs(self.folder, exist_ok=True)
        self.log_path = os.path.join(self.folder, "orca-debug.log")
        self.speech = None
        self.orca = None
        self.socket_dir = None

    def start(self, timeout=60.0):
        env = self.desktop.env
        # A socket's path has room for about a hundred bytes, less than a test folder's name.
        self.socket_dir = tempfile.mkdtemp(prefix="zumo-speech-")
        socket = os.path.join(self.socket_dir, "speechd.sock")
        config = os.path.join(env["XDG_CONFIG_HOME"], "speech-dispatcher")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "speechd.conf"), "w") as conf:
            conf.write('AudioOutputMethod "libao"\n'
                       'DefaultModule espeak-ng\n'
                       # A client that finds no server must not start one of its own.
                       'DisableAutoSpawn\n')
        with open(os.path.join(self.desktop.home, ".libao"), "w") as libao:
            libao.write("default_driver=null\n")
        env["SPEECHD_ADDRESS"] = "unix_socket:" + socket

        self.speech_log = open(os.path.join(self.folder, "speech-dispatcher.log"), "w")
        self.speech = subprocess.Popen(
            ["speech-dispatcher", "-s", "-t", "0", "-c", "unix_socket", "-S", socket,
             "-L", self.folder],
            env=env, stdout=self.speech_log, stderr=subprocess.STDOUT, start_new_session=True)
        wait_until(lambda: os.path.exists(socket) or self._ended(self.speech, "speech-dispatcher"),
                   timeout, "speech-dispatcher's socket")

        # A name of its own per run, so that parallel tests do not see each other's Orca.
        name = "zorca%d" % (os.getpid() % 100000)
        launcher = launcher_copy(self.folder, name)
        prefs = os.path.join(self.folder, "prefs")
        os.makedirs(prefs, exist_ok=True)
        self.orca_log = open(os.path.join(self.folder, "orca-stdout.log"), "w")
        self.orca = subprocess.Popen(
            [PYTHON, launcher, "--debug-file", self.log_path, "-u", prefs],
            env=env, stdout=self.orca_log, stderr=subprocess.STDOUT, start_new_session=True)
        # Orca listens from the moment it starts its event loop.
        wait_until(lambda: self._ended(self.orca, "Orca")
                   or "ORCA: Starting ATSPI registry." in self._log_text(), timeout,
                   "Orca to start listening")

    def _ended(self, process, what):
        if process.poll() is not None:
            raise AssertionError("%s ended early (exit %s); see %s"
                                 % (what, process.returncode, self.folder))
        return False

    def stop(self):
        # Orca first: its goodbye goes to the speech-dispatcher still running.
        stop_process(self.orca, grace=10.0)
        stop_process(self.speech)
        if self.socket_dir:
            shutil.rmtree(self.socket_dir, ignore_errors=True)
        for log in (getattr(self, "orca_log", None), getattr(self, "speech_log", None)):
            if log:
                log.close()

    def _log_text(self):
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as log:
                return log.read()
        except FileNotFoundError:
            return ""

    def spoken(self):
        """Every utterance so far, in order."""
        said = []
        for line in self._log_text().splitlines():
            match = SPEECH_LINE.search(line)
            if match:
                said.append(match.group(1).strip())
        return said

    def mark(self):
        """A place in what was said, for what_was_said_since and wait_for_speech."""
        return len(self.spoken())

    def said_since(self, mark):
        return self.spoken()[mark:]

    def wait_for_speech(self, wanted, since, timeout=30.0):
        """Waits until an utterance after since contains wanted; returns what was said so far."""
        def heard():
            said = self.said_since(since)
            return said if any(wanted in utterance for utterance in said) else None
        try:
            return wait_until(heard, timeout, "Orca to say %r" % wanted, interval=0.1)
        except AssertionError as error:
            raise AssertionError("%s; it said %r" % (error, self.said_since(since)))

    def settle(self, quiet=1.0, timeout=20.0):
        """Waits until Orca has said nothing new for quiet seconds."""
        last = [self.mark(), time.monotonic()]

        def quiet_now():
            count = self.mark()
            if count != last[0]:
                last[0], last[1] = count, time.monotonic()
            return time.monotonic() - last[1] >= quiet
        wait_until(quiet_now, timeout, "Orca to fall silent", interval=0.1)


class ScreenReaderTestCase(DesktopTestCase):
    """A desktop with Orca listening before any program starts."""

    def setUp(self):
        super().setUp()
        self.orca = Orca(self.desktop)
        # Orca ends before the desktop's own processes (cleanups run last in, first out).
        self.addCleanup(self.orca.stop)
        self.orca.start()

    def orca_command(self, key, times=1):
        """Orca's modifier held while key is pressed times in a row (a double press counts)."""
        self.desktop.xdotool("keydown", ORCA_MODIFIER)
        try:
            for _ in range(times):
                self.desktop.xdotool("key", "--delay", "60", key)
        finally:
            self.desktop.xdotool("keyup", ORCA_MODIFIER)
