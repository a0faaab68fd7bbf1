// The roll-out window: rooms from the venue file, a bar and a result per room, the report.
#include "pty_controller_rig.h"

#include "vantor/network/dlg_venue_rollout.h"

#include <QDir>
#include <QProgressBar>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Shared by the connect of the source and the whole roll-out; a wait ends as soon as its condition
// is met.
constexpr int kWaitMs = 240000;

// Takes the window through a whole session: save the rooms, open it anew, load a package into
// eight rooms of which one cannot be reached, then check table, status line and report.
TEST(VenueRolloutWindow, RoomsLoadEachWithItsResultAndTheReportIsSaved)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    roomsim::SimulatorOptions options;
    options.fast = true;
    // The package: what one room holds, backed up.
    const QString package = dir.filePath(QStringLiteral("venue.kvo"));
    {
        // The rig lives only in this block, so the source is gone before the rooms start. It has
        // the same options as the rooms; this test looks at what the window shows, not at the
        // bytes loaded.
        PtyControllerRig source(options);
        QString error;
        ASSERT_TRUE(source.startSimulator(&error)) << error.toStdString();
        source.connect(false);
        ASSERT_TRUE(PtyControllerRig::waitFor([&] { return source.connected(); }, kWaitMs));
        ASSERT_TRUE(source.engine().StartConfigBackup(package).started());
        ASSERT_TRUE(source.waitForResult(kWaitMs));
    }
    std::vector<std::unique_ptr<roomsim::Simulator>> sims;
    QList<VenueRoom> rooms;
    // Seven rooms that answer; the unreachable one is put in at index 3 below, which moves rooms 4
    // to 7 down by one row.
    for (int i = 0; i < 7; ++i) {
        sims.push_back(std::make_unique<roomsim::Simulator>(options));
        QString error;
        ASSERT_TRUE(sims.back()->start(&error)) << error.toStdString();
        rooms.append({QStringLiteral("包厢 %1").arg(i + 1), sims.back()->terminalPath()});
    }
    // A room whose serial device server is switched off.
    rooms.insert(3, {QStringLiteral("包厢 X"), QStringLiteral("127.0.0.1:1")});

    QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    {
        // This window only writes the venue file. It is destroyed at the end of the block, so the
        // next one can have the rooms only from disk.
        CDlgVenueRollout first(settings, dir.path());
        first.setRooms(rooms);
        ASSERT_EQ(first.saveRooms(), QString());
    }
    CDlgVenueRollout window(settings, dir.path());
    ASSERT_EQ(window.rooms(), rooms) << "rooms come back from the venue file";
    window.setPackagePath(package);
    window.setBackupFirst(false);
    // As many as there are rooms, so the unreachable one holds up none of the others.
    window.setParallel(8);
    window.resize(820, 420);
    window.show();
    ASSERT_TRUE(window.startRollout());
    // The table is read only after the roll-out has stopped running, when each row has its final
    // result.
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return !window.rollout()->isRunning(); }, kWaitMs));

    QTableWidget* table = window.table();
    for (int row = 0; row < table->rowCount(); ++row) {
        const QString result = table->item(row, CDlgVenueRollout::Result)->text();
        const auto* bar = static_cast<QProgressBar*>(table->cellWidget(row, CDlgVenueRollout::Progress));
        // Nothing is expected to listen on port 1 of this machine, so the connect is refused. That
        // row must keep its own message and an unfinished bar while the other rows reach 100.
        if (row == 3) {
            EXPECT_TRUE(result.contains(QStringLiteral("拒绝连接"))) << result.toStdString();
            EXPECT_LT(bar->value(), 100);
        } else {
            EXPECT_EQ(result, QString::fromUtf8("完成")) << row;
            EXPECT_EQ(bar->value(), 100) << row;
        }
    }
    // The total counts the failed room, hence 7 of 8.
    EXPECT_EQ(window.statusText(), QString::fromUtf8("批量下载结束：完成 7 / 8"));
    const QString reportPath = dir.filePath(QStringLiteral("report.txt"));
    // An empty return value means that the report was written.
    ASSERT_EQ(window.saveReport(reportPath), QString());
    QFile report(reportPath);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(text.contains(QString::fromUtf8("包厢 X\t127.0.0.1:1\t网络控制器 127.0.0.1:1 拒绝连接"))) << text.toStdString();
    // Index 7 holds the room numbered 7, because of the room inserted at index 3.
    EXPECT_TRUE(text.contains(QString::fromUtf8("包厢 7\t%1\t完成").arg(rooms[7].port)));

    const QString shots = qEnvironmentVariable("VANTOR_NETWORK_SHOTS");
    if (!shots.isEmpty()) {
        window.grab().save(QDir(shots).filePath(QStringLiteral("network-rollout.png")));
        QFile::copy(reportPath, QDir(shots).filePath(QStringLiteral("network-rollout-report.txt")));
    }
    for (auto& sim : sims)
        sim->stop();
}

}  // namespace
