// The process's one audio engine: the tune's synthesiser, the effect slot and the mixer, played
// through the output it is handed (the output thread, built beside it in services/).
//
// Thread map. Five threads touch the engine; only window threads ever wait, never for the
// SoundFont and never on the audio thread.
//
// Window thread (and a second caller of PlayEffect):
//   runs:  every public function here; TActiveMovie and WaveEffectPlayer.
//   calls: Mixer::Request*, Mixer::Hold/ReleaseRequests (the requests of one window event
//          reach the audio thread together), Mixer::InstallTune, EffectTrack::Add /
//          RequestPlay / WaitUntilDone, AudioOutput::Start.
//   locks: loadMutex_ (the hand-over between the tune and the SoundFont loader: held by the
//          loader only to start the output, take a tune or install it, never while the
//          SoundFont loads or the loader prepares a tune, so Run, Stop and the cue setters never
//          wait for the disk; the window thread prepares under it only its own tune, when the
//          SoundFont is already loaded); effectsMutex_ (effect loading, between window threads
//          only).
//          AudioOutput::Start takes no lock: it reads an atomic and, the first time, starts the
//          output's thread, so no window call waits for an open or a reopen. Waits:
//          WaitUntilDone polls an atomic (at most the effect's length plus a second), then
//          sleeps for what the server holds ahead of the effect's end; an effect
//          played while the sound libraries load starts the output's thread, and a
//          thread's start waits for the dynamic loader meanwhile; so does an effect's first
//          decoding (LoadEffect), which needs SDL. Decoding sets no SDL hint: SDL 2 keeps its
//          hints without a lock, and the output thread reads them as it opens a device.
// Tune preparation (reading at most 4 MB into its one form, ReadMidiTune, on the window thread
// at each Run until the tune is installed; TuneSynth::LoadTune, the tune's scan, the player
// reading it and taking its first step, the samples of the presets it selects loaded and pinned,
// on the window thread when the SoundFont is already loaded, else on the SoundFont loader right
// after the load): always off the audio thread.
// SoundFont loader (a thread of its own, started by the constructor, or by BeginLoading or the
// first Run when the program asks it to wait until its window is built, and again by the Run after
// a failed load):
//   runs:  the sound libraries' loads (FluidSynth, SDL, libpulse, ALSA), then starts the output
//          if a Run asked for it meanwhile
//          (AudioOutput::Start): a Run starts no thread while those libraries load,
//          since a thread's start waits for the dynamic loader, which they hold.
//          Then the loader (LoadSynth by default): finds the SoundFont and builds the TuneSynth;
//          then takes a tune handed over meanwhile under loadMutex_, prepares it with the lock
//          let go (a tune handed over during the preparation waits in its place, and is
//          prepared next if this one is refused), and installs it under loadMutex_, or tells
//          the tune's LateFailure why it will not play.
// Output thread (OutputThread's own, from the first AudioOutput::Start to the engine's end; the
// engine knows it only as an AudioOutput, and the backends know the mixer only as a BlockSource):
//   runs:  every call of the backends (output/backends/) outside their audio callbacks: the
//          first open (the backends in DefaultBackends' order: the sound server's stream, else
//          an SDL device), a look at the device every 100 ms, the reopen of a lost device
//          (OutputRecovery: the silent pacer from the moment of the loss, then the server's
//          answer awaited up to 500 ms), the final close.
//   locks: none through an open, a check or a close; OutputThread's mutex only for a moment
//          to publish the driver's name. libpulse's mainloop lock to look at or close the
//          stream, which waits at most for a block being rendered. Closing a device waits for a
//          block in progress, which is always short.
// Audio thread (libpulse's mainloop thread for the server's stream, which also moves the stream
// to a new default output; SDL's callback; the silent pacer's thread while no device plays; or
// the test's PulledOutput::Pull):
//   runs:  Mixer::Render: the requests, TuneSynth Start / Stop / SetTempo / SetTransposition /
//          Render, the effect, the volume;
//          for the server's stream also Mixer::UrgentRequestWaiting and RenderAgain, which mix
//          the stretch the server still holds again from the block after its read position
//          (the tune kept from its first rendering, or rendered anew after a Run or, with the
//          synthesiser gone back to that block, TuneSynth::ReturnTo, after a change of tempo),
//          and the next Render, which applies what the last look saw.
//   calls: nothing of the window's; FluidSynth's log only counts there.
//   locks: none of ours (libpulse holds its own mainloop lock around its callbacks, which the
//          output thread takes only for a moment). It takes the latest requests (transport,
//          balance, rate, one ear, volume) from a lock-free snapshot (LatestSnapshot), reads
//          atomics (the published tune, the effect count and request) and stores the done
//          generation.
//
// Hand-overs: the tune is read and prepared off the audio thread and published once through an
// atomic pointer (Mixer::InstallTune); a Run asked for before that waits in the requests and
// starts the tune at its first block, at the balance and rate in force then. An effect's slot is
// filled before the atomic count that publishes it grows; a play request's generation is drawn and
// published in one compare-exchange, so of two callers' requests the newest is the one published.
// Nothing the audio thread reads is changed or freed while the output runs, so the engine needs no
// output lock.
//
// Destruction, in ~AudioEngine: the loader is joined first (a load still under way is waited
// for: it may start the output), then the output (the backend stops pulling and closes;
// a block never takes long, so this is quick), then the effect table and the mixer with the
// tune.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Mixer.h"
#include "engine/MixerObserver.h"
#include "media/MediaError.h"
#include "output/AudioOutput.h"
#include "synth/MidiTune.h"

