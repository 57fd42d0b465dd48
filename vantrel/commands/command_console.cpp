/*
 * Implements a command console's model. It holds per-line enable flags, offered state, check-box
 * state, field texts and a value store, and runs the read and write passes that move enabled
 * lines' values over the board link. A pass first takes the check boxes when the console takes
 * them only on a pass, then claims CommBusy. It collects the enabled lines in the definition's
 * read or write order and runs one transaction per line, stepping the view's progress bar. Field
 * texts reach the store through CheckFields, which checks every committing field and reports only
 * the first refusal; Display copies the other way.
 */
#include "command_console.h"

#include <cmath>
#include <cstdio>

#include "comm_busy.h"
#include "value_text.h"
#include "vantrel/config/message_texts.h"

namespace vantrel {
namespace {

constexpr int kGraphLines = 3;

}  // namespace

CommandConsole::CommandConsole(const ConsoleDefinition& definition, ConsoleEnvironment environment,
                               std::vector<int32_t*> savedFlags)
    : definition_(definition),
      env_(environment),
      ownFlags_(definition.lines.size(), 0),
      boxes_(definition.lines.size(), false),
      offered_(definition.lines.size(), true),
      store_(definition.lines.size(), 0.0) {
    for (std::size_t i = 0; i < definition.lines.size(); ++i) {
        // A missing or null saved flag falls back to the console's own flag. ownFlags_ is sized
        // once in the initialiser and never resized, so these pointers stay valid.
        flags_.push_back(i < savedFlags.size() && savedFlags[i] != nullptr ? savedFlags[i] : &ownFlags_[i]);
        fields_.push_back(definition.lines[i].initialText);
    }
    if (definition.rules.boxesTakenOnPass) {
        // Such a console starts with every line on.
        for (std::size_t i = 0; i < flags_.size(); ++i) {
            *flags_[i] = 1;
            boxes_[i] = true;
        }
    }
}

int CommandConsole::FindLine(const std::string& name) const {
    for (int i = 0; i < LineCount(); ++i) {
        if (Line(i).name == name) return i;
    }
    return -1;
}

void CommandConsole::ApplyFirmwareType(FirmwareType firmwareType) {
    for (int i = 0; i < LineCount(); ++i) {
        // The definition must have an offer entry for every line.
        const LineOffer offer = definition_.offers[Index(i)];
        offered_[Index(i)] = LineOffered(offer, firmwareType);
        // Only lines offered solely with UPS18 lose their flag and box. NotUps18 lines keep their
        // flags, so they take part again when the firmware type changes back.
        if (offer == LineOffer::OnlyUps18 && !offered_[Index(i)]) {
            SetFlag(i, false);
            boxes_[Index(i)] = false;
        }
    }
    view_->ShowCheckBoxes();
}

bool CommandConsole::BoxChecked(int line) const {
    if (!Offered(line)) return false;
    // On consoles that take their boxes on a pass, the box state is kept apart from the flag until
    // TakeCheckBoxes copies it across.
    return definition_.rules.boxesTakenOnPass ? static_cast<bool>(boxes_[Index(line)]) : Enabled(line);
}

bool CommandConsole::ClickCheckBox(int line, bool checked) {
    if (!Offered(line)) return false;
    if (definition_.rules.boxesTakenOnPass) {
        boxes_[Index(line)] = checked;
    } else if (env_.pollingActive == 0) {
        SetFlag(line, checked);
    }
    return BoxChecked(line);
}

void CommandConsole::SetCheckBoxesEnabled(bool on) {
    boxesEnabled_ = on;
    view_->ShowCheckBoxes();
}

void CommandConsole::ForceGraphLines() {
    for (int i = 0; i < kGraphLines && i < LineCount(); ++i) {
        SetFlag(i, true);
        boxes_[Index(i)] = true;
    }
    view_->ShowCheckBoxes();
}

void CommandConsole::TakeCheckBoxes() {
    // The published flags get the values from before the boxes are applied, then every flag takes
    // its box's state.
    for (std::size_t i = 0; i < published_.size() && i < flags_.size(); ++i) *published_[i] = *flags_[i];
    for (int i = 0; i < LineCount(); ++i) SetFlag(i, boxes_[Index(i)]);
}

std::string CommandConsole::LogText(int line) const {
    const ConsoleLine& rowSpec = Line(line);
    // The identification line is not held in the store; its text comes from the environment, or is
    // empty when there is none.
    if (rowSpec.store == StoreKind::Identification) return env_.identification != nullptr ? env_.identification : "";
    return FormatLogValue(rowSpec, Value(line));
}

int32_t CommandConsole::WordToSend(int line) const { return WordOfValue(Line(line).store, Value(line)); }

uint8_t CommandConsole::CommandOf(int line) const {
    const LineCommand& command = Line(line).command;
    // A table entry of 0 means the line uses its fixed command byte; any other entry looks the
    // byte up in the environment's command table.
    return command.tableEntry != 0 ? env_.commands[command.tableEntry] : command.fixed;
}

int CommandConsole::ReadLine(int line) {
    // A read also sends the line's current word as data[0]; the reply comes back in the same slot.
    int32_t data[4] = {WordToSend(line), 0, 0, 0};
    const int result = env_.board.Transact(env_.board.ReadAddress(), CommandOf(line), data);
    // Identification lines never write the store, even on result 0.
    if (result == 0 && Line(line).store != StoreKind::Identification) {
        store_[Index(line)] = ValueOfWord(Line(line).store, data[0]);
    }
    return result;
}

int CommandConsole::WriteLine(int line) {
    int32_t data[4] = {WordToSend(line), 0, 0, 0};
    return env_.board.Transact(env_.board.WriteAddress(), CommandOf(line), data);
}

bool CommandConsole::CommitsField(int line) const {
    const ConsoleLine& rowSpec = Line(line);
    // Lines with no field never commit. Consoles marked writeOnlyCommits commit read-only fields
    // too, which is how the temperature console's fields reach its store.
    return rowSpec.format != FieldFormat::None && (rowSpec.writable || definition_.rules.writeOnlyCommits);
}

bool CommandConsole::CheckFields(bool copy) {
    int firstRefused = -1;
    std::string message;
    for (int line = 0; line < LineCount(); ++line) {
        if (!CommitsField(line) || !Offered(line)) continue;
        const FieldCheck check = CheckField(Line(line).rule, FieldText(line));
        if (check.Refused()) {
            if (firstRefused < 0) {
                firstRefused = line;
                message = check.message;
            }
            continue;
        }
        // A field that passes its check is copied only when copying is asked for, it produced a
        // value, and its line is enabled.
        if (copy && check.value && Enabled(line)) store_[Index(line)] = StoredValueOf(Line(line).store, *check.value);
    }
    if (firstRefused < 0) return true;
    // One message for the first refused field; the others keep their text and old values too.
    env_.prompter.Message(message);
    view_->FocusField(firstRefused);
    return false;
}

bool CommandConsole::Commit() { return CheckFields(true); }

bool CommandConsole::ValidateFields() { return CheckFields(false); }

void CommandConsole::Display() {
    for (int line = 0; line < LineCount(); ++line) {
        if (!Enabled(line) || Line(line).format == FieldFormat::None) continue;
        fields_[Index(line)] = FormatFieldValue(Line(line), Value(line));
    }
    view_->ShowFields();
}

std::vector<int> CommandConsole::EnabledAmong(const std::vector<int>& order, bool forWrite) const {
    std::vector<int> lines;
    for (int line : order) {
        const bool moves = forWrite ? Line(line).writable : Line(line).readable;
        if (moves && Enabled(line)) lines.push_back(line);
    }
    return lines;
}

void CommandConsole::PrepareProgress(int count) {
    if (count == 1) {
        // With one line the range is 1..2 and starts at 1, so the single step reaches 2. With
        // three lines the range is 1..3 and starts at 0.
        view_->SetProgressRange(1, 2);
        view_->SetProgressPosition(1);
    } else if (count > 1) {
        view_->SetProgressRange(1, count);
        view_->SetProgressPosition(0);
    }
}

int CommandConsole::FailPass(int count) {
    env_.prompter.Message(texts::kUploadFailed);
    Display();
    if (count > 0) view_->SetProgressPosition(0);
    return 1;
}

int CommandConsole::EndPass(int count) {
    if (count > 0) view_->SetProgressPosition(0);
    return 0;
}

int CommandConsole::ReadPass() {
    if (definition_.rules.boxesTakenOnPass) {
        TakeCheckBoxes();
        // The result is ignored: refused fields show their message, and the later Display rewrites
        // the enabled fields from the store.
        ValidateFields();  // the read goes on; Display replaces what it refused
    }
    // The claim is released on every return below, including through FailPass.
    const CommBusyClaim claim(env_.CommBusy, env_.prompter);
    if (!claim) return 1;
    lastReadFailure_ = 0;
    const std::vector<int> lines = EnabledAmong(definition_.rules.readOrder, false);
    const int count = static_cast<int>(lines.size());
    PrepareProgress(count);
    for (int line : lines) {
        const int result = ReadLine(line);
        // Only the first nonzero result is kept; results 2 and 3 let the loop go on with that
        // line's value unchanged.
        if (lastReadFailure_ == 0) lastReadFailure_ = result;
        // Result 1 stops the pass at once: the message is shown, the fields are redisplayed, and
        // the progress bar is reset.
        if (result == 1) return FailPass(count);
        view_->StepProgress();
    }
    Display();
    return EndPass(count);
}

int CommandConsole::WritePass() {
    if (definition_.rules.boxesTakenOnPass) TakeCheckBoxes();
    const CommBusyClaim claim(env_.CommBusy, env_.prompter);
    if (!claim) return 1;
    if (definition_.rules.writeOnlyCommits) {
        // Such a console sends nothing on write; Commit's result is ignored and the pass reports
        // success.
        Commit();
        return 0;
    }
    const std::vector<int> lines = EnabledAmong(definition_.rules.writeOrder, true);
    const int count = static_cast<int>(lines.size());
    PrepareProgress(count);
    Commit();  // a refused field keeps its stored value, and that is what goes out
    for (int line : lines) {
        // A write stores nothing, so only result 1 is treated as failure here.
        if (WriteLine(line) == 1) return FailPass(count);
        view_->StepProgress();
    }
    return EndPass(count);
}

}  // namespace vantrel
