// Walks the events of a standard MIDI file to see what playing it would cost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace media {

struct TuneShape {
    std::size_t noteOns = 0;
    // The most events the synthesiser would have to take in one output block at the fastest
    // rate the game plays at: what bounds the audio thread's work for that block.
    std::size_t busiestBlockEvents = 0;
};

// The tune at rate 1 in a window this long reaches the synthesiser within one 512-frame block
// at rate 6, the fastest the game plays at.
constexpr double kBusiestWindowSeconds = 6.0 * 512.0 / 48000.0;

// The most events one output block may bring: a few milliseconds of the synthesiser's time at
// worst, a fraction of the block's period. Real tunes stay far under a hundred.
constexpr std::size_t kBusiestBlockEvents = 1024;

// Null when the bytes are not a standard MIDI file of ticks a beat (the synthesiser reads no
// other time division). Events are read as far as they make sense: the synthesiser judges the
// rest. Stops early, with busiestBlockEvents above the limit, once a track holds more than
// kBusiestBlockEvents events at one tick.
std::optional<TuneShape> ScanTune(const std::vector<unsigned char>& midi);

}  // namespace media
