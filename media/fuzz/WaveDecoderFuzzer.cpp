// libFuzzer target: any bytes as an effect file, decoded as the effect player does. Nothing may
// crash or read out of bounds, and what comes out is whole stereo frames.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/WaveDecoder.h"

namespace {

// One file per fuzzing process, rewritten for every input.
const std::filesystem::path& InputFile() {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("wave-fuzz-" + std::to_string(getpid()) + ".wav");
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream file(InputFile(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    const std::vector<float> samples = media::DecodeWave(InputFile());
    if (samples.size() % 2 != 0) {
        std::abort();
    }
    return 0;
}
