#include <chrono>

#include "board_link.h"
#include "link_checksum.h"

namespace vantrel {
namespace {

constexpr uint8_t kHandshake = 0xF0;
constexpr uint8_t kFunctionFailed = 0xFE;
// Stands for an acknowledgement that never came when a failure is judged: not the failure byte.
constexpr uint8_t kNoAnswer = 0x01;
constexpr int kHandshakeAttempts = 5;
// A board still sending (late answers after a stall) keeps its bytes closer
// together than this; a line quiet for longer after a 0xF0 answer is in step.
constexpr int kLateByteGapMs = 50;
// More than any answer holds; a board that keeps talking cannot hold a transaction forever.
constexpr std::size_t kMaxQueuedAnswer = 256;

}  // namespace

uint8_t CBoardLink::Checksum(const uint8_t* bytes, std::size_t count) const {
    return FrameChecksum(settings.FirmwareType, bytes, count);
}

bool CBoardLink::Synchronise() {
    if (resyncNeeded.load() == 0) return true;
    const bool inStep = settleNeeded_ ? HandshakeOnQuietLine() : HandshakeOnStaleInput();
    if (inStep) {
        resyncNeeded = 0;
        settleNeeded_ = false;
    }
    return inStep;
}

bool CBoardLink::HandshakeOnStaleInput() {
    bool inStep = false;
    if (Transport().HasInputQueue()) {
        // Whatever waits is stale; a trailing 0xF0 is the answer to an earlier handshake.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(drainTimeLimit.load());
        bool received = false;
        uint8_t last = 0;
        while (BytesAvailable() > 0 && std::chrono::steady_clock::now() < giveUp) {
            last = ReadByte();
            received = true;
        }
        inStep = received && last == kHandshake;
    }
    for (int attempt = 0; !inStep && attempt < kHandshakeAttempts; ++attempt) {
        WriteByte(kHandshake);
        inStep = ReadByte() == kHandshake;
    }
    return inStep;
}

bool CBoardLink::DiscardUntilQuiet(int quietMs) {
    return Transport().DiscardUntilQuiet(quietMs, std::chrono::seconds(drainTimeLimit.load()), *this);
}

bool CBoardLink::HandshakeOnQuietLine() {
    if (!Transport().HasInputQueue()) {
        // Nothing late can arrive without a queue, but a board still inside an
        // abandoned frame takes each 0xF0 for the frame's next byte until the
        // frame is complete: enough attempts to finish the longest one.
        const int attempts = FrameLayout::For(0, FrameLayout::kBlockCommand, 0).Positions() + 1;
        for (int attempt = 0; attempt < attempts; ++attempt) {
            WriteByte(kHandshake);
            if (ReadByte() == kHandshake) return true;
        }
        return false;
    }
    for (int attempt = 0; attempt < kHandshakeAttempts; ++attempt) {
        WriteByte(kHandshake);
        const uint8_t answer = ReadByte();
        // A read that timed out has waited for as long as quiet takes.
        if (bytesTransferred == 0) continue;
        if (answer != kHandshake) {
            // Late bytes, or a board inside an abandoned frame: wait until it
            // has finished or given the frame up.
            (void)DiscardUntilQuiet(SingleByteTimeoutMs());
            continue;
        }
        // A late byte of an earlier answer may be 0xF0 too: in step only when
        // nothing follows it.
        if (!DiscardUntilQuiet(kLateByteGapMs)) return true;
    }
    return false;
}

void CBoardLink::MarkOutOfStep() {
    resyncNeeded = 1;
    settleNeeded_ = true;
}

uint8_t CBoardLink::ReceiveAnswerByte(bool& timedOut) {
    const uint8_t byte = ReadByte();
    if (bytesTransferred == 0) timedOut = true;
    return byte;
}

void CBoardLink::ReceiveWaiting(std::vector<uint8_t>& answer, std::size_t limit) {
    while (answer.size() < limit && BytesAvailable() > 0) answer.push_back(ReadByte());
}

int CBoardLink::RunExchange(const FrameLayout& layout, const std::vector<uint8_t>& hostBytes,
                            std::vector<uint8_t>& answer, bool& timedOut) {
    // The PC/104 bus has no queue (it always claims a byte is waiting): there the
    // answer is only collected byte by byte at the end.
    const bool hasQueue = Transport().HasInputQueue();
    const std::size_t expected = static_cast<std::size_t>(layout.ExpectedUnclockedAnswers());
    for (int i = 0; i < layout.Positions(); ++i) {
        if (i < static_cast<int>(hostBytes.size())) WriteByte(hostBytes[static_cast<std::size_t>(i)]);
        if (i == 0 || layout.busTimer) {
            if (i < layout.AnswerLimit()) {
                const uint8_t byte = ReceiveAnswerByte(timedOut);
                answer.push_back(byte);
                // An acknowledgement that never came is wrong, even where its
                // stand-in 0x01 is the one expected (position 1).
                if (!layout.isRead && (timedOut || byte != layout.Acknowledgement(i))) return kTransactBadAck;
            }
            if (layout.busTimer) continue;
        }
        if (hasQueue) ReceiveWaiting(answer, kMaxQueuedAnswer);
    }
    if (!layout.busTimer) {
        while (answer.size() < expected) answer.push_back(ReceiveAnswerByte(timedOut));
    }
    return kTransactOk;
}

int CBoardLink::FailedExchange(uint8_t wrongByte) {
    lastFunctionFailed = wrongByte == kFunctionFailed;
    if (lastFunctionFailed) {
        // The board understood the frame and refused it: the link is still in step.
        if (settings.DebugMode == 1) prompter_->Message("Function Error");
    } else {
        MarkOutOfStep();
        (void)Synchronise();  // not reported: the next transaction tries again
    }
    return kTransactBadAck;
}

int CBoardLink::Transact(uint8_t address, uint8_t command, int32_t* data, int /*unused*/) {
    lastFunctionFailed = false;
    if (!Synchronise()) return kTransactNotSynchronised;
    trace.CommitTrace();
    const FrameLayout layout = FrameLayout::For(address, command, settings.LinkProtocol);
    const std::vector<uint8_t> hostBytes = BuildHostBytes(layout, address, command, data, settings.FirmwareType);
    std::vector<uint8_t> answer;
    bool timedOut = false;
    const int exchanged = RunExchange(layout, hostBytes, answer, timedOut);
    trace.CommitTrace();
    // A byte that timed out is no byte: its stand-in 0x01 may pass any check.
    if (exchanged != kTransactOk) return FailedExchange(timedOut ? kNoAnswer : answer.back());
    if (timedOut && !layout.isRead) return FailedExchange(kNoAnswer);
    if (timedOut) {
        MarkOutOfStep();
        return kTransactBadChecksum;
    }

    const int n = layout.dataCount;
    if (layout.isRead) {
        if (layout.withChecksum) {
            std::vector<uint8_t> covered{address, command};
            covered.insert(covered.end(), answer.begin() + 1, answer.begin() + 1 + n);
            if (Checksum(covered.data(), covered.size()) != answer.back()) {
                MarkOutOfStep();
                return kTransactBadChecksum;
            }
        }
        if (command == FrameLayout::kBlockCommand) {
            const auto count = static_cast<std::size_t>(n);
            for (std::size_t i = 0; i < count; ++i) BoardIdentification[i] = static_cast<char>(answer[i + 1]);
            BoardIdentification[count] = '\0';
        } else if (data != nullptr) {
            for (int i = 0; i < n; ++i) {
                uint32_t element = (i % 4 == 0) ? 0 : static_cast<uint32_t>(data[i / 4]);
                element |= static_cast<uint32_t>(answer[static_cast<std::size_t>(i + 1)]) << (8 * (i % 4));
                data[i / 4] = static_cast<int32_t>(element);
            }
        }
        return kTransactOk;
    }
    if (!layout.busTimer) {
        // Without the bus timer the acknowledgements arrive in bulk and are checked here.
        for (int i = 0; i <= n + 1; ++i) {
            if (answer[static_cast<std::size_t>(i)] != layout.Acknowledgement(i)) return FailedExchange(answer[static_cast<std::size_t>(i)]);
        }
    }
    return kTransactOk;
}

}  // namespace vantrel
