/*
 * Runs the application in-process against a simulated controller on a terminal path and checks
 * both ends of the link. Commands enter through the view; the outcome is read from the view's
 * state, from the texts the wiring would show, and from the frames the simulator recorded. The
 * fixture replaces the wiring's two text outlets with lists, and a first entry in results is the
 * sign that the reads after a connect have ended. Everything runs on one event loop, so the tests
 * wait with qWaitFor instead of blocking.
 */
#include "vantor/app/command_ids.h"
#include "vantor/app/controller_services.h"
#include "vantor/app/controller_wiring.h"
#include "vantor/app/main_frame.h"
#include "vantor/app/vantor_app.h"
#include "vantor/app/vantor_view.h"
#include "vantor/transfer/dlg_progress.h"
#include "vantor/transfer/exchange_slot.h"
#include "vantor/transfer/progress_state.h"
#include "vantor/transfer/transfer_engine.h"

#include "controller_variant.h"
#include "sim/transport/simulator.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Upper limit only: qWaitFor returns as soon as its condition holds, so a passing test does not
// take this long.
constexpr int kWaitMs = 30000;

// The whole program against a simulated controller: ribbon commands in, frames out, and what
// the installer sees (model name, check marks, the progress result, message boxes).
class MainWindowAgainstSimulator : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        roomsim::SimulatorOptions options;
        // Differs from the 57600 baud expected once connected, so a return to the power-up rate
        // can be observed.
        options.powerUpBaud = 9600;
        options.forcePowerUpBaud = true;
        // This code is what the connect test expects to see shown as RX-31.
        options.modelCode = 0xB3;
        options.fast = true;
        options.replyChecksum = controller_variant::replyChecksum();
        sim = std::make_unique<roomsim::Simulator>(options);
        QString error;
        ASSERT_TRUE(sim->start(&error)) << error.toStdString();

        settings = std::make_unique<QSettings>(folder.filePath("settings.ini"), QSettings::IniFormat);
        // Built here rather than by the application, so the tests can reach the model, the
        // transfer and the progress directly. The application gets a plain pointer, so this object
        // has to outlive it.
        controller = std::make_unique<ControllerServices>(scheduler, LinkSession::Options{});
        const QString port = sim->terminalPath();
        // Besides naming the port for the window, each call adds it to the connect procedure's own
        // list.
        app = std::make_unique<CVantorApp>(settings.get(), [this, port] {
            controller->link().procedure().addPorts({port});
            return QStringList{port};
        }, folder.path(), controller.get());
        ASSERT_TRUE(app->initInstance());
        // Replaced only after initInstance, when the wiring can be reached. The lists take the
        // texts, so no box waits for somebody to press a button.
        app->wiring()->tell = [this](const QString& text, const QString&) { messages << text; };
        app->wiring()->progressDialog().showResult = [this](const QString& text) { results << text; };
    }

    // Also runs when an assertion in SetUp failed, hence the check for an application that was
    // never made. The application goes first because it points at the controller, and the
    // simulator last so that the far end is still there for the farewell.
    void TearDown() override
    {
        if (app) {
            app->mainFrame()->close();
            app->exitInstance();
        }
        app.reset();
        controller.reset();
        sim.reset();
    }

    CVantorView& view() { return *app->mainFrame()->view(); }

    bool farewellReceived() const
    {
        for (const auto& unit : sim->received()) {
            // The length is checked first because the bytes at 2 and 4 are read without any check
            // of their own.
            if (unit.bytes.size() >= 20 && quint8(unit.bytes[2]) == 0x64 && quint8(unit.bytes[4]) == 0x0C)
                return true;
        }
        return false;
    }

    QTemporaryDir folder;
    QtScheduler scheduler;
    std::unique_ptr<roomsim::Simulator> sim;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<ControllerServices> controller;
    std::unique_ptr<CVantorApp> app;
    QStringList messages;
    QStringList results;
};

TEST_F(MainWindowAgainstSimulator, ConnectShowsTheModelAndReadsTheTablesThenDisconnectSaysFarewell)
{
    view().handleCommand(command_id::kConnect);

    // The reads run from the event loop after handleCommand has returned, so their result has to
    // be waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kWaitMs)) << "no result from the reads";
    EXPECT_EQ(results.first(), QString::fromUtf8("初始化成功"));
    EXPECT_TRUE(view().isConnected());
    EXPECT_EQ(view().modelName(), QStringLiteral("RX-31"));
    // Every lamp and group record was answered and numbered by the reads.
    EXPECT_EQ(controller->model().lamps()[49].number, 50);
    // Numbers start at 1 and indexes at 0: group 30 sits at index 29, as lamp 50 does at index 49.
    EXPECT_EQ(controller->model().groups()[29].number, 30);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();

    view().handleCommand(command_id::kDisconnect);
    // The view changes at once, without a wait; the farewell frame reaches the simulator later.
    EXPECT_FALSE(view().isConnected());
    EXPECT_TRUE(view().modelName().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return farewellReceived(); }, kWaitMs));
}

// Closing the window with the controller connected: the farewell reaches it, so it is back at
// its power-up rate for the next start.
TEST_F(MainWindowAgainstSimulator, ClosingTheWindowSaysFarewell)
{
    view().handleCommand(command_id::kConnect);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kWaitMs));
    ASSERT_EQ(sim->currentBaud(), 57600);
    // Forgets the frames of the connect, so only one sent by closing can satisfy the wait.
    sim->clearReceived();
    app->mainFrame()->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return farewellReceived(); }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sim->currentBaud() == 9600; }, kWaitMs));
}

