#pragma once
#include <QPoint>
#include <QWidget>
#include <memory>

#include "modeless_dialog_slot.h"

namespace vantrel {

// A Qt window under the modeless-dialog policy. Closing it only hides it.
class QtModelessWindow : public IModelessWindow {
public:
    explicit QtModelessWindow(std::unique_ptr<QWidget> widget) : widget_(std::move(widget)) {
        widget_->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    void Show() override { widget_->show(); }
    void BringToFront() override {
        widget_->raise();
        widget_->activateWindow();
    }
    QWidget* Widget() const { return widget_.get(); }

private:
    std::unique_ptr<QWidget> widget_;
};

// Where the menu's modeless windows go: owned by the main window, so that they
// stay above it and never hide behind it, and each new one a step down and to
// the right of the one before, so that none covers another exactly.
class ModelessWindowPlacer {
public:
    static constexpr int kCascadeStep = 24;  // pixels, right and down
    static constexpr int kCascadeSteps = 8;  // then back to the first place

    explicit ModelessWindowPlacer(QWidget& owner) : owner_(owner) {}

    std::unique_ptr<IModelessWindow> Place(std::unique_ptr<QWidget> widget) {
        // Keeps the widget's own kind of window (a dialog stays a dialog).
        widget->setParent(&owner_, widget->windowFlags() | Qt::Window);
        const int step = kCascadeStep * (placed_ % kCascadeSteps + 1);
        widget->move(owner_.geometry().topLeft() + QPoint(step, step));
        ++placed_;
        return std::make_unique<QtModelessWindow>(std::move(widget));
    }

private:
    QWidget& owner_;
    int placed_ = 0;
};

// The widget of a slot's window, of the type it was built with (null when not built).
template <typename T>
T* ModelessWidget(const ModelessDialogSlot& slot) {
    auto* window = dynamic_cast<QtModelessWindow*>(slot.Window());
    return window ? dynamic_cast<T*>(window->Widget()) : nullptr;
}

}  // namespace vantrel
