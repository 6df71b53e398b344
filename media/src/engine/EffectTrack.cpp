// Starts, fades, mixes and finishes the one effect that plays at a time.
#include "engine/EffectTrack.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace media {

namespace {

constexpr int kIndexBits = 16;
constexpr std::uint64_t kIndexMask = (std::uint64_t{1} << kIndexBits) - 1;
static_assert(EffectTrack::kCapacity <= kIndexMask, "an index must fit in its 16 bits");
// How often a waiter looks at the done generation: well under a block (10.7 ms).
constexpr std::chrono::milliseconds kWaitPoll{1};

}  // namespace

EffectTrack::EffectTrack(int fadeFrames, std::function<void()> beforePublish)
    : fadeFrames_(fadeFrames), beforePublish_(std::move(beforePublish)) {}

std::optional<std::size_t> EffectTrack::Add(std::vector<float> stereo) {
    const std::size_t index = effectCount_.load(std::memory_order_relaxed);
    if (index >= kCapacity) {
        return std::nullopt;
    }
    effects_[index] = std::make_unique<const std::vector<float>>(std::move(stereo));
    // The slot is complete before the audio thread can see it.
    effectCount_.store(index + 1, std::memory_order_release);
    return index;
}

std::uint64_t EffectTrack::RequestPlay(std::size_t index) {
    // Out of range (kIndexMask) plays nothing: no slot reaches that far.
    const std::uint64_t slot = index < kCapacity ? index : kIndexMask;
    // The generation is drawn and published in one step: a request drawn apart from its store
    // could land after a newer one and hide it, whose waiter would then wait out its timeout.
    std::uint64_t published = request_.load(std::memory_order_relaxed);
    std::uint64_t generation = 0;
    do {
        generation = (published >> kIndexBits) + 1;
        if (beforePublish_) {
            beforePublish_();
        }
    } while (!request_.compare_exchange_weak(published, (generation << kIndexBits) | slot,
                                             std::memory_order_release, std::memory_order_relaxed));
    return generation;
}

bool EffectTrack::WaitUntilDone(std::uint64_t generation, std::chrono::milliseconds timeout) {
    // Polled: the audio thread only stores the generation, so it never waits on a waiter.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (doneGeneration_.load(std::memory_order_acquire) < generation) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kWaitPoll);
    }
    return true;
}

void EffectTrack::MarkDone(std::uint64_t generation) {
    // The audio thread is the only writer: a plain load and store keep the largest.
    if (generation > doneGeneration_.load(std::memory_order_relaxed)) {
        doneGeneration_.store(generation, std::memory_order_release);
    }
}

const std::vector<float>* EffectTrack::EffectOf(std::uint64_t request) const {
    const std::size_t index = request & kIndexMask;
    return index < effectCount_.load(std::memory_order_acquire) ? effects_[index].get() : nullptr;
}

void EffectTrack::FadeOutPlaying() {
    if (playing_.samples == nullptr) {
        return;
    }
    // A free place, else the fade nearest its end gives its place up.
    Fade* place = &fades_[0];
    for (Fade& fade : fades_) {
        if (fade.voice.samples == nullptr) {
            place = &fade;
            break;
        }
        if (fade.framesLeft < place->framesLeft) {
            place = &fade;
        }
    }
    *place = Fade{playing_, fadeFrames_};
    playing_ = Voice{};
}

void EffectTrack::StartRequested(std::uint64_t request) {
    if (request == startedRequest_) {
        return;
    }
    startedRequest_ = request;
    const std::uint64_t generation = request >> kIndexBits;
    // Cutting the old effect off dead would click: it fades out under the new one.
    FadeOutPlaying();
    const std::vector<float>* effect = EffectOf(request);
    playing_ = Voice{effect, 0};
    playingGeneration_ = generation;
    if (effect == nullptr) {
        MarkDone(generation);  // nothing to play: its waiter goes at once
    }
    // Everyone waiting on an older effect is released as the new one starts.
    MarkDone(generation - 1);
}

void EffectTrack::RestorePlayback(const Playback& playback) {
    startedRequest_ = playback.startedRequest;
    playingGeneration_ = playback.playingGeneration;
    playing_ = playback.playing;
    fades_ = playback.fades;
}

void EffectTrack::ResumeQueued(const Playback& replaced, std::uint64_t request) {
    if (replaced.startedRequest == startedRequest_ || request == replaced.startedRequest) {
        return;  // none started within the stretch, or the newest is that one and starts anyway
    }
    FadeOutPlaying();
    startedRequest_ = replaced.startedRequest;
    playingGeneration_ = replaced.startedRequest >> kIndexBits;
    playing_ = Voice{EffectOf(replaced.startedRequest), 0};
}

bool EffectTrack::MixVoice(Voice& voice, float* stereo, int frames, float startGain,
                           float gainStep) {
    const std::size_t samplesLeft = voice.samples->size() - voice.position;
    const std::size_t count = std::min<std::size_t>(samplesLeft, std::size_t(frames) * 2);
    const float* source = voice.samples->data() + voice.position;
    for (std::size_t sample = 0; sample < count; ++sample) {
        const float gain = startGain + gainStep * static_cast<float>(sample / 2);
        stereo[sample] += source[sample] * gain;
    }
    voice.position += count;
    return voice.position >= voice.samples->size();
}

void EffectTrack::MixPlaying(float* stereo, int frames) {
    const float step = -1.0f / static_cast<float>(fadeFrames_);
    for (Fade& fade : fades_) {
        if (fade.voice.samples == nullptr) {
            continue;
        }
        const int fadeNow = std::min(frames, fade.framesLeft);
        const float startGain = static_cast<float>(fade.framesLeft) / fadeFrames_;
        const bool ended = MixVoice(fade.voice, stereo, fadeNow, startGain, step);
        fade.framesLeft -= fadeNow;
        if (ended || fade.framesLeft == 0) {
            fade = Fade{};
        }
    }
    if (playing_.samples != nullptr && MixVoice(playing_, stereo, frames, 1.0f, 0.0f)) {
        // Its last sample is handed over with this block.
        playing_ = Voice{};
        MarkDone(playingGeneration_);
    }
}

}  // namespace media
