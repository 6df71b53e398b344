// The audio engine measured on its own: cue latency and effect timing through SDL's device
// thread, block cost and synthesis offline through the mixer.
#include "AudioMeasures.h"

#include <stdlib.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "Stats.h"
#include "engine/AudioEngine.h"
#include "engine/Mixer.h"
#include "engine/MixerObserver.h"
#include "files/FileBytes.h"
#include "files/WaveDecoder.h"
#include "format/StreamFormat.h"
#include "libraries/SoundLibraries.h"
#include "output/OutputThread.h"
#include "services/TActiveMovie.h"
#include "services/WaveEffectPlayer.h"
#include "synth/MidiTune.h"
#include "synth/SoundFontLocator.h"

namespace bench {

namespace {

using namespace std::chrono_literals;

const std::string kDataDir = ZUMO_BENCH_DATA_DIR;

double Milliseconds(std::int64_t nanoseconds) {
    return double(nanoseconds) / 1e6;
}

// Notes, on the audio thread, when each new balance and rate first left the mixer, and how
// regularly the device asked for blocks. Lock-free: the device thread must never wait.
class BlockClock : public media::MixerObserver {
public:
    explicit BlockClock(int framesPerBuffer)
        : periodNs_(std::int64_t(framesPerBuffer) * 1000000000 / media::stream::kSampleRate) {}

    void BlockRendered(int, int balance, double rate) override {
        const std::int64_t now = MonotonicNanoseconds();
        if (balance != balanceSeen_.load(std::memory_order_relaxed)) {
            balanceAt_.store(now, std::memory_order_relaxed);
            balanceSeen_.store(balance, std::memory_order_release);
        }
        if (rate != rateSeen_.load(std::memory_order_relaxed)) {
            rateAt_.store(now, std::memory_order_relaxed);
            rateSeen_.store(rate, std::memory_order_release);
        }
        const std::int64_t previous = lastBlockAt_.exchange(now, std::memory_order_relaxed);
        // A device holding two buffers runs dry when the next block is two periods late.
        if (counting_.load(std::memory_order_relaxed) && previous != 0) {
            blocks_.fetch_add(1, std::memory_order_relaxed);
            if (now - previous > 2 * periodNs_) {
                underruns_.fetch_add(1, std::memory_order_relaxed);
            }
        }
    }

    // Waits (polling) until the block carrying `balance` has been rendered; returns its time.
    std::int64_t WaitForBalance(int balance) {
        while (balanceSeen_.load(std::memory_order_acquire) != balance) {
            std::this_thread::sleep_for(100us);
        }
        return balanceAt_.load(std::memory_order_relaxed);
    }
    std::int64_t WaitForRate(double rate) {
        while (rateSeen_.load(std::memory_order_acquire) != rate) {
            std::this_thread::sleep_for(100us);
        }
        return rateAt_.load(std::memory_order_relaxed);
    }

    void StartCounting() {
        counting_ = true;
        countingSince_ = MonotonicNanoseconds();
    }
    int Underruns() const { return underruns_; }
    int Blocks() const { return blocks_; }
    std::int64_t LastBlockAt() const { return lastBlockAt_; }
    double MeanPeriodMs() const {
        const int blocks = blocks_;
        return blocks == 0 ? 0 : Milliseconds(MonotonicNanoseconds() - countingSince_) / blocks;
    }

private:
    std::int64_t periodNs_;
    std::atomic<int> balanceSeen_{0};
    std::atomic<std::int64_t> balanceAt_{0};
    std::atomic<double> rateSeen_{1.0};
    std::atomic<std::int64_t> rateAt_{0};
    std::atomic<std::int64_t> lastBlockAt_{0};
    std::atomic<bool> counting_{false};
    std::int64_t countingSince_ = 0;
    std::atomic<int> blocks_{0};
    std::atomic<int> underruns_{0};
};

// A device that keeps real-time pace without a sound card, unless the caller chose a driver.
void UseSilentDeviceUnlessChosen() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

std::unique_ptr<media::TuneSynth> LoadedTune() {
    auto tune = std::make_unique<media::TuneSynth>(
        media::FindSoundFont(media::DefaultSoundFontCandidates()), media::stream::kSampleRate);
    const std::optional<media::MidiTune> midi =
        media::ReadMidiTune(media::ReadWholeFile(kDataDir + "/back.mid"));
    const std::string refusal = midi ? tune->LoadTune(*midi).English() : "it is not a MIDI file";
    if (!refusal.empty()) {
        std::fprintf(stderr, "The tune cannot be played: %s\n", refusal.c_str());
        std::exit(1);
    }
    return tune;
}

}  // namespace

namespace {

// 240 changes (balance and rate in turn) made at random moments while the tune plays at rate 6,
// from `settle` after its first block on; the latency of each from the call to the first block
// rendered with it. After each change, sample() is called (the server's queue is read there).
std::vector<double> CueLatencies(media::TActiveMovie& movie, BlockClock& clock,
                                 std::chrono::milliseconds settle,
                                 const std::function<void()>& sample) {
    movie.SetRate(6.0);
    movie.Run();
    clock.WaitForRate(6.0);
    std::this_thread::sleep_for(settle);
    clock.StartCounting();

    // Calls land at random points of the device's cycle, as key presses do.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pauseUs(2000, 20000);
    std::vector<double> latencies;
    for (int change = 0; change < 240; ++change) {
        std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(random)));
        std::int64_t calledAt = 0;
        std::int64_t heardAt = 0;
        if (change % 2 == 0) {
            // A new value each time, on alternating sides.
            const int balance = (change % 4 == 0 ? -1 : 1) * (1000 + change);
            calledAt = MonotonicNanoseconds();
            movie.SetBalance(balance);
            heardAt = clock.WaitForBalance(balance);
        } else {
            const double rate = change % 4 == 1 ? 5.9 : 6.0;
            calledAt = MonotonicNanoseconds();
            movie.SetRate(rate);
            heardAt = clock.WaitForRate(rate);
        }
        latencies.push_back(Milliseconds(heardAt - calledAt));
        sample();
    }
    return latencies;
}

}  // namespace

