// FluidSynth's debug log, message by message, for tests that check what the synthesiser says it
// did (the product's own handler drops that level).
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "libraries/FluidSynthLibrary.h"
#include "synth/FluidLog.h"

namespace media::test {

class FluidDebugLog {
public:
    explicit FluidDebugLog(std::function<void(const std::string&)> onMessage)
        : onMessage_(std::move(onMessage)) {
        // After the product's own routing, which happens once per process with the first
        // synthesiser.
        // (The routing opens the library first.)
        RouteFluidLog();
        fluid::fluid_set_log_function(FLUID_DBG, &FluidDebugLog::Record, this);
    }
    ~FluidDebugLog() { fluid::fluid_set_log_function(FLUID_DBG, nullptr, nullptr); }
    FluidDebugLog(const FluidDebugLog&) = delete;
    FluidDebugLog& operator=(const FluidDebugLog&) = delete;

private:
    static void Record(int, const char* message, void* self) {
        static_cast<FluidDebugLog*>(self)->onMessage_(message);
    }

    std::function<void(const std::string&)> onMessage_;
};

}  // namespace media::test
