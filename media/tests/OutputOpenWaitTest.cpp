// The window's calls never wait for the output: not while it opens, not while it reopens.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "output/OutputThread.h"
#include "services/TActiveMovie.h"
#include "synth/MidiTune.h"
#include "testing/TestMedia.h"

namespace media::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The sound system's side of a held open: each open tells that it has begun, then lasts until
// the test lets it end. Should a window call be stuck behind an open, the open still ends after a
// few seconds, so the test fails rather than hangs.
class HeldOpens {
public:
    static constexpr auto kHoldAtMost = 5s;

    // Output thread.
    void Open() {
        std::unique_lock lock(mutex_);
        const int number = ++begun_;
        lost_ = false;
        changed_.notify_all();
        changed_.wait_for(lock, kHoldAtMost, [&] { return released_ >= number; });
    }
    bool Lost() {
        std::lock_guard lock(mutex_);
        return lost_;
    }

    // Test thread.
    bool WaitUntilBegun(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return begun_ >= count; });
    }
    // The open in progress ends, and the device it opened is lost straight away.
    void ReleaseAndLose() {
        std::lock_guard lock(mutex_);
        ++released_;
        lost_ = true;
        changed_.notify_all();
    }
    void Release() {
        std::lock_guard lock(mutex_);
        ++released_;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int begun_ = 0;
    int released_ = 0;
    bool lost_ = false;
};

// A device whose every open of the default output is held by the test.
class HeldDevice : public DefaultOrSilentOutput {
public:
    explicit HeldDevice(HeldOpens& opens) : opens_(opens) {}
    bool OpenDefault() override {
        opens_.Open();
        return true;
    }
    bool OpenSilent() override { return true; }
    void Close() override {}
    bool StillPlaying() override { return !opens_.Lost(); }
    std::string Name() override { return "held"; }
    std::string LastError() override { return ""; }

private:
    HeldOpens& opens_;
};

// Run, the cues, an effect and Stop each return within 20 ms while the output's thread is in
// its first open, and again while it reopens a lost device.
TEST(OutputOpenWaitTest, WindowCallsReturnAtOnceWhileTheOutputOpensOrReopens) {
    TemporaryWorkingDirectory directory;
    WriteTestTune(directory.Path() / "back.mid");
    WriteSineWave(directory.Path() / "beep.wav", 440.0, 0.2, 48000);
    // Outlives the engine: the output's thread uses it to the end.
    HeldOpens opens;
    AudioEngine engine(TestSoundFonts(), std::make_unique<OutputThread>([&opens](BlockSource&) {
                           return std::make_unique<HeldDevice>(opens);
                       }));
    TActiveMovie movie(engine);
    // The tune is prepared before the output starts, so what is timed is the output alone.
    engine.WaitForSoundFont();
    std::optional<MidiTune> tune = ReadMidiTune(ReadBytes(directory.Path() / "back.mid"));
    ASSERT_TRUE(tune.has_value());
    ASSERT_EQ(engine.LoadTune(std::move(*tune), [](const AudioEngine::TuneFailure&) {}).English(),
              "");
    // Decoding the effect starts the output: its first open begins and is held.
    const std::optional<AudioEngine::Effect> effect = engine.LoadEffect("beep.wav");
    ASSERT_TRUE(effect.has_value());
    ASSERT_TRUE(opens.WaitUntilBegun(1));

    const std::pair<const char*, std::function<void()>> calls[] = {
        {"Run", [&] { movie.Run(); }},
        {"SetBalance", [&] { movie.SetBalance(-5000); }},
        {"SetRate", [&] { movie.SetRate(2.0); }},
        {"PlayEffect", [&] { engine.PlayEffect(*effect, false); }},
        {"Stop", [&] { movie.Stop(); }},
        {"Run again", [&] { movie.Run(); }},
    };
    for (const char* phase : {"first open", "reopen"}) {
        for (const auto& [name, call] : calls) {
            const auto calledAt = Clock::now();
            call();
            EXPECT_LT(Clock::now() - calledAt, 20ms) << name << " during the " << phase;
        }
        if (phase == std::string("first open")) {
            // The open ends and the device is lost at once: the output's thread reopens it.
            opens.ReleaseAndLose();
            ASSERT_TRUE(opens.WaitUntilBegun(2));
        }
    }
    opens.Release();
}

}  // namespace
}  // namespace media::test
