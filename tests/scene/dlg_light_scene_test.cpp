/*
 * Exercises the light scene page from connection to written frame, with fakes in place of the
 * controller, the prompts and the clock. A test connects with a model code, which decides the
 * usable circuits, then picks a scene; the page asks for its light record and function settings,
 * and the answers reach it either straight through the editor or as bytes through the dispatcher.
 * After that an edit sends a whole record, so later frames still hold earlier edits. Connecting or
 * switching the mode leaves no scene to edit until one is picked again.
 */
#include "vantor/scene/dlg_light_scene.h"

#include "fake_page_context.h"
#include "scene_test_frames.h"
#include "vantor/link/receive_dispatcher.h"
#include "vantor/scene/scene_button.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

using namespace scene_test_frames;

namespace {

// The page is held by reference, so the destructor deletes it by hand; that runs before the
// members are destroyed, while the fakes the page was built on still exist. The order of the
// members matters too: fakes must come before the references into it and before page, whose
// initializer uses fakes.context.
class DlgLightSceneTest : public ::testing::Test {
protected:
    DlgLightSceneTest() : page(*static_cast<CDlgLightScene*>(makeLightScenePage(fakes.context, nullptr)))
    {
        page.show();
    }
    ~DlgLightSceneTest() override { delete &page; }

    // Keeps the code because openScene() and the tests build their answers with it; call this
    // before openScene(), or the answers would carry model 0.
    void connectModel(std::uint8_t code)
    {
        model = code;
        fakes.status.connectAs(code);
    }

    // Picks a scene and answers both of its reads at the editor, bypassing the dispatcher. Each
    // pair in bytes is an index into the light record and the value to put there. The sent list is
    // emptied at the end so that a test counts only frames caused by its own edits.
    void openScene(int scene, std::initializer_list<std::pair<int, std::uint8_t>> bytes = {})
    {
        QTest::mouseClick(page.sceneButton(scene), Qt::LeftButton);
        page.editor().receiveLightRecord(lightRecord(model, scene, bytes));
        page.editor().receiveFunctionSettings(functionSettings(model, scene, 0, 0, 0, 0, 0));
        sender.sent.clear();
    }

    // Drags a circuit slider to a page position (0 at the top) and lets go.
    void releaseCircuitSliderAt(int circuit, int position)
    {
        QSlider* slider = page.circuitSlider(circuit);
        // While the slider is down a new position counts as dragging, and letting go makes Qt emit
        // sliderReleased. The widget counts upwards from the bottom, hence the subtraction: page
        // position 33 is slider value 67.
        slider->setSliderDown(true);
        slider->setSliderPosition(100 - position);
        slider->setSliderDown(false);
    }

    QList<QByteArray> frames() const
    {
        QList<QByteArray> out;
        for (const auto& s : sender.sent)
            out.append(s.frame);
        return out;
    }