TEST_F(MainWindowAgainstSimulator, ThePageOnShowReadsAgainOnReconnect)
{
    // The scene page is on show from the start: its scene is read again after a reconnect.
    const auto sceneReads = [this] {
        int reads = 0;
        // Adds 1 for each matching frame and 0 otherwise; the length test comes first and guards
        // the indexing.
        for (const auto& unit : sim->received())
            reads += unit.bytes.size() >= 5 && quint8(unit.bytes[0]) == 0xFA && quint8(unit.bytes[2]) == 0x31;
        return reads;
    };
    view().handleCommand(command_id::kConnect);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kWaitMs));
    view().handleCommand(command_id::kDisconnect);
    // Lets the first session finish before the records are cleared. Otherwise a late frame could
    // be counted for the second session, and the old result would end the next wait at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return farewellReceived(); }, kWaitMs));
    sim->clearReceived();
    results.clear();

    view().handleCommand(command_id::kConnect);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sceneReads() >= 1; }, kWaitMs))
        << "the scene on show was not read again after reconnecting";
}

// Without a controller, a page that shows controller data says so; a page that works offline
// does not.
TEST_F(MainWindowAgainstSimulator, PagesOfControllerDataSayWhenNoControllerIsConnected)
{
    const struct {
        int command;
        bool bannerOffline;
    } pages[] = {
        {command_id::kLightScene, true},
        {command_id::kEffectLightProgram, true},
        {command_id::kLightLibrarySetting, true},
        {command_id::kBackupRestore, false},
        {command_id::kSoundControl, true},
    };
    QLabel* banner = view().offlineBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->text().startsWith(QString::fromUtf8("未连接控制器")));
    for (const auto& page : pages) {
        view().showPage(page.command);
        // isHidden reports the banner's own flag, whatever the state of its parents.
        EXPECT_EQ(!banner->isHidden(), page.bannerOffline) << page.command;
    }

    view().showPage(command_id::kLightScene);
    view().handleCommand(command_id::kConnect);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kWaitMs));
    for (const auto& page : pages) {
        view().showPage(page.command);
        EXPECT_TRUE(banner->isHidden()) << page.command;
    }
    view().showPage(command_id::kLightScene);
    view().handleCommand(command_id::kDisconnect);
    EXPECT_FALSE(banner->isHidden());
}

TEST_F(MainWindowAgainstSimulator, RestartNoticeDisconnectsAndTellsTheInstaller)
{
    view().handleCommand(command_id::kConnect);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kWaitMs));

    view().handleCommand(command_id::kRestartDevices);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, kWaitMs));
    EXPECT_EQ(messages.first(), QString::fromUtf8("设备正在重启，请重新连接。"));
    EXPECT_FALSE(view().isConnected());
}

TEST_F(MainWindowAgainstSimulator, LinkLostMidBackupClosesTheProgressAndTellsOnceWhatDidNotFinish)
{
    view().handleCommand(command_id::kConnect);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kWaitMs));
    results.clear();

    CDlgProgress& dialog = app->wiring()->progressDialog();
    // Starts as true, so the check at the end passes only if tell ran and found the dialog closed.
    bool dialogShownUnderTheBox = true;
    app->wiring()->tell = [&](const QString& text, const QString&) {
        messages << text;
        dialogShownUnderTheBox = dialog.isVisible();
    };
    // The controller goes away a few packets into the backup, while the dialog is up.
    QObject watcher;
    // The stop is put off to the next turn of the event loop, so the simulator is not torn down
    // inside the signal that reports progress. The watcher ends these connections when the test
    // returns.
    QObject::connect(&controller->progress(), &ProgressState::changed, &watcher, [&] {
        if (controller->progress().position() >= 3 && sim->isRunning())
            QTimer::singleShot(0, &watcher, [&] { sim->stop(); });
    });
    const QString path = folder.filePath("config.kvo");
    ASSERT_TRUE(controller->transfer().StartConfigBackup(path).started());
    controller->progress().setOperation(operationCode(TransferKind::ConfigBackup));
    controller->progress().begin();
    // The modal loop starts from a timer, inside the wait below; called directly it would hold up
    // the test here.
    QTimer::singleShot(0, &watcher, [&] { dialog.runModal(); });

    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, kWaitMs)) << "the lost link was never told";
    // Leaves time for a second message to turn up before the count is checked.
    QTest::qWait(50);
    ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
    EXPECT_TRUE(messages.first().startsWith(QString::fromUtf8("设备连接已断开，请重新连接。")));
    EXPECT_TRUE(messages.first().contains(QString::fromUtf8("备份没有完成"))) << messages.first().toStdString();
    EXPECT_FALSE(dialogShownUnderTheBox);
    EXPECT_FALSE(view().isConnected());
    EXPECT_TRUE(view().modelName().isEmpty()) << "a lost controller's model stays on show";
    EXPECT_TRUE(results.isEmpty()) << "a second box: " << results.join('|').toStdString();
    EXPECT_TRUE(controller->exchange().idle());
    EXPECT_FALSE(QFile::exists(path)) << "an unfinished backup must not leave a file";
}

}  // namespace
