// Finds, decodes and plays an effect, staying quiet about any file it cannot play.
#include "services/WaveEffectPlayer.h"

#include "files/MediaFileLocator.h"

namespace media {

WaveEffectPlayer::WaveEffectPlayer(AudioEngine& engine) : engine_(engine) {}

void WaveEffectPlayer::Play(const std::string& bareName, bool wait) {
    const std::filesystem::path file = LocateMediaFile(bareName);
    if (file.empty()) {
        return;
    }
    // A file that cannot be decoded or kept is left unplayed, without a word.
    const std::optional<AudioEngine::Effect> effect = engine_.LoadEffect(file);
    if (effect) {
        engine_.PlayEffect(*effect, wait);
    }
}

}  // namespace media
