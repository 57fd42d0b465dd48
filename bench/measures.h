#pragma once
// What the benchmarks measure besides wall time: the process's resident memory
// and the calling thread's processor time.
#include <time.h>

#include <fstream>
#include <string>

namespace bench {

// Resident memory of this process in megabytes (0 where /proc does not say).
inline double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024;
        }
    }
    return 0;
}

// Processor time the calling thread has used, in seconds.
inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace bench
