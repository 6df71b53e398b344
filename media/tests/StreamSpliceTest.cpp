// The server stream's own arithmetic: where a rewrite may begin, how it fades in, how long a
// cycle the stream asks of the graph.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "output/backends/RewriteSplice.h"
#include "output/backends/StreamCycle.h"
#include "output/backends/WrittenAudio.h"

namespace media::test {
namespace {

constexpr int kRate = 48000;

// The server's answer: the ear at frame 48000, 100 ms queued, the sink's cycle 5 ms.
QueueTiming Answer(std::int64_t ageUs, bool playing = true) {
    QueueTiming timing;
    timing.readFrame = 48000;
    timing.writeFrame = 48000 + kRate / 10;
    timing.ageUs = ageUs;
    timing.transportUs = 500;
    timing.sinkUs = 5000;
    timing.cycleFrames = 128;
    timing.playing = playing;
    return timing;
}

// A rewrite begins where the ear will be when it arrives (the answer's age and the transport),
// beyond the sink's next take and a guard. An answer too old for anything queued to be reached
// in time leaves the queue to be appended to, rather than writing behind the ear.
TEST(StreamSpliceTest, TheSpliceIsTheReadPositionAgedToTheWritesArrival) {
    struct Case {
        const char* what;
        QueueTiming timing;
        std::int64_t laterUs;
        std::int64_t expected;
    };
    // 0.5 ms of transport, 5 ms of sink cycle, 2 ms of guard: 7.5 ms, 360 frames, beyond the age.
    const Case cases[] = {
        {"a fresh answer", Answer(0), 0, 48000 + 360},
        {"an answer 10 ms old", Answer(10000), 0, 48000 + 360 + 480},
        {"looked at again after 15 ms of rendering", Answer(0), 15000, 48000 + 360 + 720},
        {"a stream that is not playing is not read meanwhile", Answer(50000, false), 0,
         48000 + 336},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(FirstReplaceableFrame(test.timing, kRate, test.laterUs), test.expected)
            << test.what;
    }
    EXPECT_GE(FirstReplaceableFrame(Answer(100000), kRate), Answer(100000).writeFrame)
        << "a stale answer: the ear has reached the end of the queue, nothing is rewritten";

    QueueTiming graph = Answer(0);
    graph.cycleFrames = 512;
    EXPECT_EQ(FirstReplaceableFrame(graph, kRate), 48000 + 512 + (2000 + 500) * kRate / 1000000)
        << "a graph that takes a whole cycle at once, more than the sink says it holds";

    QueueTiming longSink = Answer(0);
    longSink.sinkUs = 2000000;
    EXPECT_EQ(FirstReplaceableFrame(longSink, kRate),
              48000 + (kLongestSinkCycleUs + kSpliceGuardUs + 500) * kRate / 1000000)
        << "a card's long buffer, which it rewinds itself, does not push the splice back";
}

// A rewrite fades in from what was written where it lands: its first frame is still nearly
// the old sound, the frame after the fade wholly the new one, with no step between.
TEST(StreamSpliceTest, ARewriteFadesInFromWhatWasWritten) {
    WrittenAudio written;
    std::vector<float> old(2 * 2000, 0.5f);
    written.Wrote(0, old.data(), 2000);
    std::vector<float> rewrite(2 * 1000, -0.5f);
    written.FadeIn(1000, rewrite.data(), 1000);
    EXPECT_NEAR(rewrite[0], 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(rewrite[2 * WrittenAudio::kFadeFrames], -0.5f);
    for (int frame = 1; frame < 1000; ++frame) {
        EXPECT_LT(std::abs(rewrite[2 * frame] - rewrite[2 * frame - 2]), 0.01f) << frame;
    }

    // Past what was written there is nothing to fade from.
    std::vector<float> beyond(2 * 100, -0.5f);
    written.FadeIn(2000, beyond.data(), 100);
    EXPECT_FLOAT_EQ(beyond[0], -0.5f);
}

// PulseAudio keeps the short refill; PipeWire starts at a cycle an idle machine holds and
// doubles it when the graph misses cycles, not for one miss alone nor for the stream's start.
TEST(StreamSpliceTest, PipeWiresCycleStepsUpWhenTheGraphMissesCycles) {
    StreamCycle pulse(false);
    pulse.Started(0);
    EXPECT_EQ(pulse.Frames(), StreamCycle::kPulseAudioFrames);
    EXPECT_FALSE(pulse.RanDry(5000000));
    EXPECT_FALSE(pulse.RanDry(5000001));
    EXPECT_EQ(pulse.Frames(), StreamCycle::kPulseAudioFrames);

    StreamCycle pipeWire(true);
    pipeWire.Started(0);
    EXPECT_EQ(pipeWire.Frames(), StreamCycle::kPipeWireFrames);
    EXPECT_FALSE(pipeWire.RanDry(100000)) << "while starting";
    EXPECT_FALSE(pipeWire.RanDry(200000)) << "while starting";
    EXPECT_FALSE(pipeWire.RanDry(2000000)) << "one miss";
    EXPECT_FALSE(pipeWire.RanDry(13000000)) << "a second miss long after the first";
    EXPECT_TRUE(pipeWire.RanDry(14000000)) << "two misses close together";
    EXPECT_EQ(pipeWire.Frames(), 2 * StreamCycle::kPipeWireFrames);
    EXPECT_FALSE(pipeWire.RanDry(14100000));
    EXPECT_TRUE(pipeWire.RanDry(14200000)) << "missed again at the longer cycle";
    EXPECT_EQ(pipeWire.Frames(), StreamCycle::kLongestPipeWireFrames);
    EXPECT_FALSE(pipeWire.RanDry(14300000));
    EXPECT_FALSE(pipeWire.RanDry(14400000)) << "no longer than the longest";
}

// The stream's own timing shows the cycles the graph misses: the read position falls behind the
// clock by a cycle for each. Within two cycles of the clock is the reports' own error; three
// cycles behind within the window is a graph that misses cycles.
TEST(StreamSpliceTest, PipeWiresCycleStepsUpWhenTheReadPositionFallsBehind) {
    const int cycle = StreamCycle::kPipeWireFrames;
    StreamCycle steady(true);
    steady.Started(0);
    EXPECT_FALSE(steady.Read(2000000, 0, kRate));
    EXPECT_FALSE(steady.Read(3000000, kRate - cycle, kRate)) << "a cycle behind: the report";
    EXPECT_FALSE(steady.Read(4000000, 2 * kRate - 2 * cycle + 1, kRate)) << "within two cycles";
    EXPECT_EQ(steady.Frames(), cycle);

    StreamCycle missing(true);
    missing.Started(0);
    EXPECT_FALSE(missing.Read(2000000, 0, kRate));
    EXPECT_FALSE(missing.Read(3000000, kRate - cycle, kRate));
    EXPECT_TRUE(missing.Read(4000000, 2 * kRate - 3 * cycle, kRate));
    EXPECT_EQ(missing.Frames(), 2 * cycle);

    StreamCycle slowly(true);
    slowly.Started(0);
    EXPECT_FALSE(slowly.Read(2000000, 0, kRate));
    EXPECT_FALSE(slowly.Read(11000000, 9 * kRate - cycle, kRate));
    EXPECT_FALSE(slowly.Read(13000000, 11 * kRate - 4 * cycle, kRate))
        << "a new window: the lag before it is not counted";

    StreamCycle pulse(false);
    pulse.Started(0);
    EXPECT_FALSE(pulse.Read(2000000, 0, kRate));
    EXPECT_FALSE(pulse.Read(4000000, kRate, kRate));
    EXPECT_EQ(pulse.Frames(), StreamCycle::kPulseAudioFrames);
}

}  // namespace
}  // namespace media::test
