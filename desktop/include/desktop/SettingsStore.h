// Keeps the option codes between runs in the current user's settings (Brimtor/Noxwell, "Option").
#pragma once

#include <QString>

#include "desktop/OptionCodes.h"

namespace desktop {

class SettingsStore {
public:
    // The stored codes; each missing or unreadable value gives its default.
    OptionCodes Load() const;
    // Writes all six codes as decimal text, EMOVE first, then ZAHYO, CHARGE, SOUND, MOUSE and EAR.
    // False when they could not be written; the file then keeps its old contents.
    bool Save(const OptionCodes& codes) const;
    // Where the settings live, for messages.
    QString Location() const;
};

}  // namespace desktop
