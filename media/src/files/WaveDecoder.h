// Decodes a WAVE file into the device format: interleaved float32 stereo at 48000 Hz.
#pragma once

#include <filesystem>
#include <vector>

namespace media {

// The converted samples; empty when the file is missing, empty, truncated or not a WAVE file.
std::vector<float> DecodeWave(const std::filesystem::path& path);

}  // namespace media
