// Starts another program of this installation, detached, without looking at the outcome.
#pragma once

#include <string>

namespace media {

class Launcher {
public:
    virtual ~Launcher() = default;

    // Starts the program of that bare name from the running program's own folder, no arguments.
    virtual void Open(const std::string& programName) = 0;
};

}  // namespace media
