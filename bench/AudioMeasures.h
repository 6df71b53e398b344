// The audio measurements, each run in a child process of its own (one audio engine per
// process); each prints its figures on one line of standard output.
#pragma once

#include <string>

namespace bench {

// Through a real SDL device: the time from a balance or rate call to the end of the first block
// rendered with it, over 240 changes while the tune plays near rate 6.0.
// Prints: p50_ms p99_ms max_ms underruns blocks mean_period_ms
int MeasureCueLatency(int framesPerBuffer);

// The same changes through the engine's own output with no driver named, as the programs play:
// through the sound server when one answers. Adds the median of what the server reports queued
// for the stream (its buffer and the sink's), read after each change.
// Prints: p50_ms p99_ms max_ms queued_median_ms driver
int MeasureServerCueLatency();

// Offline: the mixer's time per 512-frame block with the tune at `rate` and an effect mixing in.
// Prints: p50_us p99_us max_us
int MeasureCallbackCost(double rate);

// Offline: renders `seconds` of the tune at `rate` through the mixer into a raw float file, as
// `fluidsynth -F` does; the caller measures the process's CPU time.
int RenderOffline(double rate, double seconds, const std::string& outputFile);

// Offline: the anonymous memory the synthesiser holds once the SoundFont and the project's tune
// are loaded and two seconds have played at rate 6, as the programs hold it (libraries loaded
// first, the loading's scratch given back).
// Prints: synthesiser_anonymous_mb
int MeasureSynthMemory();

// Through a real SDL device: how far a waited effect's return is from its length.
// Prints: worst_error_ms mean_error_ms plays
int MeasureEffectTiming();

}  // namespace bench
