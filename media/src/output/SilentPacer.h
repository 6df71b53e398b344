// The silent output: pulls the mixer's blocks at a real device's pace and lets them fall.
#pragma once

#include <SDL_audio.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace media {

// Stands in for the sound device while there is none, so that whatever waits on the output
// (a waited effect, the tune's progress) still ends on time. It runs beside SDL rather than as
// SDL's dummy driver: then SDL can look for a real device meanwhile without stopping the pace.
class SilentPacer {
public:
    // Calls callback(userdata, buffer, bytes) once per buffer of framesPerBuffer stereo float
    // frames at sampleRate.
    SilentPacer(int framesPerBuffer, int sampleRate, SDL_AudioCallback callback, void* userdata);
    ~SilentPacer();
    SilentPacer(const SilentPacer&) = delete;
    SilentPacer& operator=(const SilentPacer&) = delete;

    // Nothing when it already runs.
    void Start();
    // Returns once no more callbacks come; nothing when it is not running.
    void Stop();
    bool Running() const { return thread_.joinable(); }

private:
    void Run();

    int framesPerBuffer_;
    int sampleRate_;
    SDL_AudioCallback callback_;
    void* userdata_;
    // Made once: the pace thread allocates nothing.
    std::vector<float> buffer_;
    std::mutex mutex_;
    std::condition_variable stopRequested_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace media
