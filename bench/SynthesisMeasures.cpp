// Each renderer is a whole process given the same work: load the SoundFont, render the same
// seconds of the same tune at 48000 Hz into a raw file. Its CPU time (wait4) is divided by the
// seconds of audio it wrote.
#include "SynthesisMeasures.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "ChildProcess.h"
#include "TempoScaledMidi.h"

namespace bench {

namespace {

// Times three renderers on equal work and returns CPU seconds per second of audio.
// MeasureSynthesis prepares the scaled tune and the TiMidity configuration in the scratch
// directory, then runs the engine, FluidSynth and TiMidity in turn each round. CpuPerAudioSecond
// turns each finished run into one figure. All three write to the same output path, so each file
// has to be measured and removed before the next renderer starts.
constexpr double kBytesPerSecondFloat = 48000.0 * 2 * 4;
// 16-bit stereo is 192000 bytes a second against 384000 for float; the wrong constant would double
// or halve the reported cost.
constexpr double kBytesPerSecond16 = 48000.0 * 2 * 2;
constexpr double kWaveHeaderBytes = 44;

// Stores the seconds of audio written in `seconds`.
double CpuPerAudioSecond(const ChildRun& run, const std::string& output, double bytesPerSecond,
                         double headerBytes, double& seconds) {
    // The length comes from the file size, not from the seconds asked for, so a renderer that adds
    // a tail is divided by what it really wrote.
    const double bytes = double(std::filesystem::file_size(output)) - headerBytes;
    // Removed before the check, so even a failed run leaves no output for the next one to be
    // measured by.
    std::filesystem::remove(output);
    if (run.exitStatus != 0 || bytes <= 0) {
        throw std::runtime_error("a renderer failed");
    }
    // 3840000 bytes of float output are 10 seconds; 0.5 CPU seconds spent on them give 0.05.
    seconds = bytes / bytesPerSecond;
    return run.cpuSeconds / seconds;
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // child process opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace

SynthesisRuns MeasureSynthesis(const SynthesisPaths& paths, double rate, double tuneSeconds,
                               int copies, int rounds) {
    std::ifstream in(paths.tune, std::ios::binary);
    const std::vector<unsigned char> midi{std::istreambuf_iterator<char>(in), {}};
    const std::string scaled = paths.scratchDir + "/tune-x" + std::to_string(int(rate)) + ".mid";
    WriteFile(scaled, TempoScaledMidi(midi, rate));
    const std::string timidityConfig = paths.scratchDir + "/timidity.cfg";
    std::ofstream(timidityConfig) << "soundfont " << paths.soundFont << "\n";

    // A 60-second tune at rate 2 with 3 copies makes 90 seconds.
    const double seconds = tuneSeconds / rate * copies;
    const std::string output = paths.scratchDir + "/render.raw";
    // The engine's settings are FluidSynth's defaults: reverb and chorus on, gain 0.2.
    std::vector<std::string> fluidsynth = {"/usr/bin/fluidsynth",
                                           "-n",
                                           "-i",
                                           "-q",
                                           "-R",
                                           "1",
                                           "-C",
                                           "1",
                                           "-g",
                                           "0.2",
                                           "-r",
                                           "48000",
                                           "-T",
                                           "raw",
                                           "-O",
                                           "float",
                                           "-F",
                                           output,
                                           paths.soundFont};
    std::vector<std::string> timidity = {
        "/usr/bin/timidity", "-c", timidityConfig, "-id", "-Ow", "-s", "48000", "-o", output};
    // The stock tools play their file arguments one after another, so repeating the name gives the
    // loops that the engine gets as a duration.
    for (int copy = 0; copy < copies; ++copy) {
        fluidsynth.push_back(scaled);
        timidity.push_back(scaled);
    }
    SynthesisRuns runs;
    // A failed run throws out of this loop, and the figures of earlier rounds are lost with it.
    for (int round = 0; round < rounds; ++round) {
        runs.engine.push_back(
            CpuPerAudioSecond(RunChild({paths.benchProgram, "render", std::to_string(rate),
                                        std::to_string(seconds), output}),
                              output, kBytesPerSecondFloat, 0, runs.engineSeconds));
        runs.fluidsynth.push_back(CpuPerAudioSecond(
            RunChild(fluidsynth), output, kBytesPerSecondFloat, 0, runs.fluidsynthSeconds));
        runs.timidity.push_back(CpuPerAudioSecond(RunChild(timidity), output, kBytesPerSecond16,
                                                  kWaveHeaderBytes, runs.timiditySeconds));
    }
    return runs;
}

}  // namespace bench
