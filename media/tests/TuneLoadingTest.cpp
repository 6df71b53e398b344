// What Run does when the tune or the SoundFont cannot be used, and that Run never waits for the
// SoundFont.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "FluidDebugLog.h"
#include "files/FileBytes.h"
#include "format/StreamFormat.h"
#include "libraries/FluidSynthLibrary.h"
#include "services/TActiveMovie.h"
#include "synth/MidiTune.h"
#include "synth/TuneSynth.h"
#include "testing/TestMedia.h"

namespace media::test {
namespace {

// The text of the MediaError that Run raises, or "" when it raises none.
std::string RunError(TActiveMovie& movie) {
    try {
        movie.Run();
    } catch (const MediaError& error) {
        return error.what();
    }
    return "";
}

// A standard MIDI file of the given tracks (each a list of events, end of track included).
std::vector<unsigned char> MidiFile(std::uint16_t format, std::uint16_t division,
                                    const std::vector<std::vector<unsigned char>>& tracks) {
    std::vector<unsigned char> bytes = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    for (std::uint16_t value : {format, std::uint16_t(tracks.size()), division}) {
        bytes.push_back(static_cast<unsigned char>(value >> 8));
        bytes.push_back(static_cast<unsigned char>(value));
    }
    for (const std::vector<unsigned char>& track : tracks) {
        bytes.insert(bytes.end(), {'M', 'T', 'r', 'k'});
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<unsigned char>(track.size() >> shift));
        }
        bytes.insert(bytes.end(), track.begin(), track.end());
    }
    return bytes;
}

// Counts the notes the player starts in each block.
class NotesPerBlock : public TuneNoteObserver {
public:
    void NoteStarted(int, int) override { ++inBlock; }
    std::size_t inBlock = 0;
};

// The most notes the player starts in one block, over two seconds at the fastest rate the game
// plays at: the work the tune gives the audio thread.
std::size_t MostNotesInOneBlock(const std::vector<unsigned char>& bytes) {
    TuneSynth synth(TestSoundFonts().front(), stream::kSampleRate);
    NotesPerBlock notes;
    synth.SetNoteObserver(&notes);
    const std::optional<MidiTune> tune = ReadMidiTune(bytes);
    if (!tune || !synth.LoadTune(*tune).empty()) {
        return 0;
    }
    synth.SetTempo(6.0);
    synth.Start();
    std::vector<float> block(2 * stream::kDeviceBlockFrames);
    std::size_t most = 0;
    for (int done = 0; done < 2 * stream::kSampleRate; done += stream::kDeviceBlockFrames) {
        notes.inBlock = 0;
        synth.Render(block.data(), stream::kDeviceBlockFrames);
        most = std::max(most, notes.inBlock);
    }
    return most;
}

// A short note at tick 0, then the end a beat later.
const std::vector<unsigned char> kOneNote = {0x00, 0x90, 0x3C, 0x40, 0x83, 0x60, 0x80,
                                             0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};

