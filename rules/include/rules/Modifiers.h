// The modifier state that comes with each key event: Shift and Ctrl held, Alt flagged.
#pragma once

namespace rules {

struct Modifiers {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;

    // A charge starts and holds only while Ctrl is the one modifier.
    bool IsCtrlOnly() const { return Ctrl && !Shift && !Alt; }
    bool operator==(const Modifiers&) const = default;
};

}  // namespace rules
