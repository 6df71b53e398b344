// The effect slot's requests from two window threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdint>
#include <future>
#include <optional>
#include <thread>
#include <vector>

#include "engine/EffectTrack.h"
#include "format/StreamFormat.h"

namespace media::test {
namespace {

constexpr int kEffectFrames = 100;  // ends within the first block it plays in
// As the engine's: the effect's length plus a second.
constexpr std::chrono::seconds kWaitLimit{1};

std::vector<float> Effect(float level) {
    return std::vector<float>(std::size_t(kEffectFrames) * stream::kChannels, level);
}

std::vector<float> Block() {
    return std::vector<float>(std::size_t(stream::kDeviceBlockFrames) * stream::kChannels);
}

// A request overtaken between drawing its generation and publishing it (held there while the
// other caller's request goes through) loses neither effect: the next block plays the effect of
// the newer generation, in full, and both waiters are released at once, not by their timeout.
TEST(EffectTrackTest, AnOvertakenRequestLosesNeitherEffect) {
    std::atomic<bool> holding{true};
    std::promise<void> held;
    std::promise<void> overtaken;
    std::shared_future<void> overtakenDone = overtaken.get_future().share();
    EffectTrack track(64, [&] {
        // The first request's first pass only: it goes on once the other request is in (or after
        // the wait limit, so that a fault fails the test instead of hanging it).
        if (holding.exchange(false)) {
            held.set_value();
            overtakenDone.wait_for(kWaitLimit);
        }
    });
    const std::size_t quiet = *track.Add(Effect(0.25f));
    const std::size_t loud = *track.Add(Effect(0.5f));

    std::promise<std::uint64_t> firstRequested;
    std::promise<void> rendered;
    std::thread firstCaller([&] {
        firstRequested.set_value(track.RequestPlay(quiet));
        rendered.get_future().wait();
    });
    held.get_future().wait();
    const std::uint64_t second = track.RequestPlay(loud);
    overtaken.set_value();
    const std::uint64_t first = firstRequested.get_future().get();
    std::vector<float> block = Block();
    track.MixInto(block.data(), stream::kDeviceBlockFrames);
    rendered.set_value();
    firstCaller.join();

    ASSERT_NE(first, second);
    const float newest = first > second ? 0.25f : 0.5f;
    EXPECT_EQ(block[0], newest);
    EXPECT_EQ(block[2 * kEffectFrames - 1], newest);
    EXPECT_EQ(block[2 * kEffectFrames], 0.0f);
    for (std::uint64_t generation : {first, second}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(track.WaitUntilDone(generation, kWaitLimit)) << generation;
        EXPECT_LT(std::chrono::steady_clock::now() - start,
                  std::chrono::milliseconds(kWaitLimit) / 2)
            << generation;
    }
}

// Two threads request an effect at the same moment, round after round, with nothing held: one
// block later each waiter is released, one effect played and the other cut off.
TEST(EffectTrackTest, TwoCallersAtOnceLoseNeitherRequest) {
    constexpr int kRounds = 20000;
    EffectTrack track(64);
    const std::size_t index = *track.Add(Effect(0.25f));

    // Each round: both callers request, the audio side renders one block, both callers wait.
    std::barrier step(3);
    std::atomic<int> lost{0};
    std::atomic<int> roundsDone{0};
    auto caller = [&] {
        while (true) {
            step.arrive_and_wait();  // the round begins
            if (lost.load() > 0 || roundsDone.load() == kRounds) {
                return;
            }
            const std::uint64_t generation = track.RequestPlay(index);
            step.arrive_and_wait();  // both requests are in
            step.arrive_and_wait();  // a block has been rendered
            if (!track.WaitUntilDone(generation, kWaitLimit)) {
                ++lost;
            }
            step.arrive_and_wait();  // both waits are over
        }
    };
    std::thread first(caller);
    std::thread second(caller);
    std::vector<float> block = Block();
    int round = 0;
    for (; round < kRounds && lost.load() == 0; ++round) {
        step.arrive_and_wait();
        step.arrive_and_wait();
        track.MixInto(block.data(), stream::kDeviceBlockFrames);
        step.arrive_and_wait();
        step.arrive_and_wait();
        roundsDone.store(round + 1);
    }
    step.arrive_and_wait();  // lets the callers see the end
    first.join();
    second.join();
    EXPECT_EQ(lost.load(), 0) << "a waiter waited out its timeout in round " << round;
}

}  // namespace
}  // namespace media::test
