// Firmware stream against the simulated bootloader paced at 9600 baud, on a
// worker thread while the window's thread serves its events, as the update
// dialog runs it: once with the trace off, once with the trace on into the
// main window's text area.
//
// The stream's floor per character is one byte time each way (10 bits at 9600
// baud) and the two 1 ms pauses of the bootloader exchange: before the
// character is sent and before its answer is taken. Printed: the trace-off
// time over that floor, the trace-on time over the trace-off time, the largest
// resident memory while the trace was on, and how long a stop took to end the
// stream with the trace on. Run with a character count for a longer file
// (65536 for a 64 KB program; a run then takes about five minutes).
#include <QApplication>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "measures.h"
#include "sim/pty_board.h"
#include "vantrel/app/trace_text_area.h"
#include "vantrel/firmware/firmware_stream.h"
#include "vantrel/link/board_link.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFloorLimit = 1.05;
constexpr double kTraceLimit = 1.05;
constexpr double kMemoryLimitMb = 150;
constexpr double kStopLimitSeconds = 2;
constexpr double kByteSeconds = 10.0 / 9600.0;
constexpr double kPauseBeforeSending = 0.001;
constexpr double kPauseBeforeReading = 0.001;
constexpr std::size_t kDefaultCharacters = 6000;
constexpr std::size_t kRecordCharacters = 44;  // ":10AAAA00" 16 data bytes, checksum, CR LF
constexpr auto kStopAfter = std::chrono::seconds(2);

// Data records up to about characters, then the end record.
std::string FirmwareText(std::size_t characters) {
    std::string text;
    char record[64];
    for (unsigned i = 0; text.size() + kRecordCharacters < characters; ++i) {
        const unsigned address = (i * 16) & 0xFFFF;
        unsigned sum = 16 + (address >> 8) + (address & 0xFF);
        std::snprintf(record, sizeof record, ":10%04X00", address);
        std::string line = record;
        for (unsigned b = 0; b < 16; ++b) {
            const unsigned value = (i + b) & 0xFF;
            std::snprintf(record, sizeof record, "%02X", value);
            line += record;
            sum += value;
        }
        std::snprintf(record, sizeof record, "%02X\r\n", (0x100 - (sum & 0xFF)) & 0xFF);
        text += line + record;
    }
    return text + ":00000001FF\r\n";
}


struct StreamRun {
    bool programmed = false;
    uint64_t accepted = 0;
    double seconds = 0;
    double peakMegabytes = 0;
    double stopSeconds = 0;  // from the stop request to the window thread hearing the end
};

// Streams path on a worker, the window's thread serving events until the worker
// says it ended (through the event queue, as the dialog hears it).
StreamRun Stream(const std::string& path, vantrel::TraceTextArea* area, bool stop) {
    ixsim::BoardOptions options;
    options.bootloader = true;
    options.pace9600 = true;
    ixsim::PtyBoard board(options);
    vantrel::CBoardLink link;
    link.SetComDevice(1, board.Path());
    link.settings.PortSelection = 1;
    link.settings.TraceEnabled = area != nullptr ? 1 : 0;
    if (area != nullptr) link.trace.SetView(area);
    StreamRun run;
    if (link.Open(1, 9600) != 1) return run;

    std::atomic<bool> cancel{false};
    bool ended = false;
    vantrel::StreamResult result;
    const Clock::time_point start = Clock::now();
    std::thread worker([&] {
        result = vantrel::StreamProgramFile(link, path, cancel, nullptr);
        QMetaObject::invokeMethod(qApp, [&ended] { ended = true; }, Qt::QueuedConnection);
    });
    Clock::time_point stopAt{};
    while (!ended) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(1);
        run.peakMegabytes = std::max(run.peakMegabytes, bench::ResidentMegabytes());
        if (stop && !cancel && Clock::now() - start > kStopAfter) {
            stopAt = Clock::now();
            cancel = true;
        }
    }
    const Clock::time_point end = Clock::now();
    worker.join();
    if (area != nullptr) link.trace.SetView(nullptr);
    run.programmed = result.outcome == vantrel::StreamOutcome::kProgrammed;
    run.accepted = result.accepted;
    run.seconds = std::chrono::duration<double>(end - start).count();
    if (stop) run.stopSeconds = std::chrono::duration<double>(end - stopAt).count();
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::size_t characters =
        argc > 1 ? static_cast<std::size_t>(std::strtoul(argv[1], nullptr, 10)) : kDefaultCharacters;

    char folder[] = "/tmp/ixen-firmware-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) return 1;
    const std::string path = std::string(folder) + "/firmware.hex";
    const std::string text = FirmwareText(characters);
    std::ofstream(path, std::ios::binary) << text;

    vantrel::TraceTextArea area;
    area.resize(700, 400);
    area.show();
    const StreamRun off = Stream(path, nullptr, false);
    const StreamRun on = Stream(path, &area, false);
    const StreamRun stopped = Stream(path, &area, true);
    std::remove(path.c_str());
    rmdir(folder);
    if (!off.programmed || !on.programmed) {
        std::printf("the stream did not program the board\n");
        return 1;
    }

    const double sent = static_cast<double>(off.accepted + 1);
    const double floor = sent * (kPauseBeforeSending + kPauseBeforeReading + 2 * kByteSeconds);
    std::printf("%.0f characters: trace off %.3f s, trace on %.3f s (%.3f ms per character)\n", sent, off.seconds,
                on.seconds, on.seconds / sent * 1000);
    std::printf("document of the trace area at the end: %d characters\n", area.document()->characterCount());
    std::printf("stop with the trace on: the stream ended %.3f s after it was asked (limit %.1f)\n",
                stopped.stopSeconds, kStopLimitSeconds);
    std::printf("peak resident memory with the trace on: %.1f MB (limit %.0f)\n", on.peakMegabytes, kMemoryLimitMb);
    std::printf("trace off over the floor of %.3f s: ratio %.3f (limit %.2f)\n", floor, off.seconds / floor,
                kFloorLimit);
    std::printf("trace on over trace off: ratio %.3f (limit %.2f)\n", on.seconds / off.seconds, kTraceLimit);
    return 0;
}
