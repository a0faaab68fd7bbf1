/*
 * Switches the link to a controller inside the program and back again. start asks for a folder,
 * builds the controller, inserts it into the switch and connects. When the link ends, the
 * controller is removed, and the switch's standInLeft signal then leads to end, the one place
 * where the mode is cleared.
 */
#include "vantor/app/simulation_mode.h"

#include "vantor/link/link_session.h"
#include "vantor/link/stand_in_switch.h"

#include <QDir>
#include <QSettings>

namespace {
const QString kFolderKey = QStringLiteral("SimulationRoomFolder");
}

QString SimulationMode::portName()
{
    return QStringLiteral("模拟控制器（本程序内）");
}

QString SimulationMode::modelText(const QString& modelName)
{
    return QStringLiteral("模拟 %1").arg(modelName);
}

SimulationMode::SimulationMode(LinkSession& link, StandInSwitch& standIns, QSettings& settings,
                               StandInControllerMaker maker, QObject* parent)
    : QObject(parent), link_(link), standIns_(standIns), settings_(settings), maker_(std::move(maker))
{
    const auto letGo = [this] {
        if (active_)
            standIns_.remove();
    };
    connect(&link_, &LinkSession::disconnected, this, letGo);
    connect(&link_, &LinkSession::linkLost, this, letGo);
    connect(&link_, &LinkSession::scanGaveUp, this, letGo);
    connect(&standIns_, &StandInSwitch::standInLeft, this, [this] { end(); });
}

QString SimulationMode::lastFolder() const
{
    return settings_.value(kFolderKey).toString();
}

void SimulationMode::start()
{
    if (!maker_ || !chooseFolder)
        return;
    const QString last = lastFolder();
    const QString chosen = chooseFolder(last.isEmpty() ? QDir::homePath() : last);
    if (chosen.isEmpty())
        return;
    QString error;
    std::unique_ptr<LinkTransport> controller = maker_(StandInRoom{chosen, link_.guard()}, &error);
    // Nothing has been changed yet, so a failure keeps the remembered folder and the present link.
    if (!controller) {
        if (tell)
            tell(error);
        return;
    }
    settings_.setValue(kFolderKey, chosen);
    standIns_.insert(std::move(controller), portName());
    folder_ = chosen;
    // Set before connecting, so that a link failing at once already finds the mode active and
    // removes the controller.
    active_ = true;
    emit activeChanged(true);
    link_.connectTo(portName(), {portName()});
}

void SimulationMode::end()
{
    if (!active_)
        return;
    // State is cleared before the signal, so listeners asking active or folder get the new values.
    active_ = false;
    folder_.clear();
    emit activeChanged(false);
}
