/*
 * A test fixture that builds the real app objects inside a temporary directory. It sets up an
 * optional simulated serial board on a pseudo-terminal at COM1, missing device paths for every
 * other COM port, and a RecordingBus standing in for PC/104 port I/O, with an optional board at
 * one address. ScriptedRunner replaces the modal setup dialogs, building each one and letting a
 * test script act on it before its result is returned. AppHarness wires these together in
 * dependency order and tears them down in reverse.
 */
#pragma once
#include <unistd.h>

#include <QDialog>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "recording_editor_refresh.h"
#include "scripted_prompter.h"
#include "sim/pc104_board.h"
#include "sim/pty_board.h"
#include "vantrel/app/com_port_selection_dialog.h"
#include "vantrel/app/device_type_dialog.h"
#include "vantrel/app/dialog_finish.h"
#include "vantrel/app/firmware_version_dialog.h"
#include "vantrel/app/pc104_settings_dialog.h"
#include "vantrel/app/setup_dialog_runner.h"
#include "vantrel/app/vantrel_app.h"
#include "vantrel/config/config_data.h"
#include "vantrel/link/board_link.h"

// A fresh folder that is the current directory while it lives.
class TempDir {
public:
    TempDir() {
        // mkdtemp fills in the XXXXXX in place and creates the folder. The process then works
        // inside it, so files the app writes relative to the current directory land there.
        char pattern[] = "/tmp/vantrel-app-XXXXXX";
        path_ = mkdtemp(pattern);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~TempDir() {
        // The error_code overloads keep the destructor from throwing if restoring the directory or
        // removing the tree fails.
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// The PC/104 bus, with a simulated board at one address or none. Records each
// address and protocol the host tried, in order (repeats merged).
class RecordingBus : public vantrel::IPortIo {
public:
    explicit RecordingBus(const vantrel::LinkSettings& settings) : settings_(settings) {}
    std::shared_ptr<ixsim::Pc104Board> board;
    uint16_t boardAddress = 0;
    std::vector<std::pair<int, int>> tried;  // (address, LinkProtocol)

    bool Acquire(std::string&) override { return true; }
    void Out(uint16_t address, uint8_t value) override {
        // The protocol is read through the reference to the link's settings at each write, so
        // every recorded address carries the protocol it was probed with.
        const std::pair<int, int> now{address, settings_.LinkProtocol};
        if (tried.empty() || tried.back() != now) tried.push_back(now);
        if (board && address == boardAddress) board->Out(value);
    }
    // Any address other than the board's reaches nothing and reads 0xFF.
    uint8_t In(uint16_t address) override { return board && address == boardAddress ? board->In() : 0xFF; }

private:
    const vantrel::LinkSettings& settings_;
};

// Builds the real setup dialogs without modal loops and acts on them by script.
class ScriptedRunner : public vantrel::ISetupDialogRunner {
public:
    // The shell it runs in is set once the shell is built (the shell takes the runner).
    vantrel::VantrelApp* app = nullptr;

    std::function<void(vantrel::FirmwareVersionDialog&)> firmwareVersion;
    std::function<void(vantrel::DeviceTypeDialog&)> deviceType;
    std::function<void(vantrel::ComPortSelectionDialog&)> comPort;
    std::function<void(vantrel::Pc104SettingsDialog&)> pc104;
    std::vector<std::string> ran;

    vantrel::DialogEnd RunFirmwareVersion() override {
        vantrel::FirmwareVersionDialog d(app->Setup(), *this, app->firmwareChoice);
        return Drive("Firmware Version", d, firmwareVersion);
    }
    vantrel::DialogEnd RunDeviceType() override {
        vantrel::DeviceTypeDialog d(app->Setup(), *this);
        return Drive("Device Type", d, deviceType);
    }
    vantrel::DialogEnd RunComPortSelection() override {
        vantrel::ComPortSelectionDialog d(app->Setup());
        return Drive("COM Port Selection", d, comPort);
    }
    vantrel::DialogEnd RunPc104Settings() override {
        vantrel::Pc104SettingsDialog d(app->Setup());
        return Drive("IXEN-104 Settings", d, pc104);
    }

private:
    template <typename D>
    vantrel::DialogEnd Drive(const char* name, D& dialog, const std::function<void(D&)>& script) {
        ran.push_back(name);
        // Rejected is set first, so a dialog the script leaves alone, or one with no script, ends
        // as a cancel.
        dialog.setResult(QDialog::Rejected);
        if (script) script(dialog);
        return vantrel::EndOf(dialog.result());
    }
};

struct HarnessOptions {
    std::optional<ixsim::BoardOptions> serialBoard;  // on COM1
    std::optional<ixsim::BoardOptions> pc104Board;
    uint16_t pc104Address = 0x300;
};

// The program's objects in their order, with a scripted prompter and runner;
// every COM port that has no simulated board is one that cannot be opened.
class AppHarness {
public:
    explicit AppHarness(const HarnessOptions& options = {}) {
        runner = std::make_unique<ScriptedRunner>();
        if (options.serialBoard) serialBoard = std::make_unique<ixsim::PtyBoard>(*options.serialBoard);
        link = std::make_unique<vantrel::CBoardLink>();
        // Opening fails on every COM port, because each first points at a path in the temp folder
        // that does not exist. COM1 is then pointed at the pty when there is a serial board.
        for (int port = 1; port <= 8; ++port)
            link->SetComDevice(port, (dir.Path() / ("missing-tty" + std::to_string(port))).string());
        if (serialBoard) link->SetComDevice(1, serialBoard->Path());
        link->pc104ByteDelayMs = 0;
        bus = std::make_shared<RecordingBus>(link->settings);
        if (options.pc104Board) {
            bus->board = std::make_shared<ixsim::Pc104Board>(*options.pc104Board);
            bus->boardAddress = options.pc104Address;
        }
        link->SetPortIo(bus);
        const std::string start = std::filesystem::current_path().string();
        record = std::make_unique<vantrel::CConfigData>(*link, vantrel::VantrelApp::SettingsPathIn(start));
        app = std::make_unique<vantrel::VantrelApp>(start, *link, *record, firmwareUpdate, &prompter, runner.get());
        // The runner builds its dialogs from the app, and the app takes the runner, so this
        // pointer can only be set once both exist.
        runner->app = app.get();
    }
    ~AppHarness() {
        // Default destruction follows reverse declaration order, which would destroy record and
        // link before the app built on them. Resetting here tears down the app, then the record,
        // the link and the pty board.
        app.reset();
        record.reset();
        link.reset();
        serialBoard.reset();
    }

    // Bytes the serial board has seen from the host.
    std::size_t SerialBytesReceived() {
        std::size_t n = 0;
        // WithBoard takes the serving lock, because the pty thread may be adding to received at
        // the same time.
        if (serialBoard) serialBoard->WithBoard([&n](ixsim::Board& b) { n = b.received.size(); });
        return n;
    }

    TempDir dir;
    ScriptedPrompter prompter;
    CountingFirmwareUpdate firmwareUpdate;
    std::unique_ptr<ScriptedRunner> runner;
    std::unique_ptr<vantrel::VantrelApp> app;
    std::unique_ptr<ixsim::PtyBoard> serialBoard;
    std::unique_ptr<vantrel::CBoardLink> link;
    std::shared_ptr<RecordingBus> bus;
    std::unique_ptr<vantrel::CConfigData> record;
};

// Board options with only the protocol set; every other option keeps its default.
inline ixsim::BoardOptions BoardWithProtocol(int protocol) {
    ixsim::BoardOptions o;
    o.protocol = protocol;
    return o;
}
