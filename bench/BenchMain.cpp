// The benchmark: with no arguments runs every measurement (each in child processes, the stock
// tools and the yardstick window side by side) and prints one Markdown table; with a
// measurement's name it is one of those children.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "AudioMeasures.h"
#include "ChildProcess.h"
#include "ProgramMeasures.h"
#include "SchedulingStalls.h"
#include "ServerLatency.h"
#include "Stats.h"
#include "SynthesisMeasures.h"
#include "synth/SoundFontLocator.h"

namespace {

using bench::Format;
using bench::Spread;
using bench::SpreadOf;

// The tune loops every 19.2 s at its own tempo of 100 beats a minute.
constexpr double kTuneSeconds = 19.2;
constexpr double kBufferMs512 = 512 * 1000.0 / 48000;
constexpr double kBufferMs256 = 256 * 1000.0 / 48000;
// Both programs ready for keys about as soon as a bare window, and within a tenth of a second.
constexpr double kReadyRatioGoal = 1.3;
constexpr double kReadyMsGoal = 100;
// The guide's ready time when its first Run still waited for the SoundFont: its tune must not
// start later than that.
constexpr double kFirstNoteMsGoal = 177;

void Progress(const std::string& what) {
    std::fprintf(stderr, "bench: %s\n", what.c_str());
}

std::vector<double> Numbers(const std::string& line) {
    std::istringstream in(line);
    std::vector<double> numbers;
    for (double value = 0; in >> value;) {
        numbers.push_back(value);
    }
    return numbers;
}

// Runs this program as a measuring child `rounds` times; one row of numbers per round.
std::vector<std::vector<double>> ChildRounds(const std::string& self,
                                             const std::vector<std::string>& arguments,
                                             int rounds) {
    std::vector<std::vector<double>> rows;
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::string> command = {self};
        command.insert(command.end(), arguments.begin(), arguments.end());
        const bench::ChildRun run = bench::RunChild(command);
        if (run.exitStatus != 0) {
            throw std::runtime_error("measurement failed: " + arguments.front());
        }
        rows.push_back(Numbers(run.standardOutput));
    }
    return rows;
}

std::vector<double> Column(const std::vector<std::vector<double>>& rows, std::size_t column) {
    std::vector<double> values;
    for (const auto& row : rows) {
        values.push_back(row.at(column));
    }
    return values;
}

std::vector<double> Ratios(const std::vector<double>& top, const std::vector<double>& bottom) {
    std::vector<double> ratios;
    for (std::size_t index = 0; index < top.size() && index < bottom.size(); ++index) {
        ratios.push_back(top[index] / bottom[index]);
    }
    return ratios;
}

std::vector<double> Scaled(std::vector<double> values, double factor) {
    for (double& value : values) {
        value *= factor;
    }
    return values;
}

double Sum(const std::vector<double>& values) {
    double sum = 0;
    for (double value : values) {
        sum += value;
    }
    return sum;
}

const char* Verdict(bool met) {
    return met ? "met" : "**missed**";
}

struct Table {
    std::string text =
        "| Figure | This project | Side by side | Ratio | Goal | |\n"
        "|---|---|---|---|---|---|\n";
    void Row(const std::string& figure, const std::string& ours, const std::string& theirs,
             const std::string& ratio, const std::string& goal, bool met) {
        text += "| " + figure + " | " + ours + " | " + theirs + " | " + ratio + " | " + goal +
                " | " + Verdict(met) + " |\n";
    }
    // A figure with no goal of its own: a reference for the rows beside it.
    void Reference(const std::string& figure, const std::string& ours) {
        text += "| " + figure + " | " + ours + " | | | none (a reference) | |\n";
    }
};

std::string MachineLine() {
    std::string model = "unknown CPU";
    std::FILE* cpuinfo = std::fopen("/proc/cpuinfo", "r");
    char line[512];
    while (cpuinfo != nullptr && std::fgets(line, sizeof line, cpuinfo) != nullptr) {
        const std::string text = line;
        if (text.rfind("model name", 0) == 0) {
            model = text.substr(text.find(':') + 2);
            model.pop_back();
            break;
        }
    }
    if (cpuinfo != nullptr) {
        std::fclose(cpuinfo);
    }
    char date[64] = "";
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M %Z", std::localtime(&now));
    return std::string(date) + ", " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) +
           " CPUs (nproc), " + model;
}

