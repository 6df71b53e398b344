// Records a sink's monitor in stamped pieces, and finds where it ran dry.
#include "MonitorRecording.h"

#include <pulse/error.h>

#include <algorithm>
#include <stdexcept>

#include "ChildProcess.h"

namespace bench {

namespace {

// A background thread reads the monitor piece by piece while callers query what has arrived so
// far. Each read appends one whole piece to samples_ and one stamp to arrivedNs_ under the same
// lock, so stamp i covers the frames from i * pieceFrames_ up to the next piece. The lookups
// between frames and times rest on that pairing. SilentRuns works apart from the recorder, on
// samples already copied out.
const pa_sample_spec kSpec{PA_SAMPLE_FLOAT32LE, MonitorRecording::kRate, 2};

}  // namespace

MonitorRecording::MonitorRecording(const std::string& sink, int pieceFrames)
    : pieceFrames_(pieceFrames) {
    pa_buffer_attr attr{};
    attr.maxlength = std::uint32_t(-1);
    // Eight bytes a frame, two 4-byte floats: 4800 frames ask for 38400 bytes.
    attr.fragsize = std::uint32_t(pieceFrames * 8);
    int error = 0;
    const std::string source = sink + ".monitor";
    simple_ = pa_simple_new(nullptr, "zumo-bench", PA_STREAM_RECORD, source.c_str(), "monitor",
                            &kSpec, nullptr, &attr, &error);
    if (simple_ == nullptr) {
        throw std::runtime_error("monitor of " + sink + ": " + pa_strerror(error));
    }
    thread_ = std::thread([this] { Record(); });
}

MonitorRecording::~MonitorRecording() {
    // The flag is looked at between reads, so join waits for the read under way; the stream is
    // freed only once the thread no longer uses it.
    stop_ = true;
    thread_.join();
    pa_simple_free(simple_);
}

void MonitorRecording::Record() {
    std::vector<float> piece(std::size_t(pieceFrames_) * 2);
    while (!stop_) {
        int error = 0;
        if (pa_simple_read(simple_, piece.data(), piece.size() * sizeof(float), &error) < 0) {
            return;
        }
        // Stamped before taking the lock, so waiting for a caller that holds it does not count as
        // latency.
        const std::int64_t arrived = MonotonicNanoseconds();
        std::lock_guard lock(mutex_);
        samples_.insert(samples_.end(), piece.begin(), piece.end());
        arrivedNs_.push_back(arrived);
    }
}

std::int64_t MonitorRecording::Frames() {
    std::lock_guard lock(mutex_);
    return std::int64_t(samples_.size() / 2);
}

std::vector<float> MonitorRecording::Samples(std::int64_t first, std::int64_t count) {
    std::lock_guard lock(mutex_);
    const auto begin = samples_.begin() + first * 2;
    return std::vector<float>(begin, begin + count * 2);
}

std::int64_t MonitorRecording::ArrivedNs(std::int64_t frame) {
    std::lock_guard lock(mutex_);
    // With pieces of 512 frames, frame 1000 falls in piece 1; at() throws for a frame not yet
    // recorded.
    return arrivedNs_.at(std::size_t(frame / pieceFrames_));
}

std::int64_t MonitorRecording::FirstFrameAfter(std::int64_t ns) {
    std::lock_guard lock(mutex_);
    // Strictly later: a piece stamped exactly ns is passed over.
    const auto found = std::upper_bound(arrivedNs_.begin(), arrivedNs_.end(), ns);
    if (found == arrivedNs_.end()) {
        return -1;
    }
    return std::int64_t(found - arrivedNs_.begin()) * pieceFrames_;
}

std::vector<std::int64_t> SilentRuns(const std::vector<float>& stereo, int shortest) {
    std::vector<std::int64_t> runs;
    std::int64_t run = 0;
    for (std::size_t frame = 0; frame + 1 < stereo.size(); frame += 2) {
        if (stereo[frame] == 0.0f && stereo[frame + 1] == 0.0f) {
            ++run;
            continue;
        }
        if (run >= shortest) {
            runs.push_back(run);
        }
        run = 0;
    }
    // A run still open at the end of the samples has no sounding frame to close it.
    if (run >= shortest) {
        runs.push_back(run);
    }
    return runs;
}

}  // namespace bench
