// The system's default output, looked for backend by backend in their order, and the silent
// output while there is none.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "output/BackendOrder.h"
#include "output/DefaultOrSilentOutput.h"
#include "output/backends/SilentPacer.h"

namespace media {

// Each open of the default output closes whatever default backend played and tries the backends
// afresh, in their order, while the silent output (if it plays) goes on: it stops only the
// moment before the new backend starts pulling, so the source never feeds two at once.
class SystemOutput : public DefaultOrSilentOutput {
public:
    SystemOutput(const std::vector<BackendMaker>& order, int framesPerBuffer, BlockSource& source);
    ~SystemOutput() override;
    SystemOutput(const SystemOutput&) = delete;
    SystemOutput& operator=(const SystemOutput&) = delete;

    bool OpenDefault() override;
    bool OpenSilent() override;
    void Close() override;
    bool StillPlaying() override;
    std::string Name() override;
    std::string LastError() override { return lastError_; }
    std::chrono::microseconds QueuedLatency() const override;

private:
    // The backends in the order they are tried; the first that is there plays.
    bool OpenFirstFound();
    void CloseDefault();

    std::vector<std::unique_ptr<Backend>> backends_;
    SilentPacer silent_;
    // What plays now, among backends_ or the silent output; null for nothing.
    Backend* playing_ = nullptr;
    std::string lastError_;
};

}  // namespace media
