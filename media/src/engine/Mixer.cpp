// The audio thread's work for one block, in the order that keeps Stop, balance and rate exact.
#include "engine/Mixer.h"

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
    // The serial is bumped on every Run so that a Run while playing restarts too.
    gathered_.transport = (((gathered_.transport >> 1) + 1) << 1) | 1u;
    Publish();
}

void Mixer::RequestStop() {
    gathered_.transport &= ~1u;
    Publish();
}

void Mixer::RequestBalance(int balance) {
    gathered_.balance = balance;
    Publish();
}

void Mixer::RequestRate(double rate) {
    gathered_.rate = rate;
    Publish();
}

void Mixer::HoldRequests() {
    held_ = true;
}

void Mixer::ReleaseRequests() {
    held_ = false;
    Publish();
}

void Mixer::Publish() {
    if (!held_) {
        requests_.Publish(gathered_);
    }
}

void Mixer::InstallTune(std::unique_ptr<TuneSynth> tune) {
    if (HasTune()) {
        return;
    }
    installedTune_ = std::move(tune);
    publishedTune_.store(installedTune_.get(), std::memory_order_release);
}

void Mixer::ApplyRequests() {
    const TuneRequests& wanted = requests_.Latest();
    if (tune_ == nullptr) {
        tune_ = publishedTune_.load(std::memory_order_acquire);
        if (tune_ != nullptr) {
            // A rate asked for before the tune existed is applied on its first block.
            appliedRate_ = 0.0;
        }
    }
    // Without a tune the transport waits: a Run asked for before the tune arrived starts it.
    if (tune_ != nullptr && wanted.transport != appliedTransport_) {
        appliedTransport_ = wanted.transport;
        if (wanted.transport & 1u) {
            tune_->Start();
            // The tune's first frame is already where the cues say: no glide from where the
            // previous tune was, and no block at its tempo.
            appliedBalance_ = wanted.balance;
            gains_.JumpTo(wanted.balance);
            appliedRate_ = wanted.rate;
            tune_->SetTempo(wanted.rate);
        } else {
            tune_->Stop();
        }
    }
    if (wanted.balance != appliedBalance_) {
        appliedBalance_ = wanted.balance;
        gains_.SetBalance(wanted.balance);
    }
    if (tune_ != nullptr && wanted.rate != appliedRate_) {
        appliedRate_ = wanted.rate;
        tune_->SetTempo(wanted.rate);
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
