// Polling's speed: one poll of every line of the SMBus, Temperature and Other
// consoles against the simulated board paced at 9600 baud, with the trace off
// and with the trace on into the main window's text area (the poll's time then
// includes the area catching up afterwards, as the window's thread spends it),
// and the trace text area's cost per traced byte when it is nearly empty (it
// stays below the trim) and when it is full.
//
// The last lines print each figure as a ratio against its target.
#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "every_line_consoles.h"
#include "sim/pty_board.h"
#include "vantrel/app/trace_text_area.h"
#include "vantrel/link/board_link.h"
#include "vantrel/link/link_trace.h"
#include "vantrel/monitor/polling.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kWireLimit = 1.05;    // poll time over the wire time of its bytes
constexpr double kTickLimit = 1.0;     // the poll must fit in the one-second tick
constexpr double kTraceLimit = 1.2;    // per-byte cost full over nearly empty
constexpr double kByteSeconds = 10.0 / 9600.0;
constexpr int kPolls = 5;
// Transactions per measurement of the trace's cost: from 100 characters they
// stay below the trim of the text area.
constexpr int kTracedTransactions = 60;
constexpr int kTraceRepetitions = 20;
// A poll's transactions run in one tick; the window paints when the tick returns.
constexpr int kTransactionsPerPoll = 40;
constexpr int kBytesPerTransaction = 10;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct PollFigures {
    double pollSeconds = 0;   // all timed polls
    double wireSeconds = 0;   // their bytes on the line, both ways
    double longestPoll = 0;
};

// Host and board bytes so far.
long LineBytes(ixsim::PtyBoard& board) {
    long bytes = 0;
    board.WithBoard([&bytes](ixsim::Board& b) { bytes = static_cast<long>(b.received.size()) + b.answerCount; });
    return bytes;
}

bool MeasurePolls(PollFigures& figures, bool paced, vantrel::TraceTextArea* area = nullptr) {
    ixsim::BoardOptions options;
    options.pace9600 = paced;
    options.firmwareType = 1;  // UPS: the firmware with all sixteen temperature sensors
    ixsim::PtyBoard board(options);
    vantrel::CBoardLink link;
    link.SetComDevice(1, board.Path());
    link.settings.PortSelection = 1;
    link.settings.FirmwareType = vantrel::FirmwareType::UPS;
    link.settings.TraceEnabled = area != nullptr ? 1 : 0;
    if (area != nullptr) link.trace.SetView(area);
    if (link.Open(1, 9600) != 1) return false;

    bench::EveryLineConsoles rig(link);

    char folder[] = "/tmp/ixen-poll-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) return false;
    const std::string log = std::string(folder) + "/data.txt";
    vantrel::Polling polling({rig.consoles, rig.busy, rig.rate, rig.active, rig.prompter, [] { return std::time(nullptr); }, {}, {}});
    polling.nameField = log;
    polling.logBox = true;
    bool ok = polling.Start();
    polling.Tick();  // counted; the polls follow
    polling.Tick();  // the first poll synchronises the link: not timed
    for (int i = 0; ok && i < kPolls; ++i) {
        const long bytesBefore = LineBytes(board);
        const Clock::time_point start = Clock::now();
        polling.Tick();
        // What the window's thread does with the poll's trace once the tick returns.
        QApplication::processEvents();
        if (area != nullptr) area->CatchUp();
        const double seconds = Seconds(Clock::now() - start);
        ok = polling.Active();
        figures.pollSeconds += seconds;
        figures.wireSeconds += static_cast<double>(LineBytes(board) - bytesBefore) * kByteSeconds;
        figures.longestPoll = std::max(figures.longestPoll, seconds);
    }
    std::remove(log.c_str());
    rmdir(folder);
    if (area != nullptr) link.trace.SetView(nullptr);
    return ok;
}

