// The scene page against the simulated controller over a pty, through the real link.
#include "vantor/scene/dlg_light_scene.h"
#include "vantor/scene/scene_button.h"

#include "fake_scheduler.h"
#include "controller_variant.h"
#include "pty_controller_rig.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Generous: the suite runs on a loaded two-core machine.
constexpr int kWaitMs = 20000;

class SceneAgainstSimulator : public ::testing::Test {
protected:
    void start(std::uint8_t model)
    {
        roomsim::SimulatorOptions options;
        options.modelCode = model;
        options.fast = true;
        start(options);
    }

    void start(const roomsim::SimulatorOptions& options)
    {
        rig = std::make_unique<PtyControllerRig>(options);
        sim = &rig->simulator();
        session = &rig->session();
        QString error;
        ASSERT_TRUE(rig->startSimulator(&error)) << error.toStdString();
        // The page keeps its own time on a fake clock, so a held key repeats a known number of times.
        const PageContext& link = *rig->context;
        pageContext = std::make_unique<PageContext>(PageContext{link.sender, link.dispatcher, pageClock, link.model,
                                                                link.tableWrites, link.link, link.exchange, link.transfer, link.reads,
                                                                link.prompts, link.guard, link.usb});
        page.reset(static_cast<CDlgLightScene*>(makeLightScenePage(*pageContext, nullptr)));
        page->show();
    }

    bool connectToSimulator()
    {
        session->connectTo(sim->terminalPath(), {sim->terminalPath()});
        return QTest::qWaitFor([&] { return session->isConnected(); }, kWaitMs);
    }

    bool sceneLoaded()
    {
        return QTest::qWaitFor(
            [&] { return page->editor().lightRecordLoaded() && page->editor().functionSettingsLoaded(); }, kWaitMs);
    }

    bool openScene(int scene)
    {
        QTest::mouseClick(page->sceneButton(scene), Qt::LeftButton);
        return sceneLoaded();
    }

    // Waits until the controller holds a record for which `check` is true.
    bool simHolds(const QString& name, const std::function<bool(const QByteArray&)>& check)
    {
        return QTest::qWaitFor([&] {
            bool ok = false;
            sim->withController([&](roomsim::RoomController& c) { ok = check(c.state().record(name)); });
            return ok;
        }, kWaitMs);
    }

    int keyFramesReceived(const QByteArray& frame) const
    {
        int count = 0;
        for (const auto& unit : sim->received())
            count += unit.kind == roomsim::UnitKind::KeyFrame && unit.bytes == frame;
        return count;
    }

    void TearDown() override
    {
        page.reset();
        rig.reset();
    }

    FakeScheduler pageClock;
    std::unique_ptr<PtyControllerRig> rig;
    std::unique_ptr<PageContext> pageContext;
    roomsim::Simulator* sim = nullptr;
    LinkSession* session = nullptr;
    std::unique_ptr<CDlgLightScene> page;
};

std::uint8_t at(const QByteArray& bytes, int index)
{
    return index < bytes.size() ? std::uint8_t(bytes[index]) : 0;
}

