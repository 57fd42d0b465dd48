#include "firmware_stream.h"

#include <sys/prctl.h>

#include "firmware_texts.h"
#include "program_file.h"
#include "vantrel/config/message_texts.h"
#include "vantrel/link/board_link.h"

namespace vantrel {
namespace {

// BootloaderExchange results.
constexpr int kCharacterAccepted = 0;
constexpr int kEndOfProgramming = 2;
constexpr uint8_t kLineFeed = '\n';
// The bootloader's 1 ms pauses would otherwise each last up to the default 50 us
// longer: the kernel may defer a sleeping thread's wake-up by its timer slack.
constexpr unsigned long kStreamTimerSlackNs = 1;  // 0 would mean the default again

// Lowers the calling thread's timer slack while the stream runs.
class LowTimerSlack {
public:
    LowTimerSlack() : previous_(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0)) {
        (void)prctl(PR_SET_TIMERSLACK, kStreamTimerSlackNs, 0, 0, 0);
    }
    ~LowTimerSlack() {
        if (previous_ > 0) (void)prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(previous_), 0, 0, 0);
    }
    LowTimerSlack(const LowTimerSlack&) = delete;
    LowTimerSlack& operator=(const LowTimerSlack&) = delete;

private:
    int previous_;
};

}  // namespace

std::string FailureMessage(const StreamResult& result) {
    switch (result.outcome) {
    case StreamOutcome::kFileNotOpened:
        return texts::kProgramFileNotFound;
    case StreamOutcome::kEndNotConfirmed:
        return std::string(texts::kEndNotConfirmed) + (result.lastLineEnded ? "" : texts::kLastLineUnended);
    default:
        return texts::kUploadFailed;
    }
}

StreamResult StreamProgramFile(CBoardLink& link, const std::string& path, const std::atomic<bool>& cancel,
                               const std::function<void(uint64_t accepted)>& accepted) {
    StreamResult result;
    ProgramFileReader file;
    if (!file.Open(path)) {
        result.outcome = StreamOutcome::kFileNotOpened;
        return result;
    }
    const LowTimerSlack slack;
    if (link.DrainInput() != 0) {
        result.outcome = StreamOutcome::kDrainFailed;
        return result;
    }
    uint8_t last = kLineFeed;
    for (;;) {
        if (cancel.load()) {
            result.outcome = StreamOutcome::kCancelled;
            break;
        }
        uint8_t character = 0;
        const ProgramFileReader::Read read = file.Next(character);
        if (read == ProgramFileReader::Read::kError) {
            result.outcome = StreamOutcome::kReadError;
            break;
        }
        if (read == ProgramFileReader::Read::kEnd) {
            // The bootloader has had the whole file without reporting the end of
            // programming: the board is not programmed.
            result.outcome = StreamOutcome::kEndNotConfirmed;
            result.lastLineEnded = last == kLineFeed;
            break;
        }
        last = character;
        const int answer = link.BootloaderExchange(character, 0);
        if (answer == kEndOfProgramming) {
            result.outcome = StreamOutcome::kProgrammed;
            break;
        }
        if (answer != kCharacterAccepted) {
            result.outcome = StreamOutcome::kRefused;
            break;
        }
        ++result.accepted;
        if (accepted) accepted(result.accepted);
    }
    return result;
}

}  // namespace vantrel
