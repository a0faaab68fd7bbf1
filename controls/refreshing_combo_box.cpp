/*
 * Announces the popup before the base class opens it, so directly connected slots can refill the
 * list first.
 */
#include "controls/refreshing_combo_box.h"

void RefreshingComboBox::showPopup()
{
    emit aboutToShowPopup();
    QComboBox::showPopup();
}
