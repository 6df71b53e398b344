// Counts the tune's silent gaps at a sink's monitor beside paplay's on a second sink.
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
    std::vector<std::int64_t> tune;
    std::vector<std::int64_t> reference;
    Stalls stalls;
};

double LongestMs(const std::vector<std::int64_t>& runs) {
    return runs.empty() ? 0.0 : double(*std::max_element(runs.begin(), runs.end())) * 1000 / kRate;
}

bool Heard(const std::vector<float>& stereo) {
    return std::any_of(stereo.begin(), stereo.end(), [](float value) { return value != 0.0f; });
}

// The same stretch of both recordings from now on, and the machine's wake-ups meanwhile.
StretchGaps Stretch(MonitorRecording& tune, MonitorRecording& reference, double seconds,
                    bool& heard) {
    const std::int64_t tuneFirst = tune.Frames();
    const std::int64_t referenceFirst = reference.Frames();
    const auto count = std::int64_t(seconds * kRate);
    StretchGaps gaps;
    gaps.stalls = std::async(std::launch::async, WakeUpLateness, seconds).get();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while ((tune.Frames() < tuneFirst + count || reference.Frames() < referenceFirst + count) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
    }
    if (tune.Frames() < tuneFirst + count || reference.Frames() < referenceFirst + count) {
        heard = false;
        return gaps;
    }
    const std::vector<float> tuneSamples = tune.Samples(tuneFirst, count);
    const std::vector<float> referenceSamples = reference.Samples(referenceFirst, count);
    heard = heard && Heard(tuneSamples) && Heard(referenceSamples);
    gaps.tune = SilentRuns(tuneSamples);
    gaps.reference = SilentRuns(referenceSamples);
    return gaps;
}

}  // namespace

int MeasureGapsBesideReference(double seconds, const std::string& scratch) {
    std::filesystem::create_directories(scratch);
    const std::string tone = scratch + "/tone.wav";
    WriteTone(tone, 2 * seconds + 20);
    MonitorRecording tune("bench");
    MonitorRecording reference("reference");

    unsetenv("SDL_AUDIODRIVER");
    media::AudioEngine engine(media::DefaultSoundFontCandidates(),
                              std::make_unique<media::OutputThread>());
    media::TActiveMovie movie(engine);
    // Off centre at a middling speed, as in play; the reverb keeps the tune off exact zero.
    movie.SetBalance(-1000);
    movie.SetRate(2.4);
    movie.Run();
    Spawned paplay({"paplay", "-d", "reference", tone});
    // A null sink that has just been loaded plays its first block of up to 2 s first.
    std::this_thread::sleep_for(3000ms);

    bool heard = true;
    const StretchGaps idle = Stretch(tune, reference, seconds, heard);
    StretchGaps busy;
    {
        Spawned loop({});
        std::this_thread::sleep_for(500ms);
        busy = Stretch(tune, reference, seconds, heard);
    }
    movie.Stop();
    if (!heard) {
        std::fprintf(stderr, "bench: the tune or paplay was not heard throughout\n");
        return 1;
    }
    for (const StretchGaps* gaps : {&idle, const_cast<const StretchGaps*>(&busy)}) {
        std::printf("%zu %.2f %zu %.2f %d %d %.2f ", gaps->tune.size(), LongestMs(gaps->tune),
                    gaps->reference.size(), LongestMs(gaps->reference), gaps->stalls.late[1],
                    gaps->stalls.late[2], gaps->stalls.worstMs);
    }
    std::printf("\n");
    return 0;
}

}  // namespace bench
