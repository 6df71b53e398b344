// Offline renders of the Volume option: the tune and an effect quieter by its designed steps,
// the balance between the channels kept, and a change that glides instead of clicking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "PulledPlayer.h"
#include "format/StreamFormat.h"
#include "rules/Cues.h"
#include "rules/Loudness.h"
#include "testing/TestMedia.h"

namespace media::test {
namespace {

constexpr int kRate = stream::kSampleRate;

using rules::LoudnessOption;

class VolumeTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteTestTune(directory.Path() / "back.mid");
        WriteSineWave(directory.Path() / "beep.wav", 1000.0, 1.0, kRate);
    }

    // The first half second of the tune at a balance, at the volume of a loudness choice.
    std::vector<float> Tune(LoudnessOption loudness, int balance = 0) {
        player = std::make_unique<PulledPlayer>();
        player->sound.SetVolume(rules::LoudnessVolume(loudness));
        player->movie.Run();
        player->movie.SetBalance(balance);
        return player->pulled.output->Pull(kRate / 2);
    }
    // A tenth of a second of the effect alone, from its start.
    std::vector<float> Effect(LoudnessOption loudness) {
        player = std::make_unique<PulledPlayer>();
        player->sound.SetVolume(rules::LoudnessVolume(loudness));
        AudioEngine& engine = *player->pulled.engine;
        engine.PlayEffect(*engine.LoadEffect(directory.Path() / "beep.wav"), false);
        return player->pulled.output->Pull(kRate / 10);
    }

    TemporaryWorkingDirectory directory;
    std::unique_ptr<PulledPlayer> player;
};

// Normal is 6 dB and Quiet 12 dB below Loud, for the tune and for an effect alike.
TEST_F(VolumeTest, EachChoiceIsQuieterByItsStep) {
    const double loudTune = ChannelRms(Tune(LoudnessOption::Loud), 0);
    const double loudEffect = ChannelRms(Effect(LoudnessOption::Loud), 0);
    ASSERT_GT(loudTune, 0.0);
    ASSERT_GT(loudEffect, 0.0);
    const std::pair<LoudnessOption, double> steps[] = {{LoudnessOption::Normal, -6.0},
                                                       {LoudnessOption::Quiet, -12.0}};
    for (const auto& [loudness, decibels] : steps) {
        SCOPED_TRACE(decibels);
        const double tune = Decibels(ChannelRms(Tune(loudness), 0) / loudTune);
        const double effect = Decibels(ChannelRms(Effect(loudness), 0) / loudEffect);
        EXPECT_NEAR(tune, decibels, 0.5);
        EXPECT_NEAR(effect, decibels, 0.5);
        std::printf("%+.0f dB designed: tune %+.2f dB, effect %+.2f dB against Loud\n", decibels,
                    tune, effect);
    }
}

// The balance is kept at every volume: a level-3 target is 10 dB quieter in the right ear.
TEST_F(VolumeTest, TheBalanceKeepsItsRatio) {
    for (LoudnessOption loudness :
         {LoudnessOption::Loud, LoudnessOption::Normal, LoudnessOption::Quiet}) {
        SCOPED_TRACE(int(loudness));
        const std::vector<float> heard = Tune(loudness, rules::BalanceLadder(3));
        EXPECT_NEAR(Decibels(ChannelRms(heard, 1) / ChannelRms(heard, 0)), -10.0, 0.05);
    }
}

// A change while an effect plays glides over a few milliseconds from the next block: no sample
// steps further than the sine's own neighbours do, and the level lands on its new gain.
TEST_F(VolumeTest, AChangeGlidesFromTheNextBlock) {
    const std::vector<float> before = Effect(LoudnessOption::Loud);
    player->sound.SetVolume(rules::LoudnessVolume(LoudnessOption::Quiet));
    const std::vector<float> after = player->pulled.output->Pull(kRate / 10);
    double steepest = 0.0;
    for (std::size_t sample = 2; sample < before.size(); sample += 2) {
        steepest = std::max(steepest, double(std::fabs(before[sample] - before[sample - 2])));
    }
    std::vector<float> joined = {before.end() - 2, before.end()};
    joined.insert(joined.end(), after.begin(), after.end());
    double steepestAcross = 0.0;
    for (std::size_t sample = 2; sample < joined.size(); sample += 2) {
        steepestAcross =
            std::max(steepestAcross, double(std::fabs(joined[sample] - joined[sample - 2])));
    }
    EXPECT_LE(steepestAcross, 1.01 * steepest);
    // The first block already glides; after 5 ms the level is the new one.
    const std::vector<float> firstMillisecond = {after.begin(), after.begin() + kRate / 1000 * 2};
    const std::vector<float> settled = {after.begin() + kRate / 100 * 2, after.end()};
    EXPECT_LT(ChannelRms(firstMillisecond, 0), ChannelRms(before, 0));
    EXPECT_NEAR(Decibels(ChannelRms(settled, 0) / ChannelRms(before, 0)), -12.0, 0.1);
}

// Through a sound server's long queue the change is no wait either: the stretch still queued
// is mixed again from a few milliseconds after the ear at the new volume.
TEST_F(VolumeTest, AChangeIsHeardFromTheQueuesMargin) {
    constexpr int kQueuedFrames = kRate / 10;
    constexpr int kMarginFrames = kRate / 200;
    constexpr int kRampFrames = 240;
    Effect(LoudnessOption::Loud);
    const std::vector<float> queued = player->pulled.output->Pull(kQueuedFrames);
    player->sound.SetVolume(rules::LoudnessVolume(LoudnessOption::Quiet));
    ASSERT_TRUE(player->pulled.output->UrgentRequestWaiting());
    const std::vector<float> again =
        player->pulled.output->PullAgain(kQueuedFrames - kMarginFrames);
    const std::size_t frames = again.size() / 2;
    ASSERT_GT(frames, std::size_t(kQueuedFrames / 2));
    const std::vector<float> wasQueued = {
        queued.end() - std::ptrdiff_t(2 * frames) + 2 * kRampFrames, queued.end()};
    const std::vector<float> rewritten = {again.begin() + 2 * kRampFrames, again.end()};
    EXPECT_NEAR(Decibels(ChannelRms(rewritten, 0) / ChannelRms(wasQueued, 0)), -12.0, 0.1);
}

}  // namespace
}  // namespace media::test
