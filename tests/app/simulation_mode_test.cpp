// "模拟模式" in the whole program: roomsim's controller inside vantor, kept in a room folder.
#include "vantor/app/command_ids.h"
#include "vantor/app/controller_services.h"
#include "vantor/app/controller_wiring.h"
#include "vantor/app/main_frame.h"
#include "vantor/app/simulation_mode.h"
#include "vantor/app/vantor_app.h"
#include "vantor/app/vantor_view.h"
#include "vantor/scene/dlg_light_scene.h"
#include "vantor/scene/scene_button.h"
#include "vantor/transfer/dlg_progress.h"
#include "vantor/transfer/progress_state.h"
#include "vantor/transfer/transfer_engine.h"

#include "pty_controller_rig.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kWaitMs = 60000;  // generous: a loaded two-core machine

// A file that cannot be opened reads as empty, so two missing files would compare equal; a caller
// that compares contents must first check that one side is not empty.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One run of the program: started, used, quit. Settings and the room folder outlive it.
class ProgramRun {
public:
    // The controller is made before the app, which receives a plain pointer to it. The hooks are
    // set only once initInstance() has succeeded; on failure the constructor leaves early with ok
    // false, which the test must check before using anything else.
    ProgramRun(QSettings& settings, const QString& programFolder)
    {
        controller = std::make_unique<ControllerServices>(scheduler, LinkSession::Options{});
        app = std::make_unique<CVantorApp>(&settings, [] { return QStringList(); }, programFolder, controller.get());
        ok = app->initInstance();
        if (!ok)
            return;
        // Boxes waiting for a click would hold up an unattended run, so the hooks note their text
        // instead. Wiring and simulation mode share the one messages list, which stays empty as
        // long as nothing is reported.
        app->wiring()->tell = [this](const QString& text, const QString&) { messages << text; };
        app->wiring()->progressDialog().showResult = [](const QString&) {};
        // Results are taken from the progress signal, since the dialog's own result display has
        // just been replaced by a function that does nothing.
        QObject::connect(&controller->progress(), &ProgressState::resultReady, &context,
                         [this](const QString& text) { results << text; });
        app->simulation()->tell = [this](const QString& text) { messages << text; };
        app->simulation()->chooseFolder = [this](const QString& start) {
            offeredFolders << start;
            // Null and empty differ here: a null chosenFolder accepts the offered start folder,
            // while an empty one is handed back as it is and stands for a cancelled dialog.
            return chosenFolder.isNull() ? start : chosenFolder;
        };
    }

    // Quits as a user would, by closing the window and then ending the instance. The app must go
    // before the controller it points to.
    ~ProgramRun()
    {
        if (app) {
            app->mainFrame()->close();
            app->exitInstance();
        }
        app.reset();
        controller.reset();
    }

    CVantorView& view() { return *app->mainFrame()->view(); }
    CDlgLightScene& scenePage() { return *static_cast<CDlgLightScene*>(view().page(PageId::LightScene)); }
    // Returns at once if a result is already in the list, so a test that waits for a second one
    // must clear results first.
    bool waitForResult()
    {
        return QTest::qWaitFor([this] { return !results.isEmpty(); }, kWaitMs);
    }
    // The scene arrives in two parts, and both must be in before the page is read or edited. The
    // event loop keeps running during the wait, which lets the answers come in.
    bool sceneLoaded()
    {
        return QTest::qWaitFor(
            [this] { return scenePage().editor().lightRecordLoaded() && scenePage().editor().functionSettingsLoaded(); },
            kWaitMs);
    }

    // Declared before the controller that uses it, so it is destroyed after it.
    QtScheduler scheduler;
    std::unique_ptr<ControllerServices> controller;
    std::unique_ptr<CVantorApp> app;
    QObject context;
    bool ok = false;
    QString chosenFolder;  // null: take the folder the dialog starts at
    QStringList offeredFolders, messages, results;
};

// The settings and the scratch folder belong to the fixture and not to a run, so a second
// ProgramRun finds what the first one left behind.
class SimulationModeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        settings = std::make_unique<QSettings>(scratch.filePath("settings.ini"), QSettings::IniFormat);
        room = scratch.filePath(QStringLiteral("房间 8"));
    }

    QTemporaryDir scratch;
    std::unique_ptr<QSettings> settings;
    QString room;
};

