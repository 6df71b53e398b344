// Ways for a test to make the disk refuse writes, and to read what a piece of code printed on
// standard error even while files cannot grow.
#pragma once

#include <linux/capability.h>
#include <sys/resource.h>

#include <csignal>
#include <string>

namespace game::testing {

// Drops, for the calling thread, the capabilities that let root write where file permissions
// say no, so a read-only folder is read-only for root too. Restored at the end of the scope.
class WithoutPermissionOverrides {
public:
    WithoutPermissionOverrides();
    ~WithoutPermissionOverrides();
    WithoutPermissionOverrides(const WithoutPermissionOverrides&) = delete;
    WithoutPermissionOverrides& operator=(const WithoutPermissionOverrides&) = delete;

private:
    __user_cap_data_struct saved_[_LINUX_CAPABILITY_U32S_3]{};
    bool dropped_ = false;
};

// Lets no file of this process grow beyond `bytes`, as a full disk would; a write past it fails
// instead of raising SIGXFSZ. Restored at the end of the scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    struct sigaction savedAction_ {};
};

// Catches what is written to file descriptor 2 through a pipe, which no file size limit touches.
// Meant for short texts: everything must fit the pipe's buffer.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Ends the capture and returns what was written.
    std::string Finish();

private:
    int savedStderr_ = -1;
    int readEnd_ = -1;
};

}  // namespace game::testing