// A missing, empty, foreign or damaged tune makes Run raise an error naming the tune. (A name
// of its own: the build tree's data folder beside bin/ holds the real "back.mid".)
TEST(TuneLoadingTest, UnusableTuneRaisesAClearError) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;  // empty name: no file at all
        bool write;
        const char* expected;
    };
    TemporaryWorkingDirectory directory;
    WriteTestTune(directory.Path() / "good.mid");
    std::vector<unsigned char> truncated = ReadBytes(directory.Path() / "good.mid");
    truncated.resize(truncated.size() - 5);
    const Case cases[] = {
        {"missing", {}, false, "\"media-test.mid\" was found neither"},
        {"empty", {}, true, "is not a MIDI file"},
        {"text",
         {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!'},
         true,
         "is not a MIDI file"},
        {"truncated", truncated, true, "is not a MIDI file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(directory.Path() / "media-test.mid");
        if (c.write) {
            WriteBytes(directory.Path() / "media-test.mid", c.bytes);
        }
        PulledEngine pulled;
        TActiveMovie movie(*pulled.engine, "media-test.mid");
        const std::string error = RunError(movie);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_NE(error.find("media-test.mid"), std::string::npos) << error;
        EXPECT_FALSE(pulled.engine->HasTune());
    }
}

// The hostile tunes that once hung, flooded or starved the game: each is refused at Run with an
// error naming the file and saying why, or plays. Refusals come from bounds on the tune's work
// (bytes, events, events at once), never from the clock, so a busy machine refuses none of
// them that plays; the blocks that follow stay short (the faults took seconds, or forever).
TEST(TuneLoadingTest, HostileTunesAreRefusedOrPlayAtOnce) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        std::uintmax_t fileSize;  // larger than the bytes: the rest is zeros
        const char* expected;     // null: the tune plays
    };
    std::vector<unsigned char> million = {0x00, 0x90, 0x3C, 0x40};
    for (int note = 1; note < 1000000; ++note) {
        million.insert(million.end(), {0x00, 0x3C, 0x40});  // running status
    }
    million.insert(million.end(), {0x00, 0xFF, 0x2F, 0x00});
    // One event more than the reader takes, spread out so that no moment is crowded.
    std::vector<unsigned char> endless = {0x00, 0x90, 0x3C, 0x40};
    for (std::size_t event = 1; event <= kMostTuneEvents; ++event) {
        endless.insert(endless.end(), {0x01, 0x3C, std::uint8_t(event % 2 == 0 ? 0x40 : 0x00)});
    }
    endless.insert(endless.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<std::vector<unsigned char>> manyTracks(128, kOneNote);
    const std::vector<unsigned char> fastTempo = {0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x01};
    std::vector<unsigned char> fastTempoTune = fastTempo;
    fastTempoTune.insert(fastTempoTune.end(), kOneNote.begin(), kOneNote.end());
    // A 60 MB track: only its header is written, the file is sparse.
    std::vector<unsigned char> hugeTrack = MidiFile(0, 480, {{}});
    hugeTrack[18] = 0x03;
    hugeTrack[19] = 0x93;
    const Case cases[] = {
        {"bad variable-length number (30 bytes)",
         MidiFile(0, 480, {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x90, 0x3C, 0x40}}), 0, "it has no note"},
        {"no events (26 bytes)", MidiFile(0, 480, {{0x00, 0xFF, 0x2F, 0x00}}), 0, "it has no note"},
        {"SMPTE time division", MidiFile(0, 0xE728, {kOneNote}), 0, "ticks a beat"},
        {"128 tracks", MidiFile(1, 480, manyTracks), 0, "cannot be played"},
        {"lasts 0 ticks", MidiFile(0, 480, {{0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00}}), 0,
         "it lasts no time"},
        {"1 000 000 note-ons at tick 0", MidiFile(0, 480, {million}), 0, "too many notes at once"},
        {"200 001 events, one a tick", MidiFile(0, 480, {endless}), 0, "more than 200000 events"},
        {"60 MB single track", hugeTrack, 60000000, "larger than 4 megabytes"},
        {"1 GiB: a tune, then zeros", MidiFile(0, 480, {kOneNote}), std::uintmax_t{1} << 30,
         nullptr},
        {"a beat of 1 microsecond", MidiFile(0, 480, {fastTempoTune}), 0, nullptr},
    };
    TemporaryWorkingDirectory directory;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path file = directory.Path() / "media-test.mid";
        WriteBytes(file, c.bytes);
        if (c.fileSize > c.bytes.size()) {
            std::filesystem::resize_file(file, c.fileSize);
        }
        PulledEngine pulled;
        // A refused tune first, as a damaged file would be: the tune then goes to the
        // synthesiser kept from that refusal.
        WriteBytes(directory.Path() / "empty.mid", MidiFile(0, 480, {{0x00, 0xFF, 0x2F, 0x00}}));
        TActiveMovie warmUp(*pulled.engine, "empty.mid");
        ASSERT_NE(RunError(warmUp), "");
        TActiveMovie movie(*pulled.engine, "media-test.mid");
        const std::string error = RunError(movie);
        if (c.expected != nullptr) {
            EXPECT_NE(error.find(c.expected), std::string::npos) << error;
            EXPECT_NE(error.find("media-test.mid"), std::string::npos) << error;
            EXPECT_FALSE(pulled.engine->HasTune());
        } else {
            EXPECT_EQ(error, "");
            EXPECT_TRUE(pulled.engine->HasTune());
        }
        // Two seconds of blocks, as the device would ask for them; a tune that plays gives no
        // block more events than the vetting allows.
        const std::vector<float> played = pulled.output->Pull(2 * stream::kSampleRate);
        EXPECT_EQ(IsDigitalSilence(played), c.expected != nullptr);
        if (c.expected == nullptr) {
            const std::size_t most = MostNotesInOneBlock(c.bytes);
            EXPECT_GT(most, 0u);
            EXPECT_LE(most, kBusiestBlockEvents);
        }
        std::filesystem::remove(file);
    }
}

