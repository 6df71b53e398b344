// What Run does when the tune or the SoundFont cannot be used, and that loading waits for Run.
#include <gtest/gtest.h>

#include "MidiFileCheck.h"
#include "TActiveMovie.h"
#include "TestMedia.h"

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

// With no SoundFont anywhere on the search list, Run names the package to install.
TEST(TuneLoadingTest, MissingSoundFontNamesThePackage) {
    TemporaryWorkingDirectory directory;
    WriteTestTune(directory.Path() / "back.mid");
    auto output = std::make_unique<PulledOutput>();
    AudioEngine engine({directory.Path() / "none.sf2", "/nonexistent/default-GM.sf2"},
                       std::move(output));
    TActiveMovie movie(engine);
    const std::string error = RunError(movie);
    EXPECT_NE(error.find("timgm6mb-soundfont"), std::string::npos) << error;
    EXPECT_NE(error.find("SoundFont"), std::string::npos) << error;
}

// A file on the list that is no SoundFont is refused with the same advice.
TEST(TuneLoadingTest, DamagedSoundFontNamesThePackage) {
    TemporaryWorkingDirectory directory;
    WriteTestTune(directory.Path() / "back.mid");
    WriteBytes(directory.Path() / "broken.sf2", {'R', 'I', 'F', 'F', 0, 0, 0, 0});
    AudioEngine engine({directory.Path() / "broken.sf2"}, std::make_unique<PulledOutput>());
    TActiveMovie movie(engine);
    EXPECT_NE(RunError(movie).find("timgm6mb-soundfont"), std::string::npos);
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

// The structural check accepts a tune of several tracks and refuses a missing track.
TEST(TuneLoadingTest, MidiCheckCountsTheTracks) {
    TemporaryWorkingDirectory directory;
    WriteTestTune(directory.Path() / "one.mid");
    std::vector<unsigned char> bytes = ReadBytes(directory.Path() / "one.mid");
    EXPECT_TRUE(IsStandardMidiFile(bytes));
    bytes[11] = 2;  // claims a second track that is not there
    EXPECT_FALSE(IsStandardMidiFile(bytes));
    const std::vector<unsigned char> track(bytes.begin() + 14, bytes.end());
    bytes.insert(bytes.end(), track.begin(), track.end());
    EXPECT_TRUE(IsStandardMidiFile(bytes));
}

}  // namespace
}  // namespace media::test
