// The mixer's rewrite of a long queued stretch: what a turn, an effect, a Stop, a Run or a change
// of tempo changes is rendered again from a few milliseconds after the ear, not left to the end
// of the queue.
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

// Where the test tune's notes begin, to 5 ms: a window three times as loud as the one two
// before, 50 ms or more after the last onset.
constexpr int kOnsetWindow = kRate / 200;
std::vector<int> NoteOnsets(const std::vector<float>& stereo) {
    std::vector<double> levels;
    for (int at = 0; at + kOnsetWindow <= int(stereo.size() / 2); at += kOnsetWindow) {
        levels.push_back(ChannelRms(Frames(stereo, at, at + kOnsetWindow), 0));
    }
    std::vector<int> onsets;
    for (std::size_t window = 2; window < levels.size(); ++window) {
        const int at = int(window) * kOnsetWindow;
        if (levels[window] > 3 * levels[window - 2] && levels[window] > 0.005 &&
            (onsets.empty() || at - onsets.back() > kRate / 20)) {
            onsets.push_back(at);
        }
    }
    return onsets;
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

// A step's change of tempo is rendered again from the margin: the tune (a note each second at
// rate 1) stands half-way between two notes, so at rate 6 its next note comes 80 ms later,
// inside the rewritten stretch, where at rate 1 it would come half a second later.
TEST_F(QueueRewriteTest, ATempoChangeIsRenderedAgainFromTheMargin) {
    movie.SetBalance(0);
    movie.Run();
    pulled.output->Pull(kRate / 2);
    const std::vector<float> queued = pulled.output->Pull(kQueuedFrames);
    movie.SetRate(6.0);
    const std::vector<float> again = RenderQueueAgain();
    const int frames = int(again.size() / 2);
    const int offset = kQueuedFrames - frames;
    // From 90 ms on, the note at rate 6; nothing before it but the old note's fading tail.
    const std::vector<float> wasThere =
        Frames(queued, offset + frames - kRate / 200, kQueuedFrames);
    const std::vector<float> isNow = Frames(again, frames - kRate / 200, frames);
    EXPECT_GT(ChannelRms(isNow, 0), 10 * ChannelRms(wasThere, 0) + 0.001);
    EXPECT_LT(ChannelRms(Frames(again, kRate / 100, kRate / 20), 0), ChannelRms(isNow, 0) / 10);
    EXPECT_FALSE(pulled.output->UrgentRequestWaiting()) << "the tempo was taken by the rewrite";

    // And the tune plays on at rate 6: its next note a sixth of a second after that one.
    const std::vector<int> onsets = NoteOnsets(pulled.output->Pull(kRate / 2));
    ASSERT_GE(onsets.size(), 2u);
    EXPECT_NEAR(onsets[1] - onsets[0], kRate / 6, kOnsetWindow);
}

// A request published after the backend looked for one and before it renders is not taken by
// that block, which would put it at the end of the queue: the next look finds it and the rewrite
// takes it.
TEST_F(QueueRewriteTest, ARequestBetweenTheLookAndTheBlockWaitsForTheNextLook) {
    PlayLeftAndQueue();
    EXPECT_FALSE(pulled.output->UrgentRequestWaiting());
    movie.SetBalance(10000);
    const std::vector<float> block = pulled.output->Pull(stream::kDeviceBlockFrames);
    EXPECT_EQ(ChannelRms(block, 1), 0.0) << "the block after the look is still fully left";
    const std::vector<float> again = RenderQueueAgain();
    EXPECT_GT(ChannelRms(Frames(again, kRampFrames, int(again.size() / 2)), 1), 0.001);
}

// An effect that started within the queued stretch and was not heard yet is not dropped unheard
// by a newer one: it starts at the margin and fades out under the newer one there.
TEST_F(QueueRewriteTest, AQueuedEffectFadesAtTheMarginUnderANewerOne) {
    movie.Stop();
    WriteSineWave(directory.Path() / "silent.wav", 1000.0, 0.05, kRate, 0.0);
    const AudioEngine::Effect silent = *pulled.engine->LoadEffect(directory.Path() / "silent.wav");
    pulled.output->Pull(kQueuedFrames - stream::kDeviceBlockFrames);
    pulled.engine->PlayEffect(beep, false);
    pulled.output->Pull(stream::kDeviceBlockFrames);
    pulled.engine->PlayEffect(silent, false);
    const std::vector<float> again = RenderQueueAgain();
    // The beep fades over the first 3 ms; the newer effect is silence.
    EXPECT_GT(ChannelRms(Frames(again, 0, 100), 0), 0.01);
    EXPECT_TRUE(IsDigitalSilence(Frames(again, 200, int(again.size() / 2))));
}

}  // namespace
}  // namespace media::test
