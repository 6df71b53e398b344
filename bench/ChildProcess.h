// Runs another program as the benchmark measures it: start time, CPU time, peak memory, output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// CLOCK_MONOTONIC in nanoseconds: the same clock in every process of the machine.
std::int64_t MonotonicNanoseconds();

struct ChildRun {
    int exitStatus = -1;         // the exit code, or -1 when it did not exit normally
    std::int64_t startedAt = 0;  // MonotonicNanoseconds just before the process was made
    double cpuSeconds = 0;       // user + system, from wait4 (what /usr/bin/time reports)
    double peakResidentMb = 0;   // ru_maxrss (what /usr/bin/time -v reports)
    std::string standardOutput;  // standard error goes to /dev/null
};

// A started program: wait for it with Finish.
class Child {
public:
    // arguments[0] is the program's path; extraEnvironment holds "NAME=value" entries that are
    // added to (or replace) this process's environment.
    Child(const std::vector<std::string>& arguments,
          const std::vector<std::string>& extraEnvironment = {});
    ChildRun Finish();

private:
    int pid_ = -1;
    int outputPipe_ = -1;
    std::int64_t startedAt_ = 0;
};

// Starts the program and waits for it.
ChildRun RunChild(const std::vector<std::string>& arguments,
                  const std::vector<std::string>& extraEnvironment = {});

}  // namespace bench
