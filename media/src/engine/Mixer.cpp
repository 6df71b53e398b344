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

Mixer::SeenRequests Mixer::Look() {
    return {requests_.Latest(), effects_.Request()};
}

Mixer::SeenRequests Mixer::TakeRequests() {
    if (seenValid_) {
        seenValid_ = false;
        return seen_;
    }
    return Look();
}

SynthRequests Mixer::SynthFor(const TuneRequests& wanted) {
    return {wanted.rate, wanted.oneEar ? SidePitch(wanted.balance) : 0};
}

void Mixer::ApplyRequests(const SeenRequests& seen) {
    // Nothing sounded up to this block: a new volume cannot click.
    const bool silentSoFar = !effects_.Playing() && !(tune_ != nullptr && (appliedTransport_ & 1u));
    // An effect starts with the requests too, at the start of a Render or a RenderAgain only: a
    // backend that looked for waiting requests just before a Render never has one start inside
    // it, at the end of the queue.
    effects_.StartRequested(seen.effect);
    const TuneRequests& wanted = seen.tune;
    if (tune_ == nullptr) {
        tune_ = publishedTune_.load(std::memory_order_acquire);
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
            ApplySynth(SynthFor(wanted));
        } else {
            tune_->Stop();
        }
    }
    if (wanted.balance != appliedBalance_ || wanted.oneEar != appliedOneEar_) {
        appliedBalance_ = wanted.balance;
        appliedOneEar_ = wanted.oneEar;
        gains_.SetBalance(wanted.oneEar ? 0 : wanted.balance);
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
    if (tune_ != nullptr && (!synthApplied_ || SynthFor(wanted) != appliedSynth_)) {
        ApplySynth(SynthFor(wanted));
    }
}

// The one place the synthesiser's settings are given to it: a new setting is a line here.
void Mixer::ApplySynth(const SynthRequests& wanted) {
    if (!synthApplied_ || wanted.tempo != appliedSynth_.tempo) {
        tune_->SetTempo(wanted.tempo);
    }
    if (!synthApplied_ || wanted.transpositionCents != appliedSynth_.transpositionCents) {
        tune_->SetTransposition(wanted.transpositionCents);
    }
    appliedSynth_ = wanted;
    synthApplied_ = true;
}

void Mixer::Render(float* stereo, int frames) {
    ApplyRequests(TakeRequests());
    for (int done = 0; done < frames; done += kBlockFrames) {
        const int block = std::min(kBlockFrames, frames - done);
        RenderBlock(stereo + std::size_t(done) * stream::kChannels, block, true);
    }
    Notify(frames);
}

bool Mixer::UrgentRequestWaiting() {
    seen_ = Look();
    seenValid_ = true;
    const TuneRequests& wanted = seen_.tune;
    const bool tune = tune_ != nullptr || HasTune();
    const bool transport = tune && wanted.transport != appliedTransport_;
    const bool synth = tune_ != nullptr && synthApplied_ && SynthFor(wanted) != appliedSynth_;
    return transport || synth || wanted.balance != appliedBalance_ ||
           wanted.oneEar != appliedOneEar_ || wanted.volume != appliedVolume_ ||
           effects_.RequestWaiting(seen_.effect);
}

int Mixer::RenderAgain(float* stereo, int mostFrames) {
    std::int64_t start = 0;
    MixState state;
    if (!stretch_.BlockFrom(stretch_.End() - mostFrames, start, state)) {
        return 0;
    }
    const int frames = int(stretch_.End() - start);
    const EffectTrack::Playback replaced = effects_.SavePlayback();
    const SynthRequests renderedWith = appliedSynth_;
    seen_ = Look();
    seenValid_ = true;
    const TuneRequests& wanted = seen_.tune;
    gains_ = state.gains;
    effects_.RestorePlayback(state.effects);
    effects_.ResumeQueued(replaced, seen_.effect);
    appliedTransport_ = state.transport;
    appliedBalance_ = state.balance;
    volumeGain_ = state.volumeGain;
    appliedOneEar_ = state.oneEar;
    appliedVolume_ = state.volume;
    // A Run restarts the tune: its first frames are rendered into the stretch, in place of what
    // played before it. A change of the synthesiser, since the stretch's first block or now,
    // renders the tune again from there; anything else mixes the tune kept from the first time.
    const bool restarts = (tune_ != nullptr || HasTune()) && wanted.transport != state.transport &&
                          (wanted.transport & 1u) != 0;
    const bool synthChanged = renderedWith != state.synth || SynthFor(wanted) != state.synth;
    const bool again = !restarts && state.hadTune && tune_ != nullptr && synthChanged;
    if (again) {
        tune_->ReturnTo(state.tune);
        appliedSynth_ = state.synth;
        synthApplied_ = false;
    }
    ApplyRequests(seen_);
    stretch_.RewindTo(start);
    for (int done = 0; done < frames; done += kBlockFrames) {
        const int block = std::min(kBlockFrames, frames - done);
        RenderBlock(stereo + std::size_t(done) * stream::kChannels, block, restarts || again);
    }
    Notify(frames);
    return frames;
}

void Mixer::RenderBlock(float* stereo, int frames, bool freshTune) {
    const std::int64_t start = stretch_.End();
    MixState state{
        gains_,         effects_.SavePlayback(), appliedTransport_, appliedBalance_,  volumeGain_,
        appliedOneEar_, appliedVolume_,          appliedSynth_,     tune_ != nullptr, {}};
    if (tune_ != nullptr) {
        state.tune = tune_->Where();
    }
    stretch_.BeginBlock(state);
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
        observer->BlockRendered(frames, appliedBalance_, appliedSynth_.tempo);
    }
}

}  // namespace media
