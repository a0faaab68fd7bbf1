#include "page_rig.h"

#include "vantor/storage/simulated_usb_storage_device.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDeadlineTimer>

QString ScriptedDialogs::chooseOpenFile(const QString& filter, const QString&)
{
    filters << filter;
    if (files.empty())
        return {};
    const QString next = files.front();
    files.pop_front();
    return next;
}

QString ScriptedDialogs::chooseSaveFile(const QString& filter, const QString& defaultName)
{
    defaultNames << defaultName;
    return chooseOpenFile(filter, {});
}

bool ScriptedDialogs::ask(const QString& question)
{
    questions << question;
    return answerYes;
}

void ScriptedDialogs::tell(const QString& text, const QString& caption)
{
    told << caption + QLatin1Char('|') + text;
}

void ScriptedDialogs::runProgress()
{
    ++progressRuns;
    progressClosed = false;
    rig_.runUntil([this] { return !rig_.progress.isRunning() || progressClosed; });
}

void ScriptedDialogs::runWait(const QString& caption, const QString& message)
{
    waits << caption + QLatin1Char('|') + message;
    waitClosed = false;
    rig_.runUntil([this] { return waitClosed; }, waitPatienceMs);
}

PageRig::PageRig(std::uint8_t modelCode, int usbImageBytes, bool usbPresent)
    : controller(roomsim::ControllerSettings{modelCode, 9600, controller_protocol::kDefaultGuardValue}),
      link(*this),
      engine(link, scheduler, model, progress)
{
    engine.setProgramFolder(folder.path());
    link.setModelCode(modelCode);
    link.setOnTransferMayStart([this] { engine.rateAcknowledged(); });
    using R = ReceiveRoute;
    dispatcher.addHandler(R::FileTransferReply, &handlerContext, [this](const QByteArray& f) { engine.fileTransferReply(f); });
    dispatcher.addHandler(R::FileDataPacket, &handlerContext, [this](const QByteArray& p) { engine.fileDataPacket(p); });
    dispatcher.addHandler(R::FileTransferControl82, &handlerContext,
                          [this](const QByteArray& f) { engine.configPartHeaderReply(f); });
    dispatcher.addHandler(R::ConfigurationPacket, &handlerContext, [this](const QByteArray& p) { engine.configPacket(p); });
    dispatcher.addHandler(R::FileTransferControl80, &handlerContext,
                          [this](const QByteArray& f) { engine.configPacketAcknowledged(f); });
    dispatcher.addHandler(ReceiveRoute::RateAcknowledged, &handlerContext,
                          [this](const QByteArray& frame) { link.rateAnswer(frame); });
    if (usbPresent)
        usbStorage = std::make_shared<SimulatedUsbStorage>(usbImageBytes);
    usb = std::make_unique<UsbStorageService>(std::make_unique<SimulatedUsbStorageDevice>(usbStorage));

    auto scripted = std::make_unique<ScriptedDialogs>(*this);
    dialogs = scripted.get();
    BackupRestoreServices services;
    services.engine = &engine;
    services.progress = &progress;
    services.usb = usb.get();
    services.sender = this;
    services.dispatcher = &dispatcher;
    page = std::make_unique<CDlgBackupRestore>(services, std::move(scripted));
    page->setToday([] { return QDate(2013, 12, 14); });
    QObject::connect(&progress, &ProgressState::resultReady, &handlerContext,
                     [this](const QString& text) { dialogs->results << text; });
}

PageRig::~PageRig()
{
    page.reset();
    usb.reset();
}

void PageRig::send(const QByteArray& frame, int, const QByteArray&)
{
    sentToController.push_back(frame);
    if (silent)
        return;
    for (const roomsim::Unit& unit : intake.feed(frame)) {
        for (const roomsim::Answer& answer : controller.handle(unit)) {
            controller.answerSent(answer);
            if (!answer.bytes.isEmpty())
                pendingAnswers.push_back(answer.bytes);
        }
    }
}

bool PageRig::runUntil(const std::function<bool()>& done, qint64 limitMs)
{
    const qint64 end = scheduler.nowMs() + limitMs;
    // The USB worker runs in real time; give it generous room on a loaded machine.
    QDeadlineTimer realLimit(60000);
    while (!done()) {
        QCoreApplication::processEvents();
        if (!pendingAnswers.empty()) {
            const QByteArray answer = pendingAnswers.front();
            pendingAnswers.pop_front();
            dispatcher.dispatch(answer);
            continue;
        }
        if (scheduler.nowMs() >= end || realLimit.hasExpired())
            return false;
        if (usb->isBusy())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        else
            scheduler.advance(10);
    }
    return true;
}

void PageRig::click(int id)
{
    page->button(id)->click();
}
