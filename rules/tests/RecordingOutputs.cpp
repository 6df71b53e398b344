// The recording GameOutputs double and the builders for expected call sequences.
#include "RecordingOutputs.h"

#include "rules/Cues.h"

namespace rules::testing {

// Each builder fills only its kind and the fields that kind uses; the rest keep their defaults.
// The defaulted equality compares every field, so a stray value in an unused one would break a
// match.
OutputCall Balance(int balance) {
    OutputCall call;
    call.kind = OutputCall::Kind::SetBalance;
    call.number = balance;
    return call;
}

// The rate goes into its own double field, so Rate(6.0) leaves number at 0.
OutputCall Rate(double rate) {
    OutputCall call;
    call.kind = OutputCall::Kind::SetRate;
    call.rate = rate;
    return call;
}

OutputCall StopLoop() {
    OutputCall call;
    call.kind = OutputCall::Kind::StopLoop;
    return call;
}

// The wait flag takes part in the comparison: the shot sound of a win (true) and of a miss (false)
// are different records.
OutputCall Effect(const std::string& fileName, bool wait) {
    OutputCall call;
    call.kind = OutputCall::Kind::PlayEffect;
    call.text = fileName;
    call.wait = wait;
    return call;
}

OutputCall Message(const std::string& text) {
    OutputCall call;
    call.kind = OutputCall::Kind::SetMessage;
    call.text = text;
    return call;
}

OutputCall Coords(const std::string& panel1, const std::string& panel2) {
    OutputCall call;
    call.kind = OutputCall::Kind::SetCoords;
    call.text = panel1;
    call.text2 = panel2;
    return call;
}

// Shares number with Balance, so DriftInterval(0) and Balance(0) differ only in kind.
OutputCall DriftInterval(int milliseconds) {
    OutputCall call;
    call.kind = OutputCall::Kind::SetDriftInterval;
    call.number = milliseconds;
    return call;
}

OutputCall ShotRefused() {
    OutputCall call;
    call.kind = OutputCall::Kind::TellShotRefused;
    return call;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OutputCall. There is no default case: a new kind without its own case would print nothing.
void PrintTo(const OutputCall& call, std::ostream* out) {
    switch (call.kind) {
        case OutputCall::Kind::SetBalance:
            *out << "SetBalance(" << call.number << ")";
            break;
        case OutputCall::Kind::SetRate:
            *out << "SetRate(" << call.rate << ")";
            break;
        case OutputCall::Kind::StopLoop:
            *out << "StopLoop()";
            break;
        case OutputCall::Kind::PlayEffect:
            *out << "PlayEffect(\"" << call.text << "\", " << (call.wait ? "wait" : "no wait")
                 << ")";
            break;
        case OutputCall::Kind::SetMessage:
            *out << "SetMessage(\"" << call.text << "\")";
            break;
        case OutputCall::Kind::SetCoords:
            *out << "SetCoords(\"" << call.text << "\", \"" << call.text2 << "\")";
            break;
        case OutputCall::Kind::SetDriftInterval:
            *out << "SetDriftInterval(" << call.number << ")";
            break;
        case OutputCall::Kind::TellShotRefused:
            *out << "TellShotRefused()";
            break;
    }
}

// The overrides record through the same builders the expectations use, so both sides fill the same
// fields.
void RecordingOutputs::SetBalance(int balance) {
    calls.push_back(Balance(balance));
}
void RecordingOutputs::SetRate(double rate) {
    calls.push_back(Rate(rate));
}
void RecordingOutputs::StopLoop() {
    // The qualifier is needed: inside this member the plain name finds the member itself, which
    // returns void, not the builder.
    calls.push_back(testing::StopLoop());
}
void RecordingOutputs::PlayEffect(const std::string& fileName, bool wait) {
    calls.push_back(Effect(fileName, wait));
}
void RecordingOutputs::SetMessage(const std::string& text) {
    calls.push_back(Message(text));
}
void RecordingOutputs::SetCoords(const std::string& panel1, const std::string& panel2) {
    calls.push_back(Coords(panel1, panel2));
}
void RecordingOutputs::SetDriftInterval(int milliseconds) {
    calls.push_back(DriftInterval(milliseconds));
}
void RecordingOutputs::TellShotRefused() {
    calls.push_back(ShotRefused());
}

// Keeps the order of the parts and copies their records; an empty part adds nothing, which lets a
// test pass CallList{} for a key that does not move.
CallList Concat(std::initializer_list<CallList> parts) {
    CallList joined;
    for (const CallList& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

// Runs the real cue functions against a local recorder, balance before rate. On (4, 4) the result
// is just Balance(0), since the rate stays unchanged there.
CallList CuesAt(const Position& position) {
    RecordingOutputs outputs;
    ApplyBalance(position, outputs);
    ApplyRate(position, outputs);
    return outputs.calls;
}

// Only the first sound is waited for, so the cheer starts after the shot sound has ended.
std::vector<OutputCall> WinSequence() {
    return {StopLoop(), Effect("sinezumo.wav", true), Effect("Ego.wav", false),
            Message("Congratulations! Please try again."), DriftInterval(0)};
}

// Holds no cue refresh; a drift step onto the player adds Balance(0) after it.
std::vector<OutputCall> LossSequence() {
    return {StopLoop(), Effect("ite.wav", true), Message("You Lose. Please try again."),
            DriftInterval(0)};
}

}  // namespace rules::testing
