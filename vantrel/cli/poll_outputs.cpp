#include "poll_outputs.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <ostream>

#include "cli_context.h"
#include "console_session.h"
#include "json_output.h"

namespace vantrel::cli {
namespace {

constexpr const char* kSerialNumberLine = "Serial_Number";

// The port a metrics label names: the serial device, or the PC/104 address.
std::string PortLabel(CliContext& context) {
    const int selection = context.options.portSelection;
    if (IsSerialSelection(selection)) return context.link.ComDevice(selection);
    char text[8];
    std::snprintf(text, sizeof text, "0x%03X", Pc104Address(selection));
    return text;
}

}  // namespace

PollOutputs::PollOutputs(CliContext& context, ConsoleSession& session, const std::optional<std::string>& metricsPath)
    : context_(context), session_(session) {
    if (metricsPath) metrics_.emplace(*metricsPath, PortLabel(context), session.identification);
}

bool PollOutputs::CheckMetricsFolder(CliContext& context, const std::string& metricsPath) {
    const std::filesystem::path folder = std::filesystem::absolute(metricsPath).parent_path();
    if (::access(folder.c_str(), W_OK) == 0) return true;
    context.err << "vantrel-cli: " << PollMetricsErrorText(metricsPath, errno) << "\n";
    return false;
}

void PollOutputs::Begin() {
    if (!metrics_) return;
    metrics_->Resume();
    CommandConsole& smbus = session_.consoles.smbus;
    // A board that does not answer now fails the first poll, which says so.
    (void)smbus.ReadLine(smbus.FindLine(kSerialNumberLine));
}

void PollOutputs::Record(const std::string& record) {
    if (context_.options.json) {
        context_.out << PollRecordJson(session_.consoles, session_.identification, std::stoll(record)) << std::flush;
    } else {
        context_.out << record.substr(0, record.find('\r')) << std::endl;
    }
    if (metrics_) Written(metrics_->GoodPoll(session_.consoles, std::time(nullptr)));
}

void PollOutputs::ReadFailed() {
    if (metrics_) Written(metrics_->FailedRead());
}

void PollOutputs::Written(int error) {
    if (error == 0) {
        failing_ = false;
        return;
    }
    // Polling goes on: the records still reach the log; the metrics' time of
    // the last good poll grows old, which is what an alert looks at.
    if (!failing_) context_.err << "vantrel-cli: " << PollMetricsErrorText(metrics_->Path(), error) << "\n";
    failing_ = true;
}

}  // namespace vantrel::cli
