// Writes the test fixtures and measures rendered output.
#include "testing/TestMedia.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>

#include "format/StreamFormat.h"
#include "synth/SoundFontLocator.h"

namespace media::test {

namespace {

// Shifts the highest wanted byte down first, and the cast keeps only the low eight bits: 480 in
// two bytes gives 0x01, then 0xE0.
void AppendBigEndian(std::vector<unsigned char>& bytes, std::uint32_t value, int size) {
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<unsigned char>(value >> shift));
    }
}

void AppendLittleEndian(std::vector<unsigned char>& bytes, std::uint32_t value, int size) {
    for (int index = 0; index < size; ++index) {
        bytes.push_back(static_cast<unsigned char>(value >> (8 * index)));
    }
}

// Copies exactly four characters without the terminator, so a shorter chunk name must be padded,
// as "fmt " is with its space.
void AppendText(std::vector<unsigned char>& bytes, const char* text) {
    bytes.insert(bytes.end(), text, text + 4);
}

}  // namespace

// The 960 ticks at 480 a beat are two beats of half a second, which is where kTuneSeconds comes
// from; change them together. The pan is written as a MIDI data byte, so it must stay within 0 to
// 127.
void WriteTestTune(const std::filesystem::path& file, int pan) {
    using Byte = unsigned char;
    // One event a row.
    // clang-format off
    const std::vector<Byte> events = {
        0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // tempo 500000 us a beat: 120 bpm
        0x00, 0xC0, 0x00,                          // piano
        0x00, 0xB0, 0x0A, Byte(pan),               // pan
        0x00, 0x90, 0x48, 0x64,                    // note on
        0x78, 0x80, 0x48, 0x00,                    // note off after 120 ticks
        0x86, 0x48, 0xFF, 0x2F, 0x00,              // end of track 840 ticks later: tick 960
    };
    // clang-format on
    std::vector<unsigned char> bytes;
    AppendText(bytes, "MThd");
    // The header chunk's length: the three two-byte fields that follow.
    AppendBigEndian(bytes, 6, 4);
    AppendBigEndian(bytes, 0, 2);    // format 0
    AppendBigEndian(bytes, 1, 2);    // one track
    AppendBigEndian(bytes, 480, 2);  // ticks a beat
    AppendText(bytes, "MTrk");
    // Taken from the table, so events can be added or removed without correcting a length by hand.
    AppendBigEndian(bytes, static_cast<std::uint32_t>(events.size()), 4);
    bytes.insert(bytes.end(), events.begin(), events.end());
    WriteBytes(file, bytes);
}

void WriteSineWave(const std::filesystem::path& file, double hertz, double seconds, int sampleRate,
                   double amplitude) {
    const auto frames = static_cast<std::uint32_t>(std::lround(seconds * sampleRate));
    std::vector<unsigned char> bytes;
    AppendText(bytes, "RIFF");
    // Counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for the data
    // chunk's header, then two bytes a frame. Half a second at 22050 Hz is 11025 frames, so 36 +
    // 22050 = 22086.
    AppendLittleEndian(bytes, 36 + frames * 2, 4);
    AppendText(bytes, "WAVE");
    AppendText(bytes, "fmt ");
    AppendLittleEndian(bytes, 16, 4);
    AppendLittleEndian(bytes, 1, 2);  // PCM
    AppendLittleEndian(bytes, 1, 2);  // mono
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(sampleRate), 4);
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(sampleRate * 2), 4);
    AppendLittleEndian(bytes, 2, 2);
    AppendLittleEndian(bytes, 16, 2);
    AppendText(bytes, "data");
    AppendLittleEndian(bytes, frames * 2, 4);
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        const double value =
            amplitude * std::sin(2.0 * std::numbers::pi * hertz * frame / sampleRate);
        // An amplitude of up to 1 stays within 16 bits; the default 0.5 peaks at about half of
        // full scale.
        const auto sample = static_cast<std::int16_t>(std::lround(value * 32767.0));
        AppendLittleEndian(bytes, static_cast<std::uint16_t>(sample), 2);
    }
    WriteBytes(file, bytes);
}

void WriteBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    std::ofstream stream(file, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> ReadBytes(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    // The stream buffer iterators skip no whitespace, so binary data comes back byte for byte; a
    // file that cannot be opened gives an empty vector.
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

TemporaryWorkingDirectory::TemporaryWorkingDirectory()
    : previous_(std::filesystem::current_path()) {
    // mkdtemp replaces the six X in place, so the string must be writable and afterwards holds the
    // real directory name.
    std::string pattern = (std::filesystem::temp_directory_path() / "media-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary directory");
    }
    path_ = pattern;
    std::filesystem::current_path(path_);
}

TemporaryWorkingDirectory::~TemporaryWorkingDirectory() {
    // Leaves the directory before deleting it, so that the process is not left in one that no
    // longer exists.
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

// Keeps only the address, so the source must outlive every later pull.
void PulledOutput::Start(BlockSource& source) {
    std::lock_guard lock(mutex_);
    source_ = &source;
}

bool PulledOutput::Started() {
    std::lock_guard lock(mutex_);
    return source_ != nullptr;
}

std::vector<float> PulledOutput::Pull(int frames) {
    // Starts out all zeros, which is the silence returned for blocks pulled before Start.
    std::vector<float> stereo(std::size_t(frames) * stream::kChannels);
    for (int done = 0; done < frames; done += stream::kDeviceBlockFrames) {
        // The last block may be shorter: if the device block were 256 frames, 600 would be pulled
        // as 256, 256 and 88.
        const int block = std::min(stream::kDeviceBlockFrames, frames - done);
        // Locked for each block rather than the whole pull, so Start on another thread can take
        // effect between two blocks.
        std::lock_guard lock(mutex_);
        if (source_ != nullptr) {
            source_->Render(stereo.data() + std::size_t(done) * stream::kChannels, block);
        }
    }
    return stereo;
}

std::vector<float> PulledOutput::PullAgain(int mostFrames) {
    std::vector<float> stereo(std::size_t(mostFrames) * stream::kChannels);
    std::lock_guard lock(mutex_);
    const int frames = source_ != nullptr ? source_->RenderAgain(stereo.data(), mostFrames) : 0;
    // Cuts the buffer to the frames actually rendered; before Start that is none, and the result
    // is empty.
    stereo.resize(std::size_t(frames) * stream::kChannels);
    return stereo;
}

bool PulledOutput::UrgentRequestWaiting() {
    std::lock_guard lock(mutex_);
    return source_ != nullptr && source_->UrgentRequestWaiting();
}

std::vector<std::filesystem::path> TestSoundFonts() {
    std::vector<std::filesystem::path> candidates = {"/usr/share/sounds/sf2/TimGM6mb.sf2"};
    for (const std::filesystem::path& candidate : DefaultSoundFontCandidates()) {
        candidates.push_back(candidate);
    }
    return candidates;
}

PulledEngine::PulledEngine() {
    auto pulled = std::make_unique<PulledOutput>();
    // Taken before the move below empties the unique_ptr; it stays valid only while the engine
    // keeps the output.
    output = pulled.get();
    engine = std::make_unique<AudioEngine>(TestSoundFonts(), std::move(pulled));
    engine->WaitForSoundFont();
}

HeldLoader::HeldLoader(std::chrono::seconds limit)
    : limit_(limit), released_(release_.get_future().share()) {}

AudioEngine::SynthLoader HeldLoader::Loader() const {
    // Captures copies of the shared future and the limit, not the HeldLoader, so the function may
    // still run after that object is gone.
    return [released = released_, limit = limit_](const std::vector<std::filesystem::path>& list) {
        // Ends on Release, on destruction of the promise, or at the limit. The future is only
        // waited on: get() would throw if the promise had been destroyed unfulfilled.
        released.wait_for(limit);
        return LoadSynth(list);
    };
}

// May be called once only; a second set_value on the same promise throws std::future_error.
void HeldLoader::Release() {
    release_.set_value();
}

// Steps over interleaved pairs and divides by the number of frames, so the vector must not be
// empty: zero over zero is NaN.
double ChannelRms(const std::vector<float>& stereo, int channel) {
    double sum = 0.0;
    for (std::size_t sample = std::size_t(channel); sample < stereo.size(); sample += 2) {
        sum += double(stereo[sample]) * stereo[sample];
    }
    return std::sqrt(sum / double(stereo.size() / 2));
}

// For amplitude ratios, hence the factor 20: 0.5 gives about -6.02, and 0 gives minus infinity.
double Decibels(double ratio) {
    return 20.0 * std::log10(ratio);
}

// Compares exactly, with no tolerance, so the faintest nonzero sample counts as sound; an empty
// vector counts as silent.
bool IsDigitalSilence(const std::vector<float>& stereo) {
    for (float sample : stereo) {
        if (sample != 0.0f) {
            return false;
        }
    }
    return true;
}

std::vector<std::size_t> Onsets(const std::vector<float>& stereo, float threshold,
                                std::size_t gapFrames) {
    std::vector<std::size_t> onsets;
    for (std::size_t frame = 0; frame < stereo.size() / 2; ++frame) {
        // The gap is measured from the last recorded onset, not from the last loud frame, so a
        // long sound is recorded again: loud from frame 10 to 150 with a gap of 100 gives 10 and
        // 110.
        if (std::fabs(stereo[2 * frame]) > threshold &&
            (onsets.empty() || frame - onsets.back() >= gapFrames)) {
            onsets.push_back(frame);
        }
    }
    return onsets;
}

}  // namespace media::test
