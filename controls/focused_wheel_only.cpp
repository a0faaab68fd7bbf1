/*
 * Stops the wheel from changing a control that the user is merely scrolling past, using an event
 * filter owned by the control itself.
 */
#include "controls/focused_wheel_only.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace {

class FocusedWheelOnly : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel) {
            auto* widget = static_cast<QWidget*>(watched);
            if (!widget->hasFocus()) {
                // Ignored and filtered: the application passes it on to the parent.
                event->ignore();
                return true;
            }
        }
        return false;
    }
};

}  // namespace

void acceptWheelOnlyWhenFocused(QWidget* widget)
{
    // Under WheelFocus the wheel itself would give the widget focus, and the filter would then let
    // the event through.
    if (widget->focusPolicy() == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
    widget->installEventFilter(new FocusedWheelOnly(widget));
}
