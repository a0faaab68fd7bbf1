/*
 * Connects the editor to the dispatcher: light records, function settings and key reports go to
 * its receive methods, while damaged frames of the first two are passed on as damaged() to light_
 * or functions_. Key reports get no damaged handler here.
 */
#include "vantor/link/receive_dispatcher.h"
#include "vantor/scene/light_scene_editor.h"

void LightSceneEditor::attach(ReceiveDispatcher& dispatcher)
{
    dispatcher.addHandler(ReceiveRoute::SceneLightRecord, this,
                          [this](const QByteArray& record) { receiveLightRecord(record); });
    dispatcher.addHandler(ReceiveRoute::SceneFunctionSettings, this,
                          [this](const QByteArray& frame) { receiveFunctionSettings(frame); });
    dispatcher.addDamagedHandler(ReceiveRoute::SceneLightRecord, this, [this](const QByteArray&) { light_.damaged(); });
    dispatcher.addDamagedHandler(ReceiveRoute::SceneFunctionSettings, this,
                                 [this](const QByteArray&) { functions_.damaged(); });
    dispatcher.addHandler(ReceiveRoute::SceneKeyReport, this,
                          [this](const QByteArray& frame) { receiveKeyReport(frame); });
}
