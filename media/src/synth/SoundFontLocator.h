// Finds the system's General MIDI SoundFont among the places distributions install one.
#pragma once

#include <filesystem>
#include <vector>

namespace media {

// Debian's registered default first, then the files other distributions use.
std::vector<std::filesystem::path> DefaultSoundFontCandidates();

// The first candidate that is a readable file; an empty path when none is.
std::filesystem::path FindSoundFont(const std::vector<std::filesystem::path>& candidates);

}  // namespace media
