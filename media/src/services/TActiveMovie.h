// The embedded player of each window: plays the tune "back.mid" in a seamless loop.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/AudioEngine.h"
#include "media/MediaError.h"
#include "media/TunePlayer.h"

namespace media {

// Created with its window. The tune plays from the first block after the SoundFont (loading in
// the engine since it was made) has loaded, at the balance and rate in force then: a Run never
// waits for it, so the window answers keys meanwhile. Balance and rate may be set before any Run
// and keep their values across Stop and Run.
//
// A window event that starts the tune sets its cues after the Run; given a way to run a call at
// the end of the event, the Run and the cues of the same event start the tune together.
class TActiveMovie : public TunePlayer {
public:
    // Runs the call it is given once the window event in progress has been handled.
    using EventEndScheduler = std::function<void(std::function<void()>)>;
    // Shows an error found after the Run that asked for the tune had returned (the SoundFont
    // turned out missing or damaged, or the tune unreadable to it), as it was thrown; called
    // from any thread.
    using ErrorReporter = std::function<void(std::exception_ptr error)>;

    // Without a scheduler each call is handed to the audio thread at once; without a reporter
    // such late errors go to the standard error stream.
    explicit TActiveMovie(AudioEngine& engine, std::string bareName = "back.mid",
                          EventEndScheduler atEventEnd = {}, ErrorReporter reportLater = {});
    // Hands over what an unfinished event held back.
    ~TActiveMovie() override;
    TActiveMovie(const TActiveMovie&) = delete;
    TActiveMovie& operator=(const TActiveMovie&) = delete;

    // Plays the tune from its beginning. Until the tune is installed each Run reads and vets the
    // file (a few milliseconds for real tunes; files past 4 MB are refused unread). Throws
    // MediaError, naming the file, when the tune is missing or not a MIDI file, when it cannot be
    // played (no note, no length, too many notes at once, unreadable to the synthesiser) and the
    // SoundFont is loaded already, or when the SoundFont's load has already failed; a later Run
    // tries again. Found only once the SoundFont has loaded, the same errors go to the reporter.
    void Run() override;
    void Stop() override;
    // -10000..10000, else MediaError.
    void SetBalance(int balance) override;
    // Finite and within 0.01..100, else MediaError.
    void SetRate(double rate) override;

private:
    void LoadTune();

    AudioEngine& engine_;
    std::string bareName_;
    EventEndScheduler atEventEnd_;
    ErrorReporter reportLater_;
    // The end of an event may come after this player is gone: the call it left then does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace media
