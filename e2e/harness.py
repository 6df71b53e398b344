# A private desktop for one test: X server, D-Bus, accessibility bus, the programs, keys and ears.
"""Everything a scenario needs to play the real programs as a person would.

DesktopTestCase gives each test its own Xvfb display, D-Bus session and AT-SPI bus, a folder for
its files, and ends every process it started by that process's own id. A failing test keeps its
folder (screenshot, captures, program output) and prints where it is; a passing test removes it.
"""

import ctypes
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import time
import unittest

from capture import Capture

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = "/usr/bin/python3"  # Debian's interpreter: the one that has pyatspi
BUILD_DIR = os.environ.get("ZUMO_BUILD_DIR", os.path.join(HERE, "..", "build"))
BIN_DIR = os.environ.get("ZUMO_BIN_DIR", os.path.join(BUILD_DIR, "bin"))
# Preloaded into a program, makes the library named in ZUMO_REFUSED_LIBRARY fail to open.
REFUSE_LIBRARY = os.path.join(BUILD_DIR, "e2e", "broken_install", "libzumo_refuse_library.so")
# Preloaded into a program, hides the function named in ZUMO_HIDDEN_FUNCTION, as an old library.
HIDE_FUNCTION = os.path.join(BUILD_DIR, "e2e", "broken_install", "libzumo_hide_function.so")
ARTIFACTS = os.environ.get("ZUMO_E2E_ARTIFACTS", os.path.join("/tmp", "zumo-e2e"))

GAME_TITLE = "ズモバスタ－"
GUIDE_TITLE = "ズモ抹殺の手引き"
# The same windows under an English locale.
GAME_TITLE_EN = "ZumoBuster"
GUIDE_TITLE_EN = "How to Play ZumoBuster"


class Timeout(AssertionError):
    pass


