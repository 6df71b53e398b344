// The engine's tune through one server, against the reference client alone there before it.
#pragma once

#include <functional>
#include <string>

namespace bench {

// The graph's cycle in frames while something plays, measured from the server itself; 0 where
// the server has no graph (PulseAudio).
using GraphQuantum = std::function<int()>;

// Through the server named by PULSE_SERVER, whose default sink is "bench": first `paplay` of a
// tone (a WAVE file written into `scratch`) alone at its default buffer, then, once it has
// ended, the engine's tune; the sink's monitor recorded, and runs of ≥ 1 ms of exact silence in
// both ears counted over `seconds` of each, idle, then with one CPU kept busy by another
// process. Neither plays beside the other: each runs the graph at its own cycle. A thread woken
// every millisecond meanwhile shows how late the machine wakes. Prints, idle then busy: the
// tune's gaps, its longest (ms), paplay's gaps, its longest (ms), wake-ups late by > 5 ms and
// > 10 ms during the tune, the worst (ms); then the graph's quantum (frames) under paplay idle
// and busy and under the tune idle and busy. Exits 1 when either was not heard.
int MeasureGapsAfterReference(double seconds, const std::string& scratch,
                              const GraphQuantum& quantum);

}  // namespace bench
