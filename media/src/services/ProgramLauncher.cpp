// Launches a program beside the executable with a double fork, so no zombie is left behind.
#include "services/ProgramLauncher.h"

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "files/ExecutableFolder.h"

extern char** environ;

namespace media {

namespace {

// Runs in the forked child of a possibly multi-threaded process: only async-signal-safe calls.
[[noreturn]] void StartDetached(const char* path) {
    const pid_t grandchild = fork();
    if (grandchild != 0) {
        // The intermediate child ends at once; the program is adopted by init.
        _exit(0);
    }
    setsid();
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    char* const argv[] = {const_cast<char*>(path), nullptr};
    execve(path, argv, environ);
    _exit(127);
}

}  // namespace

void ProgramLauncher::Open(const std::string& programName) {
    if (!IsBareName(programName)) {
        return;
    }
    const std::filesystem::path folder = ExecutableFolder();
    if (folder.empty()) {
        return;
    }
    // Built before forking: the child must not allocate.
    const std::string path = (folder / programName).string();
    if (access(path.c_str(), X_OK) != 0) {
        return;
    }
    const pid_t child = fork();
    if (child < 0) {
        return;
    }
    if (child == 0) {
        StartDetached(path.c_str());
    }
    // Reaps the intermediate child right away; it exits as soon as it has forked.
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace media
