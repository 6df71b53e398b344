// Where a rewrite of what the sound server holds may begin, so that it never lands behind the ear.
#pragma once

#include <cstdint>

namespace media {

// The server's answer about the stream, in frames and microseconds. The read position is where
// the sink had taken the stream to when the answer was current, `ageUs` ago; it has gone on since,
// and goes on while a write travels to the server (`transportUs`). The sink takes the stream a
// cycle at a time: as much as it holds (`sinkUs`), and at least the stream's own cycle
// (`cycleFrames`, which through PipeWire is the graph's, whose reports count a cycle's take at
// its start), so the next take may reach that far beyond the read position at once.
struct QueueTiming {
    std::int64_t readFrame = 0;
    std::int64_t writeFrame = 0;
    std::int64_t ageUs = 0;
    std::int64_t transportUs = 0;
    std::int64_t sinkUs = 0;
    int cycleFrames = 0;
    bool playing = true;
};

// Beyond the sink's cycle: what a write's arrival varies by.
constexpr std::int64_t kSpliceGuardUs = 2000;
// A sink's figure beyond this says nothing of its cycle (a card's long buffer that it rewinds
// itself): the margin stops growing there.
constexpr std::int64_t kLongestSinkCycleUs = 30000;

// The first frame a write sent `laterUs` after the answer was read may replace: the read
// position aged to the write's arrival, the sink's cycle and the guard beyond it. At or past
// `writeFrame`, nothing queued can be replaced and a request goes at the end of the queue.
std::int64_t FirstReplaceableFrame(const QueueTiming& timing, int sampleRate,
                                   std::int64_t laterUs = 0);

}  // namespace media
