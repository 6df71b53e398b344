// A step's change of tempo as the listener hears it: from the engine's call to the sink's monitor.
#pragma once

#include <string>

namespace bench {

// Through the default sink "bench" of the server named by PULSE_SERVER: the engine plays a tune
// of regular notes (written into `scratch` and found there as the programs find a tune in their
// working directory) and its rate is switched between 1 and 6 ten times. Prints: median and
// worst (ms) from SetRate to the first sample played at the new tempo, as the note onsets heard
// at the monitor place it; the number of changes found; the output's reported queue (ms).
// Exits 1 when fewer than half the changes could be placed.
// The monitor is read in pieces of `pieceFrames` (TimingPieceFrames).
int MeasureTempoAtMonitor(const std::string& scratch, int pieceFrames);

}  // namespace bench
