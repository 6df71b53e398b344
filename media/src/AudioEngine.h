// The process's one audio engine: the output, the tune's synthesiser and the effect slot.
//
// Thread map. Five threads touch the engine; only window threads ever wait, and never on the
// audio thread.
//
// Window thread (and a second caller of PlayEffect):
//   runs:  every public function here; TActiveMovie and WaveEffectPlayer.
//   calls: Mixer::Request*, Mixer::Hold/ReleaseRequests (the requests of one window event
//          reach the audio thread together), Mixer::InstallTune, EffectTrack::Add /
//          RequestPlay / WaitUntilDone, AudioOutput::Start.
//   locks: effectsMutex_ (effect loading, between window threads only). AudioOutput::Start
//          takes no lock: it reads an atomic and, the first time, starts the output's thread,
//          so no window call waits for an open or a reopen. Waits: for the SoundFont future at
//          the first Run; WaitUntilDone polls an atomic (at most the effect's length plus a
//          second).
// Tune preparation (on the window thread, at the first Run, before the hand-over):
//   runs:  reading (at most 4 MB) into its one form (ReadMidiTune), TuneSynth::LoadTune: the
//          tune's scan, the player reading it and taking its first step, the samples of the
//          presets it selects loaded and pinned, all off the audio thread.
//   locks: none.
// SoundFont loader (std::async from the constructor):
//   runs:  LoadSynth: finds the SoundFont and builds the TuneSynth.
//   locks: none of ours; the first Run takes its result.
// Output thread (SdlAudioOutput's own, from the first AudioOutput::Start to the engine's end):
//   runs:  every SDL audio and libpulse call: the first open (the sound server's stream, or an
//          SDL device), a look at the device every 100 ms, the reopen of a lost device
//          (OutputRecovery, the server's answer awaited up to 500 ms), the silent pacer
//          meanwhile, the final close.
//   locks: none through an open, a check or a close; SdlAudioOutput's mutex only for a moment
//          to publish the driver's name. libpulse's mainloop lock to look at or close the
//          stream, which waits at most for a block being rendered. Closing a device waits for a
//          block in progress, which is always short.
// Audio thread (libpulse's mainloop thread for the server's stream, which also moves the stream
// to a new default output; SDL's callback; the silent pacer's thread while no device plays; or
// the test's PulledOutput::Pull):
//   runs:  Mixer::Render: the requests, TuneSynth Start / Stop / SetTempo / Render, the effect.
//   calls: nothing of the window's; FluidSynth's log only counts there.
//   locks: none of ours (libpulse holds its own mainloop lock around its callbacks, which the
//          output thread takes only for a moment). It takes the latest requests (transport,
//          balance, rate) from a lock-free snapshot (LatestSnapshot), reads atomics (the
//          published tune, the effect count and request) and stores the done generation.
//
// Hand-overs: the tune is read and prepared off the audio thread and published once through an
// atomic pointer (Mixer::InstallTune); an effect's slot is filled before the atomic count that
// publishes it grows. Nothing the audio thread reads is changed or freed while the output runs,
// so the engine needs no output lock.
//
// Destruction, in ~AudioEngine: the output first (SDL stops calling back and the device closes;
// a block never takes long, so this is quick), then the effect table and the mixer with the
// tune, then the SoundFont future (its destructor waits for a load still under way).
#pragma once

#include <cstddef>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "AudioOutput.h"
#include "Mixer.h"
#include "MixerObserver.h"

namespace media {

// Nothing heavy happens on the constructing thread, so a window shows at once: the SoundFont
// starts loading on a thread of its own as the engine is made, and the first tune waits for it;
// the output opens, on a thread of its own, with the first tune or effect. The tune's calls come
// from the window thread; effects may also be played from another thread.
class AudioEngine {
public:
    // The SDL device and the system's SoundFonts.
    AudioEngine();
    // Another output (tests pull blocks offline) or another SoundFont search list.
    AudioEngine(std::vector<std::filesystem::path> soundFontCandidates,
                std::unique_ptr<AudioOutput> output);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Waits for the SoundFont, has the player read the tune here and hands it to the audio
    // thread; later calls do nothing. Returns why the tune cannot be played, or an empty string
    // when it is installed. Throws MediaError when no General MIDI SoundFont is found or it
    // cannot be loaded.
    std::string LoadTune(const MidiTune& tune);
    bool HasTune() const { return mixer_.HasTune(); }

    // Requests heard from the next block on.
    void Run();
    void Stop();
    void SetBalance(int balance);
    void SetRate(double rate);
    // Gathers the requests until Release, which hands them to the audio thread together.
    void HoldRequests() { mixer_.HoldRequests(); }
    void ReleaseRequests() { mixer_.ReleaseRequests(); }
    bool RequestsHeld() const { return mixer_.RequestsHeld(); }

    // Decodes a WAVE file once and keeps it; nothing when it cannot be decoded (or the table of
    // effects is full).
    struct Effect {
        std::size_t index;
        std::size_t frames;
    };
    std::optional<Effect> LoadEffect(const std::filesystem::path& file);
    // Cuts off the effect playing and starts this one; with wait, returns once it has been
    // handed to the device in full, or cut off by a newer one.
    void PlayEffect(const Effect& effect, bool wait);

    // Null (the default) for none; see MixerObserver.
    void SetObserver(MixerObserver* observer) { mixer_.SetObserver(observer); }

private:
    void StartOutput();
    // The synthesiser with the SoundFont loaded: the one loading since construction, or a new
    // load when that one failed.
    std::unique_ptr<TuneSynth> TakeSynth();

    std::vector<std::filesystem::path> soundFontCandidates_;
    // Started by the constructor; taken by the first tune. Its destructor waits for the load.
    std::future<std::unique_ptr<TuneSynth>> loadingSynth_;
    // The synthesiser of a refused tune, kept for the next try so the SoundFont loads once.
    std::unique_ptr<TuneSynth> spareSynth_;
    // Declared before the output: the output stops pulling before the mixer goes away.
    Mixer mixer_;
    std::unique_ptr<AudioOutput> output_;
    // Effects may be asked for from more than one thread (a waiting caller and a new one).
    std::mutex effectsMutex_;
    std::map<std::filesystem::path, Effect> effectsByFile_;
};

}  // namespace media