TEST_F(SceneAgainstSimulator, EditsOfModelB3ReachTheControllerAndReadBackAfterReconnect)
{
    start(0xB3);
    ASSERT_TRUE(connectToSimulator());
    page->onShownByRibbon();
    ASSERT_TRUE(sceneLoaded());
    ASSERT_TRUE(openScene(4));

    page->stateCombo(3)->activated(1);  // "关"
    QSlider* slider = page->circuitSlider(9);
    slider->setSliderDown(true);
    slider->setSliderPosition(100 - 33);  // page position 33
    slider->setSliderDown(false);
    page->functionCombo(FunctionField::EffectMode)->activated(17);  // "保持"
    page->functionCombo(FunctionField::ShakeInterval)->activated(60);
    QTest::mouseClick(page->continuationOnRadio(), Qt::LeftButton);

    EXPECT_TRUE(simHolds(QStringLiteral("scene-light/4"), [](const QByteArray& r) {
        return at(r, 4) == 4 && at(r, 12) == 11 && at(r, 20) == 66 && at(r, 8) == 10 && at(r, 10) == 10;
    }));
    EXPECT_TRUE(simHolds(QStringLiteral("scene-settings/4"), [](const QByteArray& r) {
        return at(r, 6) == 4 && at(r, 8) == 172 && at(r, 10) == 60 && at(r, 11) == 1;
    }));

    session->disconnectFromController();
    ASSERT_TRUE(connectToSimulator());
    EXPECT_EQ(page->stateCombo(3)->currentText(), QStringLiteral("开")) << "a connection resets the circuits";
    page->onShownByRibbon();
    ASSERT_TRUE(sceneLoaded());
    EXPECT_TRUE(page->sceneButton(4)->isSelected());
    EXPECT_EQ(page->stateCombo(3)->currentText(), QStringLiteral("关"));
    EXPECT_EQ(page->circuitSliderPosition(9), 34);
    EXPECT_EQ(page->brightnessCombo(9)->currentText(), QStringLiteral("66"));
    EXPECT_EQ(page->functionCombo(FunctionField::EffectMode)->currentText(), QStringLiteral("保持"));
    EXPECT_EQ(page->functionCombo(FunctionField::ShakeInterval)->currentText(), QStringLiteral("60"));
    EXPECT_TRUE(page->continuationOnRadio()->isChecked());
}

TEST_F(SceneAgainstSimulator, CopyingSceneThreeOntoSevenShowsTheCopy)
{
    start(0xB3);
    ASSERT_TRUE(connectToSimulator());
    ASSERT_TRUE(openScene(3));
    page->stateCombo(1)->activated(2);  // "保持"
    page->globalCombo()->activated(20);  // 40
    ASSERT_TRUE(simHolds(QStringLiteral("scene-light/3"),
                         [](const QByteArray& r) { return at(r, 10) == 12 && at(r, 7) == 40; }));

    ASSERT_TRUE(openScene(7));
    ASSERT_EQ(page->stateCombo(1)->currentText(), QStringLiteral("开"));
    page->sourceCombo()->setCurrentIndex(page->sourceCombo()->findText(QStringLiteral("3")));
    QTest::mouseClick(page->copyButton(), Qt::LeftButton);

    EXPECT_TRUE(simHolds(QStringLiteral("scene-light/7"),
                         [](const QByteArray& r) { return at(r, 4) == 7 && at(r, 10) == 12 && at(r, 7) == 40; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->stateCombo(1)->currentText() == QStringLiteral("保持"); },
                                kWaitMs));
    EXPECT_EQ(page->globalCombo()->currentText(), QStringLiteral("40"));
}

TEST_F(SceneAgainstSimulator, ModelsB8AndBBEnableTheirCircuits)
{
    struct Expectation {
        std::uint8_t model;
        bool switched;
        int dimmable;
    };
    for (const Expectation& e : {Expectation{0xB8, true, 4}, Expectation{0xBB, false, 0}}) {
        SCOPED_TRACE(int(e.model));
        start(e.model);
        ASSERT_TRUE(connectToSimulator());
        // Editing waits for a scene on show.
        ASSERT_TRUE(openScene(1));
        for (int c = 1; c <= 8; ++c)
            EXPECT_EQ(page->stateCombo(c)->isEnabled(), e.switched) << c;
        for (int c = 9; c <= 12; ++c) {
            EXPECT_EQ(page->stateCombo(c)->isEnabled(), c - 9 < e.dimmable) << c;
            EXPECT_EQ(page->circuitSlider(c)->isEnabled(), c - 9 < e.dimmable) << c;
        }
        TearDown();
    }
}