// Whatever follows the last track is not part of the tune; a last track cut short is no tune.
TEST(TuneLoadingTest, TheTuneEndsWithItsLastTrack) {
    std::vector<unsigned char> bytes = MidiFile(1, 480, {kOneNote, kOneNote});
    const std::size_t length = bytes.size();
    bytes.insert(bytes.end(), {'M', 'T', 'r', 'k', 0xFF, 0xFF, 0xFF, 0xFF, 0x00});
    const std::optional<MidiTune> tune = ReadMidiTune(bytes);
    ASSERT_TRUE(tune.has_value());
    EXPECT_EQ(tune->bytes.size(), length);
    EXPECT_EQ(tune->tracks.size(), 2u);
    bytes.resize(length - 1);
    EXPECT_FALSE(ReadMidiTune(bytes).has_value());
}

// A slow step in the preparation (a loaded or swapping machine) refuses no good tune: here
// FluidSynth's own log holds the preparation up for over a second.
TEST(TuneLoadingTest, ASlowedPreparationStillPlaysTheProjectsTune) {
    TuneSynth synth(TestSoundFonts().front(), stream::kSampleRate, SampleLoading::kOnlyUsed);
    bool slowed = false;
    // The synthesiser has routed the log already: this replaces only its debug level.
    // Selecting and pinning presets while the tune is prepared is logged at this level.
    fluid::fluid_set_log_function(
        FLUID_DBG,
        [](int, const char*, void* slowedFlag) {
            if (!*static_cast<bool*>(slowedFlag)) {
                *static_cast<bool*>(slowedFlag) = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1200));
            }
        },
        &slowed);
    const std::optional<MidiTune> tune = ReadMidiTune(ReadWholeFile(ZUMO_PROJECT_TUNE));
    ASSERT_TRUE(tune.has_value());
    const std::string refusal = synth.LoadTune(*tune).English();
    fluid::fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    EXPECT_TRUE(slowed);
    EXPECT_EQ(refusal, "");
    synth.Start();
    std::vector<float> block(2 * stream::kSampleRate);
    synth.Render(block.data(), stream::kSampleRate);
    EXPECT_FALSE(IsDigitalSilence(block));
}

// The errors a player tells its reporter from the loading thread.
class Reported {
public:
    TActiveMovie::ErrorReporter Reporter() {
        // The English text of what is told, which must be a MediaError as it was thrown.
        return [this](std::exception_ptr error) {
            std::string message;
            try {
                std::rethrow_exception(error);
            } catch (const MediaError& told) {
                message = told.what();
            } catch (...) {
                message = "not a MediaError";
            }
            std::lock_guard lock(mutex_);
            messages_.push_back(message);
        };
    }
    std::vector<std::string> Messages() {
        std::lock_guard lock(mutex_);
        return messages_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> messages_;
};

// The error of one Run: raised by it, or told to the reporter once the load it waited for is
// over (the loader tells it before it lets WaitForSoundFont return).
std::string ErrorOfRun(TActiveMovie& movie, AudioEngine& engine, Reported& reported) {
    const std::size_t before = reported.Messages().size();
    std::string error = RunError(movie);
    engine.WaitForSoundFont();
    const std::vector<std::string> told = reported.Messages();
    if (told.size() > before) {
        EXPECT_EQ(error, "") << "told twice";
        EXPECT_EQ(told.size(), before + 1);
        error = told.back();
    }
    return error;
}

// A missing or damaged SoundFont: Run names the package to install, raising the error when the
// load has failed already and, when the failure comes after the Run, telling the reporter once
// it is known. Each later Run loads again and tells the error again, once.
TEST(TuneLoadingTest, UnusableSoundFontNamesThePackage) {
    TemporaryWorkingDirectory directory;
    WriteTestTune(directory.Path() / "back.mid");
    WriteBytes(directory.Path() / "broken.sf2", {'R', 'I', 'F', 'F', 0, 0, 0, 0});
    struct Case {
        const char* what;
        std::vector<std::filesystem::path> soundFonts;
    };
    const Case cases[] = {
        {"missing", {directory.Path() / "none.sf2", "/nonexistent/default-GM.sf2"}},
        {"damaged", {directory.Path() / "broken.sf2"}},
    };
    for (const Case& c : cases) {
        for (bool failedBeforeRun : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (failedBeforeRun ? ", known at Run" : ", later"));
            Reported reported;
            HeldLoader loader;
            AudioEngine engine(c.soundFonts, std::make_unique<PulledOutput>(), loader.Loader());
            TActiveMovie movie(engine, "back.mid", {}, reported.Reporter());
            if (failedBeforeRun) {
                loader.Release();
                engine.WaitForSoundFont();
                EXPECT_NE(RunError(movie).find("timgm6mb-soundfont"), std::string::npos);
                EXPECT_TRUE(reported.Messages().empty());
            } else {
                EXPECT_EQ(RunError(movie), "");
                loader.Release();
                engine.WaitForSoundFont();
                ASSERT_EQ(reported.Messages().size(), 1u);
                const std::string error = reported.Messages()[0];
                EXPECT_NE(error.find("timgm6mb-soundfont"), std::string::npos) << error;
                EXPECT_NE(error.find("SoundFont"), std::string::npos) << error;
            }
            EXPECT_FALSE(engine.HasTune());
            for (int again = 0; again < 2; ++again) {
                EXPECT_NE(ErrorOfRun(movie, engine, reported).find("timgm6mb-soundfont"),
                          std::string::npos);
            }
        }
    }
}

