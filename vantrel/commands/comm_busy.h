#pragma once
#include <cstdint>

#include "vantrel/config/message_texts.h"
#include "vantrel/link/prompter.h"

namespace vantrel {

// A sequence's claim on CommBusy, the program's one interlock on the link: it
// sets CommBusy for as long as it lives and clears it when it ends, whichever
// way the sequence leaves. While another sequence holds CommBusy the claim is
// refused with "Error - Communications in Progress" and changes nothing.
class CommBusyClaim {
public:
    CommBusyClaim(int32_t& CommBusy, IPrompter& prompter) : CommBusy_(CommBusy), held_(CommBusy == 0) {
        if (held_) {
            CommBusy_ = 1;
        } else {
            prompter.Message(texts::kCommunicationsInProgress);
        }
    }
    ~CommBusyClaim() {
        if (held_) CommBusy_ = 0;
    }
    CommBusyClaim(const CommBusyClaim&) = delete;
    CommBusyClaim& operator=(const CommBusyClaim&) = delete;

    // False when refused.
    explicit operator bool() const { return held_; }

private:
    int32_t& CommBusy_;
    const bool held_;
};

}  // namespace vantrel