TEST_F(SceneAgainstSimulator, TestModeKeysAreReportedBackAndHoldingBrightnessUpRepeats)
{
    start(0xB3);
    ASSERT_TRUE(connectToSimulator());
    ASSERT_TRUE(openScene(9));
    page->globalCombo()->activated(20);  // scene 9 at brightness 40
    ASSERT_TRUE(simHolds(QStringLiteral("scene-light/9"), [](const QByteArray& r) { return at(r, 7) == 40; }));

    QTest::mouseClick(page->testRadio(), Qt::LeftButton);
    QTest::mouseClick(page->sceneButton(2), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyFramesReceived(QByteArray::fromHex("FB02C0")) == 1; }, kWaitMs));

    // A wall-panel press of scene 9: the controller reports it and the page follows.
    sim->sendSceneKeyReport(0xA9, 40);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->sceneButton(9)->isSelected(); }, kWaitMs));
    EXPECT_FALSE(page->sceneButton(2)->isSelected());
    EXPECT_EQ(page->brightnessText()->text(), QStringLiteral("40"));

    sim->clearReceived();
    QPushButton* up = page->brightnessUpButton();
    QTest::mousePress(up, Qt::LeftButton);
    pageClock.advance(1000);
    QTest::mouseRelease(up, Qt::LeftButton);
    const QByteArray upKey = QByteArray::fromHex("FB19B1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyFramesReceived(upKey) >= 6; }, kWaitMs));
    EXPECT_EQ(keyFramesReceived(upKey), 6);
    // Each step is answered: 40 + 6 x 10, capped at 100.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->brightnessText()->text() == QStringLiteral("100"); }, kWaitMs));
}

}  // namespace

namespace {

TEST_F(SceneAgainstSimulator, WithOneAnswerInFiftyDamagedAnEditSessionLeavesExactlyWhatWasSet)
{
    if (!controller_variant::checksumsProtect())
        GTEST_SKIP() << "damage cannot be told from a good answer with this controller's last byte";
    roomsim::SimulatorOptions options;
    options.modelCode = 0xB3;
    options.fast = true;
    roomsim::FaultRule early;  // one damaged answer sure to come
    early.action = roomsim::FaultRule::Action::Corrupt;
    early.nth = 3;
    roomsim::FaultRule share;
    share.action = roomsim::FaultRule::Action::Corrupt;
    share.share = 0.02;
    options.faults.rules = {early, share};
    start(options);
    ASSERT_TRUE(connectToSimulator());
    page->onShownByRibbon();
    ASSERT_TRUE(sceneLoaded());

    const std::vector<int> scenes{1, 2, 3, 5, 7, 9, 12, 20};
    std::map<int, QByteArray> light;
    std::map<int, SceneFunctionSettings> settings;
    for (int scene : scenes) {
        ASSERT_TRUE(openScene(scene)) << scene;
        light[scene] = page->editor().lightRecord().bytes();
        settings[scene] = page->editor().functionSettings();
    }
    // Each edit is made as soon as the scene is chosen, before its records are back.
    for (int scene : scenes) {
        QTest::mouseClick(page->sceneButton(scene), Qt::LeftButton);
        page->stateCombo(3)->activated(scene % 2);  // "开" or "关"
        page->functionCombo(FunctionField::ShakeInterval)->activated(scene);
        ASSERT_TRUE(sceneLoaded()) << scene;
    }
    for (int scene : scenes) {
        QByteArray expected = light[scene].mid(4, 90);
        expected[12 - 4] = char(10 + scene % 2);
        EXPECT_TRUE(simHolds(QStringLiteral("scene-light/%1").arg(scene),
                             [&](const QByteArray& r) { return r.mid(4, 90) == expected; }))
            << scene;
        SceneFunctionSettings wanted = settings[scene];
        wanted.setValue(FunctionField::ShakeInterval, std::uint8_t(scene));
        const QByteArray wantedFields = wanted.writeFrame(0xB3, scene).mid(6, 6);
        EXPECT_TRUE(simHolds(QStringLiteral("scene-settings/%1").arg(scene),
                             [&](const QByteArray& r) { return r.mid(6, 6) == wantedFields; }))
            << scene;
    }
}

}  // namespace
