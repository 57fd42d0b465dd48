/*
 * Edits the board's real-time clock through four time rows and a delay text, and moves the values
 * between those texts and a Store of board counts. Commit checks the rows and converts them into
 * the Store, and WritePass then sends the Store to the board. ReadPass fills the Store from the
 * board and ShowStore converts it back into the rows. A pass always moves the delay first, as an
 * EEPROM address-then-data exchange. It then moves the current, startup and shutdown counts as
 * high/low word pairs, stepping the progress bar after each. The view is whatever SetView last
 * set, and without one the calls go to a placeholder view.
 */
#include "realtime_clock_console.h"

#include <cstdio>

#include "comm_busy.h"
#include "field_rule.h"
#include "vantrel/config/message_texts.h"

namespace vantrel {
namespace {

// Four steps, one for the delay and one for each of the three counts.
constexpr int kProgressSteps = 4;
constexpr int kEepromWordBase = 0x100;
constexpr int kClockCurrentLowEntry = 50;  // 0xB0; high word 0xB1 follows, then startup and shutdown
constexpr int kWordBits = 16;
constexpr uint32_t kWordMask = 0xFFFF;
// Hour, minute and second texts only need to be integers in this wide range. CalendarFromLocal
// then decides whether the result is a date.
const FieldRule kTimePartRule = {FieldRule::Kind::Integer, -1e9, 1e9, 2};
// The upper limit matches the uint16_t that Store::delay holds.
const FieldRule kDelayRule = FieldRule::Integer(0, 65535);

// Pads to at least two digits: 7 becomes "07" and 123 stays "123".
std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02i", value);
    return text;
}

}  // namespace

// When BreakDownLocal finds no date, the row is left unchanged and false is returned.
bool RealtimeClockConsole::ShowTime(Row row, int64_t calendarTime) {
    const auto local = BreakDownLocal(calendarTime);
    if (!local) return false;
    TimeRow& shown = rows[row];
    shown.year = local->year;
    shown.month = local->month;
    shown.day = local->day;
    shown.hour = TwoDigits(local->hour);
    shown.minute = TwoDigits(local->minute);
    shown.second = TwoDigits(local->second);
    return true;
}

// Setting rtcEnable lets the next read pass fetch the current count. The UTC row is built by
// breaking now + zoneWest down as local time. Example: with zoneWest 3600, a local 10:00 shows as
// 11:00 in the UTC row.
void RealtimeClockConsole::OnShown(int64_t now) {
    rtcEnable = 1;
    ShowTime(kCurrentLocal, now);
    ShowTime(kCurrentUtc, now + zoneWest);
    ShowTime(kStartup, kDefaultAlarmTime);
    ShowTime(kShutdown, kDefaultAlarmTime);
    view_->ShowFields();
}

// The first part that fails its check ends the conversion with that part's message. Only when all
// three parse does the date go to CalendarFromLocal, and kDateOutOfRange is reported if it rejects
// them.
std::optional<int64_t> RealtimeClockConsole::TimeOf(const TimeRow& row, std::string& refusal) const {
    int parts[3] = {};
    const std::string* texts[3] = {&row.hour, &row.minute, &row.second};
    for (int i = 0; i < 3; ++i) {
        const FieldCheck check = CheckField(kTimePartRule, *texts[i]);
        if (check.Refused()) {
            refusal = check.message;
            return std::nullopt;
        }
        parts[i] = static_cast<int>(*check.value);
    }
    const auto t = CalendarFromLocal({row.year, row.month, row.day, parts[0], parts[1], parts[2]});
    if (!t) refusal = kDateOutOfRange;
    return t;
}

// The rows are checked in order, and each one only when the one before converted. This way refusal
// keeps the first failing row's message. The delay's message is used only when every time row
// passed. On any refusal one message is shown and neither the store nor the rows change.
bool RealtimeClockConsole::Commit() {
    std::string refusal;
    const FieldCheck delay = CheckField(kDelayRule, delayText);
    const auto current = TimeOf(rows[kCurrentLocal], refusal);
    const auto startup = current ? TimeOf(rows[kStartup], refusal) : std::nullopt;
    const auto shutdown = startup ? TimeOf(rows[kShutdown], refusal) : std::nullopt;
    if (refusal.empty() && delay.Refused()) refusal = delay.message;
    if (!refusal.empty()) {
        env_.prompter.Message(refusal);
        return false;
    }
    // The UTC row is rebuilt from the committed current time, so it matches what is being stored.
    ShowTime(kCurrentUtc, *current + zoneWest);
    store.current = BoardCountFromCalendar(*current, zoneWest);
    store.startup = BoardCountFromCalendar(*startup, zoneWest);
    store.shutdown = BoardCountFromCalendar(*shutdown, zoneWest);
    store.delay = static_cast<uint16_t>(*delay.value);
    view_->ShowFields();
    return true;
}