    std::uint8_t model = 0;
    FakePageContext fakes;
    RecordingFrameSender& sender = fakes.sender;
    FakeScheduler& scheduler = fakes.scheduler;
    ReceiveDispatcher& dispatcher = fakes.dispatcher;
    CDlgLightScene& page;
};

TEST_F(DlgLightSceneTest, StartsAsThePageDescribes)
{
    // Scenes run from 0 to 36 with 25 left out, which gives 36 buttons.
    EXPECT_EQ(page.findChildren<SceneButton*>().size(), 36);
    EXPECT_EQ(page.sceneButton(25), nullptr);
    EXPECT_EQ(page.findChild<QWidget*>("20025"), nullptr);
    EXPECT_EQ(page.sceneButton(36)->objectName(), QStringLiteral("20036"));
    EXPECT_TRUE(page.programmingRadio()->isChecked());
    EXPECT_TRUE(page.brightnessUpButton()->isHidden());
    EXPECT_TRUE(page.brightnessDownButton()->isHidden());
    EXPECT_TRUE(page.brightnessText()->isHidden());
    for (int c = 1; c <= 12; ++c) {
        EXPECT_EQ(page.stateCombo(c)->currentText(), QStringLiteral("开"));
        // Position 100 is the bottom of a circuit slider and stands for brightness 0, in step with
        // the combo below.
        EXPECT_EQ(page.circuitSliderPosition(c), 100);
        EXPECT_EQ(page.circuitSlider(c)->tickInterval(), 2);
        EXPECT_EQ(page.brightnessCombo(c)->currentText(), QStringLiteral("0"));
    }
    EXPECT_EQ(page.globalCombo()->currentText(), QStringLiteral("0"));
    EXPECT_EQ(page.functionCombo(FunctionField::BassMode)->currentText(), QStringLiteral("关"));
    EXPECT_EQ(page.functionCombo(FunctionField::ShakeInterval)->currentText(), QStringLiteral("0"));
    EXPECT_TRUE(page.continuationOffRadio()->isChecked());
    for (SceneButton* button : page.findChildren<SceneButton*>())
        EXPECT_EQ(button->faceColor(), QColor::fromRgb(225, 230, 234));
}

TEST_F(DlgLightSceneTest, FunctionCombosListTheirEntries)
{
    QComboBox* shake = page.functionCombo(FunctionField::ShakeMode);
    ASSERT_EQ(shake->count(), 4);
    EXPECT_EQ(shake->itemText(1), QStringLiteral("摇麦1"));
    EXPECT_EQ(shake->itemText(3), QStringLiteral("保持"));
    EXPECT_EQ(page.functionCombo(FunctionField::BassMode)->itemText(11), QStringLiteral("保持"));
    EXPECT_EQ(page.functionCombo(FunctionField::EffectMode)->itemText(16), QStringLiteral("16"));
    // The 61 entries are the intervals 0 to 60; the global list goes in steps of two, so its entry
    // 50 is 100.
    EXPECT_EQ(page.functionCombo(FunctionField::ShakeInterval)->count(), 61);
    EXPECT_EQ(page.globalCombo()->itemText(50), QStringLiteral("100"));
}

// A circuit missing from a list is expected to be disabled, so an empty list demands that none of
// the twelve is usable.
struct EnablingCase {
    std::uint8_t model;
    QList<int> enabledStates;  // circuits whose state combo is usable
    QList<int> enabledDimmers; // circuits whose slider and brightness combo are usable
};

// Joins the page fixture with a gtest parameter, so that each case runs on a freshly built page.
class CircuitEnabling : public DlgLightSceneTest, public ::testing::WithParamInterface<EnablingCase> {};

TEST_P(CircuitEnabling, FollowsTheModelCode)
{
    const EnablingCase& c = GetParam();
    connectModel(c.model);
    // A scene has to be picked first, as without one the editing controls are disabled whatever
    // the model. No answer is delivered, so enabling depends on the pick and not on a loaded
    // record.
    QTest::mouseClick(page.sceneButton(1), Qt::LeftButton);
    for (int circuit = 1; circuit <= 12; ++circuit) {
        SCOPED_TRACE(circuit);
        EXPECT_EQ(page.stateCombo(circuit)->isEnabled(), c.enabledStates.contains(circuit));
        EXPECT_EQ(page.circuitSlider(circuit)->isEnabled(), c.enabledDimmers.contains(circuit));
        EXPECT_EQ(page.brightnessCombo(circuit)->isEnabled(), c.enabledDimmers.contains(circuit));
    }
}

// In these cases the dimmers are the circuits from 9 up: 0xB3 has 9 and 10, 0xB8 has 9 to 12, 0xB5
// stops at 8 and so has none, and 0xBB has no usable circuit.
INSTANTIATE_TEST_SUITE_P(
    Models, CircuitEnabling,
    ::testing::Values(EnablingCase{0xB3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {9, 10}},
                      EnablingCase{0xB8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {9, 10, 11, 12}},
                      EnablingCase{0xB5, {1, 2, 3, 4, 5, 6, 7, 8}, {}},
                      EnablingCase{0xBB, {}, {}}));

TEST_F(DlgLightSceneTest, UnknownModelKeepsTheCircuitsAsTheyWere)
{
    connectModel(0xB3);
    // A code the page does not know changes no circuit: 9 stays usable and 11 stays disabled, as
    // 0xB3 left them.
    connectModel(0x42);
    QTest::mouseClick(page.sceneButton(1), Qt::LeftButton);
    EXPECT_TRUE(page.stateCombo(9)->isEnabled());
    EXPECT_FALSE(page.stateCombo(11)->isEnabled());
}

TEST_F(DlgLightSceneTest, ConnectionResetsTheCircuitControls)
{
    connectModel(0xB3);
    // With the two dimmers of 0xB3 the states of circuits 9 and 10 take bytes 8 and 9, and circuit
    // 1 follows at byte 10; byte 20 is the brightness of circuit 9.
    openScene(2, {{8, 11}, {20, 40}, {10, 12}});
    // Makes sure the record was shown; otherwise the defaults checked after the reconnect would
    // pass without any reset.
    ASSERT_EQ(page.stateCombo(9)->currentText(), QStringLiteral("关"));
    connectModel(0xB3);
    EXPECT_EQ(page.stateCombo(9)->currentText(), QStringLiteral("开"));
    EXPECT_EQ(page.stateCombo(1)->currentText(), QStringLiteral("开"));
    EXPECT_EQ(page.circuitSliderPosition(9), 100);
    EXPECT_EQ(page.brightnessCombo(9)->currentText(), QStringLiteral("0"));
}

TEST_F(DlgLightSceneTest, SceneButtonHighlightsReadsAndRebuildsTheSourceList)
{
    connectModel(0xB3);
    page.sourceCombo()->setCurrentIndex(page.sourceCombo()->findText("7"));
    QTest::mouseClick(page.sceneButton(3), Qt::LeftButton);
    // The light record is asked for before the function settings; comparing the whole list also
    // rules out extra frames.
    EXPECT_EQ(frames(), (QList<QByteArray>{LightSceneRecord::readRequest(0xB3, 3),
                                          SceneFunctionSettings::readRequest(0xB3, 3)}));
    EXPECT_EQ(page.sceneButton(3)->faceColor(), QColor::fromRgb(255, 162, 50));
    QTest::mouseClick(page.sceneButton(4), Qt::LeftButton);
    EXPECT_EQ(page.sceneButton(3)->faceColor(), QColor::fromRgb(225, 230, 234));
    EXPECT_EQ(page.sceneButton(4)->faceColor(), QColor::fromRgb(255, 162, 50));
    // The 36 scenes less the one on show leave 35. findText() matches the whole text by default,
    // so "4" is not found in "14".
    EXPECT_EQ(page.sourceCombo()->count(), 35);
    EXPECT_EQ(page.sourceCombo()->findText("4"), -1);
    EXPECT_EQ(page.sourceCombo()->findText("25"), -1);
    EXPECT_EQ(page.sourceCombo()->currentText(), QStringLiteral("7"));
    // Source 7 survived the rebuilds so far, but now it is the scene on show and drops out of the
    // list, so the choice falls back to the first entry.
    QTest::mouseClick(page.sceneButton(7), Qt::LeftButton);
    EXPECT_EQ(page.sourceCombo()->currentIndex(), 0);
}

TEST_F(DlgLightSceneTest, ReceivedRecordFillsTheControlsAndSkipsOutOfRangeValues)
{
    connectModel(0xB3);
    // A value other than the default, set after connecting because that resets the combos. It lets
    // the test tell a skipped code 99 from a combo put back to its first entry.
    page.stateCombo(2)->setCurrentIndex(2);
    // Bytes 5 and 6 are the two mode choices, 7 the global brightness, 8 to 11 the states of
    // circuits 9, 10, 1 and 2, and 20 and 21 the brightness of circuits 9 and 10. State code 11 is
    // off and 12 is keep. Brightness 66 puts the circuit slider at 100 - 66 = 34, while the global
    // slider shows 62 directly.
    openScene(5, {{5, 1}, {6, 0}, {7, 62}, {8, 11}, {9, 12}, {10, 11}, {11, 99}, {20, 66}, {21, 101}});
    EXPECT_EQ(page.stateCombo(9)->currentText(), QStringLiteral("关"));
    EXPECT_EQ(page.stateCombo(10)->currentText(), QStringLiteral("保持"));
    EXPECT_EQ(page.stateCombo(1)->currentText(), QStringLiteral("关"));
    EXPECT_EQ(page.stateCombo(2)->currentText(), QStringLiteral("保持")) << "code 99 leaves the combo";
    EXPECT_EQ(page.circuitSliderPosition(9), 34);
    EXPECT_EQ(page.brightnessCombo(9)->currentText(), QStringLiteral("66"));
    EXPECT_EQ(page.circuitSliderPosition(10), 100) << "brightness 101 is ignored";
    EXPECT_EQ(page.globalSlider()->value(), 62);
    EXPECT_EQ(page.globalCombo()->currentText(), QStringLiteral("62"));
    EXPECT_TRUE(page.switchFixedRadio()->isChecked());
    EXPECT_TRUE(page.brightnessInheritRadio()->isChecked());
}

TEST_F(DlgLightSceneTest, EdgeCaseCircuitThreeOffAndSliderNineReleasedAt33)
{
    connectModel(0xB3);
    openScene(4);
    page.stateCombo(3)->activated(1);
    releaseCircuitSliderAt(9, 33);
    ASSERT_EQ(sender.sent.size(), 2);
    const QByteArray last = sender.sent.last().frame;
    // The slider caused this second frame, yet it still holds the off code of circuit 3 from the
    // first edit. Circuit 3 sits at byte 12 because the states start at 8 and two dimmers and two
    // circuits come before it.
    EXPECT_EQ(byteAt(last, 12), 11);
    // Page position 33 is slider value 67, which goes down to the even step 66; position 0 further
    // on gives the full 100.
    EXPECT_EQ(byteAt(last, 20), 66);
    EXPECT_EQ(page.brightnessCombo(9)->currentText(), QStringLiteral("66"));
    releaseCircuitSliderAt(10, 0);
    EXPECT_EQ(byteAt(sender.sent.last().frame, 21), 100);
}

TEST_F(DlgLightSceneTest, DraggingOnlyShowsTheValueUntilRelease)
{
    connectModel(0xB3);
    openScene(4);
    QSlider* slider = page.circuitSlider(9);
    slider->setSliderDown(true);
    slider->setSliderPosition(100 - 31);
    // Slider value 69 halves to entry 34, which is brightness 68, so the combo follows the drag in
    // steps of two.
    EXPECT_EQ(page.brightnessCombo(9)->currentIndex(), 34);
    EXPECT_TRUE(sender.sent.isEmpty());
    slider->setSliderDown(false);
    EXPECT_EQ(sender.sent.size(), 1);
}

TEST_F(DlgLightSceneTest, BrightnessCombosAndModeRadiosWriteAtOnce)
{
    connectModel(0xB8);
    openScene(6);
    // An entry stands for twice its index: 25 is sent as 50, and entry 40 of the global combo as
    // 80.
    page.brightnessCombo(12)->activated(25);
    EXPECT_EQ(byteAt(sender.sent.last().frame, 23), 50);
    EXPECT_EQ(page.circuitSliderPosition(12), 100) << "the slider is not moved";
    page.globalCombo()->activated(40);
    EXPECT_EQ(byteAt(sender.sent.last().frame, 7), 80);
    QSlider* global = page.globalSlider();
    global->setSliderDown(true);
    // The global slider is not mirrored like the circuit ones, so 33 is its own value and goes
    // down to the even 32.
    global->setSliderPosition(33);
    global->setSliderDown(false);
    EXPECT_EQ(byteAt(sender.sent.last().frame, 7), 32);
    QTest::mouseClick(page.switchFixedRadio(), Qt::LeftButton);
    EXPECT_EQ(byteAt(sender.sent.last().frame, 5), 1);
    QTest::mouseClick(page.brightnessInheritRadio(), Qt::LeftButton);
    EXPECT_EQ(byteAt(sender.sent.last().frame, 6), 0);
    page.stateCombo(1)->activated(2);
    EXPECT_EQ(byteAt(sender.sent.last().frame, 12), 12) << "four dimmers push circuit 1 to byte 12";
    // One frame per edit, although a slider release or a radio click can touch more than one
    // control.
    EXPECT_EQ(sender.sent.size(), 6);
}

TEST_F(DlgLightSceneTest, FunctionSettingsShowAndWrite)
{
    connectModel(0xB3);
    openScene(8);
    // The values after the scene are bass mode, effect mode, shake mode, shake interval and
    // continuation. 172 is the code for keep, while a numbered mode arrives as its number.
    page.editor().receiveFunctionSettings(functionSettings(model, 8, 172, 16, 172, 60, 1));
    EXPECT_EQ(page.functionCombo(FunctionField::BassMode)->currentText(), QStringLiteral("保持"));
    EXPECT_EQ(page.functionCombo(FunctionField::EffectMode)->currentText(), QStringLiteral("16"));
    EXPECT_EQ(page.functionCombo(FunctionField::ShakeMode)->currentText(), QStringLiteral("保持"));
    EXPECT_EQ(page.functionCombo(FunctionField::ShakeInterval)->currentText(), QStringLiteral("60"));
    EXPECT_TRUE(page.continuationOnRadio()->isChecked());

    // 11 is the index of the keep entry in the bass list but not its code, so it is skipped. A
    // continuation value of 7 shows as off.
    page.editor().receiveFunctionSettings(functionSettings(model, 8, 11, 16, 172, 60, 7));
    EXPECT_EQ(page.functionCombo(FunctionField::BassMode)->currentText(), QStringLiteral("保持"))
        << "bass mode 11 leaves the combo";
    EXPECT_TRUE(page.continuationOffRadio()->isChecked());

    sender.sent.clear();
    page.functionCombo(FunctionField::ShakeMode)->activated(1);
    QTest::mouseClick(page.continuationOnRadio(), Qt::LeftButton);
    ASSERT_EQ(sender.sent.size(), 2);
    // The second frame carries both edits, shake mode in byte 9 and continuation in byte 11, with
    // scene number 8 in byte 6.
    const QByteArray frame = sender.sent.last().frame;
    EXPECT_EQ(byteAt(frame, 5), 1);
    EXPECT_EQ(byteAt(frame, 6), 8);
    EXPECT_EQ(byteAt(frame, 9), 1);
    EXPECT_EQ(byteAt(frame, 11), 1);
}

TEST_F(DlgLightSceneTest, CopyAsksThenSendsTheCopyFrame)
{
    connectModel(0xB3);
    openScene(7);
    // Setting the index only prepares the source; nothing is sent until the copy button is clicked
    // and the question is answered with yes.
    page.sourceCombo()->setCurrentIndex(page.sourceCombo()->findText("3"));
    fakes.prompts.answerYes = false;
    QTest::mouseClick(page.copyButton(), Qt::LeftButton);
    EXPECT_EQ(fakes.prompts.questions, QStringList{QStringLiteral("确定要复制源场景3到当前场景吗？")});
    EXPECT_TRUE(sender.sent.isEmpty());
    fakes.prompts.answerYes = true;
    QTest::mouseClick(page.copyButton(), Qt::LeftButton);
    ASSERT_FALSE(sender.sent.isEmpty());
    // Byte 4 is the scene copied from, and byte 9 the scene on show that receives the copy.
    EXPECT_EQ(byteAt(sender.sent[0].frame, 2), 0xC0);
    EXPECT_EQ(byteAt(sender.sent[0].frame, 4), 3);
    EXPECT_EQ(byteAt(sender.sent[0].frame, 9), 7);
}

TEST_F(DlgLightSceneTest, CopyWithoutSourceTellsTheUser)
{
    connectModel(0xB3);
    openScene(7);
    page.sourceCombo()->setCurrentIndex(-1);
    QTest::mouseClick(page.copyButton(), Qt::LeftButton);
    EXPECT_EQ(fakes.prompts.told, QStringList{QStringLiteral("提示|请选择源场景.")});
    EXPECT_TRUE(sender.sent.isEmpty());
}

TEST_F(DlgLightSceneTest, TestModeDisablesEditingAndShowsTheBrightnessKeys)
{
    connectModel(0xB8);
    openScene(3);
    QTest::mouseClick(page.testRadio(), Qt::LeftButton);
    EXPECT_FALSE(page.brightnessUpButton()->isHidden());
    EXPECT_FALSE(page.brightnessText()->isHidden());
    // The braces mix several widget classes, and the casts give the list the single element type
    // that deduction needs.
    for (QWidget* w : {static_cast<QWidget*>(page.stateCombo(1)), static_cast<QWidget*>(page.circuitSlider(9)),
                       static_cast<QWidget*>(page.globalSlider()), static_cast<QWidget*>(page.copyButton()),
                       static_cast<QWidget*>(page.functionCombo(FunctionField::EffectMode)),
                       static_cast<QWidget*>(page.continuationOnRadio())})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(page.allOnButton()->isEnabled());
    EXPECT_EQ(page.sceneButton(3)->faceColor(), QColor::fromRgb(225, 230, 234)) << "mode switch clears the scene";

    QTest::mouseClick(page.programmingRadio(), Qt::LeftButton);
    EXPECT_TRUE(page.brightnessUpButton()->isHidden());
    // Back in programming mode no scene is on show yet: editing waits for one.
    EXPECT_FALSE(page.stateCombo(12)->isEnabled());
    QTest::mouseClick(page.sceneButton(3), Qt::LeftButton);
    EXPECT_TRUE(page.stateCombo(12)->isEnabled());
    EXPECT_TRUE(page.circuitSlider(12)->isEnabled());
    // Circuit 1 has no dimmer on 0xB8: picking a scene brings back the model's own pattern rather
    // than enabling everything.
    EXPECT_FALSE(page.circuitSlider(1)->isEnabled());
}

// After connecting and after leaving test mode no scene is on show, and an edit would have
// nowhere to go: the page must not look editable then, and must say what to do.
TEST_F(DlgLightSceneTest, WithoutASceneOnShowEditingIsDisabledAndThePageSaysWhy)
{
    const QList<QWidget*> editing{page.stateCombo(1), page.circuitSlider(9), page.brightnessCombo(9),
                                  page.globalSlider(), page.globalCombo(), page.switchFixedRadio(),
                                  page.sourceCombo(), page.copyButton(),
                                  page.functionCombo(FunctionField::EffectMode), page.continuationOnRadio()};
    // One number states both wanted outcomes: 0 when nothing may be edited, the full size when
    // everything may. The full size can be reached because circuit 9 has a dimmer on 0xB8.
    auto enabledCount = [&] {
        return std::count_if(editing.begin(), editing.end(), [](QWidget* w) { return w->isEnabled(); });
    };
    connectModel(0xB8);
    EXPECT_EQ(enabledCount(), 0);
    // Kept so that the hints of later states can be compared with it instead of fixing their exact
    // wording.
    const QString noScene = page.editingHint()->text();
    EXPECT_TRUE(noScene.contains(QStringLiteral("场景"))) << noScene.toStdString();
    EXPECT_TRUE(page.allOnButton()->isEnabled()) << "all on and all off need no scene";

    openScene(3);
    EXPECT_EQ(enabledCount(), editing.size());
    EXPECT_NE(page.editingHint()->text(), noScene);

    QTest::mouseClick(page.testRadio(), Qt::LeftButton);
    EXPECT_EQ(enabledCount(), 0);
    const QString testing = page.editingHint()->text();
    EXPECT_NE(testing, noScene);
    QTest::mouseClick(page.programmingRadio(), Qt::LeftButton);
    EXPECT_EQ(enabledCount(), 0);
    EXPECT_EQ(page.editingHint()->text(), noScene);
    // openScene() clears its own reads, so an empty list here means that switching the mode both
    // ways sent nothing.
    EXPECT_TRUE(sender.sent.isEmpty());
}

// Offline an edit would be neither sent nor kept: nothing that writes can be used, and the page
// says why; the link coming and going switches it.
TEST_F(DlgLightSceneTest, WithoutAControllerNothingThatWritesIsUsableAndThePageSaysWhy)
{
    // Includes the all on and all off buttons, which need no scene but do need a controller.
    const QList<QWidget*> writing{page.stateCombo(1), page.circuitSlider(9), page.globalCombo(), page.copyButton(),
                                  page.functionCombo(FunctionField::EffectMode), page.allOnButton(),
                                  page.allOffButton()};
    auto usable = [&] {
        return std::count_if(writing.begin(), writing.end(), [](QWidget* w) { return w->isEnabled(); });
    };
    EXPECT_EQ(usable(), 0);
    EXPECT_TRUE(page.editingHint()->text().contains(QStringLiteral("请先连接控制器。")));
    EXPECT_EQ(page.allOnButton()->toolTip(), QStringLiteral("请先连接控制器。"));

    connectModel(0xB8);
    openScene(3);
    EXPECT_EQ(usable(), writing.size());
    EXPECT_FALSE(page.editingHint()->text().contains(QStringLiteral("请先连接控制器。")));

    // The link drops with a scene open, so the missing controller must win over the loaded scene.
    fakes.status.setConnected(false);
    EXPECT_EQ(usable(), 0);
    EXPECT_TRUE(page.editingHint()->text().contains(QStringLiteral("请先连接控制器。")));
    EXPECT_TRUE(sender.sent.isEmpty());
}

// A wheel turned over the page must not edit the scene: only a focused control takes it.
struct WheelCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    // A function and not a widget pointer, because the cases are built before the fixture's page
    // exists.
    std::function<QWidget*(CDlgLightScene&)> control;
    // False for a control whose change stays on the page, such as the source scene of a copy.
    bool writesWhenFocused;
};

