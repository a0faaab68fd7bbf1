#pragma once
#include "vantor/link/link_session.h"

#include <QObject>
#include <QString>

#include <memory>

class ControllerServices;

// One room of a roll-out: its own link session and exchange (never the main window's) connect
// to the room's port, optionally back the room up into `backupPath`, load the package, say
// farewell. Ends once with `finished`: "完成", or the reason.
class RoomRollout : public QObject {
    Q_OBJECT
public:
    enum class Stage { Waiting, Connecting, BackingUp, Loading, Done, Failed, Cancelled };
    struct Plan {
        QString port;
        QString packagePath;
        int selection = 3;   // the whole configuration
        QString backupPath;  // empty: no backup first
    };

    static QString doneText() { return QStringLiteral("完成"); }
    static QString cancelledText() { return QStringLiteral("已取消"); }

    // `scheduler`: protocol time of this room's session (must outlive it); null: real timers.
    RoomRollout(Plan plan, LinkSession::Options options, Scheduler* scheduler = nullptr, QObject* parent = nullptr);
    ~RoomRollout() override;

    void start();
    // Stops the transfer and lets the line go; `finished` follows with cancelledText().
    void cancel();
    Stage stage() const { return stage_; }
    bool isOver() const { return stage_ == Stage::Done || stage_ == Stage::Failed || stage_ == Stage::Cancelled; }

signals:
    // 0..100 within the stage named.
    void progressed(int percent, const QString& stageText);
    void finished(bool ok, const QString& text);

private:
    void onConnected();
    void startLoad();
    void onResult(const QString& text);
    void end(Stage stage, const QString& text);
    void release();
    void reportProgress();
    QString stageText() const;

    Plan plan_;
    LinkSession::Options options_;
    Scheduler* scheduler_;
    std::unique_ptr<QtScheduler> ownScheduler_;
    std::unique_ptr<ControllerServices> services_;
    Stage stage_ = Stage::Waiting;
};
