// The audio thread's work for one block, in the order that keeps Stop, balance and rate exact.
#include "engine/Mixer.h"

#include <algorithm>
#include <cstring>

#include "engine/SidePitch.h"
#include "format/StreamFormat.h"

namespace media {

namespace {

// About 5 ms: long enough not to click, short enough to be heard at once.
constexpr int kBalanceRampFrames = 240;
// The volume glides over the same 5 ms as the balance.
constexpr int kVolumeRampFrames = kBalanceRampFrames;
// About 3 ms for an effect that is cut off by the next one.
constexpr int kEffectFadeFrames = 144;

// The balance alone must place the tune: the stereo spread of the SoundFont's samples and of
// the reverb (a few tenths of a decibel either way) would bias it, so both channels carry the
// mid signal. A centred source keeps its level.
void FoldToCentre(const float* stereo, int frames, float* mid) {
    for (int frame = 0; frame < frames; ++frame) {
        mid[frame] = 0.5f * (stereo[2 * frame] + stereo[2 * frame + 1]);
    }
}

}  // namespace

Mixer::Mixer()
    : gains_(kBalanceRampFrames), volumeGain_(kVolumeRampFrames), effects_(kEffectFadeFrames) {}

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

void Mixer::RequestOneEar(bool oneEar) {
    gathered_.oneEar = oneEar;
    Publish();
}

void Mixer::RequestVolume(int volume) {
    gathered_.volume = volume;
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
    // Nothing sounded up to this block: a new volume cannot click.
    const bool silentSoFar = !effects_.Playing() && !(tune_ != nullptr && (appliedTransport_ & 1u));
    // An effect starts with the requests too, at the start of a Render or a RenderAgain only: a
    // backend that looked for waiting requests just before a Render never has one start inside
    // it, at the end of the queue.
    effects_.StartRequested();
    const TuneRequests& wanted = requests_.Latest();
    if (tune_ == nullptr) {
        tune_ = publishedTune_.load(std::memory_order_acquire);
        if (tune_ != nullptr) {
            // A rate asked for before the tune existed is applied on its first block, and so
            // is a pitch.
            appliedRate_ = 0.0;
            ApplySide(wanted);
        }
    }
    // Without a tune the transport waits: a Run asked for before the tune arrived starts it.
    if (tune_ != nullptr && wanted.transport != appliedTransport_) {
        appliedTransport_ = wanted.transport;
        if (wanted.transport & 1u) {
            tune_->Start();
            // The tune's first frame is already where the cues say: no glide from where the
            // previous tune was, and no block at its tempo or pitch.
            appliedBalance_ = wanted.balance;
            appliedOneEar_ = wanted.oneEar;
            gains_.JumpTo(wanted.oneEar ? 0 : wanted.balance);
            ApplySide(wanted);
            appliedRate_ = wanted.rate;
            tune_->SetTempo(wanted.rate);
        } else {
            tune_->Stop();
        }
    }
    if (wanted.balance != appliedBalance_ || wanted.oneEar != appliedOneEar_) {
        appliedBalance_ = wanted.balance;
        appliedOneEar_ = wanted.oneEar;
        gains_.SetBalance(wanted.oneEar ? 0 : wanted.balance);
        ApplySide(wanted);
    }
    if (wanted.volume != appliedVolume_) {
        appliedVolume_ = wanted.volume;
        // A change glides; the first sound after silence is at its volume from its first frame.
        if (silentSoFar) {
            volumeGain_.JumpTo(wanted.volume);
        } else {
            volumeGain_.SetVolume(wanted.volume);
        }
    }
    if (tune_ != nullptr && wanted.rate != appliedRate_) {
        appliedRate_ = wanted.rate;
        tune_->SetTempo(wanted.rate);
    }
}

void Mixer::ApplySide(const TuneRequests& wanted) {
    const int cents = wanted.oneEar ? SidePitch(wanted.balance) : 0;
    if (tune_ != nullptr && cents != appliedCents_) {
        appliedCents_ = cents;
        tune_->SetTransposition(cents);
    }
}

void Mixer::Render(float* stereo, int frames) {
    ApplyRequests();
    for (int done = 0; done < frames; done += kBlockFrames) {
        const int block = std::min(kBlockFrames, frames - done);
        RenderBlock(stereo + std::size_t(done) * stream::kChannels, block, true);
    }
    Notify(frames);
}

bool Mixer::UrgentRequestWaiting() {
    const TuneRequests& wanted = requests_.Latest();
    const bool transport = (tune_ != nullptr || HasTune()) && wanted.transport != appliedTransport_;
    return transport || wanted.balance != appliedBalance_ || wanted.oneEar != appliedOneEar_ ||
           wanted.volume != appliedVolume_ || effects_.RequestWaiting();
}

int Mixer::RenderAgain(float* stereo, int mostFrames) {
    // A newer effect cuts off the one queued before it here, as it would at the end of the
    // queue: a sequence of effects is heard whole because a waited one returns only once its end
    // has been heard.
    std::int64_t start = 0;
    MixState state;
    if (!stretch_.BlockFrom(stretch_.End() - mostFrames, start, state)) {
        return 0;
    }
    const int frames = int(stretch_.End() - start);
    gains_ = state.gains;
    effects_.RestorePlayback(state.effects);
    appliedTransport_ = state.transport;
    appliedBalance_ = state.balance;
    volumeGain_ = state.volumeGain;
    appliedOneEar_ = state.oneEar;
    appliedVolume_ = state.volume;
    ApplyRequests();
    // A Run restarts the tune: its first frames are rendered into the stretch, in place of what
    // played before it.
    const bool restarted = appliedTransport_ != state.transport && (appliedTransport_ & 1u) != 0;
    stretch_.RewindTo(start);
    for (int done = 0; done < frames; done += kBlockFrames) {
        const int block = std::min(kBlockFrames, frames - done);
        RenderBlock(stereo + std::size_t(done) * stream::kChannels, block, restarted);
    }
    Notify(frames);
    return frames;
}

void Mixer::RenderBlock(float* stereo, int frames, bool freshTune) {
    const std::int64_t start = stretch_.End();
    stretch_.BeginBlock(MixState{gains_, effects_.SavePlayback(), appliedTransport_,
                                 appliedBalance_, volumeGain_, appliedOneEar_, appliedVolume_});
    const std::size_t samples = std::size_t(frames) * stream::kChannels;
    float mid[kBlockFrames];
    if (freshTune && tune_ != nullptr) {
        // The synth keeps rendering while stopped so that the voices killed by Stop are gone
        // before the next Run; the output stays digitally silent meanwhile.
        tune_->Render(stereo, frames);
        FoldToCentre(stereo, frames, mid);
    } else {
        for (int frame = 0; frame < frames; ++frame) {
            mid[frame] = freshTune ? 0.0f : stretch_.TuneAt(start + frame);
        }
    }
    stretch_.AddTune(mid, frames);
    const bool playing = tune_ != nullptr && (appliedTransport_ & 1u) != 0;
    for (int frame = 0; frame < frames; ++frame) {
        stereo[2 * frame] = stereo[2 * frame + 1] = playing ? mid[frame] : 0.0f;
    }
    gains_.Apply(stereo, frames);
    effects_.MixPlaying(stereo, frames);
    volumeGain_.Apply(stereo, frames);
    for (std::size_t sample = 0; sample < samples; ++sample) {
        stereo[sample] = std::clamp(stereo[sample], -1.0f, 1.0f);
    }
}

void Mixer::Notify(int frames) {
    if (MixerObserver* observer = observer_.load(std::memory_order_relaxed)) {
        observer->BlockRendered(frames, appliedBalance_, appliedRate_);
    }
}

}  // namespace media
