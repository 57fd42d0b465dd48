#pragma once
// The process's resident memory, for the benchmarks' memory figures.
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

}  // namespace bench
