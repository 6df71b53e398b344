// The real engine on SDL's dummy driver: waits paced by the device, and the no-device fallback.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <future>
#include <optional>

#include "engine/EffectTrack.h"
#include "engine/Mixer.h"
#include "files/WaveDecoder.h"
#include "format/StreamFormat.h"
#include "output/OutputThread.h"
#include "services/TActiveMovie.h"
#include "services/WaveEffectPlayer.h"
#include "testing/TestMedia.h"

namespace media::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

using std::chrono::microseconds;

constexpr auto kBuffer = microseconds(stream::kDeviceBlockFrames * 1000000 / stream::kSampleRate);
// A waiter that is not released by the device is released by its timeout, a whole second after
// the effect's end; half of that tells the two apart however busy the machine is.
constexpr auto kReleasedByTimeout = milliseconds(500);

class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs at a real device's pace without needing a sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        WriteSineWave(directory.Path() / "tone.wav", 441.0, 0.4, 22050);
        WriteSineWave(directory.Path() / "long.wav", 441.0, 3.0, 22050);
    }

    microseconds TimePlay(const std::string& name) {
        const auto start = Clock::now();
        effects.Play(name, true);
        return std::chrono::duration_cast<microseconds>(Clock::now() - start);
    }

    TemporaryWorkingDirectory directory;
    AudioEngine engine{TestSoundFonts(), std::make_unique<OutputThread>()};
    WaveEffectPlayer effects{engine};
};

// A waited effect returns at its end, released by the device rather than by the timeout, and not
// before it has been played.
TEST_F(AudioDeviceTest, WaitedEffectReturnsAtItsEnd) {
    TimePlay("tone.wav");  // opens the device and decodes the file
    const microseconds waited = TimePlay("tone.wav");
    // The device takes a whole buffer at once, so the last one is handed over up to a buffer
    // early; SDL's dummy driver also paces its 10.67 ms buffers at 10 ms (15/16 of real time).
    EXPECT_GE(waited, milliseconds(400) * 15 / 16 - kBuffer);
    EXPECT_LT(waited, milliseconds(400) + kReleasedByTimeout);
}

// A waiter is released when a newer effect cuts its effect off. Played on the mixer itself,
// so that the test holds the generations and waits for the device to start the effect.
TEST_F(AudioDeviceTest, CutOffReleasesTheWaiter) {
    Mixer mixer;
    OutputThread output;
    EffectTrack& track = mixer.Effects();
    const std::optional<std::size_t> tone = track.Add(DecodeWave(directory.Path() / "tone.wav"));
    const std::optional<std::size_t> longer = track.Add(DecodeWave(directory.Path() / "long.wav"));
    ASSERT_TRUE(tone && longer);
    output.Start(mixer);
    const std::uint64_t opener = track.RequestPlay(*tone);
    const std::uint64_t waited = track.RequestPlay(*longer);
    // The opener is done once the device has started the next effect: it is far too long to
    // have ended on its own first.
    ASSERT_TRUE(track.WaitUntilDone(opener, std::chrono::seconds(5)));
    auto waiter = std::async(std::launch::async, [&] {
        track.WaitUntilDone(waited, std::chrono::seconds(10));
        return Clock::now();
    });
    const auto cut = Clock::now();
    track.RequestPlay(*tone);
    ASSERT_EQ(waiter.wait_for(milliseconds(1000)), std::future_status::ready);
    const auto released = waiter.get();
    EXPECT_GT(released, cut);
    // Left to play on, the effect would hold its waiter for more than two seconds.
    EXPECT_LT(released - cut, kReleasedByTimeout);
}

// When the chosen driver cannot be opened the engine falls back to the silent output and
// everything still runs: the tune plays, waits still end at real-time pace.
TEST(AudioFallbackTest, UnavailableDriverFallsBackToSilence) {
    TemporaryWorkingDirectory directory;
    WriteTestTune(directory.Path() / "back.mid");
    WriteSineWave(directory.Path() / "tone.wav", 441.0, 0.3, 48000);
    auto output = std::make_unique<OutputThread>("no-such-driver");
    OutputThread& device = *output;
    AudioEngine engine(TestSoundFonts(), std::move(output));
    TActiveMovie movie(engine);
    WaveEffectPlayer effects(engine);
    // The tune installed by the Run, which then starts the output.
    engine.WaitForSoundFont();
    movie.Run();
    EXPECT_EQ(device.DriverName(), "silent");
    const auto start = Clock::now();
    effects.Play("tone.wav", true);
    EXPECT_GE(Clock::now() - start, milliseconds(300) * 15 / 16 - kBuffer);
    movie.Stop();
}

}  // namespace
}  // namespace media::test