// The engine's own figures: cue latency, callback cost, synthesis cost, effect timing.
void AudioRows(const std::string& self, const std::string& scratch, const std::string& soundFont,
               Table& table) {
    char cell[320];
    auto text = [&](const char* format, auto... values) {
        std::snprintf(cell, sizeof cell, format, values...);
        return std::string(cell);
    };
    Progress("cue latency through SDL's silent device (3 runs of 240 changes, 512 and 256 frames)");
    for (int frames : {512, 256}) {
        const auto rows = ChildRounds(self, {"cue", std::to_string(frames)}, 3);
        const double bufferMs = frames == 512 ? kBufferMs512 : kBufferMs256;
        const Spread p99 = SpreadOf(Column(rows, 1));
        const double underruns = Sum(Column(rows, 3));
        table.Row(
            text("Cue latency, %d frames: p99 of 240 changes at rate 6 (ms)", frames),
            Format(p99, 2) + text("; p50 %.2f, max %.2f; %.0f underruns in %.0f blocks",
                                  SpreadOf(Column(rows, 0)).median, SpreadOf(Column(rows, 2)).max,
                                  underruns, Sum(Column(rows, 4))),
            "", "", text("≤ %.1f ms%s", bufferMs, frames == 256 ? ", no underrun" : ""),
            p99.median <= bufferMs && (frames == 512 || underruns == 0));
    }

    Progress("scheduling stalls: a real-time thread woken every millisecond for 20 s");
    {
        const auto rows = ChildRounds(self, {"stalls", "20"}, 1);
        const std::vector<double>& row = rows.at(0);
        // The machine's own reference for the sound server rows below: a stall longer than the
        // server's queue is a gap for any client, whatever it does.
        table.Reference(
            "Scheduling: wake-ups of a real-time thread late by > 2 / 5 / 10 / 20 ms in 20 s",
            text("%.0f / %.0f / %.0f / %.0f; worst %.1f ms%s", row.at(0), row.at(1), row.at(2),
                 row.at(3), row.at(4), row.at(5) != 0 ? "" : " (real-time priority refused)"));
    }

    Progress("latency through private PulseAudio and PipeWire servers (3 runs of 240 changes)");
    for (const auto& [kind, name] :
         {std::pair{"pulseaudio", "PulseAudio"}, std::pair{"pipewire", "PipeWire"}}) {
        const auto rows = ChildRounds(self, {"server", kind}, 3);
        std::vector<double> total;
        for (const auto& row : rows) {
            total.push_back(row.at(1) + row.at(3));
        }
        // What a change that waits for the queue costs (a step's change of tempo): the cue
        // latency plus what the server holds queued for the stream (its buffer and the sink's, as
        // pa_stream_get_latency reports it). Turns, effects, Stop and Run are written over the
        // queue instead: the monitor rows time those. A card adds its own hardware buffer, the
        // same for any program.
        const Spread sum = SpreadOf(total);
        const double longestQueueMs = 200.0;
        table.Row(text("Through %s, a change that waits for the queue: cue p99 + median server "
                       "queue (ms)",
                       name),
                  Format(sum, 1) +
                      text("; cue p50 %.1f, p99 %.1f; queue %.1f", SpreadOf(Column(rows, 0)).median,
                           SpreadOf(Column(rows, 1)).median, SpreadOf(Column(rows, 3)).median),
                  "", "", "within the longest queue (200 ms) + 20 ms",
                  sum.median <= longestQueueMs + 20.0);
    }

    Progress("turns heard at the sink's monitor through each server (3 runs of 12 turns)");
    for (const auto& [kind, name, medianGoal, worstGoal] :
         {std::tuple{"pulseaudio", "PulseAudio", 30.0, 40.0},
          std::tuple{"pipewire", "PipeWire", 50.0, 60.0}}) {
        const auto rows = ChildRounds(self, {"server-turns", kind}, 3);
        // From the engine's SetBalance to the first 5 ms piece of the monitor louder in the new
        // ear. The method is checked in the same run on a plain stream whose queue is pinned at
        // 60 ms: its turns must come out near the latency the server reports for it.
        const Spread median = SpreadOf(Column(rows, 3));
        const Spread worst = SpreadOf(Column(rows, 4));
        table.Row(text("A turn heard at %s's monitor: median / worst of 12 (ms)", name),
                  Format(median, 1) +
                      text(" / %.1f; queue %.1f; check: a 60 ms stream %.1f / %.1f, reported %.1f",
                           worst.median, SpreadOf(Column(rows, 5)).median,
                           SpreadOf(Column(rows, 0)).median, SpreadOf(Column(rows, 1)).median,
                           SpreadOf(Column(rows, 2)).median),
                  "", "", text("≤ %.0f / %.0f ms from the key, idle", medianGoal, worstGoal),
                  median.median <= medianGoal && worst.median <= worstGoal);
    }

    Progress("changes of tempo heard at the sink's monitor through each server (3 runs of 10)");
    for (const auto& [kind, name, medianGoal, worstGoal] :
         {std::tuple{"pulseaudio", "PulseAudio", 40.0, 60.0},
          std::tuple{"pipewire", "PipeWire", 60.0, 75.0}}) {
        const auto rows = ChildRounds(self, {"server-tempo", kind}, 3);
        // From the engine's SetRate (1 to 6 and back) to the first sample at the new tempo, as
        // the onsets of a tune of regular clicks place it in the monitor. The tune is rendered
        // again from the rewrite's first block, as a turn is mixed again, so the change does not
        // wait for what the server holds queued (the queue is printed beside it); the method adds
        // a 5 ms piece and the recorder's path, as in the turn row.
        const Spread median = SpreadOf(Column(rows, 0));
        const Spread worst = SpreadOf(Column(rows, 1));
        table.Row(
            text("A step's change of tempo heard at %s's monitor: median / worst of 10 (ms)", name),
            Format(median, 1) + text(" / %.1f; %.0f of 10 placed; queue %.1f", worst.median,
                                     SpreadOf(Column(rows, 2)).median,
                                     SpreadOf(Column(rows, 3)).median),
            "", "", text("≤ %.0f / %.0f ms", medianGoal, worstGoal),
            median.median <= medianGoal && worst.median <= worstGoal);
    }

    Progress("silent gaps in 60 s through each server, paplay alone then the tune, idle and busy");
    for (const auto& [kind, name] :
         {std::pair{"pulseaudio", "PulseAudio"}, std::pair{"pipewire", "PipeWire"}}) {
        const std::vector<double> row = ChildRounds(self, {"server-gaps", kind, "60"}, 1).at(0);
        // Runs of at least 1 ms of exact silence in both ears at the default sink's monitor:
        // paplay (its default buffer) alone over 60 s idle and 60 s busy, then the tune over the
        // same; neither beside the other, so each runs the graph at its own cycle. The wake-ups
        // of a real-time thread late by more than 5 and 10 ms during the tune's stretches, and
        // the graph's quantum under each (PipeWire's profiler; 0 where there is no graph).
        const double idleGaps = row.at(0);
        const double busyGaps = row.at(7);
        const auto quanta = text("; quantum paplay %.0f / %.0f, the tune %.0f / %.0f frames",
                                 row.at(14), row.at(15), row.at(16), row.at(17));
        table.Row(text("Silent gaps through %s in 60 s, idle / one CPU busy", name),
                  text("%.0f (longest %.1f ms) / %.0f (%.1f ms)", idleGaps, row.at(1), busyGaps,
                       row.at(8)) +
                      (row.at(16) > 0 ? quanta : std::string()),
                  text("paplay alone before it %.0f (%.1f ms) / %.0f (%.1f ms); wake-ups late "
                       "> 5 / 10 ms: %.0f / %.0f, worst %.1f; busy %.0f / %.0f, worst %.1f",
                       row.at(2), row.at(3), row.at(9), row.at(10), row.at(4), row.at(5), row.at(6),
                       row.at(11), row.at(12), row.at(13)),
                  "", "0 / 0 (so never more than paplay's)", idleGaps <= 0 && busyGaps <= 0);
    }

    Progress("audio callback cost offline (5 runs of 3000 blocks, rates 1 and 6, effect on)");
    for (double rate : {1.0, 6.0}) {
        const auto rows = ChildRounds(self, {"callback", std::to_string(rate)}, 5);
        const std::vector<double> percent = Scaled(Column(rows, 1), 0.1 / kBufferMs512);
        const Spread share = SpreadOf(percent);
        table.Row(text("Audio callback, rate %.0f + effect: p99 per 512-frame block (µs)", rate),
                  Format(SpreadOf(Column(rows, 1)), 1) + text("; p50 %.1f, max %.0f",
                                                              SpreadOf(Column(rows, 0)).median,
                                                              SpreadOf(Column(rows, 2)).max),
                  "", Format(share, 2) + " % of the period", "≤ 5 % of 10.7 ms",
                  share.median <= 5.0);
    }

    Progress("synthesis cost against fluidsynth -F and timidity (5 rounds per rate)");
    const bench::SynthesisPaths synthesisPaths{self, ZUMO_BENCH_DATA_DIR "/back.mid", soundFont,
                                               scratch};
    for (double rate : {1.0, 6.0}) {
        const int copies = rate == 1.0 ? 3 : 18;
        const bench::SynthesisRuns runs =
            bench::MeasureSynthesis(synthesisPaths, rate, kTuneSeconds, copies, 5);
        const Spread ratio = SpreadOf(Ratios(runs.engine, runs.fluidsynth));
        table.Row(text("Synthesis, rate %.0f: CPU ms per s of tune (s written: %.1f / %.1f / %.1f)",
                       rate, runs.engineSeconds, runs.fluidsynthSeconds, runs.timiditySeconds),
                  Format(SpreadOf(Scaled(runs.engine, 1000)), 2),
                  "fluidsynth -F " + Format(SpreadOf(Scaled(runs.fluidsynth, 1000)), 2) +
                      "; timidity " + Format(SpreadOf(Scaled(runs.timidity, 1000)), 2),
                  Format(ratio, 2) + " (timidity: " +
                      Format(SpreadOf(Ratios(runs.engine, runs.timidity)), 2) + ")",
                  "≤ 1.0 to fluidsynth", ratio.median <= 1.0);
    }

    Progress("waited effects through SDL's silent device (3 runs of 9 plays)");
    {
        const auto rows = ChildRounds(self, {"effect"}, 3);
        const Spread worst = SpreadOf(Column(rows, 0));
        table.Row("Effect timing: waited return − length, worst of 9 plays (ms)",
                  Format(worst, 2) + text("; mean %.2f", SpreadOf(Column(rows, 1)).median), "", "",
                  "within ±10.7 ms", std::abs(worst.median) <= kBufferMs512);
    }
}

