// Polling for hours: every line of the SMBus, Temperature and Other consoles at
// rate 1, with the trace on into the main window's text area, the poll log and
// the workbook window with its chart, against the simulated board without
// pacing and on a clock that moves one second per tick, so that ten hours of
// ticks (36 000) take minutes. Run with a number of hours (default 1), and
// --no-workbook after it to leave the workbook out (its rows are data it
// keeps, so its memory grows with them).
//
// Printed: resident memory and the cost per record over the first and the last
// tenth of the run, their late/early ratios against the target, and whether
// the log holds one record per tick with elapsed seconds that neither repeat
// nor skip.
#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include <unistd.h>

#include "every_line_consoles.h"
#include "measures.h"
#include "sim/pty_board.h"
#include "vantrel/app/trace_text_area.h"
#include "vantrel/link/board_link.h"
#include "vantrel/monitor/polling.h"
#include "vantrel/monitor/workbook/qt/workbook_window_host.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTarget = 1.1;
constexpr int kTicksPerHour = 3600;
constexpr int kTenths = 10;


// True when the log is its header and then one record per tick, the elapsed
// seconds going up by one from first.
bool LogIsOnePerSecond(const std::string& path, long records, long first) {
    std::ifstream log(path, std::ios::binary);
    std::string line;
    if (!std::getline(log, line)) return false;  // the header
    long expected = first;
    long count = 0;
    while (std::getline(log, line)) {
        if (std::strtol(line.c_str(), nullptr, 10) != expected) {
            std::printf("record %ld says %ld seconds, expected %ld\n", count + 1, std::strtol(line.c_str(), nullptr, 10),
                        expected);
            return false;
        }
        ++expected;
        ++count;
    }
    return count == records;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double hours = argc > 1 ? std::atof(argv[1]) : 1.0;
    const long ticks = static_cast<long>(hours * kTicksPerHour);
    const bool withWorkbook = !(argc > 2 && std::string(argv[2]) == "--no-workbook");
    if (ticks < kTenths) return 1;

    ixsim::BoardOptions options;
    options.firmwareType = 1;  // UPS: all sixteen temperature sensors
    ixsim::PtyBoard board(options);
    vantrel::CBoardLink link;
    link.SetComDevice(1, board.Path());
    link.settings.PortSelection = 1;
    link.settings.FirmwareType = vantrel::FirmwareType::UPS;
    vantrel::TraceTextArea area;
    area.resize(700, 400);
    area.show();
    link.trace.SetView(&area);
    if (link.Open(1, 9600) != 1) return 1;

    bench::EveryLineConsoles rig(link);
    vantrel::workbook::WorkbookWindowHost workbook(rig.prompter);

    char folder[] = "/tmp/ixen-poll-soak-XXXXXX";
    if (mkdtemp(folder) == nullptr) return 1;
    const std::string log = std::string(folder) + "/data.txt";
    std::time_t now = 1'800'000'000;
    vantrel::Polling polling({rig.consoles, rig.busy, rig.rate, rig.active, rig.prompter, [&now] { return now; }, workbook.Launcher(), {}});
    polling.nameField = log;
    polling.logBox = true;
    polling.graphBox = withWorkbook;
    long records = 0;
    polling.onRecord = [&records](const std::string&) { ++records; };
    if (!polling.Start()) {
        std::printf("polling did not start\n");
        return 1;
    }
    now += 1;
    polling.Tick();  // counted; every later tick polls

    const long tenth = ticks / kTenths;
    Clock::duration early{};
    Clock::duration late{};
    double earlyMegabytes = 0;
    for (long tick = 0; tick < ticks && polling.Active(); ++tick) {
        now += 1;
        const Clock::time_point start = Clock::now();
        polling.Tick();
        QApplication::processEvents();
        const Clock::duration spent = Clock::now() - start;
        if (tick < tenth) early += spent;
        if (tick >= ticks - tenth) late += spent;
        if (tick == tenth) earlyMegabytes = bench::ResidentMegabytes();
    }
    const double lateMegabytes = bench::ResidentMegabytes();
    const bool onePerSecond = polling.Active() && LogIsOnePerSecond(log, records, 2);
    polling.Stop();
    std::remove(log.c_str());
    rmdir(folder);
    link.trace.SetView(nullptr);

    const auto micros = [tenth](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(tenth);
    };
    std::printf("%.1f hours, %ld ticks, %ld records, %s; pass repeats %ld\n", hours, ticks, records,
                withWorkbook ? "with the workbook" : "without the workbook", polling.RetriesUsed());
    std::printf("first tenth: %.0f us per record, %.1f MB; last tenth: %.0f us per record, %.1f MB\n",
                micros(early), earlyMegabytes, micros(late), lateMegabytes);
    std::printf("log: %s\n", onePerSecond ? "one record per tick, every second once" : "NOT one record per second");
    std::printf("late/early resident memory: %.3f (target %.2f)\n", lateMegabytes / earlyMegabytes, kTarget);
    std::printf("late/early cost per record: %.3f (target %.2f)\n", micros(late) / micros(early), kTarget);
    return onePerSecond ? 0 : 1;
}