class WheelOverScenePage : public DlgLightSceneTest, public ::testing::WithParamInterface<WheelCase> {
protected:
    // The control's shown value: a combo's entry or a slider's position.
    static int shownValue(QWidget* control)
    {
        if (auto* combo = qobject_cast<QComboBox*>(control))
            return combo->currentIndex();
        return qobject_cast<QSlider*>(control)->value();
    }

    // Delivers one downward notch: 120 eighths of a degree are 15 degrees. The result tells
    // whether the turn was taken; an ignored wheel event is what lets a scroll area around the
    // control move instead.
    static bool turnWheelOver(QWidget* control)
    {
        const QPointF centre = QRectF(control->rect()).center();
        QWheelEvent wheel(centre, control->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(control, &wheel);
        return wheel.isAccepted();
    }
};

TEST_P(WheelOverScenePage, SendsNothingUnlessTheControlHasFocus)
{
    connectModel(0xB8);
    // Brightness 50 puts the sliders in mid-range, so a notch down has room to change them; at the
    // lower end the value would stay the same and the last comparison would fail.
    openScene(3, {{7, 50}, {20, 50}, {21, 50}, {22, 50}, {23, 50}});
    QWidget* control = GetParam().control(page);
    ASSERT_TRUE(control->isEnabled());
    // With Qt's WheelFocus policy the first turn could focus the control and then edit it;
    // StrongFocus accepts Tab and clicks.
    EXPECT_EQ(control->focusPolicy(), Qt::StrongFocus) << "the wheel must not give focus";
    const int before = shownValue(control);

    EXPECT_FALSE(turnWheelOver(control)) << "left to the page, which scrolls";
    EXPECT_EQ(shownValue(control), before);
    EXPECT_TRUE(sender.sent.isEmpty());

    // hasFocus() needs an active window, so the page is activated before the control is given the
    // focus.
    QApplication::setActiveWindow(&page);
    control->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(control->hasFocus());
    EXPECT_TRUE(turnWheelOver(control));
    EXPECT_NE(shownValue(control), before);
    EXPECT_EQ(sender.sent.size(), GetParam().writesWhenFocused ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, WheelOverScenePage,
    ::testing::Values(
        WheelCase{"effect_mode", [](CDlgLightScene& p) { return p.functionCombo(FunctionField::EffectMode); }, true},
        WheelCase{"circuit_state", [](CDlgLightScene& p) { return p.stateCombo(10); }, true},
        WheelCase{"global_combo", [](CDlgLightScene& p) { return p.globalCombo(); }, true},
        WheelCase{"source_scene", [](CDlgLightScene& p) { return p.sourceCombo(); }, false},
        WheelCase{"global_slider", [](CDlgLightScene& p) { return p.globalSlider(); }, true},
        WheelCase{"circuit_slider", [](CDlgLightScene& p) { return p.circuitSlider(11); }, true}),
    [](const ::testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.name); });

TEST_F(DlgLightSceneTest, TestModeKeyFramesAndKeyReports)
{
    connectModel(0xB3);
    QTest::mouseClick(page.testRadio(), Qt::LeftButton);
    QTest::mouseClick(page.sceneButton(14), Qt::LeftButton);
    QTest::mouseClick(page.allOffButton(), Qt::LeftButton);
    // A scene key sends its number in byte 1, 0x0E being 14. The list holds just these two frames,
    // so picking a scene in test mode asks for no records.
    EXPECT_EQ(frames(), (QList<QByteArray>{QByteArray::fromHex("FB0EC0"), QByteArray::fromHex("FB0BC0")}));

    // A scene key is reported as 0xA0 plus the scene number. The highlight leaves scene 14, which
    // was clicked, for the reported scene 9.
    page.editor().receiveKeyReport(keyReport(0xA0 + 9, 70));
    EXPECT_EQ(page.sceneButton(9)->faceColor(), QColor::fromRgb(255, 162, 50));
    EXPECT_EQ(page.sceneButton(14)->faceColor(), QColor::fromRgb(225, 230, 234));
    EXPECT_EQ(page.brightnessText()->text(), QStringLiteral("70"));

    // 0xB9 is 0xA0 + 25, the number that no scene button has: this report changes the brightness
    // text and leaves the highlight on scene 9.
    page.editor().receiveKeyReport(keyReport(0xB9, 80));
    EXPECT_EQ(page.sceneButton(9)->faceColor(), QColor::fromRgb(255, 162, 50));
    EXPECT_EQ(page.brightnessText()->text(), QStringLiteral("80"));
}

TEST_F(DlgLightSceneTest, HoldingBrightnessUpForASecondSendsAboutFiveMoreFrames)
{
    connectModel(0xB3);
    QTest::mouseClick(page.testRadio(), Qt::LeftButton);
    sender.sent.clear();
    QPushButton* up = page.brightnessUpButton();
    QTest::mousePress(up, Qt::LeftButton);
    // The press itself sends one frame and the held second adds five, which makes six; the second
    // advance, after the release, must add none.
    scheduler.advance(1000);
    QTest::mouseRelease(up, Qt::LeftButton);
    scheduler.advance(1000);
    EXPECT_EQ(frames(), QList<QByteArray>(6, QByteArray::fromHex("FB19B1")));
    sender.sent.clear();
    // A double click as the window system delivers it: click, then double-click press, release.
    QPushButton* down = page.brightnessDownButton();
    QTest::mouseClick(down, Qt::LeftButton);
    const QPointF centre = QRectF(down->rect()).center();
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, centre, down->mapToGlobal(centre), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(down, &doubleClick);
    QTest::mouseRelease(down, Qt::LeftButton);
    // One frame per press: a button that ignored the double-click press would send just one in
    // total.
    EXPECT_EQ(frames(), QList<QByteArray>(2, QByteArray::fromHex("FB19B0")));
    // No repeat may stay scheduled after a release, or the page would go on sending.
    EXPECT_EQ(scheduler.runningCount(), 0);
}

TEST_F(DlgLightSceneTest, ShownByRibbonStartsAtSceneZero)
{
    connectModel(0xB3);
    // Being shown acts like picking scene 0: it is highlighted, its two reads go out and it drops
    // out of the source list.
    page.onShownByRibbon();
    EXPECT_EQ(page.sceneButton(0)->faceColor(), QColor::fromRgb(255, 162, 50));
    EXPECT_EQ(frames().size(), 2);
    EXPECT_EQ(page.sourceCombo()->findText("0"), -1);
}

TEST_F(DlgLightSceneTest, AnswersRoutedByTheDispatcherFillThePage)
{
    connectModel(0xB8);
    QTest::mouseClick(page.sceneButton(5), Qt::LeftButton);

    // One burst: the light record, the function settings, a key report the page never sees
    // (byte 1 = 0xB6) and a brightness key report.
    QByteArray burst = lightRecord(0xB8, 5, {{8, 11}, {12, 12}, {23, 20}});
    burst += functionSettings(0xB8, 5, 3, 172, 1, 9, 1);
    burst += keyReport(0xB6, 11);
    burst += keyReport(0xB9, 44);
    dispatcher.dispatch(burst);

    EXPECT_EQ(page.stateCombo(9)->currentText(), QStringLiteral("关"));
    EXPECT_EQ(page.stateCombo(1)->currentText(), QStringLiteral("保持"));
    EXPECT_EQ(page.brightnessCombo(12)->currentText(), QStringLiteral("20"));
    EXPECT_EQ(page.functionCombo(FunctionField::BassMode)->currentText(), QStringLiteral("3"));
    EXPECT_EQ(page.functionCombo(FunctionField::EffectMode)->currentText(), QStringLiteral("保持"));
    EXPECT_EQ(page.functionCombo(FunctionField::ShakeMode)->currentText(), QStringLiteral("摇麦1"));
    EXPECT_EQ(page.brightnessText()->text(), QStringLiteral("44"));

    // The controller's echo of a write (command 0x32) for another scene changes nothing.
    QByteArray echo = lightRecord(0xB8, 6, {{8, 12}});
    echo[2] = char(0x32);
    dispatcher.dispatch(echo);
    EXPECT_EQ(page.stateCombo(9)->currentText(), QStringLiteral("关"));
}

}  // namespace

