// The output's latency through a real sound server, as the server itself reports it.
#pragma once

namespace bench {

// Starts a private PulseAudio server with a null sink, plays the tune through the engine's own
// output and reads the stream's buffer latency and the sink's latency from the server, several
// times while it plays. Prints: buffer_ms sink_ms (medians of the readings); exits 1 when no
// server could be started.
int MeasureServerLatency();

}  // namespace bench
