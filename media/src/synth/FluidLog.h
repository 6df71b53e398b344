// The project's handler for FluidSynth's log: a few lines of each kind, then only a count.
#pragma once

#include <cstddef>
#include <string>

namespace media {

// Routes every level of FluidSynth's log to the project's handler; once per process, before the
// first synthesiser is made. A damaged tune can make FluidSynth repeat a message millions of
// times: the first kFluidLinesShown lines of each level reach stderr, the rest are counted.
void RouteFluidLog();
constexpr std::size_t kFluidLinesShown = 5;

// Marks the calling thread as the audio thread for the life of the object: messages raised there
// are only counted, never formatted or written (stderr may block).
class AudioThreadLogScope {
public:
    AudioThreadLogScope();
    ~AudioThreadLogScope();
    AudioThreadLogScope(const AudioThreadLogScope&) = delete;
    AudioThreadLogScope& operator=(const AudioThreadLogScope&) = delete;

private:
    bool outer_;
};

// Off the audio thread: one line saying how many messages were counted and not shown since the
// last report; empty when none.
std::string TakeUnshownFluidLog();

}  // namespace media
