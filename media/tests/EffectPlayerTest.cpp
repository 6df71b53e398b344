// Offline renders of the one-shot effect player: exact length, centred, cut-offs, unusable files.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>

#include "format/StreamFormat.h"
#include "services/TActiveMovie.h"
#include "services/WaveEffectPlayer.h"
#include "testing/TestMedia.h"

namespace media::test {
namespace {

constexpr int kRate = stream::kSampleRate;

// Frames from the first to the last sample that is not zero; 0 when all are zero.
std::size_t SoundingFrames(const std::vector<float>& stereo) {
    std::size_t first = stereo.size();
    std::size_t last = 0;
    for (std::size_t sample = 0; sample < stereo.size(); ++sample) {
        if (stereo[sample] != 0.0f) {
            first = std::min(first, sample);
            last = sample;
        }
    }
    return first > last ? 0 : (last - first) / 2 + 1;
}

float LargestStep(const std::vector<float>& stereo) {
    float largest = 0.0f;
    for (std::size_t sample = 2; sample < stereo.size(); sample += 2) {
        largest = std::max(largest, std::fabs(stereo[sample] - stereo[sample - 2]));
    }
    return largest;
}

class EffectPlayerTest : public ::testing::Test {
protected:
    TemporaryWorkingDirectory directory;
    PulledEngine pulled;
    WaveEffectPlayer effects{*pulled.engine};
};

// A file of any common rate is converted in full: none of its end is lost.
TEST_F(EffectPlayerTest, PlaysTheWholeFileConvertedToTheDeviceRate) {
    for (int fileRate : {8000, 11025, 22050, 44100, 48000}) {
        SCOPED_TRACE(fileRate);
        const std::string name = "tone" + std::to_string(fileRate) + ".wav";
        WriteSineWave(directory.Path() / name, 441.0, 0.25, fileRate);
        effects.Play(name, false);
        const std::vector<float> rendered = pulled.output->Pull(kRate / 2);
        EXPECT_NEAR(double(SoundingFrames(rendered)), 0.25 * kRate, 0.25 * kRate * 0.01);
        // Half of the pull is a sine of amplitude 0.5: an RMS of 0.25.
        EXPECT_NEAR(ChannelRms(rendered, 0), 0.25, 0.01);
    }
}

// Effects are centred and untouched by the tune's balance and rate.
TEST_F(EffectPlayerTest, EffectsIgnoreBalanceAndRate) {
    TActiveMovie movie(*pulled.engine);
    movie.SetBalance(-10000);
    movie.SetRate(6.0);
    WriteSineWave(directory.Path() / "tone.wav", 441.0, 0.25, 48000);
    effects.Play("tone.wav", false);
    const std::vector<float> rendered = pulled.output->Pull(kRate / 2);
    for (std::size_t frame = 0; frame < rendered.size() / 2; ++frame) {
        ASSERT_EQ(rendered[2 * frame], rendered[2 * frame + 1]) << frame;
    }
    EXPECT_NEAR(double(SoundingFrames(rendered)), 0.25 * kRate, 2.0);
}

// A new effect cuts the old one off with a short fade, no click, and releases its waiter.
TEST_F(EffectPlayerTest, NewEffectCutsTheOldOneOffWithoutAClick) {
    WriteSineWave(directory.Path() / "long.wav", 500.0, 2.0, 48000);
    WriteSineWave(directory.Path() / "short.wav", 500.0, 0.1, 48000);
    auto waiter = std::async(std::launch::async, [&] {
        const auto start = std::chrono::steady_clock::now();
        effects.Play("long.wav", true);
        return std::chrono::steady_clock::now() - start;
    });
    // Gives the waiter time to queue its effect, then plays part of it.
    while (IsDigitalSilence(pulled.output->Pull(stream::kDeviceBlockFrames)) &&
           waiter.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
    }
    pulled.output->Pull(kRate / 10 + 100);
    effects.Play("short.wav", false);
    const std::vector<float> cut = pulled.output->Pull(kRate / 5);
    ASSERT_EQ(waiter.wait_for(std::chrono::milliseconds(500)), std::future_status::ready);
    EXPECT_LT(waiter.get(), std::chrono::seconds(1));
    // A 500 Hz sine at 0.5 moves at most 0.033 a sample; a hard cut would jump by up to 0.5.
    // The short effect is 50 whole periods, so its own end is no jump either.
    EXPECT_LT(LargestStep(cut), 0.06f);
    // The old effect is gone a few milliseconds after the cut: what sounds is the short one.
    EXPECT_NEAR(double(SoundingFrames(cut)), 0.1 * kRate, 10.0);
}

// A file that is missing, empty, truncated or not a WAVE, or so short that nothing is left of
// it at the device's rate, plays nothing and returns at once.
TEST_F(EffectPlayerTest, UnusableFilesPlayNothing) {
    WriteSineWave(directory.Path() / "good.wav", 441.0, 0.5, 22050);
    std::vector<unsigned char> truncated = ReadBytes(directory.Path() / "good.wav");
    truncated.resize(truncated.size() / 2);
    WriteBytes(directory.Path() / "empty.wav", {});
    WriteBytes(directory.Path() / "truncated.wav", truncated);
    WriteBytes(directory.Path() / "text.wav", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'});
    WriteTestTune(directory.Path() / "tune.wav");
    WriteSineWave(directory.Path() / "blip.wav", 441.0, 0.000005, 4000000);
    for (const char* name : {"missing.wav", "empty.wav", "truncated.wav", "text.wav", "tune.wav",
                             "blip.wav", "", "../x.wav"}) {
        SCOPED_TRACE(name);
        const auto start = std::chrono::steady_clock::now();
        effects.Play(name, true);
        // A wait for a sound that never starts would end only by its timeout, a second later.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
        EXPECT_TRUE(IsDigitalSilence(pulled.output->Pull(stream::kDeviceBlockFrames * 4)));
    }
}

}  // namespace
}  // namespace media::test