// A Run before the SoundFont has loaded returns at once; the tune joins as soon as the SoundFont
// has loaded. A tune the synthesiser refuses then is told to the reporter, naming the file.
TEST(TuneLoadingTest, RunBeforeTheSoundFontReturnsAtOnce) {
    TemporaryWorkingDirectory directory;
    for (bool playable : {true, false}) {
        SCOPED_TRACE(playable ? "playable" : "no note");
        if (playable) {
            WriteTestTune(directory.Path() / "back.mid");
        } else {
            WriteBytes(directory.Path() / "back.mid", MidiFile(0, 480, {{0x00, 0xFF, 0x2F, 0x00}}));
        }
        Reported reported;
        HeldLoader loader;
        AudioEngine engine(TestSoundFonts(), std::make_unique<PulledOutput>(), loader.Loader());
        TActiveMovie movie(engine, "back.mid", {}, reported.Reporter());
        EXPECT_EQ(RunError(movie), "");
        EXPECT_FALSE(engine.HasTune());
        loader.Release();
        engine.WaitForSoundFont();
        EXPECT_EQ(engine.HasTune(), playable);
        const std::vector<std::string> told = reported.Messages();
        if (playable) {
            EXPECT_TRUE(told.empty());
        } else {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_NE(told[0].find("back.mid\" cannot be played: it has no note"),
                      std::string::npos)
                << told[0];
            // The SoundFont stays loaded: the next Run is refused at once.
            EXPECT_NE(RunError(movie).find("it has no note"), std::string::npos);
        }
    }
}

// While the loading thread prepares the tune handed over before the SoundFont had loaded (held
// here in the middle of it, where presets are pinned and their samples read from disk), Run,
// Stop and the cue setters return within 20 ms, the player's as well as the engine's; the tune
// plays once the preparation is over.
TEST(TuneLoadingTest, RequestsNeverWaitForThePreparation) {
    TemporaryWorkingDirectory directory;
    WriteTestTune(directory.Path() / "back.mid");
    // Long enough that a call waiting for the preparation shows, short enough not to hang.
    const auto holdLimit = std::chrono::seconds(2);
    std::promise<void> handedOver;
    std::shared_future<void> handedOverDone = handedOver.get_future().share();
    std::atomic<bool> synthBuilt{false};
    std::atomic<bool> holding{true};
    std::promise<void> preparing;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The preparation's first debug line, on the loading thread, holds it back.
    FluidDebugLog log([&](const std::string&) {
        if (synthBuilt.load() && holding.exchange(false)) {
            preparing.set_value();
            released.wait_for(holdLimit);
        }
    });
    auto output = std::make_unique<PulledOutput>();
    PulledOutput& pulled = *output;
    AudioEngine engine(TestSoundFonts(), std::move(output),
                       [&](const std::vector<std::filesystem::path>& candidates) {
                           handedOverDone.wait_for(std::chrono::seconds(30));
                           auto synth = std::make_unique<TuneSynth>(
                               candidates.front(), stream::kSampleRate, SampleLoading::kOnlyUsed);
                           synthBuilt = true;
                           return synth;
                       });
    TActiveMovie movie(engine, "back.mid", {}, {});
    movie.Run();
    handedOver.set_value();
    ASSERT_EQ(preparing.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);

    const std::pair<const char*, std::function<void()>> calls[] = {
        {"engine Run", [&] { engine.Run(); }},
        {"engine Stop", [&] { engine.Stop(); }},
        {"engine SetBalance", [&] { engine.SetBalance(-5000); }},
        {"engine SetRate", [&] { engine.SetRate(2.0); }},
        {"player Stop", [&] { movie.Stop(); }},
        {"player SetBalance", [&] { movie.SetBalance(5000); }},
        {"player SetRate", [&] { movie.SetRate(0.5); }},
        {"player Run", [&] { movie.Run(); }},
    };
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        const auto start = std::chrono::steady_clock::now();
        call();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(engine.HasTune());
    release.set_value();
    engine.WaitForSoundFont();
    EXPECT_TRUE(engine.HasTune());
    EXPECT_FALSE(IsDigitalSilence(pulled.Pull(stream::kSampleRate / 2)));
}