// Seconds per traced byte with the text area holding at least `already`
// characters; each measurement starts from a fresh area and must stay below
// limit characters to count.
double TraceCostPerByte(std::size_t already, std::size_t limit) {
    Clock::duration spent{};
    for (int repetition = 0; repetition < kTraceRepetitions; ++repetition) {
        vantrel::TraceTextArea area;
        area.resize(600, 400);
        area.show();
        vantrel::LinkTrace trace;
        trace.SetView(&area);
        auto transaction = [&trace](int n) {
            for (int i = 0; i < kBytesPerTransaction / 2; ++i) {
                trace.AppendSent(static_cast<uint8_t>(n + i));
                trace.AppendReceived(static_cast<uint8_t>(i));
            }
            trace.CommitTrace();
        };
        for (int n = 0; trace.Text().size() < already; ++n) transaction(n);
        area.CatchUp();
        QApplication::processEvents();
        const Clock::time_point start = Clock::now();
        for (int n = 0; n < kTracedTransactions; ++n) {
            transaction(n);
            if ((n + 1) % kTransactionsPerPoll == 0) QApplication::processEvents();
        }
        area.CatchUp();
        spent += Clock::now() - start;
        if (trace.Text().size() > limit) {
            std::printf("the trace grew to %zu characters, beyond %zu\n", trace.Text().size(), limit);
            std::exit(1);
        }
    }
    return Seconds(spent) / (kTraceRepetitions * kTracedTransactions * kBytesPerTransaction);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    PollFigures polls;
    PollFigures unpaced;
    PollFigures traced;
    vantrel::TraceTextArea area;
    area.resize(700, 400);
    area.show();
    if (!MeasurePolls(polls, true) || !MeasurePolls(unpaced, false) || !MeasurePolls(traced, true, &area)) {
        std::printf("polling did not run against the simulated board\n");
        return 1;
    }
    // The first measurement of each warms the caches; the second is the figure.
    const std::size_t noLimit = 2 * vantrel::LinkTrace::kTrimLimit;
    TraceCostPerByte(100, noLimit);
    const double nearlyEmpty = TraceCostPerByte(100, vantrel::LinkTrace::kTrimLimit);
    const double full = TraceCostPerByte(vantrel::LinkTrace::kTrimLimit, noLimit);

    std::printf("poll of every line: %.3f s on average, %.3f s of bytes on the wire\n", polls.pollSeconds / kPolls,
                polls.wireSeconds / kPolls);
    // Without pacing, a poll costs only the round trips through the pseudo-terminal
    // and the host's own work: what the paced poll adds to the wire time.
    const double positions = polls.wireSeconds / kByteSeconds / 2;
    std::printf("unpaced poll: %.3f s, %.1f us per byte exchange (the pseudo-terminal's round trip and the host)\n",
                unpaced.pollSeconds / kPolls, unpaced.pollSeconds / positions * 1e6);
    std::printf("paced poll: %.1f us per byte exchange over its two byte times\n",
                (polls.pollSeconds - polls.wireSeconds) / positions * 1e6);
    std::printf("trace: %.2f us per byte with 100 characters, %.2f us with %zu\n", nearlyEmpty * 1e6, full * 1e6,
                vantrel::LinkTrace::kTrimLimit);
    std::printf("poll time / wire time: %.3f (target %.2f)\n", polls.pollSeconds / polls.wireSeconds, kWireLimit);
    std::printf("poll time with the trace area on / wire time: %.3f (target %.2f)\n",
                traced.pollSeconds / traced.wireSeconds, kWireLimit);
    std::printf("poll time / (wire time + unpaced round trips): %.3f (target %.2f)\n",
                polls.pollSeconds / (polls.wireSeconds + unpaced.pollSeconds), kWireLimit);
    std::printf("longest poll / tick: %.3f (target %.2f)\n", polls.longestPoll, kTickLimit);
    std::printf("trace cost per byte full / nearly empty: %.3f (target %.2f)\n", full / nearlyEmpty, kTraceLimit);
    return 0;
}
