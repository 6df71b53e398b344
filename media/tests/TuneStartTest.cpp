// Offline renders of the tune's start: the first block after a Run already carries the balance
// and rate set in the same window event, while later changes still glide.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "format/StreamFormat.h"
#include "services/TActiveMovie.h"
#include "testing/TestMedia.h"

namespace media::test {
namespace {

constexpr int kRate = stream::kSampleRate;
constexpr int kBlock = stream::kDeviceBlockFrames;
// The first 5 ms: as long as the glide between two balances lasts.
constexpr int kAttackFrames = 240;

// The balance and rate of every block the mixer renders.
class BlockLog : public MixerObserver {
public:
    struct Block {
        int balance;
        double rate;
    };
    void BlockRendered(int /*frames*/, int balance, double rate) override {
        blocks.push_back({balance, rate});
    }
    std::vector<Block> blocks;
};

std::vector<float> FirstFrames(const std::vector<float>& stereo, int frames) {
    return {stereo.begin(), stereo.begin() + std::ptrdiff_t(frames) * stream::kChannels};
}

// Right ear against left ear, in dB.
double RightMinusLeftDb(const std::vector<float>& stereo) {
    return Decibels(ChannelRms(stereo, 1) / ChannelRms(stereo, 0));
}

class TuneStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The note starts on the tune's first tick: these tests listen to the first block after
        // each restart.
        WriteTestTune(directory.Path() / "back.mid");
        pulled.engine->SetObserver(&log);
    }
    void TearDown() override { pulled.engine->SetObserver(nullptr); }

    // What the window's event loop does once the event in progress has been handled.
    void EndEvent() {
        std::vector<std::function<void()>> calls;
        calls.swap(atEventEnd);
        for (const std::function<void()>& call : calls) {
            call();
        }
    }

    // The start command's calls to the player, in its order: the cues come after the Run.
    void StartGame(int balance, double rate) {
        movie.Stop();
        movie.Run();
        movie.SetBalance(balance);
        movie.SetRate(rate);
    }

    TemporaryWorkingDirectory directory;
    PulledEngine pulled;
    BlockLog log;
    std::vector<std::function<void()>> atEventEnd;
    TActiveMovie movie{*pulled.engine, "back.mid",
                       [this](std::function<void()> call) { atEventEnd.push_back(call); }};
};

// A game started while another plays elsewhere: until the start's event is over nothing of the
// tune is rendered, and its first block is at the new balance from its first 5 ms, at the new
// rate, however far the previous balance was.
TEST_F(TuneStartTest, FirstBlockIsAtTheCuesOfTheStartingEvent) {
    struct Case {
        int previous;
        int balance;
        double rate;
    };
    const Case cases[] = {{5000, -5000, 4.8},
                          {0, -5000, 2.4},
                          {-1000, 1000, 6.0},
                          {0, -10000, 0.7},
                          {-10000, 10000, 3.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.previous << " to " << c.balance);
        StartGame(c.previous, 1.0);
        EndEvent();
        const std::vector<float> before = pulled.output->Pull(kRate / 4);
        ASSERT_GT(ChannelRms(before, 0) + ChannelRms(before, 1), 0.001);

        StartGame(c.balance, c.rate);
        // The audio thread keeps pulling blocks while the event runs.
        EXPECT_TRUE(IsDigitalSilence(pulled.output->Pull(2 * kBlock)));
        EndEvent();
        log.blocks.clear();
        const std::vector<float> first = pulled.output->Pull(kBlock);
        ASSERT_FALSE(log.blocks.empty());
        EXPECT_EQ(log.blocks.front().balance, c.balance);
        EXPECT_EQ(log.blocks.front().rate, c.rate);

        const std::vector<float> attack = FirstFrames(first, kAttackFrames);
        const int loud = c.balance < 0 ? 0 : 1;
        ASSERT_GT(ChannelRms(attack, loud), 0.001) << "the note starts with the first block";
        if (c.balance == -10000 || c.balance == 10000) {
            EXPECT_EQ(ChannelRms(attack, 1 - loud), 0.0);
        } else {
            EXPECT_NEAR(RightMinusLeftDb(attack), c.balance / 100.0, 0.1);
            EXPECT_NEAR(RightMinusLeftDb(first), c.balance / 100.0, 0.1);
        }
    }
}

