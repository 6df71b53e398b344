// Reads files through the standard streams, in binary.
#include "files/FileBytes.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace media {

std::vector<unsigned char> ReadFileStart(const std::filesystem::path& path, std::size_t limit) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {};
    }
    // In steps, not into a buffer of the limit's size: zeroing megabytes for a tune of a few
    // kilobytes costs the window thread milliseconds of page faults.
    constexpr std::size_t kStep = 64 * 1024;
    std::vector<unsigned char> bytes;
    while (file && bytes.size() < limit) {
        const std::size_t had = bytes.size();
        const std::size_t wanted = std::min(kStep, limit - had);
        bytes.resize(had + wanted);
        file.read(reinterpret_cast<char*>(bytes.data() + had), std::streamsize(wanted));
        bytes.resize(had + std::size_t(file.gcount()));
    }
    return bytes;
}

std::vector<unsigned char> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {};
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace media
