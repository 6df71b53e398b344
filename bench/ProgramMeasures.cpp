// Start-up and memory of the real programs on Qt's offscreen platform, with the ready probe
// preloaded into each.
#include "ProgramMeasures.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

#include "ChildProcess.h"

namespace bench {

namespace {

std::vector<std::string> ProbeEnvironment(const ProgramPaths& paths, const std::string& out) {
    return {
        "QT_QPA_PLATFORM=offscreen",
        "LD_PRELOAD=" + paths.readyProbe,
        "ZUMO_PROBE_OUT=" + out,
        // The game reads its saved options at start: a clean place, the same every run.
        "XDG_CONFIG_HOME=" + paths.scratchDir + "/config",
        // A device that takes blocks at its pace on any machine, sound card or not.
        "SDL_AUDIODRIVER=dummy",
    };
}

void MeasureOnce(const ProgramPaths& paths, const std::string& program, StartUpStages& stages,
                 bool firstNote = false) {
    const std::string out = paths.scratchDir + "/ready";
    const std::string note = paths.scratchDir + "/note";
    std::remove(out.c_str());
    std::remove(note.c_str());
    std::vector<std::string> environment = ProbeEnvironment(paths, out);
    if (firstNote) {
        environment.push_back("ZUMO_PROBE_NOTE=" + note);
    }
    const ChildRun run = RunChild({program}, environment);
    if (firstNote) {
        long long noteAt = 0;
        std::ifstream(note) >> noteAt;
        if (run.exitStatus != 0 || noteAt == 0) {
            throw std::runtime_error(program + " did not play a note");
        }
        stages.firstNote.push_back(double(noteAt - run.startedAt) / 1e6);
    }
    long long applicationAt = 0;
    long long paintedAt = 0;
    long long readyAt = 0;
    std::ifstream(out) >> applicationAt >> paintedAt >> readyAt;
    if (run.exitStatus != 0 || readyAt == 0) {
        throw std::runtime_error(program + " did not report a shown window");
    }
    stages.application.push_back(double(applicationAt - run.startedAt) / 1e6);
    stages.painted.push_back(double(paintedAt - run.startedAt) / 1e6);
    stages.ready.push_back(double(readyAt - run.startedAt) / 1e6);
}

std::map<std::string, double> ResidentByMapping(const std::string& file) {
    std::map<std::string, double> mappings;
    std::ifstream in(file);
    double kb = 0;
    std::string name;
    while (in >> kb && std::getline(in >> std::ws, name)) {
        mappings[name] += kb / 1024.0;
    }
    return mappings;
}

// Each mapping's resident MB in the program beyond the same mapping in the minimal window.
std::vector<std::pair<double, std::string>> Above(const std::map<std::string, double>& program,
                                                  const std::map<std::string, double>& minimal) {
    std::vector<std::pair<double, std::string>> above;
    for (const auto& [name, mb] : program) {
        const auto base = minimal.find(name);
        above.emplace_back(mb - (base != minimal.end() ? base->second : 0.0), name);
    }
    std::sort(above.begin(), above.end(), std::greater<>());
    return above;
}

}  // namespace

StartUpRuns MeasureStartUp(const ProgramPaths& paths, int rounds) {
    StartUpRuns runs;
    for (int round = 0; round < rounds; ++round) {
        // The order turns each round, so no program always runs on a cache the others warmed.
        for (int slot = 0; slot < 3; ++slot) {
            switch ((round + slot) % 3) {
                case 0:
                    MeasureOnce(paths, paths.minimalWindow, runs.minimal);
                    break;
                case 1:
                    MeasureOnce(paths, paths.game, runs.game);
                    break;
                default:
                    MeasureOnce(paths, paths.guide, runs.guide, true);
                    break;
            }
        }
    }
    return runs;
}

MemoryRuns MeasureMemory(const ProgramPaths& paths, int rounds, int seconds) {
    MemoryRuns runs;
    const std::string play = "ZUMO_PROBE_PLAY_SECONDS=" + std::to_string(seconds);
    for (int round = 0; round < rounds; ++round) {
        auto environment = [&](const std::string& name, bool pressF5) {
            std::vector<std::string> variables =
                ProbeEnvironment(paths, paths.scratchDir + "/ready-" + name);
            variables.push_back(play);
            if (pressF5) {
                variables.push_back("ZUMO_PROBE_KEY=F5");
            }
            variables.push_back("ZUMO_PROBE_SMAPS=" + paths.scratchDir + "/smaps-" + name);
            return variables;
        };
        // F5 starts a game, and with it the tune; the guide plays from its first page.
        Child minimal({paths.minimalWindow}, environment("minimal", false));
        Child game({paths.game}, environment("game", true));
        Child guide({paths.guide}, environment("guide", false));
        runs.minimal.push_back(minimal.Finish().peakResidentMb);
        const ChildRun gameRun = game.Finish();
        const ChildRun guideRun = guide.Finish();
        runs.game.push_back(gameRun.peakResidentMb);
        runs.gameCpu.push_back(gameRun.cpuSeconds);
        runs.guide.push_back(guideRun.peakResidentMb);
        runs.guideAboveMinimal = Above(ResidentByMapping(paths.scratchDir + "/smaps-guide"),
                                       ResidentByMapping(paths.scratchDir + "/smaps-minimal"));
        runs.guideCpu.push_back(guideRun.cpuSeconds);
    }
    return runs;
}

}  // namespace bench
