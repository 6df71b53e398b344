// Pulls the mixer's blocks on a steady clock while no sound device plays.
#include "output/backends/SilentPacer.h"

#include <chrono>

namespace media {

SilentPacer::SilentPacer(int framesPerBuffer, int sampleRate, BlockSource& source)
    : framesPerBuffer_(framesPerBuffer),
      sampleRate_(sampleRate),
      source_(source),
      buffer_(std::size_t(framesPerBuffer) * 2) {}

SilentPacer::~SilentPacer() {
    Close();
}

bool SilentPacer::Start() {
    if (!thread_.joinable()) {
        stopping_ = false;
        thread_ = std::thread(&SilentPacer::Run, this);
    }
    return true;
}

void SilentPacer::Close() {
    if (!thread_.joinable()) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopRequested_.notify_all();
    thread_.join();
}

void SilentPacer::Run() {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(double(framesPerBuffer_) / sampleRate_));
    auto due = Clock::now();
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        source_.Render(buffer_.data(), framesPerBuffer_);
        lock.lock();
        // On a fixed schedule, so the pace does not drift by the callback's own time; after a
        // long stall (a suspended machine) it starts afresh rather than racing to catch up.
        due += period;
        const auto now = Clock::now();
        if (now - due > 4 * period) {
            due = now;
        }
        stopRequested_.wait_until(lock, due, [this] { return stopping_; });
    }
}

}  // namespace media
