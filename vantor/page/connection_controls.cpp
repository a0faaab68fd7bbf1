#include "vantor/page/connection_controls.h"

#include "vantor/page/page_texts.h"

#include <QAbstractButton>
#include <QVariant>

namespace connection_controls {

namespace {
// The control's own tooltip, taken the first time it is enabled here, comes back once connected.
constexpr const char* kOwnToolTip = "ownToolTip";
}  // namespace

void enableWhenConnected(std::initializer_list<QAbstractButton*> controls, bool connected)
{
    for (QAbstractButton* control : controls) {
        if (!control->property(kOwnToolTip).isValid())
            control->setProperty(kOwnToolTip, control->toolTip());
        control->setEnabled(connected);
        control->setToolTip(connected ? control->property(kOwnToolTip).toString() : page_texts::needsConnection());
    }
}

}  // namespace connection_controls
