// A turn as the listener hears it: from the engine's call to the sink's monitor of a sound server.
#include "MonitorTurns.h"

#include <pulse/error.h>
#include <pulse/simple.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Stats.h"
#include "engine/AudioEngine.h"
#include "output/OutputThread.h"
#include "services/TActiveMovie.h"
#include "synth/SoundFontLocator.h"

namespace bench {

namespace {

using namespace std::chrono_literals;

constexpr int kRate = 48000;
// The monitor is read in 5 ms pieces, each stamped when it arrives: a turn is timed to the piece
// that first carries it, so the figure errs long by up to one piece and the recorder's own
// latency, the same for every stream measured.
constexpr int kTurns = 12;
const pa_sample_spec kSpec{PA_SAMPLE_FLOAT32LE, kRate, 2};

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The sink's monitor, recorded from construction on into per-piece levels of each ear.
class MonitorRecorder {
public:
    explicit MonitorRecorder(int pieceFrames) : pieceFrames_(pieceFrames) {
        pa_buffer_attr attr{};
        attr.maxlength = std::uint32_t(-1);
        attr.fragsize = std::uint32_t(pieceFrames_ * 8);
        int error = 0;
        simple_ = pa_simple_new(nullptr, "zumo-bench", PA_STREAM_RECORD, "bench.monitor", "monitor",
                                &kSpec, nullptr, &attr, &error);
        if (simple_ == nullptr) {
            throw std::runtime_error(std::string("monitor: ") + pa_strerror(error));
        }
        thread_ = std::thread([this] { Record(); });
    }
    ~MonitorRecorder() {
        stop_ = true;
        thread_.join();
        pa_simple_free(simple_);
    }
    MonitorRecorder(const MonitorRecorder&) = delete;
    MonitorRecorder& operator=(const MonitorRecorder&) = delete;

    // When the first piece arrived, after `after`, in which the given ear (0 left, 1 right) is
    // louder than the other; -1 when none came within the timeout.
    std::int64_t FirstLouder(int ear, std::int64_t after, std::chrono::milliseconds timeout) {
        const std::int64_t deadline = NowNs() + timeout.count() * 1000000;
        std::size_t next = 0;
        while (NowNs() < deadline) {
            {
                std::lock_guard lock(mutex_);
                for (; next < pieces_.size(); ++next) {
                    const Piece& piece = pieces_[next];
                    if (piece.arrivedNs > after && piece.level[ear] > piece.level[1 - ear]) {
                        return piece.arrivedNs;
                    }
                }
            }
            std::this_thread::sleep_for(2ms);
        }
        return -1;
    }

private:
    struct Piece {
        std::int64_t arrivedNs;
        double level[2];
    };
    void Record() {
        std::vector<float> samples(std::size_t(pieceFrames_) * 2);
        while (!stop_) {
            int error = 0;
            if (pa_simple_read(simple_, samples.data(), samples.size() * sizeof(float), &error) <
                0) {
                return;
            }
            Piece piece{NowNs(), {0, 0}};
            for (int frame = 0; frame < pieceFrames_; ++frame) {
                for (int ear = 0; ear < 2; ++ear) {
                    piece.level[ear] += double(samples[2 * frame + ear]) * samples[2 * frame + ear];
                }
            }
            std::lock_guard lock(mutex_);
            pieces_.push_back(piece);
        }
    }

    int pieceFrames_;
    pa_simple* simple_ = nullptr;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<Piece> pieces_;
    std::thread thread_;
};

// A plain stream whose queue is known: a tone in one ear, written in 256-frame blocks as fast
// as the server takes them, so the server holds the asked-for queue throughout. A turn written
// this way is heard once that queue has played.
class KnownQueueStream {
public:
    explicit KnownQueueStream(std::chrono::milliseconds queue) {
        pa_buffer_attr attr{};
        attr.maxlength = std::uint32_t(-1);
        attr.tlength = std::uint32_t(pa_usec_to_bytes(queue.count() * 1000, &kSpec));
        attr.prebuf = std::uint32_t(-1);
        attr.minreq = 256 * 8;
        attr.fragsize = std::uint32_t(-1);
        int error = 0;
        simple_ = pa_simple_new(nullptr, "zumo-bench", PA_STREAM_PLAYBACK, nullptr, "known queue",
                                &kSpec, nullptr, &attr, &error);
        if (simple_ == nullptr) {
            throw std::runtime_error(std::string("known-queue stream: ") + pa_strerror(error));
        }
        thread_ = std::thread([this] { Play(); });
    }
    ~KnownQueueStream() {
        stop_ = true;
        thread_.join();
        pa_simple_free(simple_);
    }
    KnownQueueStream(const KnownQueueStream&) = delete;
    KnownQueueStream& operator=(const KnownQueueStream&) = delete;