// Start-up and memory of both programs against the minimal window: the table's rows, and the
// guide's resident memory by mapping.
std::string ProgramRows(const std::string& self, const std::string& scratch, double soundFontMb,
                        Table& table) {
    const std::filesystem::path bin = std::filesystem::path(self).parent_path();
    std::string residentByMapping;
    char cell[160];
    auto text = [&](const char* format, auto... values) {
        std::snprintf(cell, sizeof cell, format, values...);
        return std::string(cell);
    };
    const bench::ProgramPaths programs{(bin / "zumo_minimal_window").string(),
                                       (bin / "zumobuster").string(), (bin / "zumohelp").string(),
                                       ZUMO_READY_PROBE, scratch};
    Progress("start-up on the offscreen platform (15 rounds of the three programs)");
    {
        const bench::StartUpRuns runs = bench::MeasureStartUp(programs, 15);
        // Where the time goes: before the application object, to the first paint, after it.
        auto stages = [&](const bench::StartUpStages& program) {
            return text("%.0f / %.0f / %.0f", SpreadOf(program.application).median,
                        SpreadOf(program.painted).median, SpreadOf(program.ready).median);
        };
        const std::string minimal = "minimal window " + Format(SpreadOf(runs.minimal.ready), 1) +
                                    "; stages " + stages(runs.minimal);
        for (const auto& [name, program] :
             {std::pair{"zumobuster", runs.game}, std::pair{"zumohelp", runs.guide}}) {
            const Spread ratio = SpreadOf(Ratios(program.ready, runs.minimal.ready));
            const Spread ready = SpreadOf(program.ready);
            table.Row(std::string("Start-up to ready for keys, ") + name + " (ms)",
                      Format(ready, 1) + "; stages " + stages(program), minimal, Format(ratio, 2),
                      text("≤ %.1f× and < %.0f ms", kReadyRatioGoal, kReadyMsGoal),
                      ratio.median <= kReadyRatioGoal && ready.median < kReadyMsGoal);
        }
        // The guide is ready before its SoundFont; its tune must not come later than the guide
        // was ready when it waited for the SoundFont.
        const Spread note = SpreadOf(runs.guide.firstNote);
        table.Row(
            "Start-up to the first note, zumohelp (ms): first block not silent handed to "
            "the device",
            Format(note, 1), minimal,
            Format(SpreadOf(Ratios(runs.guide.firstNote, runs.minimal.ready)), 2),
            text("≤ %.0f ms", kFirstNoteMsGoal), note.median <= kFirstNoteMsGoal);
    }

    Progress("peak memory after 30 s of play (3 rounds, the three programs side by side)");
    {
        const bench::MemoryRuns runs = bench::MeasureMemory(programs, 3, 30);
        const Spread minimal = SpreadOf(runs.minimal);
        const double budget = minimal.median + soundFontMb + 10;
        for (const auto& [name, peaks, cpu] : {std::tuple{"zumobuster", runs.game, runs.gameCpu},
                                               std::tuple{"zumohelp", runs.guide, runs.guideCpu}}) {
            const Spread peak = SpreadOf(peaks);
            table.Row(std::string("Peak memory after 30 s of play, ") + name + " (MB)",
                      Format(peak, 1) + text("; %.1f CPU s in the 30 s", SpreadOf(cpu).median),
                      "minimal window " + Format(minimal, 1),
                      text("+%.1f MB", peak.median - minimal.median),
                      text("≤ +%.1f MB (%.1f MB SoundFont + 10 MB): ≤ %.1f",
                           budget - minimal.median, soundFontMb, budget),
                      peak.median <= budget);
        }
        // Where the guide's memory beyond the minimal window's is, for a miss to be bounded by
        // name, and how much of the nameless part the synthesiser holds.
        const std::vector<double> synth = Column(ChildRounds(self, {"synth-memory"}, 1), 0);
        residentByMapping = text(
            "zumohelp after 30 s of play, resident MB above the minimal window's, by mapping "
            "(the synthesiser alone holds %.1f MB of nameless memory):",
            synth.empty() ? 0.0 : synth.front());
        for (const auto& [mb, name] : runs.guideAboveMinimal) {
            if (mb >= 0.1) {
                residentByMapping += text(" %s %.1f;", name.c_str(), mb);
            }
        }
    }
    return residentByMapping;
}

