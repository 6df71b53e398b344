// Which backends play the system's default output, and in which order they are tried.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "output/Backend.h"
#include "output/BlockSource.h"

namespace media {

using BackendMaker = std::function<std::unique_ptr<Backend>(BlockSource&)>;

// driverName: the SDL driver (or comma-separated list) the program chose; null takes the one the
// environment names in SDL_AUDIODRIVER, read here and nowhere else. framesPerBuffer: SDL's
// device buffer.
std::vector<BackendMaker> DefaultBackends(const char* driverName, int framesPerBuffer);

}  // namespace media
