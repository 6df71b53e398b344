// libFuzzer target: any bytes as the tune, taken the programs' way: the reading into one form
// (the check and the cut after the last track), the vetting, the hand-over to the player with the
// programs' settings and the presets it selects pinned, then played as the audio thread would
// (rates 0.7 and 6.0, Stop and Run). Nothing may crash, read out of bounds, or make one block cost
// more than a fraction of a second.
#include <time.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "format/StreamFormat.h"
#include "synth/MidiTune.h"
#include "synth/SoundFontLocator.h"
#include "synth/TuneSynth.h"

namespace {

// Far above a block's worst real cost (a few milliseconds), far below the faults it hunts
// (seconds, or forever), with room for the sanitizers and a loaded machine. Counted in the thread's
// own CPU time: on a loaded machine the wall clock also counts the time the thread waits for a
// core.
constexpr std::chrono::seconds kLongestBlock{1};

std::chrono::nanoseconds ThreadCpuTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// One synthesiser for the whole run: loading the SoundFont per input would be most of the time.
media::TuneSynth& Synth() {
    static const std::unique_ptr<media::TuneSynth> synth = [] {
        std::vector<std::filesystem::path> candidates = {"/usr/share/sounds/sf2/TimGM6mb.sf2"};
        for (const std::filesystem::path& candidate : media::DefaultSoundFontCandidates()) {
            candidates.push_back(candidate);
        }
        return std::make_unique<media::TuneSynth>(media::FindSoundFont(candidates),
                                                  media::stream::kSampleRate);
    }();
    return *synth;
}

void RenderBlocks(media::TuneSynth& synth, int blocks) {
    std::vector<float> block(2 * media::stream::kDeviceBlockFrames);
    for (int count = 0; count < blocks; ++count) {
        const std::chrono::nanoseconds start = ThreadCpuTime();
        synth.Render(block.data(), media::stream::kDeviceBlockFrames);
        if (ThreadCpuTime() - start > kLongestBlock) {
            std::fprintf(stderr, "a block took more than %lld s of CPU time\n",
                         static_cast<long long>(kLongestBlock.count()));
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > media::kLargestTuneBytes) {
        return 0;  // refused unread by the programs
    }
    const std::optional<media::MidiTune> tune =
        media::ReadMidiTune(std::vector<unsigned char>(data, data + size));
    if (!tune) {
        return 0;
    }
    media::TuneSynth& synth = Synth();
    if (!synth.LoadTune(*tune).empty()) {
        return 0;
    }
    synth.SetTempo(0.7);
    synth.Start();
    RenderBlocks(synth, 40);
    // One ear's transposition, held through whatever resets the tune makes.
    synth.SetTransposition(-600);
    synth.SetTempo(6.0);
    RenderBlocks(synth, 40);
    synth.SetTransposition(0);
    synth.Stop();
    RenderBlocks(synth, 2);
    synth.Start();
    RenderBlocks(synth, 20);
    return 0;
}
