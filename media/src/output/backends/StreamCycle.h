// How long a cycle the stream asks of the sound server, and when it asks for a longer one.
#pragma once

#include <cstdint>

namespace media {

// The stream asks for early requests, so the refill the server asks for at a time is also what
// the sink keeps of its own and, through PipeWire, the latency the stream's node gives the graph:
// the whole graph (the sink and every other client) then runs that cycle, and a cycle the graph
// misses is a cycle of silence for every stream in it. This machine cannot hold a 256-frame
// (5.3 ms) cycle. PipeWire starts at 512 frames (10.7 ms), which an idle machine holds and which
// keeps a turn quick, and doubles the cycle, up to 2048 frames (42.7 ms, the cycle paplay's
// default buffer gives the graph), each time the stream's own timing says the graph misses
// cycles: a cycle the graph misses leaves the stream unread, so its read position falls a cycle
// behind the clock. It never shrinks back while the stream lives: a machine that missed cycles
// at one length will again. A turn stays quick at any of them, written over the queue; it waits
// a cycle longer for each step. PulseAudio keeps the stream's refill apart from the sink's
// cycle, and keeps 256 frames.
class StreamCycle {
public:
    static constexpr int kPulseAudioFrames = 256;
    static constexpr int kPipeWireFrames = 512;
    static constexpr int kLongestPipeWireFrames = 2048;
    // Dry reports this close together say the graph misses cycles; one alone is a passing stall.
    static constexpr int kMissesToStep = 2;
    static constexpr std::int64_t kMissWindowUs = 10000000;
    // The read position is reported to within about a cycle at either end of the window: a lag
    // of more than this many cycles within it is a cycle missed at least, most often two.
    static constexpr double kLagCyclesToStep = 2.0;
    // A server reports a stream dry while it starts (PipeWire in its first cycles): that says
    // nothing of the graph's pace.
    static constexpr std::int64_t kStartingUs = 1000000;

    explicit StreamCycle(bool pipeWire = false);

    // The refill, in frames, the stream asks for now.
    int Frames() const { return frames_; }
    bool PipeWire() const { return pipeWire_; }
    // The stream (re)started at `nowUs`: reports before kStartingUs from then are not counted.
    void Started(std::int64_t nowUs);
    // The server reported the stream dry at `nowUs`; true when the cycle has just grown, and the
    // stream must ask the server for it.
    bool RanDry(std::int64_t nowUs);
    // The server's read position `readFrame` as of `atUs` (a timing answer, on the clock the
    // answer is stamped with); true when the cycle has just grown.
    bool Read(std::int64_t atUs, std::int64_t readFrame, int sampleRate);

private:
    bool Step();

    bool pipeWire_;
    int frames_;
    std::int64_t startedUs_ = 0;
    std::int64_t missesFromUs_ = 0;
    int misses_ = 0;
    // Where the read position stood at the start of the window over which its lag is taken.
    bool readFrom_ = false;
    std::int64_t readFromUs_ = 0;
    std::int64_t readFromFrame_ = 0;
};

}  // namespace media
