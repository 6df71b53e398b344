// Only the samples a tune plays are loaded, and all of them before the audio thread renders: the
// resets of every Start and Stop and the tune's own program changes find their presets ready.
#include <gtest/gtest.h>

#include <fluidsynth.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "FluidDebugLog.h"
#include "files/FileBytes.h"
#include "format/StreamFormat.h"
#include "synth/MidiTune.h"
#include "synth/TuneSynth.h"
#include "testing/TestMedia.h"

namespace media::test {
namespace {

constexpr int kBlock = stream::kDeviceBlockFrames;

// FluidSynth names each preset it pins, selects and deselects, and each sample it unloads, in its
// debug log (the product's handler drops that level). A selection loads the samples its preset
// lacks, so a selection while rendering of a preset that was not pinned is a load on the audio
// thread.
class PresetLog {
public:
    bool rendering = false;
    std::set<std::string> pinned;
    std::set<std::string> selectedWhileRendering;
    int unloadsWhileRendering = 0;

private:
    void Record(const std::string& text) {
        if (text.rfind("Pinning preset '", 0) == 0) {
            pinned.insert(QuotedName(text));
        } else if (rendering && text.rfind("Selected preset '", 0) == 0) {
            selectedWhileRendering.insert(QuotedName(text));
        } else if (rendering && text.rfind("Unloading sample", 0) == 0) {
            ++unloadsWhileRendering;
        }
    }
    static std::string QuotedName(const std::string& text) {
        const std::size_t open = text.find('\'');
        return text.substr(open + 1, text.rfind('\'') - open - 1);
    }

    FluidDebugLog log_{[this](const std::string& text) { Record(text); }};
};

// A tune whose channels select presets: a bank select (a bank the SoundFont lacks, so the
// program falls back to bank 0), programs on two melodic channels and on the drum channel, and
// the drum kit of a number the SoundFont lacks (it falls back to the standard kit).
std::vector<unsigned char> ProgramChangingTune() {
    // clang-format off
    const std::vector<unsigned char> track = {
        0x00, 0xB0, 0x00, 0x08,                          // channel 1: bank 8
        0x00, 0xC0, 0x30,                                // strings
        0x00, 0xC3, 0x49,                                // channel 4: flute
        0x00, 0xC9, 0x19,                                // drums: kit 25
        0x00, 0x90, 0x3C, 0x60,                          // a note on each, for a beat
        0x00, 0x93, 0x48, 0x60,
        0x00, 0x99, 0x24, 0x60,
        0x83, 0x60, 0x80, 0x3C, 0x00,
        0x00, 0x83, 0x48, 0x00,
        0x00, 0x89, 0x24, 0x00,
        0x00, 0xC3, 0x0B,                                // channel 4: vibraphone, mid-tune
        0x00, 0x93, 0x4C, 0x60,
        0x83, 0x60, 0x83, 0x4C, 0x00,
        0x00, 0xFF, 0x2F, 0x00,
    };
    std::vector<unsigned char> bytes = {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0,  // one track, 480 ticks a beat
        'M', 'T', 'r', 'k', 0, 0, 0, static_cast<unsigned char>(track.size()),
    };
    // clang-format on
    bytes.reserve(bytes.size() + track.size());
    bytes.insert(bytes.end(), track.begin(), track.end());
    return bytes;
}

// Through Start, a loop, Stop and a restart at the game's rates, every preset the synthesiser
// selects was pinned before the first block, and no sample is dropped from memory on the way.
TEST(TuneSampleLoadingTest, NothingIsLoadedWhileRendering) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"the project's tune", ReadWholeFile(ZUMO_PROJECT_TUNE)},
        {"banks, programs and drum kits", ProgramChangingTune()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PresetLog log;
        TuneSynth synth(TestSoundFonts().front(), stream::kSampleRate, SampleLoading::kOnlyUsed);
        const std::optional<MidiTune> tune = ReadMidiTune(c.bytes);
        ASSERT_TRUE(tune.has_value());
        ASSERT_EQ(synth.LoadTune(*tune).English(), "");

        log.rendering = true;
        std::vector<float> block(2 * kBlock);
        auto render = [&](double seconds) {
            for (int done = 0; done < seconds * stream::kSampleRate; done += kBlock) {
                synth.Render(block.data(), kBlock);
            }
        };
        synth.SetTempo(6.0);
        synth.Start();
        render(8.0);  // several passes of either tune at the fastest rate
        synth.Stop();
        render(0.1);
        synth.SetTempo(1.0);
        synth.Start();
        render(3.0);
        log.rendering = false;

        // Without a selection the test would prove nothing: every Start resets every channel.
        ASSERT_FALSE(log.selectedWhileRendering.empty());
        for (const std::string& name : log.selectedWhileRendering) {
            EXPECT_EQ(log.pinned.count(name), 1u) << "'" << name << "' was loaded while rendering";
        }
        EXPECT_EQ(log.unloadsWhileRendering, 0);
    }
}

}  // namespace
}  // namespace media::test
