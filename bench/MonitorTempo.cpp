// Times a change of tempo at a sink's monitor from the onsets of a tune of regular notes.
#include "MonitorTempo.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "MonitorRecording.h"
#include "Stats.h"
#include "engine/AudioEngine.h"
#include "output/OutputThread.h"
#include "services/TActiveMovie.h"
#include "synth/SoundFontLocator.h"

namespace bench {

namespace {

using namespace std::chrono_literals;

constexpr int kRate = MonitorRecording::kRate;
// A click every eighth note at 100 beats a minute: 300 ms apart at rate 1, 50 ms at rate 6.
constexpr int kTicksPerBeat = 480;
constexpr int kTicksApart = 240;
constexpr int kMicrosecondsPerBeat = 600000;
constexpr double kSlowRate = 1.0;
constexpr double kFastRate = 6.0;
constexpr double kSlowApartFrames = kRate * 0.3 / kSlowRate;
constexpr double kFastApartFrames = kRate * 0.3 / kFastRate;
constexpr int kChanges = 10;
// Onsets are found in 1 ms windows.
constexpr int kWindow = kRate / 1000;

void Put(std::vector<unsigned char>& bytes, std::uint32_t value, int count) {
    for (int index = count - 1; index >= 0; --index) {
        bytes.push_back((value >> (8 * index)) & 0xff);
    }
}

void PutDelta(std::vector<unsigned char>& bytes, std::uint32_t ticks) {
    std::vector<unsigned char> groups{static_cast<unsigned char>(ticks & 0x7f)};
    while ((ticks >>= 7) != 0) {
        groups.push_back(static_cast<unsigned char>(0x80 | (ticks & 0x7f)));
    }
    bytes.insert(bytes.end(), groups.rbegin(), groups.rend());
}

// A standard MIDI file of one track: 64 claves on the drum channel, an eighth note apart.
std::vector<unsigned char> RegularClicks() {
    std::vector<unsigned char> track;
    PutDelta(track, 0);
    track.insert(track.end(), {0xff, 0x51, 0x03});
    Put(track, kMicrosecondsPerBeat, 3);
    for (int note = 0; note < 64; ++note) {
        PutDelta(track, note == 0 ? 0 : kTicksApart - 30);
        track.insert(track.end(), {0x99, 75, 127});
        PutDelta(track, 30);
        track.insert(track.end(), {0x89, 75, 0});
    }
    // The track ends an interval after its last note, so the loop keeps the grid.
    PutDelta(track, kTicksApart - 30);
    track.insert(track.end(), {0xff, 0x2f, 0x00});
    std::vector<unsigned char> file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1};
    Put(file, kTicksPerBeat, 2);
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    Put(file, std::uint32_t(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

// Frames at which a click starts: a 1 ms window at least eight times louder than the window
// 3 ms before it and clearly above the tail of the last click, at least 20 ms after the last
// onset (a click lasts a few milliseconds; the fast notes are 50 ms apart).
std::vector<std::int64_t> Onsets(const std::vector<float>& stereo, std::int64_t firstFrame) {
    std::vector<double> energy;
    for (std::size_t start = 0; start + 2 * kWindow <= stereo.size(); start += 2 * kWindow) {
        double sum = 0;
        for (int index = 0; index < 2 * kWindow; ++index) {
            sum += double(stereo[start + index]) * stereo[start + index];
        }
        energy.push_back(sum);
    }
    const double loudest = energy.empty() ? 0 : *std::max_element(energy.begin(), energy.end());
    std::vector<std::int64_t> onsets;
    std::int64_t last = -1000000;
    for (std::size_t index = 3; index < energy.size(); ++index) {
        const std::int64_t frame = firstFrame + std::int64_t(index) * kWindow;
        if (energy[index] > 8 * energy[index - 3] && energy[index] > loudest / 100 &&
            frame - last > kRate / 50) {
            onsets.push_back(frame);
            last = frame;
        }
    }
    return onsets;
}

// Onsets looked at on either side of a change, each run at one tempo.
constexpr std::size_t kSteady = 3;

bool Steady(const std::vector<std::int64_t>& onsets, std::size_t from, double apart) {
    for (std::size_t k = from + 1; k < from + kSteady; ++k) {
        const double between = double(onsets[k] - onsets[k - 1]);
        if (between <= 0.9 * apart || between >= 1.1 * apart) {
            return false;
        }
    }
    return true;
}

// The frame of the monitor's stream at which the tempo changed, from the onsets around it, or
// -1. The tune's position is continuous across the change: counted in notes from the last onset
// that had arrived at the call (at the old interval) to each of the last onsets (at the new), it
// is the stretch before the change at the old interval plus the stretch after it at the new.
// Each of the last onsets gives the change's frame, their mean is taken, and every note between
// must fall where that frame puts it. No single interval is sorted into old or new: the note that
// straddles the change may come near either.
double ChangeFrame(const std::vector<std::int64_t>& onsets, std::int64_t calledFrame,
                   double oldApart, double newApart) {
    const auto firstAfter =
        std::size_t(std::lower_bound(onsets.begin(), onsets.end(), calledFrame) - onsets.begin());
    if (firstAfter < kSteady || onsets.size() < firstAfter + kSteady ||
        !Steady(onsets, firstAfter - kSteady, oldApart) ||
        !Steady(onsets, onsets.size() - kSteady, newApart)) {
        return -1;
    }
    const double lastOld = double(onsets[firstAfter - 1]);
    // notes = (change - lastOld) / old + (at - change) / new, solved for the change.
    double sum = 0;
    for (std::size_t k = onsets.size() - kSteady; k < onsets.size(); ++k) {
        const double notes = double(k - (firstAfter - 1));
        sum += (notes - (double(onsets[k]) - lastOld) / newApart) / (1 / oldApart - 1 / newApart);
    }
    const double change = lastOld + sum / double(kSteady);
    if (change < lastOld || change > double(onsets[onsets.size() - kSteady])) {
        return -1;
    }
    for (std::size_t k = firstAfter; k < onsets.size(); ++k) {
        const double at = double(onsets[k]);
        const double notes = at <= change
                                 ? (at - lastOld) / oldApart
                                 : (change - lastOld) / oldApart + (at - change) / newApart;
        if (std::abs(notes - double(k - (firstAfter - 1))) > 0.15) {
            return -1;  // a note missed or doubled (a graph's missed cycle among them)
        }
    }
    return change;
}

}  // namespace

int MeasureTempoAtMonitor(const std::string& scratch, int pieceFrames) {
    std::filesystem::create_directories(scratch);
    {
        const std::vector<unsigned char> tune = RegularClicks();
        std::ofstream(scratch + "/back.mid", std::ios::binary)
            .write(reinterpret_cast<const char*>(tune.data()), std::streamsize(tune.size()));
    }
    // The programs look for their tune in their working directory first.
    std::filesystem::current_path(scratch);
    MonitorRecording monitor("bench", pieceFrames);

    unsetenv("SDL_AUDIODRIVER");
    auto owned = std::make_unique<media::OutputThread>();
    media::OutputThread& output = *owned;
    media::AudioEngine engine(media::DefaultSoundFontCandidates(), std::move(owned));
    media::TActiveMovie movie(engine);
    movie.SetBalance(0);
    movie.SetRate(kSlowRate);
    movie.Run();
    // A null sink that has just been loaded plays its first block of up to 2 s first.
    std::this_thread::sleep_for(2500ms);

    std::vector<double> latencies;
    std::vector<double> queued;
    for (int change = 0; change < kChanges; ++change) {
        const bool faster = change % 2 == 0;
        // Long enough for three notes at the old tempo before, at a moment that does not
        // follow the server's cycle.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000 + 37 * change));
        const std::int64_t calledAt = MonotonicNanoseconds();
        movie.SetRate(faster ? kFastRate : kSlowRate);
        const auto latency = output.QueuedLatency();
        if (latency.count() >= 0) {
            queued.push_back(double(latency.count()) / 1000.0);
        }
        std::this_thread::sleep_for(1500ms);
        const std::int64_t first = monitor.FirstFrameAfter(calledAt - 1500000000);
        const std::int64_t calledFrame = monitor.FirstFrameAfter(calledAt);
        if (first < 0 || calledFrame < 0) {
            continue;
        }
        const std::vector<std::int64_t> onsets =
            Onsets(monitor.Samples(first, monitor.Frames() - first), first);
        const double frame =
            faster ? ChangeFrame(onsets, calledFrame, kSlowApartFrames, kFastApartFrames)
                   : ChangeFrame(onsets, calledFrame, kFastApartFrames, kSlowApartFrames);
        if (frame < 0) {
            std::fprintf(stderr, "bench: change %d: %zu onsets, no change of tempo placed\n",
                         change, onsets.size());

            continue;
        }
        // The piece holding the first sample at the new tempo, counted from the call.
        latencies.push_back(double(monitor.ArrivedNs(std::int64_t(frame)) - calledAt) / 1e6);
        std::fprintf(stderr, "bench: change %d (%s): %.1f ms\n", change,
                     faster ? "faster" : "slower", latencies.back());
    }
    movie.Stop();
    if (int(latencies.size()) < kChanges / 2 || queued.empty()) {
        std::fprintf(stderr,
                     "bench: tempo changes not placed at the monitor (%zu of %d; driver %s)\n",
                     latencies.size(), kChanges, output.DriverName().c_str());
        return 1;
    }
    std::printf("%.3f %.3f %zu %.3f\n", Quantile(latencies, 0.5), Quantile(latencies, 1.0),
                latencies.size(), Quantile(queued, 0.5));
    return 0;
}

}  // namespace bench