// A Run and a Stop in the same event leave the tune silent; a Stop is heard at once even while
// a Run of the same event is held back.
TEST_F(TuneStartTest, StopInTheStartingEventIsHeardAtOnce) {
    movie.Run();
    movie.SetBalance(-500);
    movie.Stop();
    EXPECT_TRUE(IsDigitalSilence(pulled.output->Pull(kRate / 4)));
    EndEvent();
    EXPECT_TRUE(IsDigitalSilence(pulled.output->Pull(kRate / 4)));
}

// A balance set while the tune is heard glides over about 5 ms rather than jumping (a jump
// clicks), and has arrived by the end of the first block.
TEST_F(TuneStartTest, BalanceChangedWhilePlayingGlides) {
    StartGame(0, 1.0);
    EndEvent();
    pulled.output->Pull(kRate / 100);  // 10 ms into the note
    movie.SetBalance(-5000);
    EndEvent();
    const std::vector<float> block = pulled.output->Pull(kBlock);
    const std::vector<float> start = FirstFrames(block, 24);
    EXPECT_GT(RightMinusLeftDb(start), -3.0);
    const std::vector<float> end(block.end() - 2 * 64, block.end());
    EXPECT_NEAR(RightMinusLeftDb(end), -50.0, 0.1);
}

// Before the SoundFont has loaded, Run returns at once and the device hears silence; the tune
// joins from its first note with the first block after the load, at the balance and rate in
// force then (not those of its Run's event). A Stop meanwhile keeps it silent.
TEST(TuneStartBeforeLoadTest, TuneJoinsOnceLoadedAtTheCuesInForceThen) {
    TemporaryWorkingDirectory directory;
    WriteTestTune(directory.Path() / "back.mid");
    for (bool stoppedMeanwhile : {false, true}) {
        SCOPED_TRACE(stoppedMeanwhile ? "stopped meanwhile" : "running");
        HeldLoader loader;
        auto pulled = std::make_unique<PulledOutput>();
        PulledOutput& output = *pulled;
        AudioEngine engine(TestSoundFonts(), std::move(pulled), loader.Loader());
        BlockLog log;
        engine.SetObserver(&log);
        TActiveMovie movie(engine);
        movie.Run();
        movie.SetBalance(-5000);
        movie.SetRate(4.8);
        EXPECT_TRUE(IsDigitalSilence(output.Pull(4 * kBlock)));
        // Later window events, still before the load.
        movie.SetBalance(1000);
        movie.SetRate(2.4);
        if (stoppedMeanwhile) {
            movie.Stop();
        }
        EXPECT_TRUE(IsDigitalSilence(output.Pull(4 * kBlock)));

        loader.Release();
        engine.WaitForSoundFont();
        ASSERT_TRUE(engine.HasTune());
        log.blocks.clear();
        const std::vector<float> first = output.Pull(kBlock);
        engine.SetObserver(nullptr);
        ASSERT_FALSE(log.blocks.empty());
        EXPECT_EQ(log.blocks.front().balance, 1000);
        EXPECT_EQ(log.blocks.front().rate, 2.4);
        if (stoppedMeanwhile) {
            EXPECT_TRUE(IsDigitalSilence(first));
            continue;
        }
        const std::vector<float> attack = FirstFrames(first, kAttackFrames);
        ASSERT_GT(ChannelRms(attack, 1), 0.001) << "the note starts with the first block";
        EXPECT_NEAR(RightMinusLeftDb(attack), 10.0, 0.1);
    }
}

}  // namespace
}  // namespace media::test
