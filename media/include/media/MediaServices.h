// The real media services a program runs on, made together so that the engine outlives its users.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "media/EffectPlayer.h"
#include "media/Launcher.h"
#include "media/TunePlayer.h"
#include "rules/TickSource.h"

namespace media {

class MediaServices {
public:
    // Runs the call it is given once the window event in progress has been handled.
    using EventEndScheduler = std::function<void(std::function<void()>)>;
    // Shows an error found after the call that caused it had returned; called from any thread.
    using ErrorReporter = std::function<void(const std::string& message)>;

    // The SoundFont starts loading and the audio device opening on threads of their own, so the
    // window can show at once and answer keys before the tune can play. Through atEventEnd, a
    // window event's Run and the cues it sets after it reach the tune together; through
    // reportLater, a SoundFont found missing or damaged once the tune was asked for is shown.
    MediaServices(std::string tuneName, EventEndScheduler atEventEnd, ErrorReporter reportLater);
    ~MediaServices();
    MediaServices(const MediaServices&) = delete;
    MediaServices& operator=(const MediaServices&) = delete;

    TunePlayer& tune();
    EffectPlayer& effects();
    Launcher& launcher();
    rules::TickSource& ticks();

private:
    struct Services;
    std::unique_ptr<Services> services_;
};

}  // namespace media
