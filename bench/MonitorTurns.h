// A turn as the listener hears it: from the engine's call to the sink's monitor of a sound server.
#pragma once

namespace bench {

// Through the default sink of the server named by PULSE_SERVER (a private one, with the null sink
// "bench"): first 12 turns of a plain libpulse stream whose queue is pinned (the method's check:
// they must come out near the queue the server reports), then 12 turns of the engine's tune from
// fully left to fully right and back. Prints: check median, worst, reported latency; engine
// median, worst, the output's reported queue (ms). Exits 1 when the monitor cannot be recorded.
// The monitor is read in pieces of `pieceFrames` (TimingPieceFrames).
int MeasureTurnsAtMonitor(int pieceFrames);

}  // namespace bench
