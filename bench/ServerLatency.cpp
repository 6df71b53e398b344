// Plays the tune through a private sound server: the cue latency and what the server holds queued.
#include "ServerLatency.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "AudioMeasures.h"
#include "MonitorGaps.h"
#include "MonitorRecording.h"
#include "MonitorTempo.h"
#include "MonitorTurns.h"

namespace bench {

namespace {

using namespace std::chrono_literals;

// A sound server of this process's own (PulseAudio, or PipeWire with its session manager and
// its PulseAudio interface), in a fresh runtime folder with a null sink as its default output,
// ended by its pids. Made before any thread of the engine: the children are forked then.
class PrivateServer {
public:
    explicit PrivateServer(const std::string& kind) {
        char pattern[] = "/tmp/zumo-bench-server-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            throw std::runtime_error("no runtime folder for the sound server");
        }
        folder_ = pattern;
        std::ofstream(folder_ + "/client.conf") << "autospawn = no\n";
        // Both servers put their PulseAudio socket in PULSE_RUNTIME_PATH, which is this folder.
        const std::string socket = folder_ + "/native";
        if (kind == "pipewire") {
            // The session manager needs a session bus: one of the server's own.
            Spawn({"dbus-daemon", "--session", "--nofork",
                   "--address=unix:path=" + folder_ + "/bus"});
            WaitFor([&] { return std::filesystem::exists(folder_ + "/bus"); });
            busAddress_ = "unix:path=" + folder_ + "/bus";
            Spawn({"pipewire"});
            WaitFor([&] { return std::filesystem::exists(folder_ + "/pipewire-0"); });
            Spawn({"wireplumber"});
            Spawn({"pipewire-pulse"});
        } else {
            Spawn({"pulseaudio", "--daemonize=no", "--system=false", "--exit-idle-time=-1", "-n",
                   "--use-pid-file=no",
                   "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket});
        }
        setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
        setenv("PULSE_CLIENTCONFIG", (folder_ + "/client.conf").c_str(), 1);
        WaitFor([] { return !Pactl("info").empty(); });
        Pactl("load-module module-null-sink sink_name=bench rate=48000");
        Pactl("set-default-sink bench");
        WaitFor([] { return Pactl("info").find("Default Sink: bench") != std::string::npos; });
    }
    ~PrivateServer() {
        for (auto pid = pids_.rbegin(); pid != pids_.rend(); ++pid) {
            kill(*pid, SIGTERM);
            waitpid(*pid, nullptr, 0);
        }
        std::filesystem::remove_all(folder_);
    }
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    bool Answers() const { return Pactl("info").find("Default Sink: bench") != std::string::npos; }
    // The server's own folder, removed with it: room for the files a measurement writes.
    const std::string& Folder() const { return folder_; }
    // The graph's cycle in frames now (the median over a second and a half of PipeWire's own
    // profiler, which reports each cycle's length); 0 for PulseAudio, which has no graph.
    int GraphQuantum() const {
        if (busAddress_.empty()) {
            return 0;
        }
        const std::string log = folder_ + "/profile.log";
        std::filesystem::remove(log);
        // It writes its plotting scripts beside itself: in the server's folder.
        Shell("cd '" + folder_ + "' && XDG_RUNTIME_DIR='" + folder_ +
              "' timeout 1.5 pw-profiler -o '" + log + "' >/dev/null 2>&1");
        std::vector<double> periods;
        std::ifstream lines(log);
        // Per cycle: the time since the last, the time it took, the delay, its length in µs.
        for (double since, took, delay, lengthUs; lines >> since >> took >> delay >> lengthUs;
             lines.ignore(1 << 20, '\n')) {
            if (lengthUs > 0) {
                periods.push_back(lengthUs);
            }
        }
        if (periods.empty()) {
            return -1;
        }
        std::sort(periods.begin(), periods.end());
        return int(std::lround(periods[periods.size() / 2] * 48000 / 1e6));
    }

private:
    void Spawn(const std::vector<std::string>& arguments) {
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("HOME", folder_.c_str(), 1);
            setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
            setenv("PULSE_RUNTIME_PATH", folder_.c_str(), 1);
            setenv("PULSE_STATE_PATH", folder_.c_str(), 1);
            // Not the desktop's own bus or server, if the bench runs on one.
            if (busAddress_.empty()) {
                unsetenv("DBUS_SESSION_BUS_ADDRESS");
            } else {
                setenv("DBUS_SESSION_BUS_ADDRESS", busAddress_.c_str(), 1);
            }
            unsetenv("PULSE_SERVER");
            freopen("/dev/null", "w", stderr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        pids_.push_back(pid);
    }
    template <typename Condition>
    static void WaitFor(Condition condition) {
        for (int tries = 0; tries < 100 && !condition(); ++tries) {
            std::this_thread::sleep_for(100ms);
        }
    }
    static void Shell(const std::string& command) {
        if (std::system(command.c_str()) != 0) {
            // The profiler ended by its timeout: what it logged is read all the same.
        }
    }
    // pactl's output, empty when it failed.
    static std::string Pactl(const std::string& arguments) {
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(
            popen(("pactl " + arguments + " 2>/dev/null").c_str(), "r"), pclose);
        std::string output;
        char chunk[4096];
        for (std::size_t got; pipe && (got = fread(chunk, 1, sizeof chunk, pipe.get())) > 0;) {
            output.append(chunk, got);
        }
        return output;
    }

    std::string folder_;
    std::string busAddress_;
    std::vector<pid_t> pids_;
};

}  // namespace

int MeasureServerLatency(const std::string& kind) {
    PrivateServer server(kind);
    if (!server.Answers()) {
        std::fprintf(stderr, "bench: no %s server could be started\n", kind.c_str());
        return 1;
    }
    return MeasureServerCueLatency();
}

int MeasureServerTurns(const std::string& kind) {
    PrivateServer server(kind);
    if (!server.Answers()) {
        std::fprintf(stderr, "bench: no %s server could be started\n", kind.c_str());
        return 1;
    }
    return MeasureTurnsAtMonitor(TimingPieceFrames(kind));
}

int MeasureServerTempo(const std::string& kind) {
    PrivateServer server(kind);
    if (!server.Answers()) {
        std::fprintf(stderr, "bench: no %s server could be started\n", kind.c_str());
        return 1;
    }
    return MeasureTempoAtMonitor(server.Folder() + "/tune", TimingPieceFrames(kind));
}

int MeasureServerGaps(const std::string& kind, double seconds) {
    PrivateServer server(kind);
    if (!server.Answers()) {
        std::fprintf(stderr, "bench: no %s server could be started\n", kind.c_str());
        return 1;
    }
    return MeasureGapsAfterReference(seconds, server.Folder() + "/tone",
                                     [&server] { return server.GraphQuantum(); });
}

}  // namespace bench
