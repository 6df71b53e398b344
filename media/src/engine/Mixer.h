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
#include "engine/SynthRequests.h"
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
// an effect, a Stop, a Run, a change of volume or a change of the synthesiser (SynthRequests: the
// tempo, the transposition) waits (RenderAgain), and replaces what the server has not played
// yet: the mixer keeps the tune of that stretch before its gains, and its own state and the
// synthesiser's position at the start of each block, and mixes it again from there; for a change
// of the synthesiser it renders the tune again from there.
//
// Such a backend looks for waiting requests before each block (UrgentRequestWaiting): a Render
// right after applies what that look saw, and no request published in between, which would
// otherwise go at the end of the queue unrewritten; the next look sees it. So does the first
// Render after a RenderAgain, which applies what the RenderAgain applied.
//
// For one ear both channels carry the mix at the centre's gains, and the balance is heard as the
// tune's transposition instead (SidePitch); like the tempo it is the synthesiser's, and takes the
// same road.
class Mixer : public BlockSource {
public:
    // The blocks a stretch can be mixed again from, the synthesiser's own steps: a rewrite
    // begins at most this much after the point a backend asks for.
    static constexpr int kBlockFrames = BlockSource::kStepFrames;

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
    // The requests as the audio thread last looked at them, the effect's with them.
    struct SeenRequests {
        TuneRequests tune;
        std::uint64_t effect = 0;
    };

    // What a block's mix starts from: the mixer's state and where the synthesiser stood.
    struct MixState {
        BalanceGains gains{0};
        EffectTrack::Playback effects;
        std::uint32_t transport = 0;
        int balance = 0;
        VolumeGain volumeGain{0};
        bool oneEar = false;
        int volume = 0;
        SynthRequests synth;
        bool hadTune = false;
        TuneSynth::Position tune;
    };

    void Publish();
    // The requests a Render applies: those the last look saw, else the latest.
    SeenRequests TakeRequests();
    SeenRequests Look();
    void ApplyRequests(const SeenRequests& seen);
    // What the synthesiser is to be set to for these requests: the rate as its tempo, and for one
    // ear the balance as its transposition.
    static SynthRequests SynthFor(const TuneRequests& wanted);
    void ApplySynth(const SynthRequests& wanted);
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
    bool appliedOneEar_ = false;
    int appliedVolume_ = 0;
    SynthRequests appliedSynth_;
    // False until the tune has been given its settings: a tempo or a pitch asked for before the
    // tune existed is applied on its first block.
    bool synthApplied_ = false;
    SeenRequests seen_;
    bool seenValid_ = false;
    BalanceGains gains_;
    VolumeGain volumeGain_;
    EffectTrack effects_;
    RenderedStretch<MixState> stretch_;
};

}  // namespace media
