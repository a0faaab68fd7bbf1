/*
 * Switches a group of page controls between connected and offline. enableWhenConnected treats a
 * control in one of three ways: a note from makeOfflineNote is visible only while offline, a
 * WriteLockable has its writes locked, and another widget is disabled with the reason as its
 * tooltip. What must last between calls is kept in dynamic properties on the widgets themselves.
 */
#include "vantor/page/connection_controls.h"

#include "vantor/page/page_texts.h"

#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace connection_controls {

namespace {
// The control's own tooltip, taken the first time it is enabled here, comes back once connected.
constexpr const char* kOwnToolTip = "ownToolTip";
constexpr const char* kOfflineNote = "offlineNote";
}  // namespace

QWidget* makeOfflineNote(QWidget* parent)
{
    auto* note = new QLabel(page_texts::needsConnection(), parent);
    note->setProperty(kOfflineNote, true);
    note->setStyleSheet(QStringLiteral("color: rgb(180, 40, 40);"));
    note->hide();
    return note;
}

void enableWhenConnected(std::initializer_list<QWidget*> controls, bool connected)
{
    enableWhenConnected(QList<QWidget*>(controls), connected);
}

void enableWhenConnected(const QList<QWidget*>& controls, bool connected)
{
    for (QWidget* control : controls) {
        if (control->property(kOfflineNote).toBool()) {
            control->setVisible(!connected);
            continue;
        }
        if (auto* lockable = dynamic_cast<WriteLockable*>(control)) {
            lockable->setWritesLocked(!connected, page_texts::needsConnection());
            continue;
        }
        // Saved once, before the tooltip is overwritten below; saving on each call would store the
        // offline text as the control's own. A tooltip set elsewhere afterwards is replaced at the
        // next call.
        if (!control->property(kOwnToolTip).isValid())
            control->setProperty(kOwnToolTip, control->toolTip());
        control->setEnabled(connected);
        control->setToolTip(connected ? control->property(kOwnToolTip).toString() : page_texts::needsConnection());
    }
}

}  // namespace connection_controls
