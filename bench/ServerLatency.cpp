// Plays the tune through a private PulseAudio server and asks the server how late the sound is.
#include "ServerLatency.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "AudioEngine.h"
#include "SdlAudioOutput.h"
#include "SoundFontLocator.h"
#include "Stats.h"
#include "TActiveMovie.h"

namespace bench {

namespace {

using namespace std::chrono_literals;

// A PulseAudio daemon of this process's own, in a fresh runtime folder, ended by its pid.
class PrivateServer {
public:
    PrivateServer() {
        char pattern[] = "/tmp/zumo-bench-pulse-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            throw std::runtime_error("no runtime folder for the sound server");
        }
        folder_ = pattern;
        const std::string socket = folder_ + "/native";
        std::ofstream(folder_ + "/client.conf") << "autospawn = no\n";
        pid_ = fork();
        if (pid_ == 0) {
            setenv("HOME", folder_.c_str(), 1);
            setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
            setenv("PULSE_RUNTIME_PATH", folder_.c_str(), 1);
            setenv("PULSE_STATE_PATH", folder_.c_str(), 1);
            freopen("/dev/null", "w", stderr);
            const std::string protocol =
                "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket;
            execlp("pulseaudio", "pulseaudio", "--daemonize=no", "--system=false",
                   "--exit-idle-time=-1", "-n", "--use-pid-file=no", protocol.c_str(),
                   "--load=module-null-sink sink_name=bench rate=48000", nullptr);
            _exit(127);
        }
        setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
        setenv("PULSE_CLIENTCONFIG", (folder_ + "/client.conf").c_str(), 1);
        for (int tries = 0; tries < 100 && Pactl("info").empty(); ++tries) {
            std::this_thread::sleep_for(100ms);
        }
    }
    ~PrivateServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        std::filesystem::remove_all(folder_);
    }
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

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

private:
    std::string folder_;
    pid_t pid_ = -1;
};

// The number after "<label>: " in pactl's listing (microseconds), or a negative value.
double Microseconds(const std::string& listing, const std::string& label) {
    const std::size_t at = listing.find(label + ": ");
    return at == std::string::npos ? -1.0 : std::atof(listing.c_str() + at + label.size() + 2);
}

}  // namespace

int MeasureServerLatency() {
    PrivateServer server;
    if (PrivateServer::Pactl("info").empty()) {
        std::fprintf(stderr, "bench: no PulseAudio server could be started\n");
        return 1;
    }
    // The programs' own choice of driver: whatever SDL finds, here the server.
    unsetenv("SDL_AUDIODRIVER");
    media::AudioEngine engine(media::DefaultSoundFontCandidates(),
                              std::make_unique<media::SdlAudioOutput>());
    media::TActiveMovie movie(engine);
    movie.Run();
    // The stream settles its buffer in the first second.
    std::this_thread::sleep_for(1500ms);
    std::vector<double> buffer;
    std::vector<double> sink;
    for (int reading = 0; reading < 20; ++reading) {
        const std::string listing = PrivateServer::Pactl("list sink-inputs");
        const double bufferUs = Microseconds(listing, "Buffer Latency");
        const double sinkUs = Microseconds(listing, "Sink Latency");
        if (bufferUs >= 0 && sinkUs >= 0) {
            buffer.push_back(bufferUs / 1000.0);
            sink.push_back(sinkUs / 1000.0);
        }
        std::this_thread::sleep_for(100ms);
    }
    movie.Stop();
    if (buffer.empty()) {
        std::fprintf(stderr, "bench: the server listed no stream\n");
        return 1;
    }
    std::printf("%.2f %.2f\n", SpreadOf(buffer).median, SpreadOf(sink).median);
    return 0;
}

}  // namespace bench
