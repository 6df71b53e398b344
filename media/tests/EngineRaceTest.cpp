// The window thread's requests against a running audio thread: hammered from two threads while
// SDL's dummy device pulls blocks, for ThreadSanitizer to find any unguarded sharing.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <random>
#include <thread>

#include "output/OutputThread.h"
#include "services/TActiveMovie.h"
#include "services/WaveEffectPlayer.h"
#include "testing/TestMedia.h"

namespace media::test {
namespace {

// Balance, rate, run, stop and effects, thousands of times while the device plays: every call
// returns, (under ThreadSanitizer) no data race is reported, and afterwards a waited effect is
// still released by the device at its end.
TEST(EngineRaceTest, RequestsWhileTheDevicePlays) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TemporaryWorkingDirectory directory;
    WriteTestTune(directory.Path() / "back.mid");
    WriteSineWave(directory.Path() / "short.wav", 441.0, 0.02, 22050);
    WriteSineWave(directory.Path() / "long.wav", 441.0, 0.5, 48000);
    AudioEngine engine(TestSoundFonts(), std::make_unique<OutputThread>());
    TActiveMovie movie(engine);
    WaveEffectPlayer effects(engine);
    movie.Run();

    // A second caller of effects, as a waiting shot sound and a new one can overlap.
    std::thread other([&] {
        for (int i = 0; i < 100; ++i) {
            effects.Play("short.wav", true);
            effects.Play("long.wav", false);
        }
    });
    std::mt19937 generator(7);
    for (int request = 0; request < 1500; ++request) {
        movie.SetBalance(int(generator() % 20001) - 10000);
        movie.SetRate(0.01 + double(generator() % 10000) / 100.0);
        switch (generator() % 8) {
            case 0:
                movie.Stop();
                break;
            case 1:
                movie.Run();
                break;
            case 2:
                effects.Play("short.wav", generator() % 2 == 0);
                break;
            case 3:
                effects.Play("missing.wav", true);
                break;
            default:
                break;
        }
    }
    other.join();
    movie.Stop();

    // The 20 ms effect ends well within half a second; a device left stuck by the storm would
    // release the waiter by its timeout, a second after the end.
    const auto start = std::chrono::steady_clock::now();
    effects.Play("short.wav", true);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20 + 500));
}

}  // namespace
}  // namespace media::test
