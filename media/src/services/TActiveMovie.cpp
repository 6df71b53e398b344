// Checks each call the window makes and passes it on to the audio engine.
#include "services/TActiveMovie.h"

#include <cmath>
#include <iostream>

#include "files/FileBytes.h"
#include "files/MediaFileLocator.h"
#include "media/MediaError.h"
#include "synth/MidiTune.h"

namespace media {

namespace {

constexpr int kBalanceLimit = 10000;
constexpr double kSlowestRate = 0.01;
constexpr double kFastestRate = 100.0;

}  // namespace

TActiveMovie::TActiveMovie(AudioEngine& engine, std::string bareName, EventEndScheduler atEventEnd,
                           ErrorReporter reportLater)
    : engine_(engine),
      bareName_(std::move(bareName)),
      atEventEnd_(std::move(atEventEnd)),
      reportLater_(std::move(reportLater)) {}

TActiveMovie::~TActiveMovie() {
    if (engine_.RequestsHeld()) {
        engine_.ReleaseRequests();
    }
}

void TActiveMovie::LoadTune() {
    const std::filesystem::path file = LocateMediaFile(bareName_);
    if (file.empty()) {
        throw MediaError(messages::kTuneNotFound, {bareName_});
    }
    // One byte past the limit tells a tune that is too large from one that just fits.
    std::vector<unsigned char> bytes = ReadFileStart(file, kLargestTuneBytes + 1);
    const bool tooLarge = bytes.size() > kLargestTuneBytes;
    // Whatever follows the last track is no part of the tune: the player never sees it.
    const std::optional<MidiTune> tune = ReadMidiTune(std::move(bytes));
    if (!tune) {
        if (tooLarge) {
            throw MediaError(messages::kTuneTooLarge,
                             {file.string(), std::to_string(kLargestTuneBytes / (1024 * 1024))});
        }
        throw MediaError(messages::kTuneNotMidi, {file.string()});
    }
    // The loading thread calls this after Run has returned: it holds nothing of this player.
    auto lateFailure = [file, report = reportLater_](const AudioEngine::TuneFailure& failure) {
        const std::exception_ptr error =
            failure.refusal.empty()
                ? failure.soundFontError
                : std::make_exception_ptr(
                      MediaError(messages::kTuneRefused, {file.string(), failure.refusal}));
        if (report) {
            report(error);
            return;
        }
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& thrown) {
            std::cerr << thrown.what() << '\n';
        } catch (...) {
            std::cerr << "The tune cannot be played.\n";
        }
    };
    const MediaMessage refusal = engine_.LoadTune(*tune, std::move(lateFailure));
    if (!refusal.empty()) {
        throw MediaError(messages::kTuneRefused, {file.string(), refusal});
    }
}

void TActiveMovie::Run() {
    if (!engine_.HasTune()) {
        LoadTune();
    }
    // The start command sets the balance and rate after its Run: until the event is over the
    // audio thread must not start the tune, or it would play a block at the old cues.
    if (atEventEnd_ && !engine_.RequestsHeld()) {
        engine_.HoldRequests();
        atEventEnd_([this, alive = std::weak_ptr<bool>(alive_)] {
            if (!alive.expired()) {
                engine_.ReleaseRequests();
            }
        });
    }
    engine_.Run();
}

void TActiveMovie::Stop() {
    engine_.Stop();
    // Silence is heard at once, even within an event that held a Run back (a waited sound may
    // follow).
    if (engine_.RequestsHeld()) {
        engine_.ReleaseRequests();
    }
}

void TActiveMovie::SetBalance(int balance) {
    if (balance < -kBalanceLimit || balance > kBalanceLimit) {
        throw MediaError(messages::kBalanceOutside, {std::to_string(balance)});
    }
    engine_.SetBalance(balance);
}

void TActiveMovie::SetRate(double rate) {
    if (!std::isfinite(rate) || rate < kSlowestRate || rate > kFastestRate) {
        throw MediaError(messages::kRateOutside, {std::to_string(rate)});
    }
    engine_.SetRate(rate);
}

}  // namespace media
