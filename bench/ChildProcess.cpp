// posix_spawn with a pipe for standard output and wait4 for the resources the child used.
#include "ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

// Starts a program with its standard output on a pipe, then gathers that output and the resources
// it used. The constructor builds the argument and environment arrays, spawns the child and keeps
// its pid, the pipe's read end and the start time. Finish reads the pipe to its end, reaps the
// child and converts its usage figures. As it closes the pipe and reaps the pid, it is to be
// called once per Child.
extern char** environ;

namespace bench {

std::int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

namespace {

// Entries are matched on the part before '='. With A=1 inherited and A=2 in extra, A=1 is left out
// and A=2 appended.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const std::string& added : extra) {
            replaced = replaced || added.substr(0, added.find('=')) == name;
        }
        if (!replaced) {
            merged.push_back(text);
        }
    }
    merged.insert(merged.end(), extra.begin(), extra.end());
    return merged;
}

// The pointers lead into the strings' own storage, so the vector passed in must outlive the result
// unchanged. The closing null marks the end of the array for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

Child::Child(const std::vector<std::string>& arguments,
             const std::vector<std::string>& extraEnvironment) {
    std::vector<std::string> argumentCopy = arguments;
    std::vector<std::string> environment = MergedEnvironment(extraEnvironment);
    std::vector<char*> argv = Pointers(argumentCopy);
    std::vector<char*> envp = Pointers(environment);

    int pipeEnds[2];
    // Close-on-exec keeps both original ends out of the child; the copy dup2 puts on standard
    // output does not carry the flag and stays open.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    startedAt_ = MonotonicNanoseconds();
    const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While this process held a write end, the read loop in Finish would never reach end of file.
    close(pipeEnds[1]);
    outputPipe_ = pipeEnds[0];
    if (failed != 0) {
        close(outputPipe_);
        throw std::runtime_error("could not start " + arguments[0] + ": " + std::strerror(failed));
    }
}

ChildRun Child::Finish() {
    ChildRun run;
    run.startedAt = startedAt_;
    char buffer[4096];
    ssize_t got = 0;
    // Reading comes before wait4: a child that fills the pipe blocks until someone reads, and
    // would never exit.
    while ((got = read(outputPipe_, buffer, sizeof buffer)) > 0) {
        run.standardOutput.append(buffer, std::size_t(got));
    }
    close(outputPipe_);
    int status = 0;
    rusage usage{};
    wait4(pid_, &status, 0, &usage);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // Linux gives ru_maxrss in kilobytes: 2048 becomes 2.0.
    run.peakResidentMb = double(usage.ru_maxrss) / 1024.0;
    return run;
}

ChildRun RunChild(const std::vector<std::string>& arguments,
                  const std::vector<std::string>& extraEnvironment) {
    return Child(arguments, extraEnvironment).Finish();
}

}  // namespace bench
