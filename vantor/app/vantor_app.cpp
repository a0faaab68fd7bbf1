/*
 * Creates the program's objects, connects them and shows the main window. Settings, port lister,
 * program folder and controller services may be passed in; initInstance and the constructor supply
 * whatever is absent, and settings or services that were passed in stay the caller's property.
 * initInstance must run before the rest is used, and exitInstance closes the log and saves the
 * settings. Many of these objects hold pointers or references to one another, so the order of
 * creation and destruction matters.
 */
#include "vantor/app/vantor_app.h"
#include "vantor/network/network_controllers.h"

#include "vantor/app/controller_services.h"
#include "vantor/app/controller_wiring.h"
#include "vantor/app/simulation_mode.h"
#include "vantor/link/system_frames.h"
#include "vantor/page/qt_user_prompts.h"
#include "vantor/storage/usb_device_choice.h"
#include "vantor/storage/usb_storage_service.h"
#include "vantor/transfer/dlg_progress.h"

#include "common/program_folder.h"
#include "vantor/app/main_frame.h"
#include "vantor/app/text_log.h"
#include "vantor/app/vantor_view.h"
#include "vantor/app/window_placement.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

CVantorApp::CVantorApp(QSettings* settings, PortLister listPorts, QString programFolder, ControllerServices* controller)
    : settings_(settings), listPorts_(std::move(listPorts)), programFolder_(std::move(programFolder)), controller_(controller)
{
    if (!settings_) {
        ownedSettings_ = std::make_unique<QSettings>(QStringLiteral("Local AppWizard-Generated Applications"),
                                                     QStringLiteral("vantor"));
        settings_ = ownedSettings_.get();
    }
}

CVantorApp::~CVantorApp()
{
    // The window and its pages hold handlers on the controller objects: they go first.
    simulation_.reset();
    frame_.reset();
    pages_.reset();
    // The prompts hold a raw pointer to the progress dialog and therefore go before it. The
    // controller services go last, since the objects above were built on them.
    prompts_.reset();
    progressDialog_.reset();
    usb_.reset();
    ownedController_.reset();
}

bool CVantorApp::initInstance()
{
    if (!controller_) {
        LinkSession::Options options;
        options.guard = system_frames::guardFromSetting(settings_->value(QStringLiteral("GuardValue")));
        // The setting has the opposite sense of the option: when it is absent, wholeFrameHandOver
        // is true.
        options.wholeFrameHandOver = !settings_->value(QStringLiteral("SettleEveryBurst"), false).toBool();
        ownedController_ = std::make_unique<ControllerServices>(options);
        controller_ = ownedController_.get();
    }
    if (!listPorts_) {
        // New ports enter the connection's port table at 9600.
        listPorts_ = [this] { return controller_->link().enumeratePorts(); };
    }
    usb_ = std::make_unique<UsbStorageService>(makeUsbStorageDevice());
    progressDialog_ = std::make_unique<CDlgProgress>(controller_->progress());
    // The prompts need a parent window, but the window needs the page context, which needs the
    // prompts. They start without a parent and get it once the frame exists.
    prompts_ = std::make_unique<QtUserPrompts>(nullptr, progressDialog_.get());
    pages_ = std::make_unique<PageContext>(controller_->pageContext(*prompts_, usb_.get()));
    frame_ = std::make_unique<CMainFrame>(*settings_, nullptr, pages_.get());
    prompts_->setParentWidget(frame_.get());
    wiring_ = new ControllerWiring(*frame_->view(), *controller_, *progressDialog_, frame_.get());
    wiring_->tell = [this](const QString& text, const QString& caption) { prompts_->tell(text, caption); };
    // Saved network controllers ("网络配置") follow the serial ports.
    const auto allPorts = [this] {
        // Both lists are fetched anew on each call, so the view can use this as a live source and
        // not as a snapshot.
        return listPorts_() + network_controllers::portEntries(network_controllers::load(*settings_));
    };
    frame_->view()->setPortSource(allPorts);
    // Must follow the creation of the wiring, because Qt calls handlers in the order they were
    // connected and the model name depends on that.
    wireSimulation();
    const QString folder = programFolder_.isEmpty() ? program_folder::path() : programFolder_;
    controller_->transfer().setProgramFolder(folder);
    frame_->setProgramFolder(folder);

    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the layout is computed for 1024 by 768 at the origin.
    const QRect desktop = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    window_placement::setFontScale(window_placement::fontScaleFactor(desktop.height()));

    // Placed by its final size before it is first shown, so it never jumps.
    const window_placement::Geometry placed = window_placement::mainWindowGeometry(desktop.width(), desktop.height());
    frame_->resize(placed.width, placed.height);
    // The placement is computed from width and height alone, so the screen's origin is added. With
    // a screen starting at x = 1920, a placed x of 100 becomes 2020.
    frame_->move(desktop.x() + placed.x, desktop.y() + placed.y);
    frame_->show();

    // Comes last, when the port source, simulation and folders are set up.
    frame_->view()->initialUpdate(allPorts(), folder);
    return true;
}

void CVantorApp::wireSimulation()
{
    simulation_ = std::make_unique<SimulationMode>(controller_->link(), controller_->standIns(), *settings_,
                                                   standInControllerMaker());
    CMainFrame* frame = frame_.get();
    CVantorView* view = frame->view();
    simulation_->chooseFolder = [frame](const QString& start) {
        // Qt's own dialog, so it speaks Chinese with the program's translations.
        return QFileDialog::getExistingDirectory(frame, QStringLiteral("选择模拟房间的文件夹"), start,
                                                 QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    };
    simulation_->tell = [this](const QString& text) { prompts_->tell(text, QStringLiteral("提示")); };
    view->setSimulation(simulation_->offered(), false);
    SimulationMode* simulation = simulation_.get();
    QObject::connect(view, &CVantorView::simulationRequested, simulation, &SimulationMode::start);
    // The frame is the context object, so Qt drops this connection when the frame is destroyed.
    // start stores the folder before it emits the signal, so folder is already valid here.
    QObject::connect(simulation, &SimulationMode::activeChanged, frame, [frame, view, simulation](bool active) {
        view->setSimulation(simulation->offered(), active);
        frame->showSimulationRoom(active ? simulation->folder() : QString());
    });
    // After the wiring's own handler, so the simulation's name wins.
    QObject::connect(&controller_->link(), &LinkSession::modelKnown, simulation,
                     [view, simulation](std::uint8_t, const QString& modelName) {
                         // Outside the simulation the name set by the wiring is left alone.
                         if (simulation->active())
                             view->setModelName(SimulationMode::modelText(modelName));
                     });
}

int CVantorApp::exitInstance()
{
    TextLog::instance().close();
    // Writes pending changes now, as a settings object passed in may outlive this one.
    settings_->sync();
    return 0;
}