// Startup and shutdown counts that convert to zero or a negative time count as no date. The chain
// of ShowTime calls stops at the first row that fails and leaves the later rows as they were. The
// delay text is always refreshed, and the message appears at most once.
void RealtimeClockConsole::ShowStore() {
    const int64_t startup = CalendarFromBoardCount(store.startup, zoneWest);
    const int64_t shutdown = CalendarFromBoardCount(store.shutdown, zoneWest);
    const int64_t current = CalendarFromBoardCount(store.current, zoneWest);
    bool shown = startup > 0 && shutdown > 0;
    if (shown) {
        // The UTC row is the count read as if the zone were UTC.
        shown = ShowTime(kCurrentUtc, current + zoneWest) && ShowTime(kCurrentLocal, current) &&
                ShowTime(kStartup, startup) && ShowTime(kShutdown, shutdown);
    }
    delayText = std::to_string(store.delay);
    if (!shown) env_.prompter.Message(kDateOutOfRange);
    view_->ShowFields();
}

void RealtimeClockConsole::BeginPass() {
    view_->SetProgressRange(1, kProgressSteps);
    view_->SetProgressPosition(0);
}

// Returns 1 so that RunPass can end with return FailPass().
int RealtimeClockConsole::FailPass() {
    env_.prompter.Message(texts::kUploadFailed);
    view_->SetProgressPosition(0);
    return 1;
}

// One count as its high and then its low word; the result of the first
// transaction with result 1, else 0. Words a transaction did not confirm stay as they were.
int RealtimeClockConsole::ClockWords(bool write, int highEntry, int lowEntry, uint32_t& count) {
    IBoardTransactor& board = env_.board;
    // The write address goes to a write pass and the read address to a read pass. Both
    // transactions use the same one.
    const uint8_t address = write ? board.WriteAddress() : board.ReadAddress();
    // On a write, element 0 carries the word to send. On a read, it holds the current word in case
    // the board does not return one.
    int32_t high[4] = {static_cast<int32_t>(count >> kWordBits), 0, 0, 0};
    int32_t low[4] = {static_cast<int32_t>(count & kWordMask), 0, 0, 0};
    const int highResult = board.Transact(address, env_.commands[highEntry], high);
    // A result of 1 from the high word stops the pair before the low word is sent, and the count
    // stays as it was.
    if (highResult == 1) return 1;
    const int lowResult = board.Transact(address, env_.commands[lowEntry], low);
    if (!write) {
        uint32_t read = count;
        // Replaces only the high half. Example: count 0x00010002 with a high word read as 0x0005
        // becomes 0x00050002.
        if (highResult == 0) read = (read & kWordMask) | (static_cast<uint32_t>(high[0]) & kWordMask) << kWordBits;
        if (lowResult == 0) read = (read & ~kWordMask) | (static_cast<uint32_t>(low[0]) & kWordMask);
        count = read;
    }
    // Any low result other than 1 gives 0 here, even though it left the low word unmerged.
    return lowResult == 1 ? 1 : 0;
}

bool RealtimeClockConsole::MoveDelay(bool write) {
    IBoardTransactor& board = env_.board;
    const BoardCommandTable& commands = env_.commands;
    // The EEPROM address is always sent with the write address, even on a read. Only the data
    // transaction follows the pass direction. Unlike ClockWords, any non-zero result fails here.
    int32_t address[4] = {kEepromWordBase + commands[BoardCommandTable::kRealtimeClockOffset], 0, 0, 0};
    int32_t delay[4] = {store.delay, 0, 0, 0};
    if (board.Transact(board.WriteAddress(), commands[BoardCommandTable::kEepromAddress], address) != 0 ||
        board.Transact(write ? board.WriteAddress() : board.ReadAddress(), commands[BoardCommandTable::kEepromData],
                       delay) != 0) {
        return false;
    }
    if (!write) store.delay = static_cast<uint16_t>(static_cast<uint32_t>(delay[0]) & kWordMask);
    return true;
}

// The delay, then the current (unless a read finds the RTC-enable flag off),
// startup and shutdown counts; the bar advances after each.
int RealtimeClockConsole::RunPass(bool write) {
    // If the claim is refused, RunPass returns 1 before the progress bar is touched.
    const CommBusyClaim claim(env_.CommBusy, env_.prompter);
    if (!claim) return 1;
    BeginPass();
    if (!MoveDelay(write)) return FailPass();
    view_->StepProgress();
    uint32_t* counts[3] = {&store.current, &store.startup, &store.shutdown};
    for (int pair = 0; pair < 3; ++pair) {
        // Pairs use low entries 50, 52 and 54, with each high entry one above. For example, the
        // startup pair is low 52 and high 53.
        const int lowEntry = kClockCurrentLowEntry + 2 * pair;
        // A read with rtcEnable at 0 leaves the current count unread, but the bar still steps, so
        // the step count stays four.
        const bool skipped = pair == 0 && !write && rtcEnable == 0;
        if (!skipped && ClockWords(write, lowEntry + 1, lowEntry, *counts[pair]) != 0) return FailPass();
        view_->StepProgress();
    }
    view_->SetProgressPosition(0);
    return 0;
}

int RealtimeClockConsole::ReadPass() {
    // CommBusy is sampled before the pass. When the link was already busy, the store is not shown
    // at all.
    const bool refused = env_.CommBusy != 0;
    const int result = RunPass(false);
    if (!refused) ShowStore();  // also after a failure: what was read is shown
    return result;
}

int RealtimeClockConsole::WritePass() {
    // A refused field returns 1 before any board transaction.
    if (!Commit()) return 1;
    return WriteStore();
}

// Sends the store as it stands, without Commit. This is how Update All uses it.
int RealtimeClockConsole::WriteStore() { return RunPass(true); }

}  // namespace vantrel
