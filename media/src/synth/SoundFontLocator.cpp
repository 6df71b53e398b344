// The SoundFont search list and the search itself.
#include "synth/SoundFontLocator.h"

#include <unistd.h>

#include <system_error>

namespace media {

std::vector<std::filesystem::path> DefaultSoundFontCandidates() {
    return {
        // The small SoundFont the tune was balanced with first: it loads in a tenth of a second,
        // where a 150 MB one keeps the window waiting for a second at the first Run.
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        // Debian's alternatives link to the best General MIDI SoundFont installed.
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        // Fedora, Arch and openSUSE.
        "/usr/share/soundfonts/default.sf2",
        "/usr/share/soundfonts/FluidR3_GM.sf2",
        "/usr/share/soundfonts/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/default.sf2",
        "/usr/local/share/soundfonts/default.sf2",
    };
}

std::filesystem::path FindSoundFont(const std::vector<std::filesystem::path>& candidates) {
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error) &&
            access(candidate.c_str(), R_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

}  // namespace media
