// A helper program for the launcher test: records where it was started from, with which
// arguments and in which working directory, in that working directory.
#include <unistd.h>

#include <fstream>
#include <string>

int main(int argc, char** argv) {
    {
        // Written first: once the marker below exists, this is complete.
        std::ofstream context("launch-probe-context");
        context << "arguments " << argc - 1 << '\n';
        for (int index = 1; index < argc; ++index) {
            context << argv[index] << '\n';
        }
        char folder[4096] = {};
        if (getcwd(folder, sizeof(folder)) != nullptr) {
            context << folder << '\n';
        }
    }
    char path[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    std::ofstream marker("launch-probe-ran");
    marker << std::string(path, length > 0 ? std::size_t(length) : 0) << '\n';
    return 0;
}
