// A sink's monitor recorded whole, in 5 ms pieces each stamped with the moment it arrived.
#pragma once

#include <pulse/simple.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bench {

// Float32 stereo at 48 kHz from the monitor of `sink` on the server named by PULSE_SERVER, from
// construction on. Frame n of the recording arrived at ArrivedNs(n): its piece's stamp, so a
// figure timed to it errs long by up to one piece and the recorder's own latency.
class MonitorRecording {
public:
    static constexpr int kRate = 48000;
    static constexpr int kPieceFrames = kRate / 200;

    explicit MonitorRecording(const std::string& sink);
    ~MonitorRecording();
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    // Frames recorded so far.
    std::int64_t Frames();
    // Interleaved samples of frames [first, first + count), which must have been recorded.
    std::vector<float> Samples(std::int64_t first, std::int64_t count);
    // CLOCK_MONOTONIC nanoseconds at which the piece holding the frame arrived.
    std::int64_t ArrivedNs(std::int64_t frame);
    // The first frame of the piece that arrived first after the moment; -1 when none yet.
    std::int64_t FirstFrameAfter(std::int64_t ns);

private:
    void Record();

    pa_simple* simple_ = nullptr;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<float> samples_;
    std::vector<std::int64_t> arrivedNs_;
    std::thread thread_;
};

// Runs of at least `shortest` frames of exact silence in both ears: what a sink plays while a
// stream has run dry. Returns their lengths in frames.
std::vector<std::int64_t> SilentRuns(const std::vector<float>& stereo, int shortest = 48);

}  // namespace bench