namespace {

TEST_F(DlgLightSceneTest, ADamagedAnswerIsNeitherShownNorWrittenBackAndTheRecordIsAskedAgain)
{
    connectModel(0xB3);
    QTest::mouseClick(page.sceneButton(6), Qt::LeftButton);
    // An edit waits for the record.
    page.editor().setGlobalBrightness(40);
    // Drops the two reads caused by the click, so the list starts with what the damaged answer
    // sets off.
    sender.sent.clear();
    QByteArray damaged = lightRecord(model, 6, {{7, 80}, {11, 12}});
    damaged[11] = char(13);  // one byte hit on the line: the sum no longer holds
    dispatcher.dispatch(damaged);
    EXPECT_FALSE(page.editor().lightRecordLoaded());
    // Just the light record is asked for again. The held edit must not go out yet: a write sends
    // the whole record, and the other values have not been received.
    ASSERT_EQ(frames(), (QList<QByteArray>{LightSceneRecord::readRequest(model, 6)}));
    // The good answer to the new read carries the held edit out.
    dispatcher.dispatch(lightRecord(model, 6, {{7, 80}, {11, 12}}));
    ASSERT_EQ(sender.sent.size(), 2);
    // The write merges both sources: byte 7 has the edited 40 in place of the received 80, and
    // byte 11 the received 12, not the damaged 13.
    EXPECT_EQ(std::uint8_t(sender.sent[1].frame[7]), 40);
    EXPECT_EQ(std::uint8_t(sender.sent[1].frame[11]), 12);
}

}  // namespace
