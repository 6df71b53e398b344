# A sink's monitor heard as it plays: 5 ms pieces stamped on arrival, and keys pressed at a known moment.
"""What a listener hears of a change, timed: parec reads the monitor of the test server's sink with
a 5 ms latency into a pipe, a thread cuts it into 5 ms pieces and stamps each with the monotonic
time it arrived. A change is heard at the first piece that carries it: the figure errs long by up
to one piece and parec's own few milliseconds, the same for every change measured.

Keys are pressed through the XTEST extension, as xdotool does, but from this process, so that the
moment of the press is read just before the request is sent rather than around the start of a
process."""

import array
import ctypes
import math
import subprocess
import threading
import time

from capture import RATE
from harness import stop_process

PIECE_FRAMES = RATE // 200  # 5 ms
PIECE_BYTES = PIECE_FRAMES * 8


class Piece:
    """One 5 ms piece: when it arrived, its energy in each ear (sum of squared samples), and the
    energy of both ears in each of its milliseconds (for onsets)."""

    __slots__ = ("arrived", "left", "right", "milliseconds")

    def __init__(self, arrived, left, right, milliseconds=()):
        self.arrived = arrived
        self.left = left
        self.right = right
        self.milliseconds = milliseconds

    def pan(self, floor=1e-9):
        """(right − left) / (right + left) energy: −1 fully left, 1 fully right, None when silent."""
        total = self.left + self.right
        if total < floor:
            return None
        return (self.right - self.left) / total


class MonitorPieces:
    """parec on the sink's monitor, cut into stamped pieces from its start on. It asks for the
    server's timing latency (5 ms through PulseAudio; through PipeWire 512 frames, the shortest
    that leaves the stream its own cycle), so pieces may arrive a few at once, stamped alike."""

    def __init__(self, server, sink):
        self.process = subprocess.Popen(
            ["parec", "-d", sink + ".monitor", "--property=node.dont-reconnect=true",
             "--latency=%d" % (server.TIMING_LATENCY_FRAMES * 8), "--format=float32le",
             "--rate=%d" % RATE, "--channels=2",
             "--raw"],
            env=server.client_env(), stdout=subprocess.PIPE, stderr=server.log, bufsize=0,
            start_new_session=True)
        self._pieces = []
        self._lock = threading.Lock()
        self._thread = threading.Thread(target=self._read, daemon=True)
        self._thread.start()

    def stop(self):
        stop_process(self.process)
        self._thread.join(5)
        self.process.stdout.close()

    def _read(self):
        pending = b""
        stream = self.process.stdout
        while True:
            data = stream.read(PIECE_BYTES)
            if not data:
                return
            arrived = time.monotonic()
            pending += data
            whole = len(pending) - len(pending) % PIECE_BYTES
            if not whole:
                continue
            samples = array.array("f", pending[:whole])
            pending = pending[whole:]
            new = []
            for start in range(0, len(samples), 2 * PIECE_FRAMES):
                left = samples[start:start + 2 * PIECE_FRAMES:2]
                right = samples[start + 1:start + 2 * PIECE_FRAMES:2]
                both = samples[start:start + 2 * PIECE_FRAMES]
                milliseconds = tuple(sum(v * v for v in both[ms:ms + 2 * RATE // 1000])
                                     for ms in range(0, 2 * PIECE_FRAMES, 2 * RATE // 1000))
                new.append(Piece(arrived, sum(v * v for v in left), sum(v * v for v in right),
                                 milliseconds))
            with self._lock:
                self._pieces.extend(new)

    def pieces(self, after=None, before=None):
        with self._lock:
            found = list(self._pieces)
        return [piece for piece in found
                if (after is None or piece.arrived > after)
                and (before is None or piece.arrived <= before)]

    def wait_for(self, count, after, timeout):
        """The pieces arrived after `after`, once there are `count` of them."""
        deadline = time.monotonic() + timeout
        while True:
            found = self.pieces(after=after)
            if len(found) >= count or time.monotonic() > deadline:
                return found
            time.sleep(0.02)


def first_of_run(pieces, test, run=3):
    """The first piece of the first `run` pieces in a row that pass `test`; pieces for which the
    test says None (nothing to judge: silence) neither count nor break the run."""
    start, count = None, 0
    for piece in pieces:
        verdict = test(piece)
        if verdict is None:
            continue
        if verdict:
            if count == 0:
                start = piece
            count += 1
            if count == run:
                return start
        else:
            count = 0
    return None


def pan_of_balance(balance):
    """The pan (as Piece.pan reads it) of the game's balance: hundredths of a dB by which the
    other ear is quieter, fully to one side at ±10000."""
    if abs(balance) >= 10000:
        return math.copysign(1.0, balance)
    ratio = 10 ** (abs(balance) / 1000)  # energy ratio, louder ear over quieter ear
    return math.copysign((ratio - 1) / (ratio + 1), balance)


def median(values):
    ordered = sorted(values)
    middle = len(ordered) // 2
    if len(ordered) % 2:
        return ordered[middle]
    return (ordered[middle - 1] + ordered[middle]) / 2


class XTestKeys:
    """Key presses and releases sent through XTEST on one connection to the test's display."""

    def __init__(self, display_name):
        self._xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
        self._xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
        self._xlib.XOpenDisplay.restype = ctypes.c_void_p
        self._xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self._xlib.XStringToKeysym.restype = ctypes.c_ulong
        self._xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self._xlib.XKeysymToKeycode.restype = ctypes.c_ubyte
        self._xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self._xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self._xlib.XFlush.argtypes = [ctypes.c_void_p]
        self._xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                 ctypes.c_ulong]
        self._display = self._xlib.XOpenDisplay(display_name.encode())
        if not self._display:
            raise AssertionError("cannot open display " + display_name)

    def close(self):
        self._xlib.XCloseDisplay(self._display)

    def press(self, name, hold=0.04):
        """Presses and releases the key; returns the monotonic time just before the press went."""
        code = self._xlib.XKeysymToKeycode(self._display, self._xlib.XStringToKeysym(name.encode()))
        if not code:
            raise AssertionError("no key code for " + name)
        pressed_at = time.monotonic()
        self._xtst.XTestFakeKeyEvent(self._display, code, 1, 0)
        self._xlib.XFlush(self._display)
        time.sleep(hold)
        self._xtst.XTestFakeKeyEvent(self._display, code, 0, 0)
        self._xlib.XSync(self._display, 0)
        return pressed_at