def wait_until(condition, timeout, what, interval=0.05):
    """Polls condition until it returns something true; fails naming what was awaited."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Timeout("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def stop_process(process, grace=3.0):
    """Ends a process this harness started, and the process group it leads, by its id."""
    if process is None or process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait(grace)


def session_processes(desktop, name):
    """(pid, executable) of the processes called name that run in this desktop's session.

    Programs started by the programs under test (the guide, started by the game) are found by
    the session's own config folder in their environment.
    """
    found = []
    marker = ("XDG_CONFIG_HOME=" + desktop.env["XDG_CONFIG_HOME"]).encode()
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            exe = os.readlink("/proc/%s/exe" % pid)
            with open("/proc/%s/environ" % pid, "rb") as environ:
                if os.path.basename(exe) == name and marker in environ.read().split(b"\0"):
                    found.append((int(pid), exe))
        except OSError:
            continue
    return found


def has_ended(pid):
    """True once the process has exited, reaped or not.

    A program started with a double fork belongs to the init process, which may take seconds
    to reap it; until then it is a zombie that no longer runs.
    """
    try:
        with open("/proc/%d/stat" % pid) as stat:
            state = stat.read().rsplit(")", 1)[1].split()[0]
    except (OSError, IndexError):
        return True
    return state in ("Z", "X")


def end_process(pid, grace=2.0):
    """Ends one process, found by its id, that a program under test started."""
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    wait_until(lambda: has_ended(pid), grace, "process %d to end" % pid)


class ScreenReader:
    """A child process that reads the windows over AT-SPI (see screen_reader.py)."""

    def __init__(self, env, log):
        self.env = env
        self.log = log
        self.process = None

    def start(self):
        self.process = subprocess.Popen(
            [PYTHON, os.path.join(HERE, "screen_reader.py")],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log,
            env=self.env, text=True, encoding="utf-8", start_new_session=True)

    def stop(self):
        stop_process(self.process)

    def ask(self, request, timeout=15.0):
        if self.process is None or self.process.poll() is not None:
            self.start()
        self.process.stdin.write(json.dumps(request) + "\n")
        self.process.stdin.flush()
        ready, _, _ = select.select([self.process.stdout], [], [], timeout)
        if not ready:
            # A reader stuck on a busy program is replaced; the next question starts a new one.
            self.stop()
            return {"error": "no answer within %.0f s" % timeout}
        line = self.process.stdout.readline()
        return json.loads(line) if line else {"error": "reader ended"}

    def tree(self, app):
        reply = self.ask({"op": "tree", "app": app})
        return reply.get("nodes", [])

    def apps(self):
        return self.ask({"op": "apps"}).get("apps", [])

    def act(self, app, node, action):
        return self.ask({"op": "act", "app": app, "path": node["path"], "action": action})


class Program:
    """One run of zumobuster or zumohelp with its own capture file."""

    def __init__(self, desktop, executable, title, app_name, capture_path, cwd, extra_env):
        self.desktop = desktop
        self.title = title
        self.app_name = app_name
        self.capture = Capture(capture_path)
        env = dict(desktop.env)
        env.update({
            "SDL_AUDIODRIVER": "disk",
            "SDL_DISKAUDIOFILE": capture_path,
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_QPA_PLATFORM": "xcb",
        })
        env.update(extra_env)
        env = {key: value for key, value in env.items() if value is not None}
        self.log_path = capture_path.replace(".raw", ".log")
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen([executable], cwd=cwd, env=env, stdout=self.log,
                                        stderr=subprocess.STDOUT, start_new_session=True)
        self.window = None

    def wait_for_window(self, timeout=20.0):
        def found():
            if self.process.poll() is not None:
                raise AssertionError("%s ended early (exit %s); see %s"
                                     % (self.app_name, self.process.returncode, self.log_path))
            out = self.desktop.xdotool("search", "--onlyvisible", "--pid", str(self.process.pid), "--name",
                                       "^%s$" % self.title, check=False)
            return out.split()[0] if out.split() else None
        self.window = wait_until(found, timeout, "the window '%s'" % self.title)
        return self.window

    def focus(self):
        self.desktop.xdotool("windowfocus", "--sync", self.window)

    def wait_until_ready(self, timeout=20.0):
        """The window is shown, focused and readable over AT-SPI."""
        self.wait_for_window(timeout)
        self.focus()
        wait_until(lambda: self.find(role="frame") or self.find(role="filler"), timeout,
                   "%s on the accessibility bus" % self.app_name)

    def tree(self):
        return self.desktop.reader.tree(self.app_name)

    def find(self, name=None, role=None, nodes=None, **conditions):
        for node in nodes if nodes is not None else self.tree():
            if name is not None and node["name"] != name:
                continue
            if role is not None and node["role"] != role:
                continue
            if all(node.get(key) == value for key, value in conditions.items()):
                return node
        return None

    def labels(self, nodes=None):
        return [node["name"] for node in (nodes or self.tree()) if node["role"] == "label"]

    def wait_for_exit(self, timeout=10.0):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Timeout("%s did not end within %.0f s" % (self.app_name, timeout))

    def stop(self):
        stop_process(self.process)
        self.log.close()

    # Sound: the stream position is the number of frames written so far.
    def wait_for_frames(self, count, timeout=None):
        timeout = timeout if timeout is not None else 5.0 + 3.0 * count / 48000
        return wait_until(lambda: self.capture.frames() >= count, timeout,
                          "%d frames of %s's sound" % (count, self.app_name))

    def listen(self, seconds, settle=0.15):
        """The next stretch of sound from now on, after the latest change has reached the output."""
        start = self.capture.frames() + int(settle * 48000)
        count = int(seconds * 48000)
        self.wait_for_frames(start + count)
        return self.capture.read(start, count)


class X11:
    """The few Xlib calls a window manager would make to close a window from its close box."""

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                    ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                    ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        pass

    @staticmethod
    def send_delete_window(display_name, window):
        xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XInternAtom.restype = ctypes.c_ulong
        xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                    ctypes.c_void_p]
        xlib.XFlush.argtypes = [ctypes.c_void_p]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        display = xlib.XOpenDisplay(display_name.encode())
        if not display:
            raise AssertionError("cannot open display " + display_name)
        try:
            message = X11.ClientMessage()
            message.type = 33  # ClientMessage
            message.display = display
            message.window = window
            message.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
            message.format = 32
            message.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
            message.data[1] = 0  # CurrentTime
            event = X11.Event()
            event.message = message
            xlib.XSendEvent(display, window, 0, 0, ctypes.byref(event))
            xlib.XFlush(display)
        finally:
            xlib.XCloseDisplay(display)


X11.Event._fields_ = [("message", X11.ClientMessage), ("pad", ctypes.c_long * 24)]


class Desktop:
    """Xvfb, a D-Bus session and the AT-SPI bus, started for one test and ended with it."""

    def __init__(self, folder):
        self.folder = folder
        self.processes = []
        self.programs = []
        self.log = open(os.path.join(folder, "desktop.log"), "w")
        home = os.path.join(folder, "home")
        runtime = os.path.join(folder, "runtime")
        for path in (home, runtime):
            os.makedirs(path, mode=0o700, exist_ok=True)
        self.home = home
        self.env = {
            "PATH": "/usr/bin:/bin",
            "HOME": home,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(folder, "config"),
            "LANG": "C.UTF-8",
            "NO_AT_BRIDGE": "0",
        }
        self.reader = None

    def _spawn(self, argv, **kwargs):
        process = subprocess.Popen(argv, env=self.env, stderr=self.log, start_new_session=True,
                                   **kwargs)
        self.processes.append(process)
        return process

    def start(self):
        # Xvfb picks a free display and tells its number on the pipe.
        read_end, write_end = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                     "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            ready, _, _ = select.select([pipe], [], [], 20)
            if not ready:
                raise Timeout("Xvfb did not start within 20 s")
            self.display = ":" + pipe.readline().strip()
        self.env["DISPLAY"] = self.display

        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                          stdout=subprocess.PIPE, text=True)
        ready, _, _ = select.select([bus.stdout], [], [], 20)
        if not ready:
            raise Timeout("dbus-daemon did not start within 20 s")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()

        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        self.reader = ScreenReader(self.env, self.log)
        wait_until(lambda: "error" not in self.reader.ask({"op": "apps"}), 20,
                   "the accessibility bus")

    def stop(self):
        for program in self.programs:
            program.stop()
        if self.reader:
            self.reader.stop()
        for process in reversed(self.processes):
            stop_process(process)
        self.log.close()

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True,
                                timeout=20)
        if check and result.returncode != 0:
            raise AssertionError("xdotool %s failed: %s" % (" ".join(args), result.stderr))
        return result.stdout

    def start_program(self, executable, title, app_name, cwd=None, **extra_env):
        capture_path = os.path.join(self.folder, "capture-%d-%s.raw" % (len(self.programs), app_name))
        cwd = cwd or os.path.join(self.folder, "cwd")
        os.makedirs(cwd, exist_ok=True)
        program = Program(self, executable, title, app_name, capture_path, cwd, extra_env)
        self.programs.append(program)
        program.wait_until_ready()
        return program

    # Real input: keys and pointer through the XTEST extension, as a keyboard and mouse give them.
    def key(self, *names):
        for name in names:
            self.xdotool("key", "--delay", "40", name)

    def hold(self, name, seconds):
        self.xdotool("keydown", name)
        time.sleep(seconds)
        self.xdotool("keyup", name)

    def click(self, x, y):
        # (mousemove --sync waits for a motion that never comes when the pointer is already there)
        self.xdotool("mousemove", str(x), str(y), "sleep", "0.05", "click", "1")

    def click_node(self, node):
        x, y, width, height = node["extents"]
        self.click(x + width // 2, y + height // 2)

    def close_box(self, window):
        X11.send_delete_window(self.display, int(window))

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env, timeout=20,
                       capture_output=True)


class DesktopTestCase(unittest.TestCase):
    """Each test gets its own desktop; a failure keeps its folder and prints the path."""

    def setUp(self):
        self.folder = os.path.join(ARTIFACTS, self.id())
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        self.desktop = Desktop(self.folder)
        self.addCleanup(self._finish)
        self.desktop.start()

    def _finish(self):
        # The outcome of the test so far: failures are recorded on the result as they happen.
        result = getattr(getattr(self, "_outcome", None), "result", None)
        failed = result is None or any(test is self for test, _ in result.failures + result.errors)
        if failed and getattr(self.desktop, "display", None):
            self.desktop.screenshot(os.path.join(self.folder, "screenshot.png"))
        self.desktop.stop()
        if failed:
            sys.stderr.write("\nkept the screenshot, captures and logs of %s in %s\n"
                             % (self.id(), self.folder))
        else:
            shutil.rmtree(self.folder, ignore_errors=True)

    def start_game(self, cwd=None, title=GAME_TITLE, **extra_env):
        return self.desktop.start_program(os.path.join(BIN_DIR, "zumobuster"), title,
                                          "zumobuster", cwd=cwd, **extra_env)

    def start_guide(self, cwd=None, title=GUIDE_TITLE, **extra_env):
        return self.desktop.start_program(os.path.join(BIN_DIR, "zumohelp"), title,
                                          "zumohelp", cwd=cwd, **extra_env)
