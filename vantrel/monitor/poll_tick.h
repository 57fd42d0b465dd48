#pragma once
#include <chrono>

namespace vantrel {

// The poll log counts whole seconds of the calendar clock from the Start
// press, read at each tick. A one-second tick that falls half way between two
// seconds of that clock reads each second once, with half a second to spare
// either way for a tick that comes late.
inline std::chrono::milliseconds DelayToMidSecond(std::chrono::system_clock::time_point now) {
    using std::chrono::milliseconds;
    constexpr milliseconds kSecond{1000};
    constexpr milliseconds kMidSecond{500};
    const milliseconds intoSecond =
        std::chrono::duration_cast<milliseconds>(now.time_since_epoch()) % kSecond;
    return (kMidSecond - intoSecond + kSecond) % kSecond;
}

}  // namespace vantrel
