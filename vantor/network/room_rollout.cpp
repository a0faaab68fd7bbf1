/*
 * Drives one room through connecting, an optional backup and the load, as a state machine on
 * stage_. start builds the room's own services and wires their signals; from then on the link and
 * transfer signals move the stage, and a failure or a cancel after start goes through end. end
 * reports the outcome at once but leaves the teardown to release, which runs later from the event
 * loop and drops the services after a delay. An object runs once, since start does nothing outside
 * Waiting.
 */
#include "vantor/network/room_rollout.h"

#include "vantor/app/controller_services.h"
#include "vantor/link/link_texts.h"

#include <QTimer>

#include <algorithm>

namespace {
// Both are compared word for word with the text of resultReady; any other text during a backup or
// a load counts as a failure.
const QString kBackedUp = QStringLiteral("备份完成");
const QString kLoaded = QStringLiteral("加载完成");
// The farewell leaves on the link's thread; the session goes once it is out, so its thread's
// end never waits on the UI thread.
constexpr int kReleaseAfterMs = 1500;
}  // namespace

RoomRollout::RoomRollout(Plan plan, LinkSession::Options options, Scheduler* scheduler, QObject* parent)
    : QObject(parent), plan_(std::move(plan)), options_(std::move(options)), scheduler_(scheduler)
{
    if (!scheduler_) {
        // ownScheduler_ is declared before services_, so it is destroyed after them and outlives
        // the session that uses it.
        ownScheduler_ = std::make_unique<QtScheduler>();
        scheduler_ = ownScheduler_.get();
    }
}

RoomRollout::~RoomRollout()
{
    // An object destroyed in mid-transfer or before the delayed reset still has its services, so
    // the link is shut down here.
    if (services_)
        services_->link().shutDown();
}

void RoomRollout::start()
{
    if (stage_ != Stage::Waiting)
        return;
    services_ = std::make_unique<ControllerServices>(*scheduler_, options_);
    LinkSession& link = services_->link();
    connect(&link, &LinkSession::openFailed, this, [this](const QString&, const QString& message) {
        end(Stage::Failed, message);
    });
    connect(&link, &LinkSession::scanGaveUp, this, [this] { end(Stage::Failed, link_texts::connectFailed()); });
    connect(&link, &LinkSession::linkLost, this, [this] { end(Stage::Failed, link_texts::linkLost()); });
    connect(&link, &LinkSession::restartNotified, this, [this] { end(Stage::Failed, link_texts::restarting()); });
    // Once the stage is past Connecting, a repeated connected signal can't start a second backup
    // or load.
    connect(&link, &LinkSession::connectedChanged, this, [this](bool connected) {
        if (connected && stage_ == Stage::Connecting)
            onConnected();
    });
    connect(&services_->progress(), &ProgressState::resultReady, this, &RoomRollout::onResult);
    connect(&services_->progress(), &ProgressState::changed, this, &RoomRollout::reportProgress);
    // Set before connectTo, so a signal raised during that call already finds the Connecting
    // stage.
    stage_ = Stage::Connecting;
    emit progressed(0, stageText());
    link.connectTo(plan_.port, {plan_.port});
}

void RoomRollout::onConnected()
{
    if (plan_.backupPath.isEmpty()) {
        startLoad();
        return;
    }
    stage_ = Stage::BackingUp;
    emit progressed(0, stageText());
    if (!services_->transfer().StartConfigBackup(plan_.backupPath).started())
        end(Stage::Failed, QStringLiteral("备份文件无法创建：%1").arg(plan_.backupPath));
}

void RoomRollout::startLoad()
{
    stage_ = Stage::Loading;
    emit progressed(0, stageText());
    if (!services_->transfer().StartConfigLoad(plan_.packagePath, plan_.selection).started())
        end(Stage::Failed, QStringLiteral("配置包无法打开：%1").arg(plan_.packagePath));
}

void RoomRollout::onResult(const QString& text)
{
    // A completed backup leads on to the load. A result in any other stage is ignored, such as one
    // raised while release cancels a transfer, because end has already set the final stage.
    if (stage_ == Stage::BackingUp) {
        if (text == kBackedUp)
            startLoad();
        else
            end(Stage::Failed, QStringLiteral("备份失败：%1").arg(text));
    } else if (stage_ == Stage::Loading) {
        if (text == kLoaded) {
            emit progressed(100, stageText());
            end(Stage::Done, doneText());
        } else {
            end(Stage::Failed, text);
        }
    }
}

void RoomRollout::reportProgress()
{
    if (stage_ != Stage::BackingUp && stage_ != Stage::Loading)
        return;
    const ProgressState& p = services_->progress();
    // Position 30 of range 120 gives 25. A range of zero gives 0 instead of a division by zero.
    const int percent = p.range() > 0 ? std::clamp(p.position() * 100 / p.range(), 0, 100) : 0;
    emit progressed(percent, stageText());
}

QString RoomRollout::stageText() const
{
    switch (stage_) {
    case Stage::Connecting: return QStringLiteral("正在连接");
    case Stage::BackingUp: return QStringLiteral("正在备份");
    case Stage::Loading: return QStringLiteral("正在下载");
    default: return {};
    }
}

void RoomRollout::cancel()
{
    if (isOver())
        return;
    // Before start there are no services to release, so end is bypassed and finished is emitted
    // before cancel returns.
    if (stage_ == Stage::Waiting) {
        stage_ = Stage::Cancelled;
        emit finished(false, cancelledText());
        return;
    }
    end(Stage::Cancelled, cancelledText());
}

void RoomRollout::end(Stage stage, const QString& text)
{
    // The first outcome wins: a linkLost that follows a failure can't emit finished a second time.
    if (isOver())
        return;
    stage_ = stage;
    // Let go from the event loop: this may run inside a signal of the exchange or the link,
    // which must not be torn down under itself.
    QMetaObject::invokeMethod(this, &RoomRollout::release, Qt::QueuedConnection);
    emit finished(stage == Stage::Done, text);
}

void RoomRollout::release()
{
    if (!services_)
        return;
    // A transfer still under way stops its timers and drops its PC file.
    if (services_->progress().isRunning())
        services_->progress().cancel();
    services_->link().disconnectFromController();
    // The session goes once its farewell is out.
    QTimer::singleShot(kReleaseAfterMs, this, [this] { services_.reset(); });
}
