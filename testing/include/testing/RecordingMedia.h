// Stand-ins for the media services in window tests: they record every call in one shared log
// and can be told to reject a call, as a player without its tune would.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "media/EffectPlayer.h"
#include "media/Launcher.h"
#include "media/MediaError.h"
#include "media/SoundOptions.h"
#include "media/TunePlayer.h"
#include "rules/TickSource.h"

namespace media::fakes {

// The calls of all the stand-ins, in the order they were made, e.g. "Stop", "Run",
// "Balance -1000", "Rate 6", "Effect sinezumo.wav wait", "Open zumohelp", "OneEar 1",
// "Volume -600".
class MediaLog {
public:
    std::vector<std::string> calls;

    // The next call with this name (e.g. "Run") throws MediaError with this text.
    void RejectNext(const std::string& call, const std::string& text) { rejections_[call] = text; }

    void Record(const std::string& name, const std::string& entry) {
        auto rejection = rejections_.find(name);
        if (rejection != rejections_.end()) {
            const std::string text = rejection->second;
            rejections_.erase(rejection);
            throw MediaError(text);
        }
        calls.push_back(entry);
    }

private:
    std::map<std::string, std::string> rejections_;
};

class RecordingTunePlayer : public TunePlayer {
public:
    explicit RecordingTunePlayer(MediaLog& log) : log_(log) {}
    void Run() override { log_.Record("Run", "Run"); }
    void Stop() override { log_.Record("Stop", "Stop"); }
    void SetBalance(int balance) override {
        log_.Record("Balance", "Balance " + std::to_string(balance));
    }
    void SetRate(double rate) override {
        std::ostringstream entry;
        entry << "Rate " << rate;
        log_.Record("Rate", entry.str());
    }

private:
    MediaLog& log_;
};

class RecordingEffectPlayer : public EffectPlayer {
public:
    explicit RecordingEffectPlayer(MediaLog& log) : log_(log) {}
    void Play(const std::string& bareName, bool wait) override {
        log_.Record("Effect", "Effect " + bareName + (wait ? " wait" : " nowait"));
    }

private:
    MediaLog& log_;
};

class RecordingSoundOptions : public SoundOptions {
public:
    explicit RecordingSoundOptions(MediaLog& log) : log_(log) {}
    void SetOneEar(bool oneEar) override {
        log_.Record("OneEar", std::string("OneEar ") + (oneEar ? "1" : "0"));
    }
    void SetVolume(int volume) override {
        log_.Record("Volume", "Volume " + std::to_string(volume));
    }

private:
    MediaLog& log_;
};

class RecordingLauncher : public Launcher {
public:
    explicit RecordingLauncher(MediaLog& log) : log_(log) {}
    void Open(const std::string& programName) override {
        log_.Record("Open", "Open " + programName);
    }

private:
    MediaLog& log_;
};

// A tick source that returns the readings it was given, in order; the last one repeats.
class RepeatingTicks : public rules::TickSource {
public:
    void Push(std::uint32_t reading) { readings_.push_back(reading); }
    void Set(std::uint32_t reading) {
        readings_.clear();
        readings_.push_back(reading);
    }
    std::uint32_t Now() override {
        if (readings_.empty()) {
            return 0;
        }
        const std::uint32_t reading = readings_.front();
        if (readings_.size() > 1) {
            readings_.pop_front();
        }
        return reading;
    }

private:
    std::deque<std::uint32_t> readings_;
};

}  // namespace media::fakes
