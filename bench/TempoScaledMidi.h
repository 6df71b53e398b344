// Writes the copy of a standard MIDI file that plays `factor` times faster, for the stock tools.
#pragma once

#include <vector>

namespace bench {

// Every tempo event's microseconds per beat divided by `factor`; everything else unchanged.
// Throws std::runtime_error when the file is not a standard MIDI file it can walk through.
std::vector<unsigned char> TempoScaledMidi(std::vector<unsigned char> midi, double factor);

}  // namespace bench
