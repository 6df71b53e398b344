// Starts, fades, mixes and finishes the one effect that plays at a time.
#include "EffectTrack.h"

#include <algorithm>

namespace media {

namespace {

// A request packs the generation above a 16-bit effect index, so one atomic store publishes both:
// generation 3 of effect 2 is 3 * 65536 + 2 = 196610. Indexes must stay below 65536.
constexpr int kIndexBits = 16;
constexpr std::uint64_t kIndexMask = (std::uint64_t{1} << kIndexBits) - 1;

}  // namespace

EffectTrack::EffectTrack(int fadeFrames) : fadeFrames_(fadeFrames) {}

std::size_t EffectTrack::Add(std::vector<float> stereo) {
    // Each effect has its own allocation, so the sample pointers held by the voices stay valid
    // when the list grows.
    effects_.push_back(std::make_unique<const std::vector<float>>(std::move(stereo)));
    return effects_.size() - 1;
}

std::uint64_t EffectTrack::RequestPlay(std::size_t index) {
    const std::uint64_t generation = nextGeneration_.fetch_add(1) + 1;
    // A newer request overwrites one not yet started, which then never sounds; its waiter is
    // released when the newer one starts.
    request_.store((generation << kIndexBits) | (index & kIndexMask), std::memory_order_release);
    return generation;
}

bool EffectTrack::WaitUntilDone(std::uint64_t generation, std::chrono::milliseconds timeout) {
    std::unique_lock lock(doneMutex_);
    // A later generation also satisfies the wait, and one already done returns at once; false
    // means the timeout passed first.
    return doneChanged_.wait_for(lock, timeout, [&] { return doneGeneration_ >= generation; });
}

void EffectTrack::MarkDone(std::uint64_t generation) {
    {
        std::lock_guard lock(doneMutex_);
        // The count never goes back: starting generation 5 after 4 has finished marks 4 again,
        // which changes nothing.
        if (generation <= doneGeneration_) {
            return;
        }
        doneGeneration_ = generation;
    }
    doneChanged_.notify_all();
}

void EffectTrack::StartRequested() {
    const std::uint64_t request = request_.load(std::memory_order_acquire);
    // The generation makes a replay of the same effect a different request.
    if (request == startedRequest_) {
        return;
    }
    startedRequest_ = request;
    const std::uint64_t generation = request >> kIndexBits;
    // Cutting the old effect off dead would click: it fades out under the new one.
    if (playing_.samples != nullptr) {
        fading_ = playing_;
        fadeFramesLeft_ = fadeFrames_;
    }
    playing_ = Voice{effects_[request & kIndexMask].get(), 0};
    playingGeneration_ = generation;
    // Everyone waiting on an older effect is released as the new one starts.
    MarkDone(generation - 1);
}

bool EffectTrack::MixVoice(Voice& voice, float* stereo, int frames, float startGain,
                           float gainStep) {
    const std::size_t samplesLeft = voice.samples->size() - voice.position;
    const std::size_t count = std::min<std::size_t>(samplesLeft, std::size_t(frames) * 2);
    const float* source = voice.samples->data() + voice.position;
    for (std::size_t sample = 0; sample < count; ++sample) {
        // Positions count samples, two a frame, so halving gives both channels of a frame the same
        // gain.
        const float gain = startGain + gainStep * static_cast<float>(sample / 2);
        stereo[sample] += source[sample] * gain;
    }
    voice.position += count;
    return voice.position >= voice.samples->size();
}

void EffectTrack::MixInto(float* stereo, int frames) {
    StartRequested();
    if (fading_.samples != nullptr) {
        // The fade spans blocks: with 144 fade frames and blocks of 64, the second starts at gain
        // 80/144 and the third mixes only 16 frames.
        const int fadeNow = std::min(frames, fadeFramesLeft_);
        const float step = -1.0f / static_cast<float>(fadeFrames_);
        const float startGain = static_cast<float>(fadeFramesLeft_) / fadeFrames_;
        const bool ended = MixVoice(fading_, stereo, fadeNow, startGain, step);
        fadeFramesLeft_ -= fadeNow;
        if (ended || fadeFramesLeft_ == 0) {
            fading_ = Voice{};
        }
    }
    if (playing_.samples != nullptr && MixVoice(playing_, stereo, frames, 1.0f, 0.0f)) {
        // Its last sample is handed over with this block.
        playing_ = Voice{};
        MarkDone(playingGeneration_);
    }
}

}  // namespace media
