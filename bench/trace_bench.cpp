// The trace text area's cost per traced byte as a firmware stream makes it:
// a worker thread appends bytes to one open block that already holds 100,
// 10 000 or 400 000 characters' worth of bytes, while the window's thread
// serves its events and the area catches up once per frame. The cost is the
// CPU time of both threads over the bytes traced; the last lines print it for
// the longer blocks over the shortest against the target. A cost that grew
// with the block would show here as a ratio far above 1.
//
// Twice: with the bytes as fast as the worker can trace them (many bytes per
// frame), and paced at a byte pair per millisecond, near a firmware stream's
// pace at 9600 baud (a few dozen per frame, so the frames' cost shows).
#include <QApplication>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "measures.h"
#include "vantrel/app/trace_text_area.h"
#include "vantrel/link/link_trace.h"

namespace {

constexpr double kTarget = 1.2;
constexpr int kBurstPairs = 20000;  // a byte sent and its answer, as the bootloader exchange traces them
constexpr int kPacedPairs = 1000;
constexpr auto kPairPace = std::chrono::milliseconds(1);
constexpr std::size_t kCharactersPerPair = 24;  // six columns in each line for each of the two bytes
constexpr int kRepetitions = 3;

struct Cost {
    double workerSeconds = 0;
    double windowSeconds = 0;
    long edits = 0;
    int pairs = 0;
    double PerByte() const { return (workerSeconds + windowSeconds) / (2.0 * pairs); }
};

void TracePairs(vantrel::LinkTrace& trace, long pairs, bool paced = false) {
    for (long i = 0; i < pairs; ++i) {
        trace.AppendSent(static_cast<uint8_t>(i));
        trace.AppendReceived(static_cast<uint8_t>(i + 1));
        if (paced) std::this_thread::sleep_for(kPairPace);
    }
}

Cost Measure(std::size_t blockCharacters, bool paced) {
    vantrel::TraceTextArea area;
    area.resize(700, 400);
    area.show();
    vantrel::LinkTrace trace;
    trace.SetView(&area);
    TracePairs(trace, static_cast<long>(blockCharacters / kCharactersPerPair));
    area.CatchUp();
    QApplication::processEvents();

    Cost cost;
    cost.pairs = paced ? kPacedPairs : kBurstPairs;
    const long editsBefore = area.Edits();
    bool ended = false;
    const double windowStart = bench::ThreadCpuSeconds();
    std::thread worker([&] {
        const double start = bench::ThreadCpuSeconds();
        TracePairs(trace, cost.pairs, paced);
        cost.workerSeconds = bench::ThreadCpuSeconds() - start;
        QMetaObject::invokeMethod(qApp, [&ended] { ended = true; }, Qt::QueuedConnection);
    });
    while (!ended) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    worker.join();
    area.CatchUp();
    cost.windowSeconds = bench::ThreadCpuSeconds() - windowStart;
    cost.edits = area.Edits() - editsBefore;
    return cost;
}

Cost Best(std::size_t blockCharacters, bool paced) {
    Cost best = Measure(blockCharacters, paced);
    for (int i = 1; i < kRepetitions; ++i) {
        const Cost next = Measure(blockCharacters, paced);
        if (next.PerByte() < best.PerByte()) best = next;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Measure(100, false);  // warms the caches
    const std::size_t blocks[] = {100, 10000, 400000};
    for (bool paced : {false, true}) {
        const char* how = paced ? "paced" : "burst";
        Cost costs[3];
        for (int i = 0; i < 3; ++i) {
            costs[i] = Best(blocks[i], paced);
            std::printf("%s, open block of %zu characters: %.3f us per byte (worker %.3f, window %.3f; %d bytes, "
                        "%ld edits)\n",
                        how, blocks[i], costs[i].PerByte() * 1e6, costs[i].workerSeconds / (2.0 * costs[i].pairs) * 1e6,
                        costs[i].windowSeconds / (2.0 * costs[i].pairs) * 1e6, 2 * costs[i].pairs, costs[i].edits);
        }
        for (int i = 1; i < 3; ++i) {
            std::printf("%s cost per byte, %zu over %zu characters: %.3f (target %.2f)\n", how, blocks[i], blocks[0],
                        costs[i].PerByte() / costs[0].PerByte(), kTarget);
        }
    }
    return 0;
}