    void SetEar(int ear) { ear_ = ear; }
    // The stream's queue and the sink's, as the server reports them (ms).
    double ReportedLatencyMs() {
        int error = 0;
        return double(pa_simple_get_latency(simple_, &error)) / 1000.0;
    }

private:
    void Play() {
        std::vector<float> block(256 * 2);
        std::int64_t frame = 0;
        while (!stop_) {
            const int ear = ear_;
            for (int index = 0; index < 256; ++index, ++frame) {
                const float value =
                    0.25f * float(std::sin(2 * M_PI * 440.0 * double(frame % kRate) / kRate));
                block[2 * index + ear] = value;
                block[2 * index + 1 - ear] = 0.0f;
            }
            int error = 0;
            if (pa_simple_write(simple_, block.data(), block.size() * sizeof(float), &error) < 0) {
                return;
            }
        }
    }

    pa_simple* simple_ = nullptr;
    std::atomic<bool> stop_{false};
    std::atomic<int> ear_{0};
    std::thread thread_;
};

// Turns from one ear to the other, `turn(ear)` making each; the latency of each to the monitor.
template <typename Turn>
std::vector<double> TimeTurns(MonitorRecorder& monitor, Turn turn) {
    std::vector<double> latencies;
    for (int index = 0; index < kTurns; ++index) {
        const int ear = index % 2 == 0 ? 1 : 0;
        // Apart enough that the previous turn has been heard whatever the queue, at a moment
        // that does not follow the server's cycle.
        std::this_thread::sleep_for(std::chrono::milliseconds(500 + 37 * index));
        const std::int64_t calledAt = NowNs();
        turn(ear);
        const std::int64_t heardAt = monitor.FirstLouder(ear, calledAt, 3000ms);
        if (heardAt >= 0) {
            latencies.push_back(double(heardAt - calledAt) / 1e6);
        }
    }
    return latencies;
}

}  // namespace

int MeasureTurnsAtMonitor(int pieceFrames) {
    MonitorRecorder monitor(pieceFrames);
    std::vector<double> check;
    std::vector<double> reported;
    {
        KnownQueueStream stream(60ms);
        // A null sink that has just been loaded plays its first block of up to 2 s first.
        std::this_thread::sleep_for(2500ms);
        check = TimeTurns(monitor, [&](int ear) {
            stream.SetEar(ear);
            reported.push_back(stream.ReportedLatencyMs());
        });
    }

    // The programs' own choice of driver: whatever SDL finds, here the server.
    unsetenv("SDL_AUDIODRIVER");
    auto owned = std::make_unique<media::OutputThread>();
    media::OutputThread& output = *owned;
    media::AudioEngine engine(media::DefaultSoundFontCandidates(), std::move(owned));
    media::TActiveMovie movie(engine);
    // Fully to one side: the other ear is silent, so the first piece louder in the new ear is
    // the turn's first sound there. At rate 6 the tune has no rest longer than a piece.
    movie.SetBalance(-10000);
    movie.SetRate(6.0);
    movie.Run();
    std::this_thread::sleep_for(2500ms);
    std::vector<double> queued;
    const std::vector<double> turns = TimeTurns(monitor, [&](int ear) {
        movie.SetBalance(ear == 1 ? 10000 : -10000);
        const auto latency = output.QueuedLatency();
        if (latency.count() >= 0) {
            queued.push_back(double(latency.count()) / 1000.0);
        }
    });
    movie.Stop();
    if (check.size() < kTurns / 2 || turns.size() < kTurns / 2 || queued.empty()) {
        std::fprintf(stderr, "bench: turns not heard at the monitor (%zu, %zu; driver %s)\n",
                     check.size(), turns.size(), output.DriverName().c_str());
        return 1;
    }
    std::printf("%.3f %.3f %.3f %.3f %.3f %.3f\n", Quantile(check, 0.5), Quantile(check, 1.0),
                Quantile(reported, 0.5), Quantile(turns, 0.5), Quantile(turns, 1.0),
                Quantile(queued, 0.5));
    return 0;
}

}  // namespace bench
