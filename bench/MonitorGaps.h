// The engine's tune beside the reference client through one server: their silent gaps compared.
#pragma once

#include <string>

namespace bench {

// Through the server named by PULSE_SERVER, whose default sink is "bench" and which has a
// second null sink "reference": the engine's tune on the default sink and `paplay` of a tone
// (a WAVE file written into `scratch`) at its default buffer on the reference sink, at once;
// both monitors recorded, and runs of ≥ 1 ms of exact silence in both ears counted over the
// same `seconds`, first idle, then with one CPU kept busy by another process. A thread woken
// every millisecond meanwhile shows how late the machine wakes. Prints, idle then busy: the
// tune's gaps, its longest (ms), paplay's gaps, its longest (ms), wake-ups late by > 5 ms and
// > 10 ms, the worst (ms). Exits 1 when either sink was not heard.
int MeasureGapsBesideReference(double seconds, const std::string& scratch);

}  // namespace bench
