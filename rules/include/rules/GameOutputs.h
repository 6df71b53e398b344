// How the rules act on the window and the media: the only way out of the rules library.
#pragma once

#include <string>

namespace rules {

class GameOutputs {
public:
    virtual ~GameOutputs() = default;

    // Sets the tune's stereo balance, -10000 (left only) .. 10000 (right only).
    virtual void SetBalance(int balance) = 0;
    // Sets the tune's tempo factor; 1.0 is the tune's own speed.
    virtual void SetRate(double rate) = 0;
    // Stops the background tune at once.
    virtual void StopLoop() = 0;
    // Plays a sound effect by its bare file name, returning at once or when it has finished.
    virtual void PlayEffect(const std::string& fileName, bool wait) = 0;
    // Shows a message in status panel 0 (UTF-8); an empty text clears it.
    virtual void SetMessage(const std::string& text) = 0;
    // Shows the texts of status panels 1 and 2, in that order.
    virtual void SetCoords(const std::string& panel1, const std::string& panel2) = 0;
    // Sets the drift timer's interval in milliseconds; 0 stops it.
    virtual void SetDriftInterval(int milliseconds) = 0;
    // Tells that a shot was tried and nothing was fired: a shot key while a charge is required,
    // or a charge let go too early or too late while it is. The rules show nothing for it; a
    // window may say why nothing happened.
    virtual void TellShotRefused() = 0;
};

}  // namespace rules
