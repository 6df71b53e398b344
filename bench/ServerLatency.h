// The output's latency through a real sound server, as the server itself reports it.
#pragma once

#include <string>

namespace bench {

// Starts a private server ("pulseaudio", or "pipewire" with its PulseAudio interface) with a null
// sink as the default output, then measures as MeasureServerCueLatency does. Exits 1 when no
// server could be started.
int MeasureServerLatency(const std::string& kind);
// The same server, then turns timed to its sink's monitor as MeasureTurnsAtMonitor does.
int MeasureServerTurns(const std::string& kind);
// The same server, then changes of tempo timed to its sink's monitor as MeasureTempoAtMonitor
// does.
int MeasureServerTempo(const std::string& kind);
// The same server, then the gaps of `seconds` of paplay alone and of the tune after it, with the
// graph's cycle under each, as MeasureGapsAfterReference counts them.
int MeasureServerGaps(const std::string& kind, double seconds);

}  // namespace bench
