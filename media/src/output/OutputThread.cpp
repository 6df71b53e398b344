// Opens the audio output off the calling thread, feeds it from the mixer and reopens it whenever
// the sound system takes it away.
#include "output/OutputThread.h"

#include <errno.h>

#include <iostream>

#include "output/BackendOrder.h"
#include "output/OutputRecovery.h"
#include "output/SystemOutput.h"

namespace media {

namespace {

// How soon a lost device is noticed: a small part of the two seconds within which sound must
// be back, and a cheap look at a flag.
constexpr std::chrono::milliseconds kWatchInterval{100};

void TellUser(const std::string& line) {
    std::cerr << program_invocation_short_name << ": " << line << std::endl;
}

}  // namespace

OutputThread::OutputThread(const char* driverName, int framesPerBuffer)
    : OutputThread([order = DefaultBackends(driverName, framesPerBuffer),
                    framesPerBuffer](BlockSource& source) {
          return std::make_unique<SystemOutput>(order, framesPerBuffer, source);
      }) {}

OutputThread::OutputThread(OutputMaker makeOutput) : makeOutput_(std::move(makeOutput)) {}

OutputThread::~OutputThread() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    // The thread closes the output, which waits for a block in progress: the mixer outlives
    // every use of it.
    if (thread_.joinable()) {
        thread_.join();
    }
}

void OutputThread::Start(BlockSource& source) {
    // Every effect and every Run comes here: after the first, nothing but this load.
    if (started_.exchange(true)) {
        return;
    }
    thread_ = std::thread(&OutputThread::Follow, this, std::ref(source));
}

void OutputThread::Publish(const std::string& driver) {
    {
        std::lock_guard lock(mutex_);
        opened_ = true;
        driver_ = driver;
    }
    changed_.notify_all();
}

void OutputThread::Follow(BlockSource& source) {
    std::unique_ptr<DefaultOrSilentOutput> output = makeOutput_(source);
    {
        std::lock_guard lock(mutex_);
        output_ = output.get();
    }
    OutputRecovery recovery(*output, TellUser);
    if (!recovery.Open(OutputRecovery::Clock::now())) {
        // Not even the silent output: the programs run on without sound, and retry.
        TellUser("no audio output could be opened: " + output->LastError());
    }
    Publish(output->Name());
    std::unique_lock lock(mutex_);
    while (!changed_.wait_for(lock, kWatchInterval, [this] { return ending_; })) {
        lock.unlock();
        recovery.Check(OutputRecovery::Clock::now());
        const std::string driver = output->Name();
        lock.lock();
        driver_ = driver;
    }
    output_ = nullptr;
    lock.unlock();
    output->Close();
}

std::string OutputThread::DriverName() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return opened_ || !started_; });
    return driver_;
}

std::chrono::microseconds OutputThread::QueuedLatency() {
    std::lock_guard lock(mutex_);
    return output_ != nullptr ? output_->QueuedLatency() : std::chrono::microseconds(-1);
}

}  // namespace media
