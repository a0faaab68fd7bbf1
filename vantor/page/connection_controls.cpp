#include "vantor/page/connection_controls.h"

#include "vantor/page/page_texts.h"

#include <QAbstractButton>

namespace connection_controls {

void enableWhenConnected(std::initializer_list<QAbstractButton*> controls, bool connected)
{
    for (QAbstractButton* control : controls) {
        control->setEnabled(connected);
        control->setToolTip(connected ? QString() : page_texts::needsConnection());
    }
}

}  // namespace connection_controls
