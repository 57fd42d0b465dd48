#pragma once
#include <atomic>
#include <csignal>
#include <cstdint>
#include <optional>
#include <vector>

#include "vantrel/config/board_transactor.h"

namespace vantrel::cli {

// While this lives SIGINT and SIGTERM do not end the program: they ask the
// command to stop after the transaction in flight.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Set by the handler, which may run on any thread of the process.
    static const std::atomic<bool>& Requested();

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

// The link of an EEPROM transfer that may be told to stop: once stop is set
// nothing more is sent (each transaction is refused with result 1), and the
// EEPROM words the board acknowledged as written are known, by offset.
class StoppableTransactor : public IBoardTransactor {
public:
    StoppableTransactor(IBoardTransactor& board, uint8_t addressCommand, uint8_t dataCommand,
                        const std::atomic<bool>& stop)
        : board_(board), addressCommand_(addressCommand), dataCommand_(dataCommand), stop_(stop) {}

    int Transact(uint8_t address, uint8_t command, int32_t* data) override;
    bool FunctionFailed() const override { return board_.FunctionFailed(); }
    uint8_t WriteAddress() const override { return board_.WriteAddress(); }
    uint8_t ReadAddress() const override { return board_.ReadAddress(); }

    // A transaction was refused because of the stop.
    bool Stopped() const { return stopped_; }
    // The offsets of the words written, in the order they were written.
    const std::vector<uint8_t>& Written() const { return written_; }

private:
    IBoardTransactor& board_;
    uint8_t addressCommand_;
    uint8_t dataCommand_;
    const std::atomic<bool>& stop_;
    bool stopped_ = false;
    std::optional<uint8_t> pointer_;  // the board's EEPROM pointer, while it is known
    std::vector<uint8_t> written_;
};

}  // namespace vantrel::cli
