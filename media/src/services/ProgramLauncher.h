// Starts another program of this installation from the running program's own folder.
#pragma once

#include <string>

#include "media/Launcher.h"

namespace media {

// The program is taken only from the folder of the running executable, never found through the
// working directory or PATH, so a file planted there cannot be started in its place. No shell,
// no arguments, detached; whether it starts is not looked at.
class ProgramLauncher : public Launcher {
public:
    void Open(const std::string& programName) override;
};

}  // namespace media