// Follows one edit through three stages: it is made in a first run, read back and backed up in a
// second, then loaded into a separate simulator and backed up again. The two packages must match
// byte for byte.
TEST_F(SimulationModeTest, ASceneEditedInARoomReadsBackAfterQuittingAndItsPackageLoadsIntoRoomsimExactly)
{
    {
        // The braces end this run before the next begins. Its destructor quits the program, so the
        // second run can know the edit only from what was stored.
        ProgramRun first(*settings, scratch.path());
        ASSERT_TRUE(first.ok);
        EXPECT_TRUE(first.view().commandState(command_id::kSimulationMode).enabled);
        first.chosenFolder = room;
        first.view().handleCommand(command_id::kSimulationMode);
        ASSERT_TRUE(first.waitForResult());
        EXPECT_EQ(first.results.first(), QString::fromUtf8("初始化成功"));
        EXPECT_TRUE(first.view().isSimulating());
        EXPECT_EQ(first.view().modelName(), QString::fromUtf8("模拟 RX-31"));
        EXPECT_TRUE(first.app->mainFrame()->windowTitle().contains(QString::fromUtf8("模拟模式"))) ;
        EXPECT_TRUE(first.app->mainFrame()->windowTitle().contains(room));
        EXPECT_TRUE(first.view().commandState(command_id::kSimulationMode).checked);

        first.scenePage().onShownByRibbon();
        ASSERT_TRUE(first.sceneLoaded());
        QTest::mouseClick(first.scenePage().sceneButton(4), Qt::LeftButton);
        ASSERT_TRUE(first.sceneLoaded());
        QComboBox* circuit3 = first.scenePage().stateCombo(3);
        circuit3->setCurrentIndex(1);  // "关", as the user picks it
        // Setting the index from code does not emit activated(), which Qt keeps for a choice by
        // the user, so the test emits it itself.
        emit circuit3->activated(1);
        ASSERT_EQ(first.scenePage().stateCombo(3)->currentText(), QString::fromUtf8("关"));

        // Disconnecting must undo all that simulation mode showed: the flag, the model name and
        // the addition to the window title.
        first.view().handleCommand(command_id::kDisconnect);
        EXPECT_FALSE(first.view().isSimulating());
        EXPECT_TRUE(first.view().modelName().isEmpty());
        EXPECT_EQ(first.app->mainFrame()->windowTitle(), CMainFrame::caption());
        EXPECT_TRUE(first.messages.isEmpty()) << first.messages.join('|').toStdString();
    }

    const QString package = scratch.filePath(QStringLiteral("room.kvo"));
    {
        ProgramRun second(*settings, scratch.path());
        ASSERT_TRUE(second.ok);
        second.view().handleCommand(command_id::kSimulationMode);
        // No folder is chosen in this run, so the hook accepts the offered one, which must be the
        // room remembered from the first run.
        ASSERT_EQ(second.offeredFolders, QStringList{room}) << "the last room is where the dialog starts";
        ASSERT_TRUE(second.waitForResult());
        second.scenePage().onShownByRibbon();
        ASSERT_TRUE(second.sceneLoaded());
        QTest::mouseClick(second.scenePage().sceneButton(4), Qt::LeftButton);
        ASSERT_TRUE(second.sceneLoaded());
        EXPECT_EQ(second.scenePage().stateCombo(3)->currentText(), QString::fromUtf8("关"));

        // The connection's result is still in the list; without this the wait below would end
        // before the backup is done.
        second.results.clear();
        ASSERT_TRUE(second.controller->transfer().StartConfigBackup(package).started());
        ASSERT_TRUE(second.waitForResult());
        ASSERT_EQ(second.results.first(), QString::fromUtf8("备份完成"));
    }
    const QByteArray taken = readAll(package);
    // Guards the last comparison, which two empty arrays would also pass.
    ASSERT_FALSE(taken.isEmpty());

    // The same package into roomsim over a pseudo-terminal, then backed up from there.
    roomsim::SimulatorOptions options;
    options.fast = true;
    PtyControllerRig pty(options);
    QString error;
    ASSERT_TRUE(pty.startSimulator(&error)) << error.toStdString();
    pty.engine().setProgramFolder(scratch.path());
    pty.connect();
    ASSERT_TRUE(pty.waitForResult(kWaitMs));
    ASSERT_TRUE(pty.connected());
    constexpr int kEveryPart = 3;
    ASSERT_TRUE(pty.engine().StartConfigLoad(package, kEveryPart).started());
    ASSERT_TRUE(pty.waitForResult(kWaitMs));
    ASSERT_EQ(pty.lastResultText(), QString::fromUtf8("加载完成"));
    const QString again = scratch.filePath(QStringLiteral("pty.kvo"));
    ASSERT_TRUE(pty.engine().StartConfigBackup(again).started());
    ASSERT_TRUE(pty.waitForResult(kWaitMs));
    ASSERT_EQ(pty.lastResultText(), QString::fromUtf8("备份完成"));
    // A part lost or changed on the way into the other simulator or back out would make the
    // packages differ.
    EXPECT_EQ(readAll(again), taken);
}

TEST_F(SimulationModeTest, ARoomThatCannotBeUsedIsToldAndNothingConnects)
{
    QFile file(scratch.filePath(QStringLiteral("a-file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ProgramRun run(*settings, scratch.path());
    ASSERT_TRUE(run.ok);
    // The parent of this folder is a plain file, so it cannot be created whatever rights the user
    // running the test has.
    run.chosenFolder = scratch.filePath(QStringLiteral("a-file/room"));
    run.view().handleCommand(command_id::kSimulationMode);
    ASSERT_EQ(run.messages.size(), 1);
    EXPECT_TRUE(run.messages.first().startsWith(QString::fromUtf8("房间文件夹无法写入")));
    EXPECT_FALSE(run.view().isSimulating());
    EXPECT_FALSE(run.app->controller()->standIns().hasStandIn());
    // The failed folder must not be remembered, or the next dialog would start at a room that
    // cannot be used.
    EXPECT_TRUE(settings->value(QStringLiteral("SimulationRoomFolder")).isNull());
}

TEST_F(SimulationModeTest, CancellingTheFolderDialogChangesNothing)
{
    ProgramRun run(*settings, scratch.path());
    ASSERT_TRUE(run.ok);
    // Empty but not null, so the hook returns it as a cancelled choice and does not fall back to
    // the start folder.
    run.chosenFolder = QStringLiteral("");
    run.view().handleCommand(command_id::kSimulationMode);
    EXPECT_EQ(run.offeredFolders.size(), 1);
    EXPECT_FALSE(run.app->controller()->standIns().hasStandIn());
    EXPECT_EQ(run.app->mainFrame()->windowTitle(), CMainFrame::caption());
}

}  // namespace