// With programsOnly, only the start-up and memory rows (about a minute and a half).
int RunAll(const std::string& self, bool programsOnly) {
    const std::string scratch =
        std::filesystem::temp_directory_path() / ("zumo-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch + "/config");
    const std::string soundFont = media::FindSoundFont(media::DefaultSoundFontCandidates());
    const double soundFontMb = double(std::filesystem::file_size(soundFont)) / (1024.0 * 1024.0);
    Table table;
    if (!programsOnly) {
        AudioRows(self, scratch, soundFont, table);
    }
    const std::string residentByMapping = ProgramRows(self, scratch, soundFontMb, table);
    std::filesystem::remove_all(scratch);

    std::printf("Measured %s. Figures: median [min–max] over the runs; ratios per round.\n\n",
                MachineLine().c_str());
    std::printf("%s", table.text.c_str());
    std::printf("\n%s\n", residentByMapping.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::string self = std::filesystem::canonical("/proc/self/exe").string();
        const std::string command = argc > 1 ? argv[1] : "";
        if (command.empty()) {
            return RunAll(self, false);
        }
        if (command == "programs") {
            return RunAll(self, true);
        }
        if (command == "cue" && argc == 3) {
            return bench::MeasureCueLatency(std::atoi(argv[2]));
        }
        if (command == "callback" && argc == 3) {
            return bench::MeasureCallbackCost(std::atof(argv[2]));
        }
        if (command == "render" && argc == 5) {
            return bench::RenderOffline(std::atof(argv[2]), std::atof(argv[3]), argv[4]);
        }
        if (command == "server" && argc == 3) {
            return bench::MeasureServerLatency(argv[2]);
        }
        if (command == "server-turns" && argc == 3) {
            return bench::MeasureServerTurns(argv[2]);
        }
        if (command == "server-tempo" && argc == 3) {
            return bench::MeasureServerTempo(argv[2]);
        }
        if (command == "server-gaps" && argc == 4) {
            return bench::MeasureServerGaps(argv[2], std::atof(argv[3]));
        }
        if (command == "stalls" && argc == 3) {
            return bench::MeasureSchedulingStalls(std::atof(argv[2]));
        }
        if (command == "synth-memory") {
            return bench::MeasureSynthMemory();
        }
        if (command == "effect") {
            return bench::MeasureEffectTiming();
        }
        std::fprintf(
            stderr,
            "usage: %s [programs | cue FRAMES | callback RATE | render RATE SECONDS FILE | "
            "effect | server KIND | server-turns KIND | server-tempo KIND | server-gaps KIND SECONDS | "
            "stalls SECONDS | synth-memory]\n",
            argv[0]);
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench: %s\n", error.what());
        return 1;
    }
}
