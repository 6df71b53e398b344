// Ways for a test to make the disk refuse writes, and to read what a piece of code printed on
// standard error even while files cannot grow.
#include "FaultInjection.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <stdexcept>

namespace game::testing {
namespace {

// All three capability numbers are below 32, so their bits lie in the first 32-bit word of the set
// and only element 0 needs changing: bits 1, 2 and 3 give the mask 14.
constexpr unsigned kOverrides =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

// Pid 0 means the calling thread. Version 3 splits the 64-bit sets over two data elements, hence
// the array size of saved_ and reduced.
__user_cap_header_struct CapabilityHeader() {
    return __user_cap_header_struct{_LINUX_CAPABILITY_VERSION_3, 0};
}

}  // namespace

WithoutPermissionOverrides::WithoutPermissionOverrides() {
    __user_cap_header_struct header = CapabilityHeader();
    if (syscall(SYS_capget, &header, saved_) != 0) {
        throw std::runtime_error("capget failed");
    }
    __user_cap_data_struct reduced[_LINUX_CAPABILITY_U32S_3];
    std::copy(std::begin(saved_), std::end(saved_), std::begin(reduced));
    // Only the effective set shrinks. The permitted set keeps the bits, which lets the destructor
    // raise them again.
    reduced[0].effective &= ~kOverrides;
    if (syscall(SYS_capset, &header, reduced) != 0) {
        throw std::runtime_error("capset failed");
    }
    dropped_ = true;
}

WithoutPermissionOverrides::~WithoutPermissionOverrides() {
    if (dropped_) {
        __user_cap_header_struct header = CapabilityHeader();
        syscall(SYS_capset, &header, saved_);
    }
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    // Ignored before the limit drops, since the default action of SIGXFSZ would end the test
    // process at the first write too far.
    sigaction(SIGXFSZ, &ignore, &savedAction_);
    rlimit limited = saved_;
    // The hard limit stays, because an unprivileged process could not raise it again afterwards.
    limited.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &limited) != 0) {
        throw std::runtime_error("setrlimit failed");
    }
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    sigaction(SIGXFSZ, &savedAction_, nullptr);
}

StderrCapture::StderrCapture() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    // Text buffered earlier belongs to the real stderr, so it must leave before descriptor 2
    // changes.
    std::fflush(stderr);
    savedStderr_ = dup(STDERR_FILENO);
    dup2(ends[1], STDERR_FILENO);
    // Descriptor 2 is now the pipe's one write end here; a second one left open would keep the
    // read in Finish from ever seeing the end.
    close(ends[1]);
    readEnd_ = ends[0];
}

StderrCapture::~StderrCapture() {
    Finish();
}

std::string StderrCapture::Finish() {
    // A negative readEnd_ marks a finished capture, so the destructor after an explicit Finish, or
    // a second call, touches no descriptor and returns an empty text.
    if (readEnd_ < 0) {
        return {};
    }
    std::fflush(stderr);
    // Back to the real stderr: the pipe's last writer goes, so reading ends at its contents.
    dup2(savedStderr_, STDERR_FILENO);
    close(savedStderr_);
    std::string text;
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(readEnd_, buffer, sizeof buffer)) > 0) {
        text.append(buffer, std::size_t(got));
    }
    close(readEnd_);
    readEnd_ = -1;
    return text;
}

}  // namespace game::testing
