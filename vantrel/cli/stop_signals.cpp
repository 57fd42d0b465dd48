/*
 * Lets SIGINT and SIGTERM stop an EEPROM transfer between transactions instead of killing the
 * process. The handler only sets a shared lock-free flag. The constructor clears that flag and the
 * destructor restores the earlier handlers. StoppableTransactor reads the flag before each
 * transaction and refuses once it is set. While forwarding, it tracks the board's EEPROM pointer
 * so it can list the offsets acknowledged as written.
 */
#include "stop_signals.h"

#include "vantrel/link/board_link.h"

namespace vantrel::cli {
namespace {

constexpr int kAddressWordBase = 0x100;
constexpr int kPointerStep = 2;  // the board's pointer moves on one word after each data transaction

std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void StopAfterTransaction(int) { stopRequested = true; }

}  // namespace

StopSignals::StopSignals() {
    stopRequested = false;
    struct sigaction action {};
    action.sa_handler = StopAfterTransaction;
    // With SA_RESTART, system calls interrupted by the signal resume instead of failing, so the
    // transaction in flight can finish.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &oldInt_);
    sigaction(SIGTERM, &action, &oldTerm_);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
}

const std::atomic<bool>& StopSignals::Requested() { return stopRequested; }

int StoppableTransactor::Transact(uint8_t address, uint8_t command, int32_t* data) {
    if (stop_.load()) {
        stopped_ = true;
        return kTransactNotSynchronised;
    }
    const int result = board_.Transact(address, command, data);
    const bool write = (address & 1) == 0;
    if (command == addressCommand_ && write) {
        pointer_.reset();
        // The address word carries a base of 0x100, so 0x134 sets the pointer to 0x34; a failed
        // address write leaves the pointer unknown.
        if (result == kTransactOk) pointer_ = static_cast<uint8_t>((data[0] - kAddressWordBase) & 0xFF);
    } else if (command == dataCommand_) {
        if (result == kTransactOk && pointer_) {
            if (write) written_.push_back(*pointer_);
            // Each successful data transaction, read or write, moves the pointer by one word and
            // wraps within a byte: 0xFE becomes 0x00.
            pointer_ = static_cast<uint8_t>((*pointer_ + kPointerStep) & 0xFF);
        } else {
            pointer_.reset();
        }
    }
    return result;
}

}  // namespace vantrel::cli
