/*
 * Runs one RoomRollout per room with a limit on how many are active. start creates the jobs and
 * startMore launches them in list order; each finished signal records a result and calls startMore
 * again, which fills the free place or, when nothing is left, emits allFinished. rooms_, jobs_ and
 * results_ share one index, which is also the room number in the signals. next_ is the first job
 * not launched yet, and active_ counts the launched ones that are not over.
 */
#include "vantor/network/venue_rollout.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

QString VenueRollout::datedBackupFolder(const QString& root, const QDateTime& at)
{
    return QDir(root).filePath(QStringLiteral("备份/") + at.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

QString VenueRollout::fileNameFor(const QString& roomName)
{
    QString name = roomName.trimmed();
    static const QRegularExpression unsafe(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    // A/B:1 becomes A_B_1. The names . and .. pass the pattern but stand for folders, so they are
    // replaced whole below.
    name.replace(unsafe, QStringLiteral("_"));
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        name = QStringLiteral("_");
    return name;
}

VenueRollout::VenueRollout(QList<VenueRoom> rooms, Settings settings, QObject* parent)
    : QObject(parent), rooms_(std::move(rooms)), settings_(std::move(settings))
{
    // With a limit of 0, startMore would launch no room and never reach allFinished, so the lower
    // bound is 1.
    settings_.parallel = std::clamp(settings_.parallel, 1, kMaxParallel);
    for (const VenueRoom& room : rooms_)
        results_.push_back({room, false, false, {}});
}

VenueRollout::~VenueRollout() = default;

void VenueRollout::start()
{
    // next_ stays above zero after a run, so a rollout that has rooms runs only once.
    if (running_ || next_ > 0)
        return;
    running_ = true;
    if (!settings_.backupFolder.isEmpty())
        QDir().mkpath(settings_.backupFolder);
    for (int i = 0; i < rooms_.size(); ++i) {
        RoomRollout::Plan plan;
        plan.port = rooms_[i].port;
        plan.packagePath = settings_.packagePath;
        plan.selection = settings_.selection;
        if (!settings_.backupFolder.isEmpty())
            plan.backupPath = QDir(settings_.backupFolder).filePath(fileNameFor(rooms_[i].name) + QStringLiteral(".kvo"));
        auto job = std::make_unique<RoomRollout>(plan, settings_.link, settings_.scheduler);
        connect(job.get(), &RoomRollout::progressed, this,
                [this, i](int percent, const QString& text) { emit roomProgressed(i, percent, text); });
        connect(job.get(), &RoomRollout::finished, this,
                [this, i](bool ok, const QString& text) { onRoomFinished(i, ok, text); });
        jobs_.push_back(std::move(job));
    }
    startMore();
}

void VenueRollout::startMore()
{
    while (!cancelling_ && active_ < settings_.parallel && next_ < int(jobs_.size())) {
        // Both counters move before start runs, since a room that ends inside start re-enters this
        // function through onRoomFinished.
        ++active_;
        jobs_[size_t(next_++)]->start();
    }
    // running_ drops before the signal, so allFinished is emitted once even if nested calls all
    // get here. An empty room list ends here straight from start.
    if (active_ == 0 && (next_ >= int(jobs_.size()) || cancelling_) && running_) {
        running_ = false;
        emit allFinished();
    }
}

void VenueRollout::onRoomFinished(int room, bool ok, const QString& text)
{
    RoomResult& r = results_[size_t(room)];
    r.over = true;
    r.ok = ok;
    r.text = text;
    // A room cancelled while waiting never took a place: with next_ at 4, the end of room 6 leaves
    // active_ alone.
    const bool wasRunning = room < next_;
    if (wasRunning)
        --active_;
    emit roomFinished(room, ok, text);
    startMore();
}

void VenueRollout::cancel()
{
    if (!running_)
        return;
    // Set before the loop, so the finished signals raised inside it don't make startMore launch
    // further rooms.
    cancelling_ = true;
    // Rooms not started yet first (they are the last ones), so the running ones end last.
    for (auto job = jobs_.rbegin(); job != jobs_.rend(); ++job)
        (*job)->cancel();
    startMore();
}

QString VenueRollout::report(const QDateTime& at) const
{
    QString out = QStringLiteral("批量下载报告\n时间：%1\n配置包：%2\n").arg(at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                                                         settings_.packagePath);
    if (!settings_.backupFolder.isEmpty())
        out += QStringLiteral("下载前备份：%1\n").arg(settings_.backupFolder);
    int done = 0;
    for (const RoomResult& r : results_)
        done += r.ok ? 1 : 0;
    out += QStringLiteral("完成 %1 / %2\n\n").arg(done).arg(results_.size());
    for (const RoomResult& r : results_) {
        // Line breaks in a reason become spaces, which keeps each room on one line.
        const QString text = r.over ? QString(r.text).replace(QLatin1Char('\n'), QLatin1Char(' ')) : QStringLiteral("未开始");
        // The three-argument arg fills all places in one pass, so a %2 inside a room name stays as
        // typed.
        out += QStringLiteral("%1\t%2\t%3\n").arg(r.room.name, r.room.port, text);
    }
    return out;
}
