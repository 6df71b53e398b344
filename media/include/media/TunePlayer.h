// The embedded player of the background tune "back.mid": run, stop, balance and rate.
#pragma once

namespace media {

// Each call is heard within one audio buffer, once the synthesiser is ready: a Run made while it
// is still loading returns at once, and the tune joins from its first note as soon as it is
// ready, at the balance and rate in force then. Balance and rate keep their values across Stop
// and Run. A Run is heard from its first sample at the balance and rate that the same window
// event sets after it. A call that cannot be carried out throws MediaError.
class TunePlayer {
public:
    virtual ~TunePlayer() = default;

    // Plays the tune from its beginning, looping it until Stop.
    virtual void Run() = 0;
    // Silences the tune from the next audio block on.
    virtual void Stop() = 0;
    // -10000..10000: hundredths of a decibel taken off the opposite channel; with one ear
    // (SoundOptions) heard as the tune's pitch instead.
    virtual void SetBalance(int balance) = 0;
    // Tempo factor, 1.0 the tune's own speed; pitch is unchanged.
    virtual void SetRate(double rate) = 0;
};

}  // namespace media
