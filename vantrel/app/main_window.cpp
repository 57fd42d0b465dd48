/*
 * Builds the main window by hand: a menu bar from the menu table, the trace area and a status
 * line, all placed again on each resize, plus a poll timer. Menu choices and timer ticks go
 * straight to the handler, which checks guards. Only items whose guard is Never are greyed here.
 */
#include "main_window.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <string>
#include <utility>

#include "dialog_units.h"
#include "menu_table.h"
#include "trace_area_geometry.h"
#include "trace_text_area.h"
#include "vantrel/monitor/poll_tick.h"

namespace vantrel {
namespace {
constexpr int kStatusLineMargin = 5;  // pixels, as the trace area's left margin
}  // namespace

MainWindow::MainWindow(IMainWindowHandler& handler, QWidget* parent) : QDialog(parent), handler_(handler) {
    setWindowTitle("Vantrel 3.3");
    // A QDialog given the flags of a top-level window, with minimize and maximize boxes.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);

    // No layout: the menu bar and the text area are placed by hand on every resize.
    menuBar_ = new QMenuBar(this);
    trace_ = new TraceTextArea(this);
    BuildMenu();
    // Under the trace area, across the window: the menu keeps all its room.
    statusLine_ = new QLabel(this);
    statusLine_->setContentsMargins(kStatusLineMargin, 0, kStatusLineMargin, 0);

    const QFontMetrics metrics(font());
    // The starting size is given in dialog units and converted with the font's average width and
    // height, so it follows the font.
    resize(DialogUnitsToPixelsX(355, metrics.averageCharWidth()), DialogUnitsToPixelsY(265, metrics.height()));

    connect(&pollTimer_, &QTimer::timeout, this, [this] { handler_.OnPollTick(); });
}

void MainWindow::BuildMenu() {
    std::map<std::string, QMenu*> menus;
    std::map<std::pair<QMenu*, std::string>, QMenu*> submenus;
    for (const MenuItem& item : MenuTable()) {
        // Menus and submenus are created the first time the table names them, so the table's order
        // gives the order on the bar and within each menu. Submenus are keyed by their parent as
        // well as their name.
        QMenu*& menu = menus[item.menu];
        if (!menu) menu = menuBar_->addMenu(QString::fromUtf8(item.menu));
        QMenu* target = menu;
        if (item.submenu != nullptr) {
            QMenu*& sub = submenus[{menu, item.submenu}];
            if (!sub) sub = menu->addMenu(QString::fromUtf8(item.submenu));
            target = sub;
        }
        QAction* action = target->addAction(QString::fromUtf8(item.text));
        action->setEnabled(!item.Greyed());
        const MenuCommand command = item.command;
        connect(action, &QAction::triggered, this, [this, command] { handler_.OnMenuCommand(command); });
        // One action per command, for Action to find. A command absent from the table has none.
        actions_[command] = action;
        if (item.separatorAfter) menu->addSeparator();
    }
}

void MainWindow::SetStatusLine(const std::string& text) {
    const QString shown = QString::fromStdString(text);
    // Setting the text only when it changes avoids touching the label when each poll tick repeats
    // the same text.
    if (statusLine_->text() != shown) statusLine_->setText(shown);
}

QAction* MainWindow::Action(MenuCommand command) const {
    auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

void MainWindow::StartPollTimer(int periodMs) {
    pollTimer_.setTimerType(Qt::PreciseTimer);
    pollTimer_.start(periodMs);
    // Started again once, before its first tick, half way between two seconds
    // of the clock, so that no tick falls on a second the poll log counts.
    QTimer::singleShot(DelayToMidSecond(std::chrono::system_clock::now()), Qt::PreciseTimer, &pollTimer_,
                       [this, periodMs] { pollTimer_.start(periodMs); });
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A menu bar that wraps reports its height for this width. When that is not positive, its size
    // hint is used instead.
    const int menuHeight = menuBar_->heightForWidth(width()) > 0 ? menuBar_->heightForWidth(width())
                                                                  : menuBar_->sizeHint().height();
    menuBar_->setGeometry(0, 0, width(), menuHeight);
    const int statusHeight = statusLine_->sizeHint().height();
    statusLine_->setGeometry(0, height() - statusHeight, width(), statusHeight);
    // The trace area gets the height left above the status line and below the menu bar.
    const Rect r = TraceAreaGeometry(width(), height() - statusHeight, menuHeight);
    trace_->setGeometry(r.x, r.y, r.width, r.height);
    trace_->update();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Accepting these keys stops QDialog from treating them as accept or reject, which would close
    // the window.
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

}  // namespace vantrel
