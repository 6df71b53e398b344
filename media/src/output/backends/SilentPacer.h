// The silent output: pulls the mixer's blocks at a real device's pace and lets them fall.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "output/Backend.h"
#include "output/BlockSource.h"

namespace media {

// Stands in for the sound device while there is none, so that whatever waits on the output
// (a waited effect, the tune's progress) still ends on time. It runs beside the other backends
// rather than as SDL's dummy driver: then they can look for a real device meanwhile without
// stopping the pace.
class SilentPacer : public Backend {
public:
    // Pulls one block of framesPerBuffer stereo float frames at a time, at sampleRate.
    SilentPacer(int framesPerBuffer, int sampleRate, BlockSource& source);
    ~SilentPacer() override;
    SilentPacer(const SilentPacer&) = delete;
    SilentPacer& operator=(const SilentPacer&) = delete;

    // Always there.
    Found Open() override { return Found::kReady; }
    // Nothing when it already runs.
    bool Start() override;
    // Returns once no more blocks are pulled; nothing when it is not running.
    void Close() override;
    bool StillPlaying() override { return thread_.joinable(); }
    std::string Name() override { return "silent"; }
    std::string LastError() override { return ""; }

private:
    void Run();

    int framesPerBuffer_;
    int sampleRate_;
    BlockSource& source_;
    // Made once: the pace thread allocates nothing.
    std::vector<float> buffer_;
    std::mutex mutex_;
    std::condition_variable stopRequested_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace media
