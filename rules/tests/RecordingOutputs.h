// A GameOutputs test double that keeps every call, in order, as a comparable record.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "rules/GameOutputs.h"
#include "rules/Position.h"

namespace rules::testing {

struct OutputCall {
    enum class Kind {
        SetBalance,
        SetRate,
        StopLoop,
        PlayEffect,
        SetMessage,
        SetCoords,
        SetDriftInterval,
        TellShotRefused
    };

    Kind kind = Kind::StopLoop;
    int number = 0;     // balance or drift interval
    double rate = 0.0;  // compared exactly: the ladders hold exact doubles
    std::string text;   // file name, message or panel 1
    std::string text2;  // panel 2
    bool wait = false;

    bool operator==(const OutputCall&) const = default;
};

// Builders so that expected sequences read like the calls they stand for.
OutputCall Balance(int balance);
OutputCall Rate(double rate);
OutputCall StopLoop();
OutputCall Effect(const std::string& fileName, bool wait);
OutputCall Message(const std::string& text);
OutputCall Coords(const std::string& panel1, const std::string& panel2);
OutputCall DriftInterval(int milliseconds);
OutputCall ShotRefused();

// Lets GoogleTest print a record readably when a comparison fails.
void PrintTo(const OutputCall& call, std::ostream* out);

class RecordingOutputs : public GameOutputs {
public:
    void SetBalance(int balance) override;
    void SetRate(double rate) override;
    void StopLoop() override;
    void PlayEffect(const std::string& fileName, bool wait) override;
    void SetMessage(const std::string& text) override;
    void SetCoords(const std::string& panel1, const std::string& panel2) override;
    void SetDriftInterval(int milliseconds) override;
    void TellShotRefused() override;

    std::vector<OutputCall> calls;
};

using CallList = std::vector<OutputCall>;

// The parts one after the other, so expected sequences read as their steps.
CallList Concat(std::initializer_list<CallList> parts);
// The calls a cue refresh makes at a position, as the cue tests pin them down.
CallList CuesAt(const Position& position);
// The calls a win makes, in order.
std::vector<OutputCall> WinSequence();
// The calls a loss makes, in order.
std::vector<OutputCall> LossSequence();

}  // namespace rules::testing
