# A private sound server for one test (PulseAudio, or PipeWire behind its PulseAudio interface) and what its sink plays.
"""The server plays into a null sink; parec records the sink's monitor into a file in the same
format as SDL's disk driver writes (float32 stereo at 48 kHz), so capture.Capture reads both.
Every process here is ended by its own id."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

from capture import RATE, Capture, peak
from harness import Timeout, stop_process, wait_until

SINK = "zumo"
# A recorder's latency that leaves the graph's cycle to the clients it measures.
LONG_LATENCY_MSEC = 100


class Recording:
    """parec on the sink's monitor, writing into a file from its start on."""

    def __init__(self, server, path, sink=SINK, latency_msec=10):
        self.capture = Capture(path)
        self.path = path
        self._file = open(path, "wb")
        # Without a small latency parec hands data over in two-second lumps. PipeWire's session
        # manager moves a recording to the new default's monitor when the default output
        # changes, unless it is told not to reconnect it (PulseAudio ignores the property).
        # Through PipeWire a recorder's latency is also a cycle the graph must not exceed: a
        # measure of what a client does to the graph records with a long one (LONG_LATENCY_MSEC).
        self.process = subprocess.Popen(
            ["parec", "-d", sink + ".monitor", "--property=node.dont-reconnect=true",
             "--latency-msec=%d" % latency_msec, "--format=float32le",
             "--rate=%d" % RATE, "--channels=2"],
            env=server.client_env(), stdout=self._file, stderr=server.log, start_new_session=True)

    def stop(self):
        stop_process(self.process)
        self._file.close()

    def frames(self):
        return self.capture.frames()

    def first_sound_at(self, start_frame=0, threshold=1e-4, timeout=10.0, block=480):
        """Wall-clock (monotonic) time of the first block from start_frame on that is heard.

        parec writes the monitor's stream as it comes, so the newest frame in the file is 'now'
        within its 10 ms latency; a frame's time is counted back from there."""
        position = start_frame
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            now = time.monotonic()
            written = self.frames()
            while position + block <= written:
                left, right = self.capture.read(position, block)
                if peak(left, right) > threshold:
                    return now - (written - position) / RATE, position
                position += block
            time.sleep(0.02)
        raise Timeout("no sound in the recording within %.0f s" % timeout)

    def listen(self, seconds, settle=0.15):
        """The next stretch of the sink's sound from now on."""
        start = self.frames() + int(settle * RATE)
        count = int(seconds * RATE)
        wait_until(lambda: self.frames() >= start + count, seconds + 10,
                   "%.1f s recorded from the sink" % seconds)
        return self.capture.read(start, count)


class PulseServer:
    """A PulseAudio daemon of the test's own: its own home, runtime and state folders, no D-Bus."""

    def __init__(self, folder, log):
        self.folder = folder
        self.log = log
        # A socket's path must fit in 108 bytes: the test's folder is too deep for it.
        self.runtime = tempfile.mkdtemp(prefix="zumo-pulse-")
        self.home = os.path.join(folder, "pulse-home")
        self.state = os.path.join(folder, "pulse-state")
        for path in (self.runtime, self.home, self.state):
            os.makedirs(path, mode=0o700, exist_ok=True)
        os.chmod(self.runtime, 0o700)
        # Clients must never start a server of their own: the test decides when one runs.
        self.client_config = os.path.join(folder, "pulse-client.conf")
        with open(self.client_config, "w") as config:
            config.write("autospawn = no\n")
        self.socket = os.path.join(self.runtime, "native")
        self.process = None
        self.recordings = []

    def client_env(self):
        return {
            "PATH": "/usr/bin:/bin",
            "HOME": self.home,
            "PULSE_SERVER": "unix:" + self.socket,
            "PULSE_CLIENTCONFIG": self.client_config,
        }

    def server_env(self):
        return {
            "PATH": "/usr/bin:/bin",
            "HOME": self.home,
            "XDG_RUNTIME_DIR": self.runtime,
            "PULSE_RUNTIME_PATH": self.runtime,
            "PULSE_STATE_PATH": self.state,
        }

    def start(self):
        """Starts the server and returns once clients can connect (monotonic time)."""
        if os.path.exists(self.socket):
            os.unlink(self.socket)
        self.process = subprocess.Popen(
            ["pulseaudio", "--daemonize=no", "--system=false", "--exit-idle-time=-1", "-n",
             "--use-pid-file=no",
             "--load=module-native-protocol-unix auth-anonymous=1 socket=" + self.socket,
             "--load=module-null-sink sink_name=%s rate=%d" % (SINK, RATE)],
            env=self.server_env(), stdout=self.log, stderr=self.log, start_new_session=True)
        wait_until(lambda: self._answers(), 20, "the sound server to accept clients")
        return time.monotonic()

    def _answers(self):
        if self.process.poll() is not None:
            raise AssertionError("the sound server ended (exit %s)" % self.process.returncode)
        return os.path.exists(self.socket) and self.pactl("info", check=False).returncode == 0

    def kill(self):
        """Ends the server at once, as a crash would; its recordings end with it."""
        os.kill(self.process.pid, signal.SIGKILL)
        self.process.wait(10)
        for recording in self.recordings:
            recording.stop()

    def stop(self):
        for recording in self.recordings:
            recording.stop()
        stop_process(self.process)

    def remove(self):
        """Ends the server and removes its runtime folder (outside the test's folder)."""
        self.stop()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def pactl(self, *args, check=True):
        result = subprocess.run(["pactl", *args], env=self.client_env(), capture_output=True,
                                text=True, timeout=20)
        if check and result.returncode != 0:
            raise AssertionError("pactl %s failed: %s" % (" ".join(args), result.stderr))
        return result

    def record(self, sink=SINK, latency_msec=10):
        recording = Recording(self, os.path.join(self.folder, "sink-%d.raw" % len(self.recordings)),
                              sink, latency_msec)
        self.recordings.append(recording)
        return recording

    # The shortest latency a timing recorder may ask for without changing how the server plays:
    # PulseAudio keeps each stream's own (5 ms).
    TIMING_LATENCY_FRAMES = 240

    def graph_quantum(self):
        """The graph's cycle in frames while it plays; None where there is no graph."""
        return None

    def sink_inputs(self):
        """Names of the streams playing into the server."""
        out = self.pactl("list", "short", "sink-inputs").stdout
        return [line.split("\t")[0] for line in out.splitlines() if line.strip()]

    def null_sink_module(self):
        for line in self.pactl("list", "short", "modules").stdout.splitlines():
            fields = line.split("\t")
            if len(fields) > 2 and fields[1] == "module-null-sink":
                return fields[0]
        return None

    def unload_sink(self):
        self.pactl("unload-module", self.null_sink_module())

    def load_sink(self):
        self.pactl("load-module", "module-null-sink", "sink_name=" + SINK, "rate=%d" % RATE)
        return time.monotonic()

    def add_sink(self, name):
        """Another null sink beside the first, as headphones plugged in are; its module's id."""
        # While no default source is named, the server takes the default sink's monitor, and
        # moves every recording there when the default sink changes: each sink would then seem
        # to play what the new default plays.
        self.pactl("set-default-source", SINK + ".monitor")
        module = self.pactl("load-module", "module-null-sink", "sink_name=" + name,
                            "rate=%d" % RATE).stdout.strip()
        wait_until(lambda: name in self.pactl("list", "short", "sinks").stdout, 10,
                   "the sink %s" % name)
        return module

    def default_sink(self):
        for line in self.pactl("info").stdout.splitlines():
            if line.startswith("Default Sink: "):
                return line.split(": ", 1)[1]
        return None

    def set_default_sink(self, name):
        self.pactl("set-default-sink", name)
        wait_until(lambda: self.default_sink() == name, 10, "%s to become the default" % name)
        return time.monotonic()