namespace media {

// The synthesiser with the first General MIDI SoundFont of the list loaded; throws MediaError
// when none is found or it cannot be loaded. Slow: it runs on the engine's loading thread.
std::unique_ptr<TuneSynth> LoadSynth(const std::vector<std::filesystem::path>& candidates);

// Nothing heavy happens on the constructing thread, so a window shows at once: the SoundFont
// starts loading on a thread of its own as the engine is made, and a tune handed over before it
// has loaded joins as soon as it has; the output opens, on a thread of its own, with the first
// tune or effect. The tune's calls come from the window thread; effects may also be played from
// another thread.
class AudioEngine {
public:
    using SynthLoader =
        std::function<std::unique_ptr<TuneSynth>(const std::vector<std::filesystem::path>&)>;
    // Why a tune will not play: its refusal (as LoadTune returns it), or, with no refusal, the
    // SoundFont's error as it was thrown.
    struct TuneFailure {
        MediaMessage refusal;
        std::exception_ptr soundFontError;
    };
    // Told on the loading thread, once it is known, why a tune handed over before the SoundFont
    // had loaded will not play. It must return at once.
    using LateFailure = std::function<void(const TuneFailure&)>;

    // When the SoundFont's loading begins: at once, or with BeginLoading or the first tune
    // handed over, whichever comes first.
    enum class LoadingStart { kAtOnce, kWhenAsked };

    // Plays through output: the system's default output in the programs, built beside the engine
    // where the services are made (services/); tests pull blocks offline. The SoundFont is the
    // first of soundFontCandidates that loader can load (tests hold the loader back).
    AudioEngine(std::vector<std::filesystem::path> soundFontCandidates,
                std::unique_ptr<AudioOutput> output, SynthLoader loader = LoadSynth,
                LoadingStart start = LoadingStart::kAtOnce);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Hands the tune over; it plays from the first block after the SoundFont has loaded, at the
    // requests in force then. Never waits for the SoundFont. With the SoundFont loaded, the
    // player reads the tune here: returns why it cannot be played, or nothing once it is
    // installed. Before that returns nothing and the loading thread prepares the tune (the latest
    // handed over), telling lateFailure if it is refused or the SoundFont cannot be loaded.
    // Rethrows the last load's error (a MediaError) when that load has failed and no tune was
    // waiting for it; the next call loads again. Once a tune is installed, later calls do nothing.
    MediaMessage LoadTune(MidiTune tune, LateFailure lateFailure);
    bool HasTune() const { return mixer_.HasTune(); }
    // Begins the SoundFont's loading on its own thread, unless it has begun. A program builds
    // its window first: the libraries the loading opens hold the dynamic loader meanwhile, and
    // the window's own library loads (the toolkit's image plug-ins) would wait for them.
    void BeginLoading();
    // Begins the loading if it has not begun, and returns once no SoundFont load is under way.
    // For tests and benchmarks that want a known start; a window never waits for it.
    void WaitForSoundFont();

    // Requests heard from the next block on.
    void Run();
    void Stop();
    void SetBalance(int balance);
    void SetRate(double rate);
    // How the tune and the effects are heard: see SoundOptions.
    void SetOneEar(bool oneEar);
    void SetVolume(int volume);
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
    // handed to the device in full and what the device held ahead of its end has played, or
    // once it has been cut off by a newer one.
    void PlayEffect(const Effect& effect, bool wait);

    // Null (the default) for none; see MixerObserver.
    void SetObserver(MixerObserver* observer) { mixer_.SetObserver(observer); }

private:
    struct PendingTune {
        MidiTune tune;
        LateFailure lateFailure;
    };

    void StartOutput();
    // Under loadMutex_.
    void StartLoading();
    // Loading thread.
    void OpenOutputOnceLibrariesAreIn();
    MediaMessage InstallWithLoadedSynth(const MidiTune& tune);
    // The loading thread's whole work.
    void Load();

    std::vector<std::filesystem::path> soundFontCandidates_;
    SynthLoader loadSynth_;
    std::mutex loadMutex_;
    std::condition_variable loadDone_;
    // Guarded by loadMutex_.
    bool loadingBegun_ = false;
    bool loading_ = false;
    bool librariesLoaded_ = false;
    // A Run came before the libraries were in: the loading thread starts the output.
    bool outputWanted_ = false;
    // Loaded and not yet given a tune (kept after a refused tune, so the SoundFont loads once).
    std::unique_ptr<TuneSynth> loadedSynth_;
    // The last load's failure, when no tune was waiting to be told of it.
    std::exception_ptr loadError_;
    std::optional<PendingTune> pendingTune_;
    // Declared before the output: the output stops pulling before the mixer goes away.
    Mixer mixer_;
    std::unique_ptr<AudioOutput> output_;
    // Joined first: it starts the output and installs into the mixer.
    std::thread loader_;
    // Effects may be asked for from more than one thread (a waiting caller and a new one).
    std::mutex effectsMutex_;
    std::map<std::filesystem::path, Effect> effectsByFile_;
};

}  // namespace media
