// Reads a WAVE file with SDL and converts all of it at once to the device format.
#include "files/WaveDecoder.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "format/StreamFormat.h"
#include "libraries/SdlLibrary.h"

namespace media {

namespace {

// Owns the buffer SDL_LoadWAV_RW returns.
struct LoadedWave {
    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    ~LoadedWave() { sdl::SDL_FreeWAV(data); }
};

std::uint32_t ReadLittleEndian32(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
           (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24);
}

// True when every chunk after the RIFF header claims no more bytes than the file still holds.
// SDL allocates what a chunk claims before reading it, so a few hundred bytes claiming gigabytes
// would otherwise cost gigabytes; such a file is truncated, and refused as such.
bool ChunksFitTheFile(const std::vector<unsigned char>& bytes) {
    constexpr std::size_t kRiffHeader = 12;
    constexpr std::size_t kChunkHeader = 8;
    std::size_t offset = kRiffHeader;
    while (offset + kChunkHeader <= bytes.size()) {
        const std::uint64_t length = ReadLittleEndian32(bytes.data() + offset + 4);
        offset += kChunkHeader;
        if (length > bytes.size() - offset) {
            return false;
        }
        offset += std::size_t(length) + (length & 1);  // chunks are padded to even lengths
    }
    return true;
}

}  // namespace

std::vector<float> DecodeWave(const std::filesystem::path& path) {
    sdl::Load();
    // A truncated file is refused rather than played in part, by ChunksFitTheFile: not through
    // SDL's truncation hint, whose list SDL 2 keeps without a lock while the output's thread
    // may be opening a device, which reads it.
    // An effect lasts seconds; a file far larger than that is not read into memory at all.
    constexpr std::uintmax_t kLargestFile = 64 * 1024 * 1024;
    std::error_code error;
    const std::uintmax_t fileSize = std::filesystem::file_size(path, error);
    if (error || fileSize > kLargestFile) {
        return {};
    }
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return {};
    }
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(stream),
                                           std::istreambuf_iterator<char>()};
    if (bytes.empty() || !ChunksFitTheFile(bytes)) {
        return {};
    }
    SDL_RWops* file = sdl::SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (file == nullptr) {
        return {};
    }
    LoadedWave wave;
    if (sdl::SDL_LoadWAV_RW(file, 1, &wave.format, &wave.data, &wave.length) == nullptr ||
        wave.length == 0) {
        return {};
    }
    SDL_AudioCVT converter;
    if (sdl::SDL_BuildAudioCVT(&converter, wave.format.format, wave.format.channels,
                               wave.format.freq, AUDIO_F32SYS, stream::kChannels,
                               stream::kSampleRate) < 0) {
        return {};
    }
    // The whole buffer in one conversion: SDL_AudioStream would drop the end of a short file.
    std::vector<Uint8> buffer(std::size_t(wave.length) * converter.len_mult);
    std::memcpy(buffer.data(), wave.data, wave.length);
    converter.buf = buffer.data();
    converter.len = int(wave.length);
    if (converter.needed && sdl::SDL_ConvertAudio(&converter) < 0) {
        return {};
    }
    const std::size_t convertedBytes = converter.needed ? converter.len_cvt : wave.length;
    const std::size_t frameBytes = sizeof(float) * stream::kChannels;
    std::vector<float> samples(convertedBytes / frameBytes * stream::kChannels);
    if (samples.empty()) {
        return {};  // shorter than one frame once converted: nothing to hear
    }
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(float));
    return samples;
}

}  // namespace media
