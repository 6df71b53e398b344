// The embedded player of each window: plays the tune "back.mid" in a seamless loop.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "AudioEngine.h"
#include "media/MediaError.h"
#include "media/TunePlayer.h"

namespace media {

// Created with its window; the tune loads with the first Run, which waits for the SoundFont the
// engine has been loading since it was made, so the window shows at once. Balance and rate may be
// set before any Run and keep their values across Stop and Run.
//
// A window event that starts the tune sets its cues after the Run; given a way to run a call at
// the end of the event, the Run and the cues of the same event start the tune together.
class TActiveMovie : public TunePlayer {
public:
    // Runs the call it is given once the window event in progress has been handled.
    using EventEndScheduler = std::function<void(std::function<void()>)>;

    // Without a scheduler each call is handed to the audio thread at once.
    explicit TActiveMovie(AudioEngine& engine, std::string bareName = "back.mid",
                          EventEndScheduler atEventEnd = {});
    // Hands over what an unfinished event held back.
    ~TActiveMovie() override;
    TActiveMovie(const TActiveMovie&) = delete;
    TActiveMovie& operator=(const TActiveMovie&) = delete;

    // Plays the tune from its beginning. The first Run reads and vets the tune (a few
    // milliseconds for real tunes; files past 4 MB are refused unread). Throws MediaError, naming
    // the file, when the tune is missing, not a MIDI file or cannot be played (no note, no length,
    // too many notes at once, unreadable to the synthesiser), or when no General MIDI SoundFont is
    // installed; a later Run tries again.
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
    // The end of an event may come after this player is gone: the call it left then does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace media