int MeasureCueLatency(int framesPerBuffer) {
    UseSilentDeviceUnlessChosen();
    BlockClock clock(framesPerBuffer);
    media::AudioEngine engine(media::DefaultSoundFontCandidates(),
                              std::make_unique<media::OutputThread>(nullptr, framesPerBuffer));
    engine.SetObserver(&clock);
    media::TActiveMovie movie(engine);
    const std::vector<double> latencies = CueLatencies(movie, clock, 200ms, [] {});
    std::printf("%.3f %.3f %.3f %d %d %.3f\n", Quantile(latencies, 0.5), Quantile(latencies, 0.99),
                Quantile(latencies, 1.0), clock.Underruns(), clock.Blocks(), clock.MeanPeriodMs());
    engine.SetObserver(nullptr);
    return 0;
}

int MeasureServerCueLatency() {
    // The programs' own choice of driver: whatever SDL finds, here the server.
    unsetenv("SDL_AUDIODRIVER");
    BlockClock clock(media::stream::kDeviceBlockFrames);
    auto owned = std::make_unique<media::OutputThread>();
    media::OutputThread& output = *owned;
    media::AudioEngine engine(media::DefaultSoundFontCandidates(), std::move(owned));
    engine.SetObserver(&clock);
    media::TActiveMovie movie(engine);
    std::vector<double> queued;
    // A null sink that has just been loaded plays its first block of up to 2 s before it asks
    // the stream for more; a card does not. The changes start once that block has passed.
    const std::vector<double> latencies = CueLatencies(movie, clock, 2500ms, [&] {
        const auto latency = output.QueuedLatency();
        if (latency.count() >= 0) {
            queued.push_back(double(latency.count()) / 1000.0);
        }
    });
    engine.SetObserver(nullptr);
    const std::string driver = output.DriverName();
    if (queued.empty()) {
        // Played silently or through another driver: not a figure of the server.
        std::fprintf(stderr, "bench: the server reported no queue (driver %s)\n", driver.c_str());
        return 1;
    }
    std::printf("%.3f %.3f %.3f %.3f %s\n", Quantile(latencies, 0.5), Quantile(latencies, 0.99),
                Quantile(latencies, 1.0), Quantile(queued, 0.5), driver.c_str());
    return 0;
}

namespace {

double ResidentAnonymousMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("RssAnon:", 0) == 0) {
            return std::atof(line.c_str() + 8) / 1024.0;
        }
    }
    return 0;
}

}  // namespace

int MeasureSynthMemory() {
    media::LoadSoundLibraries();
    malloc_trim(0);
    const double before = ResidentAnonymousMb();
    std::unique_ptr<media::TuneSynth> tune = LoadedTune();
    malloc_trim(0);
    tune->SetTempo(6.0);
    tune->Start();
    std::vector<float> block(std::size_t(media::stream::kDeviceBlockFrames) *
                             media::stream::kChannels);
    for (int frames = 0; frames < 2 * media::stream::kSampleRate;
         frames += media::stream::kDeviceBlockFrames) {
        tune->Render(block.data(), media::stream::kDeviceBlockFrames);
    }
    std::printf("%.2f\n", ResidentAnonymousMb() - before);
    return 0;
}

