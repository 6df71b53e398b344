// Counts FluidSynth's messages per level and lets only the first few reach stderr.
#include "synth/FluidLog.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>

#include "libraries/FluidSynthLibrary.h"

namespace media {

namespace {

constexpr int kLevels = FLUID_DBG + 1;
constexpr std::array<const char*, kLevels> kLevelNames = {"panic", "error", "warning", "info",
                                                          "debug"};

std::array<std::atomic<std::size_t>, kLevels> shown{};
std::array<std::atomic<std::size_t>, kLevels> unshown{};

thread_local bool onAudioThread = false;

void Handle(int level, const char* message, void*) {
    // Debug lines only exist in FluidSynth's own debug builds.
    if (level < 0 || level >= FLUID_DBG) {
        return;
    }
    // The audio thread only counts: formatting and writing could take longer than a block.
    if (onAudioThread || shown[level].fetch_add(1) >= kFluidLinesShown) {
        unshown[level].fetch_add(1, std::memory_order_relaxed);
        return;
    }
    std::fprintf(stderr, "FluidSynth %s: %s\n", kLevelNames[level], message);
}

}  // namespace

void RouteFluidLog() {
    static std::once_flag routed;
    std::call_once(routed, [] {
        fluid::Load();
        for (int level = 0; level < kLevels; ++level) {
            fluid::fluid_set_log_function(level, &Handle, nullptr);
        }
    });
}

AudioThreadLogScope::AudioThreadLogScope() : outer_(!onAudioThread) {
    onAudioThread = true;
}

AudioThreadLogScope::~AudioThreadLogScope() {
    if (outer_) {
        onAudioThread = false;
    }
}

std::string TakeUnshownFluidLog() {
    std::string report;
    for (int level = 0; level < kLevels; ++level) {
        const std::size_t count = unshown[level].exchange(0, std::memory_order_relaxed);
        if (count > 0) {
            report += (report.empty() ? "" : ", ") + std::to_string(count) + " " +
                      kLevelNames[level] + (count == 1 ? "" : "s");
        }
    }
    if (report.empty()) {
        return report;
    }
    return "FluidSynth: " + report + " more not shown.";
}

}  // namespace media
