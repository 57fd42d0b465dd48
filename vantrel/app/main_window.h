#pragma once
#include <QDialog>
#include <QTimer>
#include <map>
#include <string>

#include "menu_command.h"

class QAction;
class QLabel;
class QMenuBar;

namespace vantrel {

class TraceTextArea;

// Where the main window's menu choices and poll timer ticks go (the shell).
class IMainWindowHandler {
public:
    virtual ~IMainWindowHandler() = default;
    virtual void OnMenuCommand(MenuCommand command) = 0;
    virtual void OnPollTick() = 0;
};

// "Vantrel 3.3": the menu bar and the trace text area, nothing else. The close
// box and File Exit close it, which ends the program; Enter and Escape, which
// would close a dialog, do nothing here, so a stray key loses no work.
class MainWindow : public QDialog {
    Q_OBJECT
public:
    // handler: every menu choice (the shell checks its guard) and every poll timer tick.
    explicit MainWindow(IMainWindowHandler& handler, QWidget* parent = nullptr);

    TraceTextArea& Trace() const { return *trace_; }
    // The client area is the window itself, the menu bar at its top.
    QWidget& ClientArea() { return *this; }
    QMenuBar& MenuBar() const { return *menuBar_; }
    QAction* Action(MenuCommand command) const;
    // The status line under the trace area: connection, firmware, polling.
    void SetStatusLine(const std::string& text);
    QLabel& StatusLine() const { return *statusLine_; }

    // Periodic, never stopped.
    void StartPollTimer(int periodMs);
    const QTimer& PollTimer() const { return pollTimer_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildMenu();

    IMainWindowHandler& handler_;
    QMenuBar* menuBar_ = nullptr;
    QLabel* statusLine_ = nullptr;
    TraceTextArea* trace_ = nullptr;
    QTimer pollTimer_;
    std::map<MenuCommand, QAction*> actions_;
};

}  // namespace vantrel
