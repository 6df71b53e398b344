// Counts the tune's silent gaps at a sink's monitor, and paplay's alone there before it.
#include "MonitorGaps.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "MonitorRecording.h"
#include "SchedulingStalls.h"
#include "engine/AudioEngine.h"
#include "output/OutputThread.h"
#include "services/TActiveMovie.h"
#include "synth/SoundFontLocator.h"

namespace bench {

namespace {

using namespace std::chrono_literals;

constexpr int kRate = MonitorRecording::kRate;

// A stereo 16-bit 440 Hz sine: it never stays at zero for more than a sample.
void WriteTone(const std::string& path, double seconds) {
    const std::uint32_t frames = std::uint32_t(seconds * kRate);
    std::ofstream file(path, std::ios::binary);
    auto put = [&](std::uint32_t value, int bytes) {
        for (int index = 0; index < bytes; ++index) {
            file.put(char((value >> (8 * index)) & 0xff));
        }
    };
    file.write("RIFF", 4);
    put(36 + frames * 4, 4);
    file.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(kRate, 4);
    put(kRate * 4, 4);
    put(4, 2);
    put(16, 2);
    file.write("data", 4);
    put(frames * 4, 4);
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        const auto value = std::int16_t(
            std::lround(32767 * 0.25 * std::sin(2 * M_PI * 440.0 * (frame % kRate) / kRate)));
        put(std::uint16_t(value), 2);
        put(std::uint16_t(value), 2);
    }
}

// A process of ours, ended by its pid.
class Spawned {
public:
    explicit Spawned(std::vector<std::string> arguments) {
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            if (arguments.empty()) {
                // The busy loop: one CPU kept at work until it is ended.
                volatile std::uint64_t spin = 0;
                for (;;) {
                    spin = spin + 1;
                }
            }
            execvp(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Spawned() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    Spawned(const Spawned&) = delete;
    Spawned& operator=(const Spawned&) = delete;

private:
    pid_t pid_ = -1;
};

struct StretchGaps {
    std::vector<std::int64_t> runs;
    Stalls stalls;
    int quantum = 0;
};

double LongestMs(const std::vector<std::int64_t>& runs) {
    return runs.empty() ? 0.0 : double(*std::max_element(runs.begin(), runs.end())) * 1000 / kRate;
}

bool Heard(const std::vector<float>& stereo) {
    return std::any_of(stereo.begin(), stereo.end(), [](float value) { return value != 0.0f; });
}

// The next stretch of the recording from now on, the machine's wake-ups and the graph's cycle
// meanwhile.
StretchGaps Stretch(MonitorRecording& monitor, double seconds, const GraphQuantum& quantum,
                    bool& heard) {
    const std::int64_t first = monitor.Frames();
    const auto count = std::int64_t(seconds * kRate);
    StretchGaps gaps;
    auto stalls = std::async(std::launch::async, WakeUpLateness, seconds);
    gaps.quantum = quantum();
    gaps.stalls = stalls.get();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (monitor.Frames() < first + count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
    }
    if (monitor.Frames() < first + count) {
        heard = false;
        return gaps;
    }
    const std::vector<float> samples = monitor.Samples(first, count);
    heard = heard && Heard(samples);
    gaps.runs = SilentRuns(samples);
    return gaps;
}

// Idle, then with one CPU kept busy by another process.
std::pair<StretchGaps, StretchGaps> IdleAndBusy(MonitorRecording& monitor, double seconds,
                                                const GraphQuantum& quantum, bool& heard) {
    const StretchGaps idle = Stretch(monitor, seconds, quantum, heard);
    Spawned loop({});
    std::this_thread::sleep_for(500ms);
    return {idle, Stretch(monitor, seconds, quantum, heard)};
}

}  // namespace

int MeasureGapsAfterReference(double seconds, const std::string& scratch,
                              const GraphQuantum& quantum) {
    std::filesystem::create_directories(scratch);
    const std::string tone = scratch + "/tone.wav";
    WriteTone(tone, 2 * seconds + 20);
    MonitorRecording monitor("bench", MonitorRecording::kLongPieceFrames);
    bool heard = true;

    // The reference first, alone on the server at its own default buffer: the cycle the graph
    // runs is then its own, not one the game asks for.
    std::pair<StretchGaps, StretchGaps> reference;
    {
        Spawned paplay({"paplay", tone});
        // A null sink that has just been loaded plays its first block of up to 2 s first.
        std::this_thread::sleep_for(3000ms);
        reference = IdleAndBusy(monitor, seconds, quantum, heard);
    }
    std::this_thread::sleep_for(1000ms);

    unsetenv("SDL_AUDIODRIVER");
    media::AudioEngine engine(media::DefaultSoundFontCandidates(),
                              std::make_unique<media::OutputThread>());
    media::TActiveMovie movie(engine);
    // Off centre at a middling speed, as in play; the reverb keeps the tune off exact zero.
    movie.SetBalance(-1000);
    movie.SetRate(2.4);
    movie.Run();
    std::this_thread::sleep_for(3000ms);
    const std::pair<StretchGaps, StretchGaps> tune = IdleAndBusy(monitor, seconds, quantum, heard);
    movie.Stop();
    if (!heard) {
        std::fprintf(stderr, "bench: the tune or paplay was not heard throughout\n");
        return 1;
    }
    for (const auto& [game, alone] :
         {std::pair{&tune.first, &reference.first}, std::pair{&tune.second, &reference.second}}) {
        std::printf("%zu %.2f %zu %.2f %d %d %.2f ", game->runs.size(), LongestMs(game->runs),
                    alone->runs.size(), LongestMs(alone->runs), game->stalls.late[1],
                    game->stalls.late[2], game->stalls.worstMs);
    }
    std::printf("%d %d %d %d\n", reference.first.quantum, reference.second.quantum,
                tune.first.quantum, tune.second.quantum);
    return 0;
}

}  // namespace bench
