// A helper program for the launcher test: records where it was started from, in its working
// directory.
#include <unistd.h>

#include <fstream>
#include <string>

int main() {
    char path[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    std::ofstream marker("launch-probe-ran");
    marker << std::string(path, length > 0 ? std::size_t(length) : 0) << '\n';
    return 0;
}
