#include "sim/stand_in/in_process_controller.h"

#include <QDir>
#include <QFileInfo>

namespace roomsim {

namespace {
// Long enough that a transfer is saved once, at its end, not packet by packet.
constexpr int kSaveAfterChangeMs = 1000;
}  // namespace

std::unique_ptr<InProcessController> InProcessController::inRoom(const QString& folder,
                                                                 const ControllerSettings& settings, QString* error)
{
    QString why;
    std::optional<ControllerState> loaded = state_file::load(folder, &why);
    if (!loaded && !why.isEmpty()) {
        if (error)
            *error = QStringLiteral("房间文件夹中的控制器数据无法读取：%1").arg(why);
        return nullptr;
    }
    std::unique_ptr<InProcessController> made(
        new InProcessController(folder, settings, loaded ? std::move(*loaded) : ControllerState::factoryDefaults()));
    // A room that cannot be written would lose every edit at the end: refuse it now.
    made->dirty_ = true;
    if (!made->saveNow(&why)) {
        if (error)
            *error = QStringLiteral("房间文件夹无法写入：%1").arg(why);
        return nullptr;
    }
    return made;
}

InProcessController::InProcessController(const QString& folder, const ControllerSettings& settings,
                                         ControllerState state)
    : folder_(folder), controller_(settings, std::move(state))
{
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(kSaveAfterChangeMs);
    connect(&saveTimer_, &QTimer::timeout, this, [this] { saveNow(); });
}

InProcessController::~InProcessController()
{
    saveNow();
}

bool InProcessController::saveNow(QString* error)
{
    saveTimer_.stop();
    if (!dirty_)
        return true;
    if (!state_file::save(controller_.state(), folder_, error))
        return false;
    dirty_ = false;
    return true;
}

void InProcessController::open(const QString& portName, quint32 baudRate)
{
    baudRate_ = baudRate;
    open_ = true;
    intake_.discardPartial();
    // A port reports back later, never from inside the request.
    QMetaObject::invokeMethod(this, [this, portName] { emit openResult(true, portName); }, Qt::QueuedConnection);
}

void InProcessController::close()
{
    open_ = false;
    pending_.clear();
    intake_.discardPartial();
    saveNow();
}

void InProcessController::send(const QByteArray& frame, int, const QByteArray&)
{
    if (!open_)
        return;
    // Bytes at another rate are noise to the controller.
    if (int(baudRate_) != controller_.currentBaud()) {
        intake_.discardPartial();
        return;
    }
    for (const Unit& unit : intake_.feed(frame)) {
        for (Answer& answer : controller_.handle(unit)) {
            pending_.push_back(std::move(answer));
            QMetaObject::invokeMethod(this, &InProcessController::deliverOne, Qt::QueuedConnection);
        }
    }
    if (controller_.takeChanged()) {
        dirty_ = true;
        saveTimer_.start();
    }
}

void InProcessController::deliverOne()
{
    if (pending_.empty() || !open_)
        return;
    const Answer answer = std::move(pending_.front());
    pending_.pop_front();
    // The controller is at its new rate once the bytes have left, before the PC reacts to them.
    controller_.answerSent(answer);
    if (!answer.bytes.isEmpty())
        emit burstReceived(answer.bytes);
}

}  // namespace roomsim
