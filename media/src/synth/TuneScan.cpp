// The tune's notes, the busiest stretch of it, and the presets it selects.
#include "synth/TuneScan.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>

namespace media {

namespace {

constexpr std::uint32_t kDefaultMicrosecondsPerBeat = 500000;
constexpr int kChannels = 16;
constexpr int kDrumBank = 128;
constexpr unsigned char kBankSelect = 0;

struct Tempo {
    std::uint64_t tick;
    std::uint32_t microsecondsPerBeat;
};

bool IsChannelMessage(const MidiEvent& event, unsigned char kind) {
    return event.status < 0xF0 && (event.status & 0xF0u) == kind;
}

// The seconds at each of the sorted ticks, through the tempo map.
std::vector<double> SecondsAt(const std::vector<std::uint64_t>& ticks, std::vector<Tempo> tempos,
                              unsigned ticksPerBeat) {
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });
    std::vector<double> seconds;
    seconds.reserve(ticks.size());
    std::size_t next = 0;
    std::uint64_t segmentTick = 0;
    double segmentSeconds = 0.0;
    double secondsPerTick = kDefaultMicrosecondsPerBeat * 1e-6 / ticksPerBeat;
    for (std::uint64_t tick : ticks) {
        while (next < tempos.size() && tempos[next].tick <= tick) {
            segmentSeconds += double(tempos[next].tick - segmentTick) * secondsPerTick;
            segmentTick = tempos[next].tick;
            secondsPerTick = tempos[next].microsecondsPerBeat * 1e-6 / ticksPerBeat;
            ++next;
        }
        seconds.push_back(segmentSeconds + double(tick - segmentTick) * secondsPerTick);
    }
    return seconds;
}

// The most of the sorted times in any stretch of the given length.
std::size_t BusiestWindow(const std::vector<double>& seconds, double windowSeconds) {
    std::size_t busiest = 0;
    std::size_t first = 0;
    for (std::size_t last = 0; last < seconds.size(); ++last) {
        while (seconds[last] - seconds[first] >= windowSeconds) {
            ++first;
        }
        busiest = std::max(busiest, last - first + 1);
    }
    return busiest;
}

// A program change selects the preset of its channel's bank, or, when the SoundFont has none
// there, the same program in bank 0 (the fallbacks to program 0 are the presets every reset
// selects, loaded anyway). Banks and programs may come in any order, so every bank the channel
// selects is paired with every program it selects; and since a system exclusive message can
// make any channel a drum part, the drum kit of each program number is counted too.
std::vector<TunePreset> SelectedPresets(const MidiTune& tune) {
    std::array<std::set<int>, kChannels> banks;
    std::array<std::set<int>, kChannels> programs;
    for (std::set<int>& channelBanks : banks) {
        channelBanks.insert(0);
    }
    for (const MidiTrack& track : tune.tracks) {
        for (const MidiEvent& event : track.events) {
            const int channel = event.status & 0x0F;
            if (IsChannelMessage(event, 0xB0) && event.first == kBankSelect) {
                banks[channel].insert(event.second);
            } else if (IsChannelMessage(event, 0xC0)) {
                programs[channel].insert(event.first);
            }
        }
    }
    std::set<TunePreset> presets;
    for (int channel = 0; channel < kChannels; ++channel) {
        for (int program : programs[channel]) {
            for (int bank : banks[channel]) {
                presets.insert({bank, program});
            }
            presets.insert({kDrumBank, program});
        }
    }
    return {presets.begin(), presets.end()};
}

}  // namespace

std::optional<TuneShape> ScanTune(const MidiTune& tune) {
    // SMPTE frames (top bit set) or no ticks at all.
    if (tune.division == 0 || (tune.division & 0x8000u) != 0) {
        return std::nullopt;
    }
    TuneShape shape;
    std::vector<std::uint64_t> eventTicks;
    std::vector<Tempo> tempos;
    std::uint64_t lastTick = 0;
    for (const MidiTrack& track : tune.tracks) {
        lastTick = std::max(lastTick, track.endTick);
        for (const MidiEvent& event : track.events) {
            if (event.IsTempo()) {
                tempos.push_back({event.tick, event.microsecondsPerBeat});
            }
            if (event.status == kMetaEvent) {
                continue;
            }
            eventTicks.push_back(event.tick);
            if (IsChannelMessage(event, 0x90) && event.second != 0) {
                ++shape.noteOns;
            }
        }
    }
    std::sort(eventTicks.begin(), eventTicks.end());
    eventTicks.push_back(lastTick);  // the tune's end, for its length
    std::vector<double> seconds = SecondsAt(eventTicks, tempos, tune.division);
    const double tuneSeconds = seconds.back();
    seconds.pop_back();
    eventTicks.pop_back();
    shape.busiestBlockEvents = BusiestWindow(seconds, kBusiestWindowSeconds);
    // A tune shorter than the window plays more than once in it: once per 64-frame step of the
    // synthesiser at most, eight in a block.
    if (tuneSeconds < kBusiestWindowSeconds) {
        shape.busiestBlockEvents = eventTicks.size() * 8;
    }
    shape.presets = SelectedPresets(tune);
    return shape;
}

}  // namespace media
