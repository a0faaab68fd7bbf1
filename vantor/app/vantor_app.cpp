#include "vantor/app/vantor_app.h"

#include "common/program_folder.h"
#include "common/simulator_ports.h"
#include "vantor/app/main_frame.h"
#include "vantor/app/text_log.h"
#include "vantor/app/vantor_view.h"
#include "vantor/app/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSerialPortInfo>
#include <QSettings>

QStringList listAvailablePorts()
{
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.append(info.systemLocation());
    ports.append(simulator_ports::runningPorts());
    return ports;
}

CVantorApp::CVantorApp(QSettings* settings, PortLister listPorts, QString programFolder)
    : settings_(settings), listPorts_(std::move(listPorts)), programFolder_(std::move(programFolder))
{
    if (!settings_) {
        ownedSettings_ = std::make_unique<QSettings>(QStringLiteral("Local AppWizard-Generated Applications"),
                                                     QStringLiteral("vantor"));
        settings_ = ownedSettings_.get();
    }
    if (!listPorts_)
        listPorts_ = listAvailablePorts;
}

CVantorApp::~CVantorApp() = default;

bool CVantorApp::initInstance()
{
    frame_ = std::make_unique<CMainFrame>(*settings_);

    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    window_placement::setFontScale(window_placement::fontScaleFactor(desktop.height()));

    frame_->show();
    const window_placement::Geometry placed = window_placement::mainWindowGeometry(
        desktop.width(), desktop.height(), frame_->width(), frame_->height());
    frame_->move(placed.x, placed.y);
    frame_->resize(placed.width, placed.height);

    const QString folder = programFolder_.isEmpty() ? program_folder::path() : programFolder_;
    frame_->view()->initialUpdate(listPorts_(), folder);
    return true;
}

int CVantorApp::exitInstance()
{
    TextLog::instance().close();
    settings_->sync();
    return 0;
}
