// Reads a WAVE file with SDL and converts all of it at once to the device format.
#include "WaveDecoder.h"

#include <SDL.h>

#include <cstring>

#include "Mixer.h"

namespace media {

namespace {

// Owns the buffer SDL_LoadWAV_RW returns.
struct LoadedWave {
    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    ~LoadedWave() { SDL_FreeWAV(data); }
};

}  // namespace

std::vector<float> DecodeWave(const std::filesystem::path& path) {
    // A truncated file is refused rather than played in part; the environment may still override.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        return {};
    }
    LoadedWave wave;
    if (SDL_LoadWAV_RW(file, 1, &wave.format, &wave.data, &wave.length) == nullptr ||
        wave.length == 0) {
        return {};
    }
    SDL_AudioCVT converter;
    if (SDL_BuildAudioCVT(&converter, wave.format.format, wave.format.channels, wave.format.freq,
                          AUDIO_F32SYS, Mixer::kChannels, Mixer::kSampleRate) < 0) {
        return {};
    }
    // The whole buffer in one conversion: SDL_AudioStream would drop the end of a short file.
    std::vector<Uint8> buffer(std::size_t(wave.length) * converter.len_mult);
    std::memcpy(buffer.data(), wave.data, wave.length);
    converter.buf = buffer.data();
    converter.len = int(wave.length);
    if (converter.needed && SDL_ConvertAudio(&converter) < 0) {
        return {};
    }
    const std::size_t convertedBytes = converter.needed ? converter.len_cvt : wave.length;
    const std::size_t frameBytes = sizeof(float) * Mixer::kChannels;
    std::vector<float> samples(convertedBytes / frameBytes * Mixer::kChannels);
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(float));
    return samples;
}

}  // namespace media
