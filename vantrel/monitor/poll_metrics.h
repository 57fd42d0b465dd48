#pragma once
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

class CommandConsoles;

// The newest poll as a metrics file for node_exporter's textfile collector (the
// Prometheus text format that collector and `promtool check metrics` read): one
// gauge per enabled column of the poll log, in base units with the unit in the
// name (ixen_battery_voltage_volts), labelled with the port and the board
// identification; a counter of polls and of failed reads; and the time of the
// last good poll. The file is replaced as a whole at every write, so a scraper
// never sees half of it. After a failed read the values go until the next good
// poll; the counters and the time of the last good poll stay.
class PollMetrics {
public:
    // identification: the board's 16 characters, as the link keeps them.
    PollMetrics(std::string path, std::string port, const char* identification);

    const std::string& Path() const { return path_; }
    // Takes up the counters and the last good poll of the file an earlier run
    // (the same service before its restart) left behind.
    void Resume();

    // Each writes the file and returns 0, an errno value or ReplacingFile::kNotRegularFile.
    [[nodiscard]] int GoodPoll(const CommandConsoles& consoles, std::time_t now);
    [[nodiscard]] int FailedRead();

    // The file's content as the last write left it.
    std::string Text() const;

private:
    struct Sample {
        std::string metric;
        std::string help;
        std::string extraLabel;  // e.g. sensor="3"
        double value;
    };

    [[nodiscard]] int Write() const;
    std::string Labels(const std::string& extra) const;

    std::string path_;
    std::string port_;
    const char* identification_;
    long long polls_ = 0;
    long long failedReads_ = 0;
    std::optional<double> lastGoodPoll_;
    std::vector<Sample> samples_;
};

// The metrics file's error for messages, with the system's reason.
std::string PollMetricsErrorText(const std::string& path, int error);

}  // namespace vantrel
