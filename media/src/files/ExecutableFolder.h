// Where the running program's own executable lies, and the bare names that may be looked up beside
// it.
#pragma once

#include <filesystem>
#include <string>

namespace media {

// The folder of /proc/self/exe; empty when it cannot be read.
std::filesystem::path ExecutableFolder();

// True for a plain file name: not empty, no '/', not "." or "..".
bool IsBareName(const std::string& name);

}  // namespace media
