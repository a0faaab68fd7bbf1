#pragma once
#include "vantor/link/link_session.h"
#include "vantor/network/room_rollout.h"
#include "vantor/network/venue_file.h"

#include <QDateTime>
#include <QObject>

#include <memory>
#include <vector>

// A package loaded into many rooms at once: each room its own RoomRollout, at most `parallel`
// running; a room that fails never stops the others; cancel stops them all.
class VenueRollout : public QObject {
    Q_OBJECT
public:
    struct Settings {
        QString packagePath;
        int selection = 3;
        int parallel = 4;
        // Non-empty: each room is backed up first into this folder as "<room>.kvo".
        QString backupFolder;
        LinkSession::Options link;
        Scheduler* scheduler = nullptr;  // null: real timers
    };
    struct RoomResult {
        VenueRoom room;
        bool over = false;
        bool ok = false;
        QString text;
    };

    static constexpr int kMaxParallel = 16;
    // "备份/20261215-2031" below `root`.
    static QString datedBackupFolder(const QString& root, const QDateTime& at);
    // A room name as a file name: what cannot be in one is replaced by "_".
    static QString fileNameFor(const QString& roomName);

    VenueRollout(QList<VenueRoom> rooms, Settings settings, QObject* parent = nullptr);
    ~VenueRollout() override;

    void start();
    void cancel();
    bool isRunning() const { return running_; }
    const std::vector<RoomResult>& results() const { return results_; }
    // One line per room: name, port, result; the package and the time at the top.
    QString report(const QDateTime& at) const;

signals:
    void roomProgressed(int room, int percent, const QString& stageText);
    void roomFinished(int room, bool ok, const QString& text);
    void allFinished();

private:
    void startMore();
    void onRoomFinished(int room, bool ok, const QString& text);

    QList<VenueRoom> rooms_;
    Settings settings_;
    std::vector<std::unique_ptr<RoomRollout>> jobs_;
    std::vector<RoomResult> results_;
    int next_ = 0;
    int active_ = 0;
    bool running_ = false;
    bool cancelling_ = false;
};