class PipeWireServer(PulseServer):
    """PipeWire, its session manager and its PulseAudio interface, on the test's D-Bus session
    bus, with a null sink loaded through that interface as a desktop's own would be."""

    PROGRAMS = ("pipewire", "wireplumber", "pipewire-pulse")
    # No graph cycle is longer than the shortest latency a client asks for, rounded down to a
    # power of two: 512 frames leaves a stream its own 512-frame cycle and hands the recorder
    # every cycle, where 5 ms (240 frames) would run every client at 256.
    TIMING_LATENCY_FRAMES = 512

    def __init__(self, folder, log, bus_address):
        super().__init__(folder, log)
        self.bus_address = bus_address
        self.socket = os.path.join(self.runtime, "pulse", "native")
        self.processes = []

    def server_env(self):
        return {
            "PATH": "/usr/bin:/bin",
            "HOME": self.home,
            "XDG_RUNTIME_DIR": self.runtime,
            "DBUS_SESSION_BUS_ADDRESS": self.bus_address,
        }

    def start(self):
        self.processes = []
        for program in self.PROGRAMS:
            self.processes.append(subprocess.Popen(
                [program], env=self.server_env(), stdout=self.log, stderr=self.log,
                start_new_session=True))
            # The session manager and the interface both need the daemon's socket.
            if program == "pipewire":
                wait_until(lambda: os.path.exists(os.path.join(self.runtime, "pipewire-0")), 20,
                           "the PipeWire daemon")
        self.process = self.processes[-1]
        wait_until(lambda: self._answers(), 20, "PipeWire's PulseAudio interface")
        self.pactl("load-module", "module-null-sink", "sink_name=" + SINK, "rate=%d" % RATE)
        wait_until(lambda: "Default Sink: " + SINK in self.pactl("info").stdout, 20,
                   "the null sink to become the default")
        return time.monotonic()

    def _answers(self):
        for process in self.processes:
            if process.poll() is not None:
                raise AssertionError("%s ended (exit %s)" % (process.args[0], process.returncode))
        return os.path.exists(self.socket) and self.pactl("info", check=False).returncode == 0

    def graph_quantum(self, seconds=1.5):
        """The median length of the graph's cycles over `seconds`, in frames, as PipeWire's own
        profiler reports each cycle (its fourth column, in microseconds)."""
        log = os.path.join(self.folder, "profile.log")
        if os.path.exists(log):
            os.unlink(log)
        # It writes its plotting scripts beside itself: in the test's folder, not the sources.
        profiler = subprocess.Popen(["pw-profiler", "-o", log], env=self.server_env(),
                                    cwd=self.folder, stdout=subprocess.DEVNULL, stderr=self.log,
                                    start_new_session=True)
        time.sleep(seconds)
        stop_process(profiler)
        periods = []
        with open(log) as lines:
            for line in lines:
                fields = line.split("\t")
                if len(fields) > 3 and fields[3].strip().isdigit() and int(fields[3]) > 0:
                    periods.append(int(fields[3]))
        if not periods:
            return None
        periods.sort()
        return round(periods[len(periods) // 2] * RATE / 1e6)

    def kill(self):
        for process in self.processes:
            os.kill(process.pid, signal.SIGKILL)
            process.wait(10)
        for recording in self.recordings:
            recording.stop()

    def stop(self):
        for recording in self.recordings:
            recording.stop()
        for process in reversed(self.processes):
            stop_process(process)
