// Synthesis cost: the engine rendering offline against the stock command-line synthesisers.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct SynthesisPaths {
    std::string benchProgram;  // this program, for its offline render
    std::string tune;          // the game's MIDI file
    std::string soundFont;
    std::string scratchDir;
};

// CPU seconds per second of tune rendered, one value per round for each renderer.
struct SynthesisRuns {
    std::vector<double> engine, fluidsynth, timidity;
    // Seconds of audio each wrote in the last round: the same tune at the same tempo.
    double engineSeconds = 0, fluidsynthSeconds = 0, timiditySeconds = 0;
};

// `copies` loops of the tune at `rate` (the stock tools get a tempo-scaled copy, repeated).
SynthesisRuns MeasureSynthesis(const SynthesisPaths& paths, double rate, double tuneSeconds,
                               int copies, int rounds);

}  // namespace bench