// An engine asked to wait loads nothing until it is told to or a tune needs the SoundFont: the
// loader runs once, for whichever comes first. An engine ended untold never ran it (its end waits
// for a load under way).
TEST(TuneLoadingTest, AWaitingEngineLoadsWhenAskedOrWhenATuneComes) {
    TemporaryWorkingDirectory directory;
    WriteTestTune(directory.Path() / "back.mid");
    enum class Start { kNever, kBeginLoading, kRun };
    for (Start start : {Start::kNever, Start::kBeginLoading, Start::kRun}) {
        SCOPED_TRACE(int(start));
        std::atomic<int> loads{0};
        {
            AudioEngine engine(
                TestSoundFonts(), std::make_unique<PulledOutput>(),
                [&loads](const std::vector<std::filesystem::path>& candidates) {
                    ++loads;
                    return LoadSynth(candidates);
                },
                AudioEngine::LoadingStart::kWhenAsked);
            TActiveMovie movie(engine, "back.mid", {}, {});
            if (start == Start::kBeginLoading) {
                engine.BeginLoading();
                engine.BeginLoading();
            } else if (start == Start::kRun) {
                EXPECT_EQ(RunError(movie), "");
            }
            if (start != Start::kNever) {
                engine.WaitForSoundFont();
                EXPECT_EQ(start == Start::kRun, engine.HasTune());
            }
        }
        EXPECT_EQ(loads.load(), start == Start::kNever ? 0 : 1);
    }
}

// Creating the player touches neither the tune nor the output (the SoundFont loads on a thread
// of its own): the window shows fast.
TEST(TuneLoadingTest, NothingLoadsBeforeTheFirstRun) {
    TemporaryWorkingDirectory directory;
    PulledEngine pulled;
    TActiveMovie movie(*pulled.engine);
    movie.SetBalance(-500);
    movie.SetRate(2.0);
    movie.Stop();
    EXPECT_FALSE(pulled.engine->HasTune());
    EXPECT_FALSE(pulled.output->Started());
    // The tune may even appear after the window opened.
    WriteTestTune(directory.Path() / "back.mid");
    movie.Run();
    EXPECT_TRUE(pulled.engine->HasTune());
    EXPECT_TRUE(pulled.output->Started());
}

// The reader accepts a tune of several tracks and refuses a missing track.
TEST(TuneLoadingTest, MidiCheckCountsTheTracks) {
    TemporaryWorkingDirectory directory;
    WriteTestTune(directory.Path() / "one.mid");
    std::vector<unsigned char> bytes = ReadBytes(directory.Path() / "one.mid");
    EXPECT_TRUE(ReadMidiTune(bytes).has_value());
    bytes[11] = 2;  // claims a second track that is not there
    EXPECT_FALSE(ReadMidiTune(bytes).has_value());
    const std::vector<unsigned char> track(bytes.begin() + 14, bytes.end());
    bytes.insert(bytes.end(), track.begin(), track.end());
    EXPECT_TRUE(ReadMidiTune(bytes).has_value());
}

}  // namespace
}  // namespace media::test
