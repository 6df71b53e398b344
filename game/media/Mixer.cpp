// The audio thread's work for one block, in the order that keeps Stop, balance and rate exact.
#include "Mixer.h"

#include <algorithm>
#include <cstring>

namespace media {

namespace {

// About 5 ms: long enough not to click, short enough to be heard at once.
constexpr int kBalanceRampFrames = 240;
// About 3 ms for an effect that is cut off by the next one.
constexpr int kEffectFadeFrames = 144;

// The balance alone must place the tune: the stereo spread of the SoundFont's samples and of
// the reverb (a few tenths of a decibel either way) would bias it, so both channels carry the
// mid signal. A centred source keeps its level.
void FoldToCentre(float* stereo, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        const float mid = 0.5f * (stereo[2 * frame] + stereo[2 * frame + 1]);
        stereo[2 * frame] = mid;
        stereo[2 * frame + 1] = mid;
    }
}

}  // namespace

Mixer::Mixer() : gains_(kBalanceRampFrames), effects_(kEffectFadeFrames) {}

void Mixer::RequestRun() {
    std::uint32_t current = transport_.load();
    // The serial is bumped on every Run so that a Run while playing restarts too.
    while (!transport_.compare_exchange_weak(current, ((current >> 1) + 1) << 1 | 1u)) {
    }
}

void Mixer::RequestStop() {
    transport_.fetch_and(~1u);
}

void Mixer::RequestBalance(int balance) {
    balance_.store(balance);
}

void Mixer::RequestRate(double rate) {
    rate_.store(rate);
}

void Mixer::InstallTune(std::unique_ptr<TuneSynth> tune) {
    if (HasTune()) {
        return;
    }
    installedTune_ = std::move(tune);
    publishedTune_.store(installedTune_.get(), std::memory_order_release);
}

void Mixer::ApplyRequests() {
    const int balance = balance_.load();
    if (balance != appliedBalance_) {
        appliedBalance_ = balance;
        gains_.SetBalance(balance);
    }
    if (tune_ == nullptr) {
        tune_ = publishedTune_.load(std::memory_order_acquire);
        if (tune_ == nullptr) {
            return;
        }
        // A rate asked for before the tune existed is applied on its first block.
        appliedRate_ = 0.0;
    }
    const std::uint32_t transport = transport_.load();
    if (transport != appliedTransport_) {
        appliedTransport_ = transport;
        if (transport & 1u) {
            tune_->Start();
        } else {
            tune_->Stop();
        }
    }
    const double rate = rate_.load();
    if (rate != appliedRate_) {
        appliedRate_ = rate;
        tune_->SetTempo(rate);
    }
}

void Mixer::Render(float* stereo, int frames) {
    ApplyRequests();
    const std::size_t samples = std::size_t(frames) * kChannels;
    if (tune_ != nullptr) {
        // The synth keeps rendering while stopped so that the voices killed by Stop are gone
        // before the next Run; the output stays digitally silent meanwhile.
        tune_->Render(stereo, frames);
    }
    if (tune_ == nullptr || (appliedTransport_ & 1u) == 0) {
        std::memset(stereo, 0, samples * sizeof(float));
    } else {
        FoldToCentre(stereo, frames);
    }
    gains_.Apply(stereo, frames);
    effects_.MixInto(stereo, frames);
    for (std::size_t sample = 0; sample < samples; ++sample) {
        stereo[sample] = std::clamp(stereo[sample], -1.0f, 1.0f);
    }
    if (MixerObserver* observer = observer_.load(std::memory_order_relaxed)) {
        observer->BlockRendered(frames, appliedBalance_, appliedRate_);
    }
}

}  // namespace media
