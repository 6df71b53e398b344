// Looks a media file up where a player or an installation puts it.
#include "files/MediaFileLocator.h"

#include <system_error>

#include "files/ExecutableFolder.h"

namespace media {

namespace {

bool IsRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::filesystem::path LocateMediaFile(const std::string& bareName) {
    if (!IsBareName(bareName)) {
        return {};
    }
    std::error_code error;
    const std::filesystem::path inWorkingDirectory =
        std::filesystem::current_path(error) / bareName;
    if (!error && IsRegularFile(inWorkingDirectory)) {
        return inWorkingDirectory;
    }
    // A game started from a desktop menu runs in the home folder: its data lies beside bin/.
    const std::filesystem::path programFolder = ExecutableFolder();
    if (programFolder.empty()) {
        return {};
    }
    const std::filesystem::path inDataFolder =
        programFolder / ".." / "share" / "zumobuster" / bareName;
    if (IsRegularFile(inDataFolder)) {
        return inDataFolder.lexically_normal();
    }
    return {};
}

}  // namespace media
