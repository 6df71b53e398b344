// Reads files through the standard streams, in binary.
#include "FileBytes.h"

#include <fstream>
#include <iterator>

namespace media {

std::vector<unsigned char> ReadFileStart(const std::filesystem::path& path, std::size_t limit) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {};
    }
    // Takes the full limit in memory up front, however short the file is.
    std::vector<unsigned char> bytes(limit);
    file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(limit));
    // A short file ends the read early: with limit 64, a 10-byte file leaves 10 bytes, not 54
    // trailing zeros.
    bytes.resize(std::size_t(file.gcount()));
    return bytes;
}

// No size limit; an empty result means an empty file or one that did not open.
std::vector<unsigned char> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {};
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace media
