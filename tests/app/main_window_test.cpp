/*
 * Tests the main window and the rules around it: the title and trace area, the layout on resize,
 * which inputs close the window, SIGTERM inside a modal dialog, modeless windows, the poll timer,
 * the I/O display toggle, notes on refused ports, the owner of message boxes and the status line.
 * Most tests build an AppHarness, drive the application through Execute with menu commands, and
 * then inspect widgets, the record or the link. A raised signal reaches the window through the
 * event loop, so those tests wait with WaitUntil while processing events. The port refusal test
 * forks a child that reports its result as an exit code.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <csignal>

#include "app_harness.h"
#include "tests/support/wait_until.h"
#include "vantrel/app/io_display_toggle.h"
#include "vantrel/app/main_window.h"
#include "vantrel/app/qt_modeless_window.h"
#include "vantrel/app/qt_prompter.h"
#include "vantrel/app/termination_signals.h"
#include "vantrel/app/trace_text_area.h"
#include "vantrel/app/board_search.h"
#include "recording_editor_refresh.h"
#include "vantrel/commands/command_consoles.h"
#include "vantrel/config/link_transactor.h"
#include "vantrel/monitor/polling.h"
#include "vantrel/app/port_refusal_notice.h"
#include "vantrel/app/status_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>

using namespace vantrel;

TEST(MainWindow, TitleAndTraceArea) {
    AppHarness h;
    MainWindow& w = h.app->Window();
    EXPECT_EQ(w.windowTitle().toStdString(), "Vantrel 3.3");
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    TraceTextArea& t = w.Trace();
    // The trace is read-only and unwrapped, always shows both scroll bars, and keeps no undo
    // history.
    EXPECT_TRUE(t.isReadOnly());
    EXPECT_EQ(t.lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(t.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(t.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_FALSE(t.isUndoRedoEnabled());
    EXPECT_TRUE(t.toPlainText().isEmpty());
}

TEST(MainWindow, TraceAreaKeepsItsPlaceOnResize) {
    AppHarness h;
    MainWindow& w = h.app->Window();
    w.show();
    // After each resize, including one smaller than the rest, the trace must start 5 pixels from
    // the left. Its top is 25 or 5 below the menu bar, whichever is lower: a menu bar 22 high puts
    // it at 27, one 18 high at 25.
    for (QSize size : {QSize(600, 400), QSize(320, 200), QSize(900, 700)}) {
        w.resize(size);
        QApplication::processEvents();
        const QRect r = w.Trace().geometry();
        const int menuHeight = w.MenuBar().height();
        EXPECT_EQ(r.left(), 5);
        EXPECT_EQ(r.top(), std::max(25, menuHeight + 5));
        // QRect's right() and bottom() are inclusive, hence the +1 when comparing with widths and
        // edges.
        EXPECT_EQ(r.right() + 1, w.width()) << "reaches the right edge";
        EXPECT_EQ(r.bottom() + 1, w.StatusLine().geometry().top()) << "reaches the status line";
        EXPECT_EQ(w.StatusLine().geometry().bottom() + 1, w.height()) << "the status line at the bottom edge";
        EXPECT_EQ(w.MenuBar().geometry().top(), 0);
    }
}

TEST(MainWindow, ExitTheCloseBoxAndSignalsCloseItEnterAndEscapeDoNot) {
    struct Case {
        const char* name;
        std::function<void(MainWindow&, VantrelApp&)> act;
        bool closes;
    };
    // sendEvent delivers a key straight to the target widget, so its effect is complete when the
    // call returns.
    const auto press = [](QWidget& target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&target, &event);
    };
    // Return, keypad Enter and Escape must leave the window open, whether sent to the window or to
    // the trace. The close box, File Exit, SIGTERM and SIGINT close it.
    const Case cases[] = {
        {"Enter in the trace", [&](MainWindow& w, VantrelApp&) { press(w.Trace(), Qt::Key_Return); }, false},
        {"Enter on the window", [&](MainWindow& w, VantrelApp&) { press(w, Qt::Key_Return); }, false},
        {"keypad Enter", [&](MainWindow& w, VantrelApp&) { press(w, Qt::Key_Enter, Qt::KeypadModifier); }, false},
        {"Escape in the trace", [&](MainWindow& w, VantrelApp&) { press(w.Trace(), Qt::Key_Escape); }, false},
        {"Escape on the window", [&](MainWindow& w, VantrelApp&) { press(w, Qt::Key_Escape); }, false},
        {"close box", [](MainWindow& w, VantrelApp&) { w.close(); }, true},
        {"File Exit", [](MainWindow&, VantrelApp& app) { app.Execute(MenuCommand::FileExit); }, true},
        {"SIGTERM", [](MainWindow&, VantrelApp&) { std::raise(SIGTERM); }, true},
        {"SIGINT", [](MainWindow&, VantrelApp&) { std::raise(SIGINT); }, true},
    };
    for (const Case& c : cases) {
        // Each row gets a fresh harness, because a closing row leaves its window hidden.
        AppHarness h;
        MainWindow& w = h.app->Window();
        w.show();
        QApplication::processEvents();
        ASSERT_TRUE(w.isVisible());
        c.act(w, *h.app);
        // A signal arrives through the event loop; the keys act at once.
        if (c.closes) {
            EXPECT_TRUE(ixen_testing::WaitUntil([&] {
                QApplication::processEvents();
                return !w.isVisible();
            })) << c.name;
        } else {
            QApplication::processEvents();
            EXPECT_TRUE(w.isVisible()) << c.name;
        }
    }
}

// At logout the session sends SIGTERM whatever dialog is open: the modal dialog
// ends, the main window closes and the settings file is written.
TEST(MainWindow, SigtermInsideAModalDialogEndsItAndSavesTheSettings) {
    AppHarness h;
    MainWindow& w = h.app->Window();
    w.show();
    h.link->settings.FirmwareType = FirmwareType::UPS;
    ASSERT_FALSE(std::filesystem::exists(h.app->SettingsPath()));
    bool modalEnded = false;
    // A zero timer starts the dialog so that exec() runs inside the event loop. SIGTERM is then
    // raised from a timer within that nested loop.
    QTimer::singleShot(0, &w, [&] {
        QDialog modal(&w);
        QTimer::singleShot(0, &modal, [] { std::raise(SIGTERM); });
        modal.exec();
        modalEnded = true;
    });
    EXPECT_TRUE(ixen_testing::WaitUntil([&] {
        QApplication::processEvents();
        return modalEnded && !w.isVisible();
    }));
    // The settings file did not exist beforehand, so its presence shows the shutdown wrote it.
    // Reading it into another link shows the UPS firmware was saved.
    ASSERT_TRUE(std::filesystem::exists(h.app->SettingsPath()));
    vantrel::CBoardLink otherLink;
    vantrel::CConfigData reloaded(otherLink, h.app->SettingsPath());
    EXPECT_EQ(otherLink.settings.FirmwareType, FirmwareType::UPS);
}

// The menu's windows belong to the main window (never behind it) and open cascaded.
TEST(ModelessPolicy, WindowsBelongToTheMainWindowAndOpenCascaded) {
    AppHarness h;
    h.record->connected = 1;
    h.app->Window().show();
    std::vector<QWidget*> opened;
    for (auto [command, dialog] : {std::pair{MenuCommand::CommandSmbus, ModelessDialog::SmbusConsole},
                                   std::pair{MenuCommand::CommandTemperature, ModelessDialog::TemperatureConsole},
                                   std::pair{MenuCommand::CommandPolling, ModelessDialog::PollingControl}}) {
        ASSERT_TRUE(h.app->Execute(command));
        // The slot's window is a QtModelessWindow, and its Widget is the top-level widget whose
        // parent and position are checked.
        auto* window = dynamic_cast<QtModelessWindow*>(h.app->Slot(dialog).Window());
        ASSERT_NE(window, nullptr);
        opened.push_back(window->Widget());
    }
    for (std::size_t i = 0; i < opened.size(); ++i) {
        EXPECT_EQ(opened[i]->parentWidget(), &h.app->Window());
        EXPECT_TRUE(opened[i]->isWindow());
        EXPECT_TRUE(opened[i]->isVisible());
        if (i > 0) {
            // Each window opens offset from the previous one by kCascadeStep in both x and y.
            EXPECT_EQ(opened[i]->pos() - opened[i - 1]->pos(),
                      QPoint(ModelessWindowPlacer::kCascadeStep, ModelessWindowPlacer::kCascadeStep));
        }
    }
}

TEST(MainWindow, PollTimerStartsOnceAndTicksGoToPolling) {
    AppHarness h;
    h.record->pollingRate = 3;
    // The second Start is ignored: started stays 1 and the interval stays 3000 ms, from the rate
    // of 3.
    h.app->pollTimer.Start(h.record->pollingRate);
    h.app->pollTimer.Start(1);
    EXPECT_EQ(h.app->pollTimer.started, 1);
    EXPECT_EQ(h.app->Window().PollTimer().interval(), 3000);
    EXPECT_FALSE(h.app->Window().PollTimer().isSingleShot());
    // Invoking the "timeout" signal with a direct connection runs its handlers synchronously, just
    // as a real tick would.
    ASSERT_TRUE(QMetaObject::invokeMethod(const_cast<QTimer*>(&h.app->Window().PollTimer()), "timeout",
                                          Qt::DirectConnection));
    EXPECT_EQ(h.app->Poller().TickCounter(), 0) << "polling is not active";
    // Ticks reach the poller only while pollingActive is set.
    h.record->pollingActive = 1;
    ASSERT_TRUE(QMetaObject::invokeMethod(const_cast<QTimer*>(&h.app->Window().PollTimer()), "timeout",
                                          Qt::DirectConnection));
    EXPECT_EQ(h.app->Poller().TickCounter(), 1);
    h.record->pollingActive = 0;
}

TEST(ModelessPolicy, BuiltOnFirstUseThenShownAgainWithItsState) {
    AppHarness h;
    h.record->connected = 1;
    h.app->Execute(MenuCommand::CommandSmbus);
    QWidget* first = ModelessWidget<QWidget>(h.app->Slot(ModelessDialog::SmbusConsole));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    // Opening the console sets the record's smbusConsole flag.
    EXPECT_EQ(h.record->openDialogs.smbusConsole, 1);

    first->setWindowTitle("changed while open");
    first->hide();  // its own Close only hides it
    // Reopening after a hide shows the same widget with the title it was given, so its state
    // survives.
    h.app->Execute(MenuCommand::CommandSmbus);
    EXPECT_EQ(ModelessWidget<QWidget>(h.app->Slot(ModelessDialog::SmbusConsole)), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle().toStdString(), "changed while open");
}

TEST(ModelessPolicy, ADialogThatClearsItsFlagIsBuiltAfresh) {
    AppHarness h;
    h.record->connected = 1;
    h.app->Execute(MenuCommand::EepromSetpoints);
    QPointer<QWidget> first = ModelessWidget<QWidget>(h.app->Slot(ModelessDialog::EepromSetpoints));
    ASSERT_FALSE(first.isNull());
    // With the flag cleared, the next command deletes the old window (the QPointer becomes null)
    // and builds a new one.
    h.record->openDialogs.eepromSetpoints = 0;  // dismissed with Escape
    h.app->Execute(MenuCommand::EepromSetpoints);
    EXPECT_TRUE(first.isNull()) << "the old window is gone";
    QWidget* second = ModelessWidget<QWidget>(h.app->Slot(ModelessDialog::EepromSetpoints));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(h.record->openDialogs.eepromSetpoints, 1);
}

// A slot cannot be made without what builds its window: a menu item can never
// silently do nothing because a part of the program was not wired.
TEST(ModelessPolicy, ASlotNeedsItsFactory) {
    int32_t flag = 0;
    // An empty factory is rejected when the slot is constructed.
    EXPECT_THROW(ModelessDialogSlot(&flag, {}), std::invalid_argument);
}

TEST(IoDisplay, ToggleTextAtTheTopAndTheNextBlockAtTheEnd) {
    HarnessOptions options;
    // The serial board answers with protocol 2 and the link uses it, so reading the EEPROM address
    // command writes an exchange into the trace.
    options.serialBoard = BoardWithProtocol(2);
    AppHarness h(options);
    ASSERT_EQ(h.link->Open(1, 9600), 1);
    h.link->settings.LinkProtocol = 2;
    ASSERT_EQ(ReadBoardCommand(*h.link, kEepromAddressCommand), 0);
    TraceTextArea& t = h.app->Window().Trace();
    const std::string before = t.Text();
    ASSERT_FALSE(before.empty());

    // Each toggle flips TraceEnabled and inserts its notice at the top of the trace, newest first.
    h.app->Execute(MenuCommand::ToolsIoDisplayToggle);
    EXPECT_EQ(h.link->settings.TraceEnabled, 0);
    EXPECT_EQ(t.Text(), std::string(kIoDisplayOff) + before);
    h.app->Execute(MenuCommand::ToolsIoDisplayToggle);
    EXPECT_EQ(h.link->settings.TraceEnabled, 1);
    const std::string toggled = std::string(kIoDisplayOn) + kIoDisplayOff + before;
    EXPECT_EQ(t.Text(), toggled);

    ASSERT_EQ(ReadBoardCommand(*h.link, kEepromAddressCommand), 0);
    const std::string after = t.Text();
    ASSERT_GT(after.size(), toggled.size());
    EXPECT_EQ(after.substr(0, toggled.size()), toggled);
    // The next exchange after the toggles begins with two CRLF pairs and contains the host's text.
    EXPECT_EQ(after.substr(toggled.size(), 4), "\r\n\r\n");
    EXPECT_NE(after.find("HOST:<0x13>", toggled.size()), std::string::npos);
    // The trace's committed and pending lengths together equal the text shown.
    EXPECT_EQ(h.link->trace.CommittedLength() + h.link->trace.PendingLength(), after.size());
}

// A device nobody may open; root opens it all the same, so the refusal is made
// in a child that gives up root for "nobody".
TEST(PortRefusal, TraceNamesTheRefusedDeviceAndItsGroupOnce) {
    // Exit codes 20 and 21 make the parent skip rather than fail. Codes 11 to 16 each name the
    // check that failed in the child.
    constexpr int kCannotDropRoot = 20;
    constexpr int kOpensAnyway = 21;
    char path[] = "/tmp/vantrel-refused-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    // Mode 0 removes every permission, so open() fails for any process without an override right.
    chmod(path, 0);
    const std::string group = PortRefusalNotice::OwningGroup(path);
    ASSERT_FALSE(group.empty());

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // setgid must come before setuid, because once the user is dropped the process can no
        // longer change its group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(kCannotDropRoot);
        const int probe = open(path, O_RDWR);
        // If the file can still be opened, no refusal can be produced.
        if (probe >= 0) _exit(kOpensAnyway);
        CBoardLink link;
        link.SetComDevice(2, path);
        ScriptedPrompter prompter;
        RecordingEditorRefresh editors;
        PortRefusalNotice refusals;
        CConfigData record(link, "/nonexistent/Vantrel.ini");
        BoardCommandTable commands;
        LinkTransactor board(link);
        // Everything OpenComForSelection needs is built inside the child, with a settings path in
        // a folder that does not exist.
        CommandConsoles consoles({board, commands, record.CommBusy, prompter, record.pollingActive, nullptr},
                                 record.enableFlags);
        SetupContext ctx{link, prompter, record.connected, record.CommBusy, editors, refusals, consoles};
        // The first open must fail with EACCES or EPERM. After a second attempt, the trace must
        // name device 2 and the quoted owning group, "COM 2" may appear only once, and no message
        // box may have been raised.
        if (OpenComForSelection(ctx, 2)) _exit(11);
        const int err = link.LastOpenError().code;
        if (err != EACCES && err != EPERM) _exit(12);
        OpenComForSelection(ctx, 2);
        const std::string text = link.trace.Text();
        if (text.find(PortRefusalNotice::RefusalLine(2, path)) == std::string::npos) _exit(13);
        if (text.find("\"" + group + "\"") == std::string::npos) _exit(14);
        if (text.find("COM 2") != text.rfind("COM 2")) _exit(15);  // once per device
        if (!prompter.messages.empty()) _exit(16);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The file is removed before the assertions, so it is deleted even when one of them fails.
    unlink(path);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotDropRoot)
        GTEST_SKIP() << "running as root without the right to change user (setuid refused): no open can be refused";
    if (WEXITSTATUS(status) == kOpensAnyway)
        GTEST_SKIP() << "this process opens files regardless of their permissions (CAP_DAC_OVERRIDE): "
                        "no open can be refused";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A message box belongs to the window the user worked in, so that closing it
// leaves that window in front (Advanced Setup over the main window).
TEST(QtPrompterOwner, AMessageBelongsToTheWindowThatRaisedIt) {
    AppHarness h;
    MainWindow& main = h.app->Window();
    main.show();
    QDialog advancedSetup;  // modeless, no parent, as the menu's dialogs are
    advancedSetup.show();
    // The prompter is given the main window, yet the box must belong to whichever window is
    // active.
    QtPrompter prompter(&main);
    // Shows a message and answers it once it is up; the window it belonged to.
    const auto ownerOfAMessage = [&prompter] {
        QWidget* owner = nullptr;
        QTimer closer;
        // Message blocks until its box closes, so a 1 ms timer looks for the modal box, records
        // its parent and closes it.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                owner = box->parentWidget();
                closer.stop();
                box->close();
            }
        });
        closer.start(1);
        prompter.Message("Communications established", kAppCaption);
        return owner;
    };
    for (QWidget* raiser : {static_cast<QWidget*>(&advancedSetup), static_cast<QWidget*>(&main)}) {
        // Waiting until the window manager has really activated the window before the message is
        // shown.
        raiser->activateWindow();
        ASSERT_TRUE(ixen_testing::WaitUntil([&] {
            QApplication::processEvents();
            return QApplication::activeWindow() == raiser;
        }));
        EXPECT_EQ(ownerOfAMessage(), raiser) << raiser->windowTitle().toStdString();
    }

    // A click in a window that the window manager did not make active makes it the owner all the same.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    main.activateWindow();
    ASSERT_TRUE(ixen_testing::WaitUntil([&] {
        QApplication::processEvents();
        return QApplication::activeWindow() == &main;
    }));
    // The press is sent straight to the dialog while the main window stays active.
    QApplication::sendEvent(&advancedSetup, &press);
    EXPECT_EQ(ownerOfAMessage(), &advancedSetup);
}

// The status line says where things stand: the port or how to connect, the
// firmware, and whether polling runs and into which log.
TEST(StatusLine, TellsConnectionFirmwareAndPolling) {
    struct Case {
        StatusInputs inputs;
        const char* text;
    };
    // A first field of 0 gives the not-connected hint. The second field is the port, shown as "COM
    // 2", or as "PC104 310h" for 11. The polling text names the log file only when polling is on.
    const Case cases[] = {
        {{0, 1, FirmwareType::UPS18, false, "data.txt"},
         "Not connected \u2014 Init > Setup... | UPS18 firmware | Polling off"},
        {{1, 2, FirmwareType::UPS, false, "data.txt"}, "COM 2 | UPS firmware | Polling off"},
        {{1, 11, FirmwareType::Standard, true, "bench.txt"}, "PC104 310h | Standard firmware | Polling into bench.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(StatusLineText(c.inputs), c.text);

    AppHarness h;
    EXPECT_EQ(h.app->Window().StatusLine().text().toStdString(),
              "Not connected \u2014 Init > Setup... | UPS18 firmware | Polling off");
    // The harness starts not connected on port 1 with UPS18. RefreshStatusLine then rebuilds the
    // line from the record and the link.
    h.record->connected = 1;
    h.link->settings.FirmwareType = FirmwareType::UPS;
    h.app->RefreshStatusLine();
    EXPECT_EQ(h.app->Window().StatusLine().text().toStdString(), "COM 1 | UPS firmware | Polling off");
}
