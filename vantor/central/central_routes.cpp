/*
 * Connects the central-control editor to the dispatcher, so that code, learned-code and settings
 * answers reach the method that reads them.
 */
#include "vantor/central/central_control_editor.h"
#include "vantor/link/receive_dispatcher.h"

void CentralControlEditor::attach(ReceiveDispatcher& dispatcher)
{
    dispatcher.addHandler(ReceiveRoute::CentralControlCodeItem, this,
                          [this](const QByteArray& frame) { receiveCodeSequences(frame); });
    dispatcher.addHandler(ReceiveRoute::CentralControlLearnedCode, this,
                          [this](const QByteArray& frame) { receiveLearnedCode(frame); });
    dispatcher.addHandler(ReceiveRoute::CentralControlSettings, this,
                          [this](const QByteArray& frame) { receiveOptions(frame); });
    // The damaged frame's bytes are ignored; options_ is told just that a settings answer arrived
    // broken.
    dispatcher.addDamagedHandler(ReceiveRoute::CentralControlSettings, this,
                                 [this](const QByteArray&) { options_.damaged(); });
}
