// The program's main window reaching roomsim through ser2net by "IP地址:".
#include "ser2net_gateway.h"

#include "tests/transfer/test_files.h"
#include "vantor/app/command_ids.h"
#include "vantor/app/controller_services.h"
#include "vantor/app/controller_wiring.h"
#include "vantor/app/main_frame.h"
#include "vantor/app/ribbon_bar.h"
#include "vantor/app/vantor_app.h"
#include "vantor/app/vantor_view.h"
#include "vantor/link/network_texts.h"
#include "vantor/network/dlg_venue_rollout.h"
#include "vantor/network/network_controllers.h"
#include "vantor/transfer/dlg_progress.h"
#include "sim/transport/simulator.h"

#include <QComboBox>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Upper limit for one wait; the waits return as soon as their condition holds, so the size costs
// time only when a test fails.
constexpr int kWindowWaitMs = 60000;

// Pictures for the record when VANTOR_NETWORK_SHOTS names a folder.
void shoot(QWidget& widget, const char* name)
{
    // An unset variable reads as an empty string, so an ordinary run saves no pictures.
    const QString folder = qEnvironmentVariable("VANTOR_NETWORK_SHOTS");
    if (!folder.isEmpty())
        widget.grab().save(QDir(folder).filePath(QString::fromUtf8(name)));
}

// Builds the chain the tests drive: simulator, ser2net on its terminal, then the application with
// its main window. The texts a user would see are caught in two lists, messages from the wiring
// and results from the progress dialog, and the tests wait on those.
class MainWindowOverNetwork : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_SER2NET();
        ASSERT_TRUE(folder.isValid());
        roomsim::SimulatorOptions options;
        options.fast = true;
        sim = std::make_unique<roomsim::Simulator>(options);
        QString error;
        ASSERT_TRUE(sim->start(&error)) << error.toStdString();
        // The file for mode 5 is the one the first test backs up; it compares the saved file with
        // the same patternBytes(2000, 5).
        sim->withController([](roomsim::RoomController& c) { c.state().files[{17, 5}] = patternBytes(2000, 5); });
        // The gateway needs the terminal's path, so the simulator must be running first.
        ASSERT_TRUE(gateway.start(sim->terminalPath(), &error)) << error.toStdString();

        settings = std::make_unique<QSettings>(folder.filePath("settings.ini"), QSettings::IniFormat);
        // Stored before the application is built, so the entry is already in the settings when the
        // window lists its ports.
        network_controllers::store(*settings, {{QString::fromUtf8("包厢 8"), gateway.address()}});
        controller = std::make_unique<ControllerServices>(scheduler, LinkSession::Options{});
        // A fixed port list stands in for the machine's own ports. With the stored controller it
        // gives exactly two entries, wherever the test runs.
        app = std::make_unique<CVantorApp>(settings.get(), [] { return QStringList{QStringLiteral("/dev/ttyNONE0")}; },
                                           folder.path(), controller.get());
        ASSERT_TRUE(app->initInstance());
        app->wiring()->tell = [this](const QString& text, const QString&) { messages << text; };
        app->wiring()->progressDialog().showResult = [this](const QString& text) { results << text; };
    }

    void TearDown() override
    {
        // TearDown() also runs when SetUp() skipped or failed half way, and then there may be no
        // application to close.
        if (app) {
            app->mainFrame()->close();
            app->exitInstance();
        }
        // The application was given raw pointers to the controller and the settings, so it goes
        // first; the gateway and the simulator go after the link that runs through them.
        app.reset();
        controller.reset();
        gateway.stop();
        sim.reset();
    }

    CVantorView& view() { return *app->mainFrame()->view(); }
    QComboBox& addressBox() { return *app->mainFrame()->ribbon()->comboBox(command_id::kIpAddressCombo); }

    QTemporaryDir folder;
    // Declared before controller, which is built on it: members are destroyed in reverse order, so
    // the scheduler outlives the services.
    QtScheduler scheduler;
    std::unique_ptr<roomsim::Simulator> sim;
    Ser2NetGateway gateway;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<ControllerServices> controller;
    std::unique_ptr<CVantorApp> app;
    QStringList messages;
    QStringList results;
};

TEST_F(MainWindowOverNetwork, AddressBoxConnectsThroughTheServerAndIsRemembered)
{
    addressBox().setEditText(gateway.address());
    view().handleCommand(command_id::kConnect);
    // On a timeout the collected messages are printed, since a connect that failed with a message
    // leaves results empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kWindowWaitMs)) << messages.join('|').toStdString();
    EXPECT_EQ(results.first(), QString::fromUtf8("初始化成功"));
    EXPECT_TRUE(view().isConnected());
    EXPECT_EQ(view().modelName(), QStringLiteral("RX-31"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(network_controllers::loadHistory(*settings), QStringList{gateway.address()});
    EXPECT_EQ(addressBox().currentText(), gateway.address());

    const QString path = folder.filePath("mode5.scn");
    // A list of its own, because results already holds the text of the connect and a wait on it
    // would end at once.
    QStringList transferResults;
    QObject::connect(&controller->progress(), &ProgressState::resultReady, app->mainFrame(),
                     [&](const QString& text) { transferResults << text; });
    ASSERT_TRUE(controller->transfer().StartSingleBackup(TransferKind::SceneEffectBackup, 5, path).started());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !transferResults.isEmpty(); }, kWindowWaitMs));
    EXPECT_EQ(transferResults.first(), QString::fromUtf8("备份完成"));
    EXPECT_EQ(readAll(path), patternBytes(2000, 5));
    shoot(*app->mainFrame(), "network-connected.png");
}

TEST_F(MainWindowOverNetwork, SavedControllerIsListedAfterTheSerialPortsAndConnects)
{
    const QStringList ports = view().portNames();
    // One fixed serial port plus one saved controller; the saved one comes last, labelled with its
    // name and the address in brackets.
    ASSERT_EQ(ports.size(), 2);
    EXPECT_EQ(ports.last(), QString::fromUtf8("包厢 8 (%1)").arg(gateway.address()));
    view().setCurrentPort(ports.last());
    view().handleCommand(command_id::kConnect);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kWindowWaitMs)) << messages.join('|').toStdString();
    EXPECT_EQ(results.first(), QString::fromUtf8("初始化成功"));
    EXPECT_TRUE(view().isConnected());
}

TEST_F(MainWindowOverNetwork, MistypedAddressIsToldAndNothingOpens)
{
    addressBox().setEditText(QStringLiteral("192.168.1.20"));
    view().handleCommand(command_id::kConnect);
    // Checked without waiting: the address has no port, and the message must be there when
    // handleCommand() returns.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first(), network_texts::badAddress(QStringLiteral("192.168.1.20")));
    EXPECT_TRUE(network_controllers::loadHistory(*settings).isEmpty());
    // Gives the event loop time to run, so that a connection opened by mistake would show in what
    // the simulator received.
    QTest::qWait(200);
    EXPECT_TRUE(sim->received().empty());
    EXPECT_FALSE(view().isConnected());
}

}  // namespace
