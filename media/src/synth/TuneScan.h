// Looks over a tune read into its one form to see what playing it would cost and need.
#pragma once

#include <compare>
#include <cstddef>
#include <optional>
#include <vector>

#include "synth/MidiTune.h"

namespace media {

// A SoundFont preset as the synthesiser selects it.
struct TunePreset {
    int bank;
    int program;
    auto operator<=>(const TunePreset&) const = default;
};

struct TuneShape {
    std::size_t noteOns = 0;
    // The most events the synthesiser would have to take in one output block at the fastest
    // rate the game plays at: what bounds the audio thread's work for that block.
    std::size_t busiestBlockEvents = 0;
    // Every preset a program change of the tune can select, sorted, each once.
    std::vector<TunePreset> presets;
};

// The tune at rate 1 in a window this long reaches the synthesiser within one 512-frame block
// at rate 6, the fastest the game plays at.
constexpr double kBusiestWindowSeconds = 6.0 * 512.0 / 48000.0;

// The most events one output block may bring: a few milliseconds of the synthesiser's time at
// worst, a fraction of the block's period. Real tunes stay far under a hundred. The reader stops
// a track at this many events at one tick, so such a track is always over it.
constexpr std::size_t kBusiestBlockEvents = kMostEventsAtOneTick;

// Null when the tune's time is not counted in ticks a beat (the synthesiser reads no other time
// division).
std::optional<TuneShape> ScanTune(const MidiTune& tune);

}  // namespace media