int MeasureCallbackCost(double rate) {
    constexpr int kFrames = media::stream::kDeviceBlockFrames;
    media::Mixer mixer;
    mixer.InstallTune(LoadedTune());
    const std::size_t effect =
        mixer.Effects().Add(media::DecodeWave(kDataDir + "/Ego.wav")).value();
    mixer.RequestBalance(-2500);
    mixer.RequestRate(rate);
    mixer.RequestRun();
    std::vector<float> block(std::size_t(kFrames) * media::stream::kChannels);
    // The first blocks parse the tune and fill the caches.
    for (int warmUp = 0; warmUp < 50; ++warmUp) {
        mixer.Render(block.data(), kFrames);
    }
    std::uint64_t generation = mixer.Effects().RequestPlay(effect);
    std::vector<double> costs;
    for (int index = 0; index < 3000; ++index) {
        // The effect starts again as soon as it ends: one is always mixing in.
        if (mixer.Effects().WaitUntilDone(generation, 0ms)) {
            generation = mixer.Effects().RequestPlay(effect);
        }
        const std::int64_t start = MonotonicNanoseconds();
        mixer.Render(block.data(), kFrames);
        costs.push_back(double(MonotonicNanoseconds() - start) / 1e3);
    }
    std::printf("%.2f %.2f %.2f\n", Quantile(costs, 0.5), Quantile(costs, 0.99),
                Quantile(costs, 1.0));
    return 0;
}

int RenderOffline(double rate, double seconds, const std::string& outputFile) {
    constexpr int kFrames = media::stream::kDeviceBlockFrames;
    media::Mixer mixer;
    mixer.InstallTune(LoadedTune());
    mixer.RequestRate(rate);
    mixer.RequestRun();
    std::FILE* output = std::fopen(outputFile.c_str(), "wb");
    if (output == nullptr) {
        return 1;
    }
    std::vector<float> block(std::size_t(kFrames) * media::stream::kChannels);
    const long blocks = std::lround(seconds * media::stream::kSampleRate / kFrames);
    for (long index = 0; index < blocks; ++index) {
        mixer.Render(block.data(), kFrames);
        std::fwrite(block.data(), sizeof(float), block.size(), output);
    }
    std::fclose(output);
    return 0;
}

int MeasureEffectTiming() {
    UseSilentDeviceUnlessChosen();
    constexpr int kFrames = media::stream::kDeviceBlockFrames;
    BlockClock clock(kFrames);
    media::AudioEngine engine(media::DefaultSoundFontCandidates(),
                              std::make_unique<media::OutputThread>());
    engine.SetObserver(&clock);
    media::WaveEffectPlayer effects(engine);
    const std::vector<std::string> names = {"sinezumo.wav", "ite.wav", "Ego.wav"};
    // Opens the device and decodes every effect before the timing starts.
    for (const std::string& name : names) {
        engine.LoadEffect(kDataDir + "/" + name);
    }
    effects.Play("ite.wav", true);
    clock.StartCounting();
    std::vector<double> errors;
    for (int round = 0; round < 3; ++round) {
        for (const std::string& name : names) {
            const auto effect = engine.LoadEffect(kDataDir + "/" + name);
            const int blocksBefore = clock.Blocks();
            const std::int64_t blockBefore = clock.LastBlockAt();
            const std::int64_t start = MonotonicNanoseconds();
            effects.Play(name, true);
            const double waitedMs = Milliseconds(MonotonicNanoseconds() - start);
            // SDL's silent driver sleeps whole milliseconds after each block, so its pace is not
            // real time: the length is converted to the device's own pace during this wait.
            const double periodMs = Milliseconds(clock.LastBlockAt() - blockBefore) /
                                    double(clock.Blocks() - blocksBefore);
            const double nominalPeriodMs = 1000.0 * kFrames / media::stream::kSampleRate;
            const double lengthMs = 1000.0 * double(effect->frames) / media::stream::kSampleRate;
            errors.push_back(waitedMs - lengthMs * periodMs / nominalPeriodMs);
        }
    }
    double worst = 0;
    double sum = 0;
    for (double error : errors) {
        worst = std::abs(error) > std::abs(worst) ? error : worst;
        sum += error;
    }
    std::printf("%.3f %.3f %zu\n", worst, sum / double(errors.size()), errors.size());
    engine.SetObserver(nullptr);
    return 0;
}

}  // namespace bench
