// The real media services a program runs on, made together so that the engine outlives its users.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "media/EffectPlayer.h"
#include "media/Launcher.h"
#include "media/SoundOptions.h"
#include "media/TunePlayer.h"
#include "rules/TickSource.h"

namespace media {

class MediaServices {
public:
    // Runs the call it is given once the window event in progress has been handled.
    using EventEndScheduler = std::function<void(std::function<void()>)>;
    // Shows an error found after the call that caused it had returned (a MediaError, as it was
    // thrown); called from any thread.
    using ErrorReporter = std::function<void(std::exception_ptr error)>;

    // Nothing loads yet: see beginLoading. Through atEventEnd, a window event's Run and the cues
    // it sets after it reach the tune together; through reportLater, a SoundFont found missing or
    // damaged once the tune was asked for is shown.
    MediaServices(std::string tuneName, EventEndScheduler atEventEnd, ErrorReporter reportLater);
    ~MediaServices();
    MediaServices(const MediaServices&) = delete;
    MediaServices& operator=(const MediaServices&) = delete;

    TunePlayer& tune();
    EffectPlayer& effects();
    SoundOptions& sound();
    Launcher& launcher();
    rules::TickSource& ticks();

    // The SoundFont starts loading and the audio device opening on threads of their own, so the
    // window answers keys before the tune can play. Called once the window is built: the
    // libraries they open hold the dynamic loader meanwhile, which the window's own library
    // loads would wait for, and their mapping slows the window's build. A tune asked for before
    // this begins the loading itself.
    void beginLoading();

private:
    struct Services;
    std::unique_ptr<Services> services_;
};

}  // namespace media
