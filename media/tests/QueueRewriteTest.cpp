// The mixer's rewrite of a long queued stretch: what a turn, an effect, a Stop or a Run changes
// is rendered again from a few milliseconds after the ear, not left to the end of the queue.
#include <gtest/gtest.h>

#include <vector>

#include "format/StreamFormat.h"
#include "services/TActiveMovie.h"
#include "testing/TestMedia.h"

namespace media::test {
namespace {

constexpr int kRate = stream::kSampleRate;
// What a server holds queued, and where its rewrite may begin: 100 ms, and 5 ms after the ear.
constexpr int kQueuedFrames = kRate / 10;
constexpr int kMarginFrames = kRate / 200;
// The balance ramp that keeps a turn from clicking.
constexpr int kRampFrames = 240;

std::vector<float> Frames(const std::vector<float>& stereo, int from, int to) {
    return {stereo.begin() + 2 * from, stereo.begin() + 2 * to};
}

class QueueRewriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteTestTune(directory.Path() / "back.mid");
        WriteSineWave(directory.Path() / "beep.wav", 1000.0, 0.02, kRate);
        beep = *pulled.engine->LoadEffect(directory.Path() / "beep.wav");
    }

    // The tune's note sounds fully left with a stretch queued behind it.
    void PlayLeftAndQueue() {
        movie.SetBalance(-10000);
        movie.Run();
        pulled.output->Pull(kQueuedFrames);
    }
    // The queued stretch rendered again, checked to begin within a block of the margin.
    std::vector<float> RenderQueueAgain() {
        EXPECT_TRUE(pulled.output->UrgentRequestWaiting());
        const std::vector<float> again = pulled.output->PullAgain(kQueuedFrames - kMarginFrames);
        const int frames = int(again.size() / 2);
        EXPECT_LE(frames, kQueuedFrames - kMarginFrames);
        EXPECT_GT(frames, kQueuedFrames - kMarginFrames - Mixer::kBlockFrames);
        return again;
    }

    TemporaryWorkingDirectory directory;
    PulledEngine pulled;
    TActiveMovie movie{*pulled.engine};
    AudioEngine::Effect beep{};
};

// A turn is heard from the start of the rewritten stretch: once its ramp is over, the ear it
// left is silent and the other carries the tune, for the whole stretch.
TEST_F(QueueRewriteTest, ATurnIsHeardFromTheMarginNotAfterTheQueue) {
    PlayLeftAndQueue();
    movie.SetBalance(10000);
    const std::vector<float> again = RenderQueueAgain();
    const std::vector<float> turned = Frames(again, kRampFrames, int(again.size() / 2));
    EXPECT_EQ(ChannelRms(turned, 0), 0.0);
    EXPECT_GT(ChannelRms(turned, 1), 0.001);
    EXPECT_FALSE(pulled.output->UrgentRequestWaiting()) << "the turn was taken by the rewrite";
}

// An effect starts at the beginning of the rewritten stretch, over the tune.
TEST_F(QueueRewriteTest, AnEffectStartsAtTheMargin) {
    PlayLeftAndQueue();
    pulled.engine->PlayEffect(beep, false);
    const std::vector<float> again = RenderQueueAgain();
    // The tune is fully left: the right ear hears only the effect, from its first block.
    EXPECT_GT(ChannelRms(Frames(again, 0, Mixer::kBlockFrames), 1), 0.01);
}

// A Stop silences the rewritten stretch; a Run after a silent stretch starts the tune in it.
TEST_F(QueueRewriteTest, StopAndRunAreHeardFromTheMargin) {
    PlayLeftAndQueue();
    movie.Stop();
    EXPECT_TRUE(IsDigitalSilence(RenderQueueAgain()));

    pulled.output->Pull(kQueuedFrames);
    movie.Run();
    const std::vector<float> again = RenderQueueAgain();
    EXPECT_GT(ChannelRms(Frames(again, 0, kRate / 50), 0), 0.001)
        << "the note at the tune's start is in the first 20 ms of the stretch";
}

// A newer effect cuts off one still queued from the margin on, as it would at the end of the
// queue, and ends the older one's wait.
TEST_F(QueueRewriteTest, ANewerEffectCutsOffAQueuedOneAtTheMargin) {
    movie.Stop();
    WriteSineWave(directory.Path() / "low.wav", 200.0, 0.5, kRate);
    const AudioEngine::Effect low = *pulled.engine->LoadEffect(directory.Path() / "low.wav");
    pulled.engine->PlayEffect(low, false);
    pulled.output->Pull(kQueuedFrames);
    pulled.engine->PlayEffect(beep, false);
    const std::vector<float> again = RenderQueueAgain();
    // After the older one's 3 ms fade, only the 20 ms beep sounds, and then nothing.
    const std::vector<float> afterBeep =
        Frames(again, kRate / 50 + Mixer::kBlockFrames, int(again.size() / 2));
    EXPECT_TRUE(IsDigitalSilence(afterBeep));
    EXPECT_GT(ChannelRms(Frames(again, 200, kRate / 50), 1), 0.01);
}

// A change of rate alone waits for the queue: the synthesiser cannot render the past again.
TEST_F(QueueRewriteTest, ARateChangeIsNoCauseForARewrite) {
    PlayLeftAndQueue();
    movie.SetRate(2.0);
    EXPECT_FALSE(pulled.output->UrgentRequestWaiting());
}

}  // namespace
}  // namespace media::test
