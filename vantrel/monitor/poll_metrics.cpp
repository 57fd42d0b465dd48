/*
 * Turns each poll of the board into a Prometheus text-format metrics file, rewritten whole after
 * every poll. Resume first restores the counters and last good poll time from an existing file.
 * GoodPoll rebuilds the gauges from the enabled poll log columns, while FailedRead only counts.
 * Both then write the file through ReplacingFile. Every sample carries the port and board
 * identification as labels. Temperature sensors share one family, told apart by a sensor label.
 */
#include "poll_metrics.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>

#include "vantrel/commands/command_consoles.h"
#include "vantrel/config/message_texts.h"
#include "vantrel/config/replacing_file.h"

namespace vantrel {
namespace {

// The identification may fill all 16 characters with no terminator, so it is read with strnlen.
constexpr std::size_t kIdentificationLength = 16;
constexpr double kMilli = 0.001;
constexpr double kTenMilli = 0.01;  // values counted in 10 mW
constexpr double kCoulombsPerMilliampereHour = 3.6;  // charge in the base unit Prometheus names
constexpr double kZeroCelsiusInKelvin = 273.15;
constexpr std::string_view kSensorColumnPrefix = "I2C_Temp";

constexpr const char* kPollsMetric = "ixen_polls_total";
constexpr const char* kFailedReadsMetric = "ixen_failed_reads_total";
constexpr const char* kLastGoodPollMetric = "ixen_last_good_poll_timestamp_seconds";

// The gauge of a poll log column: its name with the base unit, and the factor
// (and, for temperatures, the offset) from the console's value to that unit.
struct ColumnMetric {
    std::string_view column;  // the line's script name; I2C_Temp stands for all sixteen sensors
    const char* metric;
    const char* help;
    double scale;
    double offset;
};

constexpr ColumnMetric kColumnMetrics[] = {
    {"BattTemp", "ixen_battery_temperature_celsius", "Battery temperature (BattTemp).", 1, -kZeroCelsiusInKelvin},
    {"Batt_V", "ixen_battery_voltage_volts", "Battery voltage (Batt_V).", kMilli, 0},
    {"Batt_I", "ixen_battery_current_amperes", "Battery current, negative when discharging (Batt_I).", kMilli, 0},
    {"Batt_I_Ave", "ixen_battery_average_current_amperes", "One minute average battery current (Batt_I_Ave).",
     kMilli, 0},
    {"Batt_Rem_Cap", "ixen_battery_remaining_capacity_coulombs", "Remaining battery capacity (Batt_Rem_Cap, in mAh).",
     kCoulombsPerMilliampereHour, 0},
    {"Charger_Spec_Info", "ixen_charger_spec_word", "SMBus compatibility word (Charger_Spec_Info).", 1, 0},
    {"Charger_Mode", "ixen_charger_mode_word", "Charger mode word last written (Charger_Mode).", 1, 0},
    {"Charger_Status", "ixen_charger_status_word", "Charger status word (Charger_Status).", 1, 0},
    {"Charging_Current", "ixen_charging_current_setpoint_amperes", "Charging current setpoint (Charging_Current).",
     kMilli, 0},
    {"Charging_Voltage", "ixen_charging_voltage_setpoint_volts", "Charging voltage setpoint (Charging_Voltage).",
     kMilli, 0},
    {"Alarm_Warning", "ixen_alarm_warning_word", "Alarm notification word (Alarm_Warning).", 1, 0},
    {"Version", "ixen_charger_firmware_revision_word", "Charger firmware revision (Version).", 1, 0},
    {kSensorColumnPrefix, "ixen_i2c_temperature_celsius", "I2C temperature sensor (I2C_Temp0 to I2C_Temp15).", 1,
     -kZeroCelsiusInKelvin},
    {"TH_Temp", "ixen_thermistor_reading", "Thermistor value as the board reads it (TH_Temp).", 1, 0},
    {"Main_Volt", "ixen_input_voltage_volts", "Main input voltage (Main_Volt).", kMilli, 0},
    {"Main_Current", "ixen_input_current_amperes", "Input current (Main_Current).", kMilli, 0},
    {"Input_Power", "ixen_input_power_watts", "Input power (Input_Power).", kTenMilli, 0},
    {"Batt_Power", "ixen_charging_power_watts", "Charging power (Batt_Power).", kTenMilli, 0},
    {"Charge_Cycle", "ixen_charge_cycle", "Charging cycle in use (Charge_Cycle).", 1, 0},
    {"Last_Charge_Term", "ixen_last_charge_termination_word", "Last charge termination method (Last_Charge_Term).",
     1, 0},
    {"Shut_Down", "ixen_shutdown_supply_time_seconds", "Shutdown supply time (Shut_Down).", 1, 0},
    {"Power_Supply_Status", "ixen_power_supply_flags_word", "Power supply flags (Power_Supply_Status).", 1, 0},
    {"SU_SD_Cause", "ixen_startup_shutdown_cause_word", "Cause of start up or shut down (SU_SD_Cause).", 1, 0},
    {"I2C_Low_Alarms", "ixen_i2c_low_alarms_word", "I2C temperature sensor low alarms (I2C_Low_Alarms).", 1, 0},
    {"I2C_High_Alarms", "ixen_i2c_high_alarms_word", "I2C temperature sensor high alarms (I2C_High_Alarms).", 1, 0},
    {"Active_EE", "ixen_active_eeprom_location_word", "Active EEPROM location (Active_EE).", 1, 0},
    {"EEprom_Data", "ixen_active_eeprom_data_word", "Value at the active EEPROM location (EEprom_Data).", 1, 0},
};

// Exact names are tried first. Any other name that starts with I2C_Temp, such as I2C_Temp7, falls
// back through the recursion to the shared sensor entry. Unknown names give null.
const ColumnMetric* MetricOf(const std::string& column) {
    for (const ColumnMetric& metric : kColumnMetrics) {
        if (metric.column == column) return &metric;
    }
    if (column.rfind(kSensorColumnPrefix, 0) == 0) return MetricOf(std::string(kSensorColumnPrefix));
    return nullptr;
}

// A label value: backslash, double quote and line feed escaped; the board's
// other bytes outside printable ASCII as \xHH, so the file stays valid UTF-8.
std::string LabelValue(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            escaped += '\\';
            escaped += c;
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (byte < 0x20 || byte >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\\\x%02X", byte);
            escaped += hex;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Ten significant digits, with no trailing zeros, so 26.85 prints as 26.85 and 3600 as 3600.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// The value of a sample line of the file, when the line is one of metric.
std::optional<double> SampleValue(const std::string& line, const std::string& metric) {
    if (line.rfind(metric, 0) != 0 || line.size() <= metric.size()) return std::nullopt;
    const char next = line[metric.size()];
    if (next != '{' && next != ' ') return std::nullopt;
    const std::string value = line.substr(line.rfind(' ') + 1);
    char* end = nullptr;
    const double parsed = std::strtod(value.c_str(), &end);
    if (end == value.c_str() || *end != '\0') return std::nullopt;
    return parsed;
}

}  // namespace

PollMetrics::PollMetrics(std::string path, std::string port, const char* identification)
    : path_(std::move(path)), port_(std::move(port)), identification_(identification) {}

// A missing or unreadable file leaves the counters at their defaults. If a metric occurs on
// several lines, the last one wins.
void PollMetrics::Resume() {
    std::ifstream file(path_);
    for (std::string line; std::getline(file, line);) {
        if (const auto polls = SampleValue(line, kPollsMetric)) polls_ = static_cast<long long>(*polls);
        if (const auto failed = SampleValue(line, kFailedReadsMetric)) failedReads_ = static_cast<long long>(*failed);
        if (const auto last = SampleValue(line, kLastGoodPollMetric)) lastGoodPoll_ = *last;
    }
}

// samples_ is rebuilt from scratch, so a column that has been disabled disappears from the next
// file.
int PollMetrics::GoodPoll(const CommandConsoles& consoles, std::time_t now) {
    ++polls_;
    lastGoodPoll_ = static_cast<double>(now);
    samples_.clear();
    for (const ConsoleLineRef& column : PollLogColumns()) {
        if (!consoles.LogColumnEnabled(column)) continue;
        const ColumnMetric* metric = MetricOf(consoles.Line(column).name);
        if (metric == nullptr) continue;  // the serial number is a label
        const std::string& name = consoles.Line(column).name;
        // The sensor label is the name's suffix, so I2C_Temp3 gives sensor="3". The other columns
        // get no extra label.
        const std::string sensor = metric->column == kSensorColumnPrefix
                                       ? "sensor=\"" + name.substr(kSensorColumnPrefix.size()) + "\""
                                       : std::string();
        const double value = consoles.Console(column.console).Value(column.line);
        samples_.push_back({metric->metric, metric->help, sensor, value * metric->scale + metric->offset});
    }
    return Write();
}

// Clearing samples_ leaves only the counters and the previous good poll time in the file, so stale
// gauges are not reported as current.
int PollMetrics::FailedRead() {
    ++polls_;
    ++failedReads_;
    samples_.clear();
    return Write();
}

// A null identification gives an empty board label, and trailing blanks are cut. An all-blank one
// becomes empty, because npos plus one erases from 0. An extra label goes last, as in
// {port="p",board="b",sensor="3"}.
std::string PollMetrics::Labels(const std::string& extra) const {
    std::string board(identification_ != nullptr ? identification_ : "",
                      identification_ != nullptr ? strnlen(identification_, kIdentificationLength) : 0);
    board.erase(board.find_last_not_of(' ') + 1);
    std::string labels = "{port=\"" + LabelValue(port_) + "\",board=\"" + LabelValue(board) + "\"";
    if (!extra.empty()) labels += "," + extra;
    return labels + "}";
}

std::string PollMetrics::Text() const {
    std::string text;
    auto family = [&text](const std::string& metric, const std::string& help, const char* type) {
        text += "# HELP " + metric + " " + help + "\n# TYPE " + metric + " " + type + "\n";
    };
    std::string previous;
    for (const Sample& sample : samples_) {
        // The sixteen sensors are one family: its head comes once.
        if (sample.metric != previous) family(sample.metric, sample.help, "gauge");
        previous = sample.metric;
        text += sample.metric + Labels(sample.extraLabel) + " " + Number(sample.value) + "\n";
    }
    family(kPollsMetric, "Polls taken, good or failed.", "counter");
    text += kPollsMetric + Labels({}) + " " + std::to_string(polls_) + "\n";
    family(kFailedReadsMetric, "Polls that ended in a failed read of the board.", "counter");
    text += kFailedReadsMetric + Labels({}) + " " + std::to_string(failedReads_) + "\n";
    // The last good poll time is written only once a good poll has happened or one was restored by
    // Resume.
    if (lastGoodPoll_) {
        family(kLastGoodPollMetric, "Time of the last good poll, in seconds since 1970.", "gauge");
        text += kLastGoodPollMetric + Labels({}) + " " + Number(*lastGoodPoll_) + "\n";
    }
    return text;
}

// The first nonzero error from Open or Write is returned. Otherwise the result of Commit is
// returned.
int PollMetrics::Write() const {
    ReplacingFile file(path_);
    if (const int error = file.Open()) return error;
    if (const int error = file.Write(Text())) return error;
    return file.Commit();
}

// The not-a-regular-file code gets its own text. Any other code is treated as an errno value for
// strerror.
std::string PollMetricsErrorText(const std::string& path, int error) {
    const std::string reason =
        error == ReplacingFile::kNotRegularFile ? texts::kNotARegularFile : std::string(std::strerror(error));
    return "cannot write the metrics file " + path + ": " + reason;
}

}  // namespace vantrel
