/*
 * Registers the editor's two receive methods with the dispatcher, settings answers on one route
 * and status reports on the other.
 */
#include "vantor/link/receive_dispatcher.h"
#include "vantor/room/air_conditioner_editor.h"

void AirConditionerEditor::attach(ReceiveDispatcher& dispatcher)
{
    dispatcher.addHandler(ReceiveRoute::AirConditionerSettings, this,
                          [this](const QByteArray& frame) { receiveSettings(frame); });
    dispatcher.addHandler(ReceiveRoute::AirConditionerStatus, this,
                          [this](const QByteArray& frame) { receiveStatus(frame); });
}
