// The real media services a program runs on, made together so that the engine outlives its users.
#include "media/MediaServices.h"

#include <utility>

#include "engine/AudioEngine.h"
#include "output/OutputThread.h"
#include "services/EngineSoundOptions.h"
#include "services/ProgramLauncher.h"
#include "services/SteadyTickSource.h"
#include "services/TActiveMovie.h"
#include "services/WaveEffectPlayer.h"
#include "synth/SoundFontLocator.h"

namespace media {

// Members are destroyed in reverse order: the tune and effect players before the engine they use.
// The engine and the output it plays through are put together here and nowhere else: the engine
// knows its output only as an AudioOutput.
struct MediaServices::Services {
    Services(std::string tuneName, EventEndScheduler atEventEnd, ErrorReporter reportLater)
        : engine(DefaultSoundFontCandidates(), std::make_unique<OutputThread>(), LoadSynth,
                 AudioEngine::LoadingStart::kWhenAsked),
          tune(engine, std::move(tuneName), std::move(atEventEnd), std::move(reportLater)),
          effects(engine),
          sound(engine) {}

    AudioEngine engine;
    TActiveMovie tune;
    WaveEffectPlayer effects;
    EngineSoundOptions sound;
    ProgramLauncher launcher;
    SteadyTickSource ticks;
};

MediaServices::MediaServices(std::string tuneName, EventEndScheduler atEventEnd,
                             ErrorReporter reportLater)
    : services_(std::make_unique<Services>(std::move(tuneName), std::move(atEventEnd),
                                           std::move(reportLater))) {}

MediaServices::~MediaServices() = default;

TunePlayer& MediaServices::tune() {
    return services_->tune;
}
EffectPlayer& MediaServices::effects() {
    return services_->effects;
}
SoundOptions& MediaServices::sound() {
    return services_->sound;
}
Launcher& MediaServices::launcher() {
    return services_->launcher;
}
rules::TickSource& MediaServices::ticks() {
    return services_->ticks;
}

void MediaServices::beginLoading() {
    services_->engine.BeginLoading();
}

}  // namespace media
