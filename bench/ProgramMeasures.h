// The two programs measured from outside, side by side with the minimal window.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace bench {

struct ProgramPaths {
    std::string minimalWindow;
    std::string game;
    std::string guide;
    std::string readyProbe;  // the LD_PRELOAD library
    std::string scratchDir;
};

// Milliseconds from process start, per round: to the application object, to the first paint
// of the window, and to ready for keys (the event loop has caught up after that paint); for the
// guide also to its first note (the first block that is not silence handed to the device).
struct StartUpStages {
    std::vector<double> application, painted, ready, firstNote;
};
struct StartUpRuns {
    StartUpStages minimal, game, guide;
};
StartUpRuns MeasureStartUp(const ProgramPaths& paths, int rounds);

// Peak resident memory (MB) and CPU seconds after `seconds` of play, the three side by side.
struct MemoryRuns {
    std::vector<double> minimal, game, guide;
    std::vector<double> gameCpu, guideCpu;
    // What the guide holds resident beyond the minimal window at the end of the last round, in
    // MB by mapping name, largest first.
    std::vector<std::pair<double, std::string>> guideAboveMinimal;
};
MemoryRuns MeasureMemory(const ProgramPaths& paths, int rounds, int seconds);

}  // namespace bench
