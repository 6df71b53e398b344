// Reads a standard MIDI file into memory after checking its chunk structure.
#pragma once

#include <filesystem>
#include <vector>

namespace media {

// True when the bytes hold an "MThd" header of at least one track followed by that many complete
// "MTrk" chunks. The synthesiser parses the events only while playing, on the audio thread, so
// a damaged file has to be caught here, where the error can still reach the window.
bool IsStandardMidiFile(const std::vector<unsigned char>& bytes);

// The whole file; an empty vector when it cannot be read.
std::vector<unsigned char> ReadWholeFile(const std::filesystem::path& path);

}  // namespace media
