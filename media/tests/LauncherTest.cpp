// The launcher starts the program beside the executable, detached, and nothing planted elsewhere.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include "files/ExecutableFolder.h"
#include "services/ProgramLauncher.h"
#include "testing/TestMedia.h"

namespace media::test {
namespace {

constexpr const char* kProbe = "media_launch_probe";

// Waits up to `limit` for a file to appear with a complete line; returns its first line.
std::string AwaitLine(const std::filesystem::path& file, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream stream(file);
        std::string line;
        if (std::getline(stream, line) && stream.good()) {
            return line;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
}

// A shell script of the probe's name in the working directory and on PATH, which must never run.
void PlantImpostor(const std::filesystem::path& folder) {
    const std::filesystem::path impostor = folder / kProbe;
    std::ofstream(impostor) << "#!/bin/sh\necho planted > launch-probe-planted\n";
    chmod(impostor.c_str(), 0755);
    setenv("PATH", (folder.string() + ":" + getenv("PATH")).c_str(), 1);
}

// Open starts the program in the executable's folder, not the planted one, and leaves no child.
TEST(LauncherTest, StartsTheProgramBesideTheExecutable) {
    TemporaryWorkingDirectory directory;
    PlantImpostor(directory.Path());
    ProgramLauncher launcher;
    launcher.Open(kProbe);
    EXPECT_EQ(AwaitLine(directory.Path() / "launch-probe-ran", std::chrono::seconds(5)),
              (ExecutableFolder() / kProbe).string());
    EXPECT_FALSE(std::filesystem::exists(directory.Path() / "launch-probe-planted"));
    // The intermediate child has been reaped and the program is not our child: no zombie.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

// Names that are not bare file names, and programs that are not there, start nothing and return.
TEST(LauncherTest, RefusesPathsAndIgnoresMissingPrograms) {
    TemporaryWorkingDirectory refused;
    PlantImpostor(refused.Path());
    ProgramLauncher launcher;
    const std::string throughWorkingDirectory = std::string("./") + kProbe;
    const std::string absolute = (ExecutableFolder() / kProbe).string();
    for (const std::string& name : {throughWorkingDirectory, absolute, std::string(""),
                                    std::string(".."), std::string("media_no_such_program")}) {
        SCOPED_TRACE(name);
        launcher.Open(name);
    }
    {
        // A launch made after those, from a folder of its own: a program one of them started
        // would have been on its way first, so once this one has run, theirs would show.
        TemporaryWorkingDirectory allowed;
        launcher.Open(kProbe);
        ASSERT_NE(AwaitLine(allowed.Path() / "launch-probe-ran", std::chrono::seconds(5)), "");
    }
    EXPECT_FALSE(std::filesystem::exists(refused.Path() / "launch-probe-ran"));
    EXPECT_FALSE(std::filesystem::exists(refused.Path() / "launch-probe-planted"));
}

// The program gets no arguments and starts in the caller's working directory, where it finds
// its own files as the caller does.
TEST(LauncherTest, PassesNoArgumentsAndTheWorkingDirectory) {
    TemporaryWorkingDirectory directory;
    ProgramLauncher launcher;
    launcher.Open(kProbe);
    ASSERT_NE(AwaitLine(directory.Path() / "launch-probe-ran", std::chrono::seconds(5)), "")
        << "the probe ran elsewhere, or not at all";
    std::ifstream context(directory.Path() / "launch-probe-context");
    std::string arguments;
    std::string folder;
    std::getline(context, arguments);
    std::getline(context, folder);
    EXPECT_EQ(arguments, "arguments 0");
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(std::filesystem::canonical(folder), std::filesystem::canonical(directory.Path()));
}

}  // namespace
}  // namespace media::test
