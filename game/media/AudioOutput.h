// Where the mixer's blocks go: the SDL audio device in the programs, a pull in the tests.
#pragma once

namespace media {

class Mixer;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Opens the output on first call and starts pulling blocks from the mixer; later calls do
    // nothing. Throws MediaError when no output at all can be opened.
    virtual void Start(Mixer& mixer) = 0;
    // Keeps the audio thread out while the mixer's tables change.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

// Holds the output lock for a scope.
class AudioOutputLock {
public:
    explicit AudioOutputLock(AudioOutput& output) : output_(output) { output_.Lock(); }
    ~AudioOutputLock() { output_.Unlock(); }
    AudioOutputLock(const AudioOutputLock&) = delete;
    AudioOutputLock& operator=(const AudioOutputLock&) = delete;

private:
    AudioOutput& output_;
};

}  // namespace media
