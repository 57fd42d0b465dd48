#pragma once
#include <optional>
#include <string>

#include "vantrel/monitor/poll_metrics.h"

namespace vantrel::cli {

class CliContext;
struct ConsoleSession;

// What poll gives besides the log: each record on standard output (the log's
// line, or with --json one JSON object per line) and, with --metrics FILE, the
// metrics file after every poll.
class PollOutputs {
public:
    PollOutputs(CliContext& context, ConsoleSession& session, const std::optional<std::string>& metricsPath);

    // Before anything is sent: false, with the reason, when the metrics file's
    // folder cannot take the file.
    static bool CheckMetricsFolder(CliContext& context, const std::string& metricsPath);
    // Once connected: reads the board identification for the metrics' label and
    // takes up the counters an earlier run left in the file.
    void Begin();

    // A good poll's record, as polling built it (with its line end).
    void Record(const std::string& record);
    // Polling stopped at a failed read.
    void ReadFailed();

private:
    void Written(int error);

    CliContext& context_;
    ConsoleSession& session_;
    std::optional<PollMetrics> metrics_;
    bool failing_ = false;  // the last metrics write failed: said once until one succeeds
};

}  // namespace vantrel::cli
