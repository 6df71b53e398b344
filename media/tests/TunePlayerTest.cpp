// Offline renders of the embedded player: balance, rate, stop and restart, as the mixer outputs
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "format/StreamFormat.h"
#include "services/TActiveMovie.h"
#include "testing/TestMedia.h"

namespace media::test {
namespace {

constexpr int kRate = stream::kSampleRate;

class TunePlayerTest : public ::testing::Test {
protected:
    void SetUp() override { WriteTestTune(directory.Path() / "back.mid"); }

    TemporaryWorkingDirectory directory;
    PulledEngine pulled;
    TActiveMovie movie{*pulled.engine};
};

// Each balance of the ladder takes exactly its hundredths of a decibel off the opposite channel.
TEST_F(TunePlayerTest, BalanceLadderSetsTheLevelDifference) {
    struct Case {
        int balance;
        double leftMinusRightDb;
    };
    const Case cases[] = {{-5000, 50.0}, {-1000, 10.0}, {-500, 5.0},  {0, 0.0},
                          {500, -5.0},   {1000, -10.0}, {5000, -50.0}};
    movie.Run();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        movie.SetBalance(c.balance);
        pulled.output->Pull(stream::kDeviceBlockFrames);  // the ramp
        // One whole loop of the tune, so that every case hears the same music.
        const std::vector<float> block = pulled.output->Pull(int(kTuneSeconds * kRate));
        const double difference = Decibels(ChannelRms(block, 0) / ChannelRms(block, 1));
        EXPECT_NEAR(difference, c.leftMinusRightDb, 0.2);
    }
}

// At either end of the range the opposite channel is exactly silent, the near one is not.
TEST_F(TunePlayerTest, FullBalanceSilencesTheOppositeChannel) {
    movie.Run();
    for (int balance : {-10000, 10000}) {
        SCOPED_TRACE(balance);
        movie.SetBalance(balance);
        pulled.output->Pull(stream::kDeviceBlockFrames);
        const std::vector<float> block = pulled.output->Pull(kRate / 2);
        const int silent = balance < 0 ? 1 : 0;
        EXPECT_EQ(ChannelRms(block, silent), 0.0);
        EXPECT_GT(ChannelRms(block, 1 - silent), 0.001);
    }
}

// The tune loops with a period of its length divided by the rate, with no pause at the loop.
TEST_F(TunePlayerTest, LoopPeriodFollowsTheRate) {
    for (double rate : {0.7, 0.9, 1.0, 1.2, 2.4, 3.6, 4.8, 6.0}) {
        SCOPED_TRACE(rate);
        movie.SetRate(rate);
        movie.Run();
        const double period = kTuneSeconds / rate * kRate;
        const std::vector<float> rendered = pulled.output->Pull(int(period * 5.5));
        float peak = 0.0f;
        for (float sample : rendered) {
            peak = std::max(peak, std::fabs(sample));
        }
        const std::vector<std::size_t> onsets =
            Onsets(rendered, peak * 0.5f, std::size_t(period * 0.5));
        ASSERT_GE(onsets.size(), 5u);
        const double measured = double(onsets.back() - onsets.front()) / double(onsets.size() - 1);
        EXPECT_NEAR(measured / period, 1.0, 0.02);
        // The first note starts with the first block after Run.
        EXPECT_LT(onsets.front(), std::size_t(stream::kDeviceBlockFrames));
    }
}

// From the first block after Stop the output is digital silence, with no reverb tail.
TEST_F(TunePlayerTest, StopSilencesFromTheNextBlock) {
    movie.Run();
    pulled.output->Pull(kRate / 20);  // in the middle of the note
    movie.Stop();
    EXPECT_TRUE(IsDigitalSilence(pulled.output->Pull(kRate)));
}

// Run after Stop starts the tune again from its beginning, sounding as the first Run did.
TEST_F(TunePlayerTest, RunAfterStopStartsFromTheBeginning) {
    movie.Run();
    const std::vector<float> first = pulled.output->Pull(kRate / 4);
    pulled.output->Pull(kRate / 3);
    movie.Stop();
    pulled.output->Pull(kRate / 10);
    movie.Run();
    const std::vector<float> again = pulled.output->Pull(kRate / 4);
    const std::vector<std::size_t> firstOnsets = Onsets(first, 0.02f, kRate);
    const std::vector<std::size_t> againOnsets = Onsets(again, 0.02f, kRate);
    ASSERT_EQ(firstOnsets.size(), 1u);
    ASSERT_EQ(againOnsets.size(), 1u);
    // The player starts on the synthesiser's 64-frame grid, so the note may move by that much.
    EXPECT_NEAR(double(againOnsets.front()), double(firstOnsets.front()), 64.0);
    EXPECT_NEAR(Decibels(ChannelRms(again, 0) / ChannelRms(first, 0)), 0.0, 0.5);
}

// Balance and rate set before the first Run, or while stopped, hold when the tune plays.
TEST_F(TunePlayerTest, BalanceAndRateKeepTheirValuesAcrossStopAndRun) {
    movie.SetBalance(-10000);
    movie.SetRate(4.0);
    movie.Run();
    movie.Stop();
    pulled.output->Pull(stream::kDeviceBlockFrames);
    movie.Run();
    const std::vector<float> rendered = pulled.output->Pull(kRate);
    EXPECT_EQ(ChannelRms(rendered, 1), 0.0);
    EXPECT_EQ(Onsets(rendered, 0.02f, kRate / 8).size(), 4u);
}

// Values outside the player's ranges are refused with an error that names the range.
TEST_F(TunePlayerTest, OutOfRangeValuesRaiseErrors) {
    EXPECT_THROW(movie.SetBalance(10001), MediaError);
    EXPECT_THROW(movie.SetBalance(-10001), MediaError);
    for (double rate : {0.0, 0.009, 100.5, -1.0, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(rate);
        EXPECT_THROW(movie.SetRate(rate), MediaError);
    }
    try {
        movie.SetBalance(20000);
        FAIL();
    } catch (const MediaError& error) {
        EXPECT_NE(std::string(error.what()).find("not between minus 10000 and 10000"),
                  std::string::npos);
    }
    EXPECT_NO_THROW(movie.SetRate(0.01));
    EXPECT_NO_THROW(movie.SetRate(100.0));
}

// A note the tune itself pans hard to one side reaches both ears alike before the balance:
// the balance alone places the tune.
TEST(TunePlayerFoldTest, BothEarsCarryTheSameSignalWhateverTheTunesOwnPan) {
    TemporaryWorkingDirectory directory;
    for (int pan : {0, 127}) {
        SCOPED_TRACE(pan);
        WriteTestTune(directory.Path() / "back.mid", pan);
        // The tune loads once per engine: each pan gets an engine of its own.
        PulledEngine pulled;
        TActiveMovie movie{*pulled.engine};
        movie.Run();
        const std::vector<float> rendered = pulled.output->Pull(kRate / 4);
        ASSERT_GT(ChannelRms(rendered, 0), 0.001);
        float largestDifference = 0.0f;
        for (std::size_t frame = 0; frame < rendered.size() / 2; ++frame) {
            largestDifference = std::max(largestDifference,
                                         std::fabs(rendered[2 * frame] - rendered[2 * frame + 1]));
        }
        EXPECT_EQ(largestDifference, 0.0f);
    }
}

}  // namespace
}  // namespace media::test
