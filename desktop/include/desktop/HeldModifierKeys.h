// Which Shift and Ctrl keys are down, key by key, so that releasing one of two leaves it held.
#pragma once

#include <cstdint>
#include <set>

namespace desktop {

// Keys are told apart by an identity the platform gives each physical key; events without one
// all share identity 0, so such a release ends the kind as before. Window thread only.
class HeldModifierKeys {
public:
    enum class Kind { Shift, Ctrl };

    // A key of the kind went down or up; `flagged` is whether the event's state carries the
    // kind (X11: some key of it was down before the event). Returns whether the kind is held
    // once the event is handled.
    bool Update(Kind kind, std::uint32_t key, bool down, bool flagged);
    // Another key's event says whether the kind is held; when it is not, no key of it is down.
    void Confirm(Kind kind, bool flagged);

private:
    std::set<std::uint32_t>& KeysOf(Kind kind) { return kind == Kind::Shift ? shift_ : ctrl_; }

    std::set<std::uint32_t> shift_;
    std::set<std::uint32_t> ctrl_;
};

}  // namespace desktop
