// Checks the chunk layout of a standard MIDI file and reads files, whole or in part.
#include "MidiFileCheck.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace media {

namespace {

// Four bytes of id, then a big-endian length that counts only the data after these eight bytes.
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kMinimumHeaderLength = 6;

std::uint32_t ReadBigEndian32(const unsigned char* bytes) {
    // Each byte is widened to unsigned first: as a plain int, 0x80 or more shifted by 24 would
    // reach the sign bit.
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

std::uint16_t ReadBigEndian16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

bool HasChunkAt(const std::vector<unsigned char>& bytes, std::size_t offset, const char* id) {
    // The size test comes first, so neither memcmp nor the caller's read of the length field runs
    // past the end.
    return offset + kChunkHeaderSize <= bytes.size() &&
           std::memcmp(bytes.data() + offset, id, 4) == 0;
}

}  // namespace

std::size_t StandardMidiFileLength(const std::vector<unsigned char>& bytes) {
    if (!HasChunkAt(bytes, 0, "MThd")) {
        return 0;
    }
    const std::uint32_t headerLength = ReadBigEndian32(bytes.data() + 4);
    // The subtraction cannot wrap, since HasChunkAt has found at least eight bytes.
    if (headerLength < kMinimumHeaderLength || headerLength > bytes.size() - kChunkHeaderSize) {
        return 0;
    }
    const std::uint16_t trackCount = ReadBigEndian16(bytes.data() + 10);
    if (trackCount == 0) {
        return 0;
    }
    std::size_t offset = kChunkHeaderSize + headerLength;
    for (std::uint16_t track = 0; track < trackCount; ++track) {
        if (!HasChunkAt(bytes, offset, "MTrk")) {
            return 0;
        }
        const std::uint32_t trackLength = ReadBigEndian32(bytes.data() + offset + 4);
        offset += kChunkHeaderSize;
        // Compared with the bytes left, so a huge length is refused before it is added. A track at
        // 14 with length 4 ends at 14 + 8 + 4 = 26.
        if (trackLength > bytes.size() - offset) {
            return 0;
        }
        offset += trackLength;
    }
    return offset;
}

bool IsStandardMidiFile(const std::vector<unsigned char>& bytes) {
    return StandardMidiFileLength(bytes) > 0;
}

std::vector<unsigned char> ReadFileStart(const std::filesystem::path& path, std::size_t limit) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {};
    }
    std::vector<unsigned char> bytes(limit);
    file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(limit));
    // A file shorter than limit fails the read, yet gcount still holds the bytes delivered.
    bytes.resize(std::size_t(file.gcount()));
    return bytes;
}

std::vector<unsigned char> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {};
    }
    // Stream buffer iterators keep whitespace bytes; an empty file gives the same result as an
    // unreadable one.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace media
