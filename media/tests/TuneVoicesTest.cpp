// The synthesiser keeps fewer voices than FluidSynth's default, to save memory: enough that the
// project's tune at the game's fastest rate never has a sounding note cut short for a new one.
#include <gtest/gtest.h>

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

// FluidSynth says in its debug log each time a note finds no free voice and one must be taken
// from a sounding note.
class StolenVoices {
public:
    int count = 0;

private:
    FluidDebugLog log_{[this](const std::string& message) {
        if (message.rfind("Polyphony exceeded", 0) == 0) {
            ++count;
        }
    }};
};

void RenderSeconds(TuneSynth& synth, double seconds) {
    std::vector<float> block(2 * stream::kDeviceBlockFrames);
    for (int done = 0; done < seconds * stream::kSampleRate; done += stream::kDeviceBlockFrames) {
        synth.Render(block.data(), stream::kDeviceBlockFrames);
    }
}

TEST(TuneVoicesTest, TheProjectsTuneAtTheFastestRateHasEveryVoiceItNeeds) {
    StolenVoices stolen;
    TuneSynth synth(TestSoundFonts().front(), stream::kSampleRate);
    const std::optional<MidiTune> tune = ReadMidiTune(ReadWholeFile(ZUMO_PROJECT_TUNE));
    ASSERT_TRUE(tune.has_value());
    ASSERT_EQ(synth.LoadTune(*tune).English(), "");
    synth.SetTempo(6.0);
    synth.Start();
    RenderSeconds(synth, 20.0);  // several passes, each loop's tails under the next one's start
    EXPECT_EQ(stolen.count, 0);
}

// The check above can see a stolen voice: a chord wider than the synthesiser has voices.
TEST(TuneVoicesTest, AChordWiderThanTheVoicesIsSeen) {
    StolenVoices stolen;
    TuneSynth synth(TestSoundFonts().front(), stream::kSampleRate);
    std::vector<unsigned char> track;
    for (int key = 0; key < 128; ++key) {
        for (int channel : {0, 1}) {
            track.insert(track.end(), {0x00, static_cast<unsigned char>(0x90 | channel),
                                       static_cast<unsigned char>(key), 0x60});
        }
    }
    track.insert(track.end(), {0x83, 0x60, 0xFF, 0x2F, 0x00});
    // clang-format off
    std::vector<unsigned char> bytes = {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0,  // one track, 480 ticks a beat
        'M', 'T', 'r', 'k', 0, 0, static_cast<unsigned char>(track.size() >> 8),
                                  static_cast<unsigned char>(track.size() & 0xFF),
    };
    // clang-format on
    bytes.insert(bytes.end(), track.begin(), track.end());
    const std::optional<MidiTune> tune = ReadMidiTune(bytes);
    ASSERT_TRUE(tune.has_value());
    ASSERT_EQ(synth.LoadTune(*tune).English(), "");
    synth.Start();
    RenderSeconds(synth, 0.5);
    EXPECT_GT(stolen.count, 0);
}

}  // namespace
}  // namespace media::test
