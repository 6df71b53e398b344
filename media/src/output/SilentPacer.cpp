// Calls the output's callback on a steady clock while no sound device plays.
#include "output/SilentPacer.h"

#include <chrono>

namespace media {

SilentPacer::SilentPacer(int framesPerBuffer, int sampleRate, SDL_AudioCallback callback,
                         void* userdata)
    : framesPerBuffer_(framesPerBuffer),
      sampleRate_(sampleRate),
      callback_(callback),
      userdata_(userdata),
      buffer_(std::size_t(framesPerBuffer) * 2) {}

SilentPacer::~SilentPacer() {
    Stop();
}

void SilentPacer::Start() {
    if (thread_.joinable()) {
        return;
    }
    stopping_ = false;
    thread_ = std::thread(&SilentPacer::Run, this);
}

void SilentPacer::Stop() {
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
    const int bytes = int(buffer_.size() * sizeof(float));
    auto due = Clock::now();
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        callback_(userdata_, reinterpret_cast<Uint8*>(buffer_.data()), bytes);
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
