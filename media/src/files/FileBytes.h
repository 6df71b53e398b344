// Reads a file's bytes, whole or in part.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace media {

// The file's first bytes, up to limit (the whole file when it is shorter); empty when it cannot
// be read. A huge file costs no more than the limit.
std::vector<unsigned char> ReadFileStart(const std::filesystem::path& path, std::size_t limit);
// The whole file; an empty vector when it cannot be read.
std::vector<unsigned char> ReadWholeFile(const std::filesystem::path& path);

}  // namespace media
