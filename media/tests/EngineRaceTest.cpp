// The window thread's requests against a running audio thread: hammered from two threads while
// SDL's dummy device pulls blocks, for ThreadSanitizer to find any unguarded sharing.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <memory>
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

// SDL's hint functions, found in the SDL the engine opened (the test links no SDL).
struct SdlHints {
    using Callback = void (*)(void* userdata, const char* name, const char* oldValue,
                              const char* newValue);
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    int (*reset)(const char*) = Find<int (*)(const char*)>("SDL_ResetHint");
    void (*watch)(const char*, Callback,
                  void*) = Find<void (*)(const char*, Callback, void*)>("SDL_AddHintCallback");
    void (*unwatch)(const char*, Callback,
                    void*) = Find<void (*)(const char*, Callback, void*)>("SDL_DelHintCallback");

    template <typename Function>
    Function Find(const char* name) {
        return library != nullptr ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
    }
};

// Effects decoded and played on the window thread while the output's thread is in SDL (opening
// the dummy device, then looking at it) write nothing into SDL's hints, a list SDL 2 keeps
// without a lock. SDL calls a hint's watchers inside the call that changes it.
TEST(EngineRaceTest, EffectsWriteNoSdlHintWhileTheOutputRuns) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TemporaryWorkingDirectory directory;
    WriteTestTune(directory.Path() / "back.mid");
    WriteSineWave(directory.Path() / "short.wav", 441.0, 0.02, 22050);
    std::vector<unsigned char> truncated = ReadBytes(directory.Path() / "short.wav");
    truncated.resize(truncated.size() / 2);
    WriteBytes(directory.Path() / "truncated.wav", truncated);
    auto engine = std::make_unique<AudioEngine>(TestSoundFonts(), std::make_unique<OutputThread>());
    engine->WaitForSoundFont();  // SDL is loaded; no output thread runs yet
    SdlHints hints;
    ASSERT_NE(hints.reset, nullptr);
    ASSERT_NE(hints.watch, nullptr);
    ASSERT_NE(hints.unwatch, nullptr);
    // The hint the decoder once set, back to SDL's default (as earlier tests may have set it),
    // and watched; SDL calls the watcher at once with the current value.
    constexpr const char* kHint = "SDL_WAVE_TRUNCATION";
    hints.reset(kHint);
    struct Watch {
        std::atomic<bool> armed{false};
        std::atomic<int> writes{0};
    } watch;
    const SdlHints::Callback counter = [](void* watched, const char*, const char*, const char*) {
        Watch& w = *static_cast<Watch*>(watched);
        if (w.armed.load()) {
            ++w.writes;
        }
    };
    hints.watch(kHint, counter, &watch);
    watch.armed = true;
    {
        TActiveMovie movie(*engine);
        WaveEffectPlayer effects(*engine);
        movie.Run();  // starts the output's thread
        for (int play = 0; play < 3; ++play) {
            effects.Play("short.wav", true);
            effects.Play("truncated.wav", false);
        }
        movie.Stop();
    }
    engine.reset();  // the output's thread has ended: the watch may go
    hints.unwatch(kHint, counter, &watch);
    EXPECT_EQ(watch.writes.load(), 0);
}

}  // namespace
}  // namespace media::test
