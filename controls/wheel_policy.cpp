/*
 * Walks the widget tree below a root, restrains the editing controls it finds, and leaves an event
 * filter on each widget visited to catch later children. The filter object is a child of the root,
 * so it lives as long as the page and also marks the root as done.
 */
#include "controls/wheel_policy.h"

#include "controls/focused_wheel_only.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QChildEvent>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>
#include <QWidget>

namespace wheel_policy {

namespace {

const char kGuardName[] = "wheelPolicyGuard";

// Set on a control once it is restrained, because adopt() can reach the same widget again through
// a later ChildPolished event.
const char kRestrainedProperty[] = "wheelPolicyRestrained";

// Watches the page's widgets for children polished later, so that those are restrained too.
class WheelGuard : public QObject {
public:
    explicit WheelGuard(QWidget* root) : QObject(root) { setObjectName(QLatin1String(kGuardName)); }

    void adopt(QWidget* widget)
    {
        // Installing the same filter twice does not double it, so repeated visits do no harm.
        widget->installEventFilter(this);
        if (isEditingControl(widget) && !widget->property(kRestrainedProperty).toBool()) {
            widget->setProperty(kRestrainedProperty, true);
            widget->setFocusPolicy(Qt::StrongFocus);
            acceptWheelOnlyWhenFocused(widget);
        }
        for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            adopt(child);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // ChildPolished is used rather than ChildAdded, which can arrive while the child is still
        // under construction and its final type is not yet visible to qobject_cast.
        if (event->type() == QEvent::ChildPolished) {
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                adopt(child);
        }
        return false;
    }
};

}  // namespace

bool isEditingControl(const QWidget* widget)
{
    // QScrollBar is itself a QAbstractSlider, so it must be ruled out before the test below.
    if (qobject_cast<const QScrollBar*>(widget))
        return false;
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSlider*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget);
}

void applyTo(QWidget* root)
{
    if (!root || root->findChild<QObject*>(QLatin1String(kGuardName), Qt::FindDirectChildrenOnly))
        return;
    (new WheelGuard(root))->adopt(root);
}

}  // namespace wheel_policy
