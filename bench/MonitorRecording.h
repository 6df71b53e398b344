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
//
// The piece is also the latency the recorder asks of the server, and through PipeWire no graph
// cycle is longer than the shortest latency a client asks for (rounded down to a power of two):
// a recorder of 5 ms pieces would run every client at 256 frames. kTimingPieceFrames keeps the
// 512-frame cycle a stream asks for through PipeWire and is handed every cycle, kLongPieceFrames
// keeps any cycle.
class MonitorRecording {
public:
    static constexpr int kRate = 48000;
    static constexpr int kTimingPieceFrames = 512;
    static constexpr int kLongPieceFrames = kRate / 10;

    MonitorRecording(const std::string& sink, int pieceFrames);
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

    int pieceFrames_;
    pa_simple* simple_ = nullptr;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<float> samples_;
    std::vector<std::int64_t> arrivedNs_;
    std::thread thread_;
};

// The pieces a timing is read in through that kind of server: 5 ms through PulseAudio, whose
// streams keep their own latency whatever a recorder asks; through PipeWire the shortest that
// keeps the stream's own cycle.
inline int TimingPieceFrames(const std::string& kind) {
    return kind == "pipewire" ? MonitorRecording::kTimingPieceFrames
                              : MonitorRecording::kRate / 200;
}

// Runs of at least `shortest` frames of exact silence in both ears: what a sink plays while a
// stream has run dry. Returns their lengths in frames.
std::vector<std::int64_t> SilentRuns(const std::vector<float>& stereo, int shortest = 48);

}  // namespace bench
