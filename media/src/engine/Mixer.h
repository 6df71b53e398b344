// Renders the output blocks: the tune through its balance gains, plus the effect, centred, all at
// the volume chosen.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/BalanceGains.h"
#include "engine/EffectTrack.h"
#include "engine/LatestSnapshot.h"
#include "engine/MixerObserver.h"
#include "engine/RenderedStretch.h"
#include "engine/VolumeGain.h"
#include "output/BlockSource.h"
#include "synth/TuneSynth.h"

namespace media {

// The window thread only stores requests (latest value wins); the audio thread acts on them at
// the start of the next block. Requests made while held reach the audio thread together, in one
// block, so a Run is heard with the balance and rate asked for after it. Nothing here needs an
// audio device: tests pull blocks directly.
//
// A backend whose sound server holds a long queue asks for the last stretch again when a turn,
// an effect, a Stop or a Run waits (RenderAgain), and replaces what the server has not played
// yet: the mixer keeps the tune of that stretch before its gains, and its own state at the start
// of each block, and mixes it again from there. Only the tempo waits for the queue: the
// synthesiser cannot go back.
//
// For one ear both channels carry the mix at the centre's gains, and the balance is heard as the
// tune's transposition instead (SidePitch); like the tempo it is the synthesiser's, heard from the
// next block it renders.
class Mixer : public BlockSource {
public:
    // The blocks a stretch can be mixed again from: a rewrite begins at most this much after the
    // point a backend asks for.
    static constexpr int kBlockFrames = 64;

    Mixer();

    // Window thread requests, all from one thread.
    void RequestRun();
    void RequestStop();
    void RequestBalance(int balance);
    void RequestRate(double rate);
    void RequestOneEar(bool oneEar);
    // Hundredths of a decibel, 0 as the sounds were made; the tune and the effects together.
    void RequestVolume(int volume);
    // From Hold on, requests are only gathered; Release hands them over in one piece. A tune
    // that starts plays its first frame at the balance and rate released with its Run.
    void HoldRequests();
    void ReleaseRequests();
    bool RequestsHeld() const { return held_; }

    // Hands a tune that is read and ready over to the audio thread, which takes it at its next
    // block; once (a second one is dropped). Needs no lock: the pointer is published atomically.
    void InstallTune(std::unique_ptr<TuneSynth> tune);
    bool HasTune() const { return publishedTune_.load(std::memory_order_acquire) != nullptr; }

    EffectTrack& Effects() { return effects_; }

    // Null (the default) for none; the observer must outlive the rendering.
    void SetObserver(MixerObserver* observer) { observer_.store(observer); }

    // Audio thread: renders interleaved stereo frames, clamped to [-1, 1].
    void Render(float* stereo, int frames) override;
    bool UrgentRequestWaiting() override;
    int RenderAgain(float* stereo, int mostFrames) override;

private:
    // What the window thread asks of the tune, handed over whole.
    struct TuneRequests {
        // (serial << 1) | wantPlaying: two Runs in a row differ, so each restarts the tune.
        std::uint32_t transport = 0;
        int balance = 0;
        double rate = 1.0;
        bool oneEar = false;
        int volume = 0;
    };

    // What a block's mix starts from, besides the tune.
    struct MixState {
        BalanceGains gains{0};
        EffectTrack::Playback effects;
        std::uint32_t transport = 0;
        int balance = 0;
        VolumeGain volumeGain{0};
        bool oneEar = false;
        int volume = 0;
    };

    void Publish();
    void ApplyRequests();
    // The balance the gains take, and the tune's transposition, for the listening asked for.
    void ApplySide(const TuneRequests& wanted);
    // Renders one block, the tune from the synthesiser (fresh) or as kept from the first time.
    void RenderBlock(float* stereo, int frames, bool freshTune);
    void Notify(int frames);

    // Window thread only.
    TuneRequests gathered_;
    bool held_ = false;

    LatestSnapshot<TuneRequests> requests_;
    // Owned here from installation on; the audio thread reads it through publishedTune_.
    std::unique_ptr<TuneSynth> installedTune_;
    std::atomic<TuneSynth*> publishedTune_{nullptr};
    std::atomic<MixerObserver*> observer_{nullptr};

    // Audio thread only.
    TuneSynth* tune_ = nullptr;
    std::uint32_t appliedTransport_ = 0;
    int appliedBalance_ = 0;
    double appliedRate_ = 1.0;
    bool appliedOneEar_ = false;
    int appliedVolume_ = 0;
    int appliedCents_ = 0;
    BalanceGains gains_;
    VolumeGain volumeGain_;
    EffectTrack effects_;
    RenderedStretch<MixState> stretch_;
};

}  // namespace media
