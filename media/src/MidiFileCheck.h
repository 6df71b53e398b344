// Reads a standard MIDI file into memory after checking its chunk structure.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace media {

// Real tunes stay far under a megabyte; anything past this is not read at all.
constexpr std::size_t kLargestTuneBytes = 4 * 1024 * 1024;

// The length of the "MThd" header of at least one track and the "MTrk" chunks it announces, all
// complete; 0 when the bytes do not start that way. Whatever follows the last track is no part of
// the tune.
std::size_t StandardMidiFileLength(const std::vector<unsigned char>& bytes);
bool IsStandardMidiFile(const std::vector<unsigned char>& bytes);

// The file's first bytes, up to limit (the whole file when it is shorter); empty when it cannot
// be read. A huge file costs no more than the limit.
std::vector<unsigned char> ReadFileStart(const std::filesystem::path& path, std::size_t limit);
// The whole file; an empty vector when it cannot be read.
std::vector<unsigned char> ReadWholeFile(const std::filesystem::path& path);

}  // namespace media
