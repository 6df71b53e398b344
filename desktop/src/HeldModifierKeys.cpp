// Which Shift and Ctrl keys are down, key by key, so that releasing one of two leaves it held.
#include "desktop/HeldModifierKeys.h"

namespace desktop {

bool HeldModifierKeys::Update(Kind kind, std::uint32_t key, bool down, bool flagged) {
    std::set<std::uint32_t>& keys = KeysOf(kind);
    if (down) {
        // A press whose state lacks its own kind had no key of it down before: a key released
        // in another window is forgotten.
        if (!flagged) {
            keys.clear();
        }
        keys.insert(key);
        return true;
    }
    keys.erase(key);
    // A release whose state lacks its kind leaves nothing of it held.
    if (!flagged) {
        keys.clear();
    }
    return !keys.empty();
}

void HeldModifierKeys::Confirm(Kind kind, bool flagged) {
    if (!flagged) {
        KeysOf(kind).clear();
    }
}

}  // namespace desktop
