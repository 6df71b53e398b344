// Finds a media file by bare name: the working directory first, then the program's data folder.
#pragma once

#include <filesystem>
#include <string>

namespace media {

// The working directory's file of that name if there is one (so a player can swap in their own
// sounds), else <executable folder>/../share/zumobuster/<name>; an empty path when neither exists
// or the name is not a bare file name.
std::filesystem::path LocateMediaFile(const std::string& bareName);

}  // namespace media
