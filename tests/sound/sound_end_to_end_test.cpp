// The sound page against the simulated controller over a pty, through the real link.
#include "vantor/sound/dlg_sound_control_program.h"

#include "answer_frames.h"
#include "controls/my_color_button.h"
#include "pty_controller_rig.h"
#include "sim/core/room_controller.h"
#include "sim/sound/sound_program_image.h"
#include "vantor/sound/dlg_sound_control_effect_light.h"
#include "vantor/sound/dlg_sound_control_setting.h"
#include "vantor/sound/sound_program_time_line.h"
#include "vantor/timeline/dlg_sound_control_time_line.h"
#include "vantor/timeline/time_line_model.h"
#include "vantor/timeline/time_line_strips.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kWaitMs = 20000;
using Span = std::pair<int, int>;

class SoundAgainstSimulator : public ::testing::Test {
protected:
    // The order matters: the simulator runs first, the programs are in its store before the PC
    // connects, and the page is made only once the connection stands, so that its first read
    // already finds everything.
    void SetUp() override
    {
        roomsim::SimulatorOptions options;
        options.fast = true;
        rig = std::make_unique<PtyControllerRig>(options);
        QString error;
        ASSERT_TRUE(rig->startSimulator(&error)) << error.toStdString();
        preset(1, 0, {10, 20});
        preset(2, 5, {30});
        preset(9, 0, {5, 5, 5});
        // The groups are handed straight to the PC's services, so these tests do not depend on
        // reading them from the controller.
        for (int group : {1, 2})
            rig->services->feed().groupAnswer(answer_frames::group({.number = group}), false);
        rig->connect(false);
        ASSERT_TRUE(PtyControllerRig::waitFor([&] { return rig->connected(); }, kWaitMs));
        // The factory returns a plain pointer to a page without a parent; the fixture takes
        // ownership of it.
        page.reset(static_cast<CDlgSoundControlProgram*>(makeSoundControlProgramPage(*rig->context, nullptr)));
        page->resize(1024, 700);
        page->show();
    }

    void TearDown() override
    {
        // The page works with the rig's context, so it has to go before the rig.
        page.reset();
        rig.reset();
    }

    // A program's slices as another PC would have left them on the controller.
    void preset(int program, int firstStart, std::vector<int> lengths)
    {
        rig->simulator().withController([&](roomsim::RoomController& controller) {
            roomsim::sound_image::Program image;
            image.firstStart = firstStart;
            image.lengths = std::move(lengths);
            // A sound program is kept as file 33 with the program number as its index. The preset
            // for program 2, start 5 and one length of 30, shows as a slice from 5 to 35.
            controller.state().files[{33, program}] = roomsim::sound_image::serialize(image);
        });
    }

    // Reads a program from the controller's store, not from the page. A missing file gives a
    // default image, so callers that wait on a value simply keep waiting.
    roomsim::sound_image::Program stored(int program)
    {
        roomsim::sound_image::Program image;
        rig->simulator().withController([&](roomsim::RoomController& controller) {
            const auto found = controller.state().files.find({33, program});
            if (found != controller.state().files.end())
                image = roomsim::sound_image::parse(found->second);
        });
        return image;
    }

    CDlgSoundControlEffectLight& effect() { return *page->effectPage(); }
    const TimeLineModel& model() { return effect().timeLineModel(); }

    std::vector<Span> slices()
    {
        std::vector<Span> out;
        const TimeLineRow& master = model().row(0);
        for (int i = 0; i < master.count; ++i)
            out.emplace_back(master.blocks[size_t(i)].start, master.blocks[size_t(i)].end);
        return out;
    }

    // Matching slices alone are not enough: when the expected list is empty, as for program 3, it
    // could match before any answer has arrived. The two known flags make sure that both reads
    // were answered.
    bool showsSlices(const std::vector<Span>& expected)
    {
        return PtyControllerRig::waitFor([&] {
            return slices() == expected && effect().programTimeLine().timeLine().slicesKnown()
                && effect().programTimeLine().timeLine().flagsKnown();
        }, kWaitMs);
    }

    bool choose(int program, const std::vector<Span>& expected)
    {
        page->chooseEffectProgram(program);
        return showsSlices(expected);
    }

    // Drags on the master strip with real mouse events, turning seconds into pixels at the current
    // scale.
    void dragMaster(int fromSecond, int toSecond)
    {
        CMyStatic* strip = effect().timeLineView()->scrolling()->timeLine()->strip(0);
        const int pps = model().pixelsPerSecond();
        QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(fromSecond * pps, 10));
        QTest::mouseMove(strip, QPoint(toSecond * pps, 10));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(toSecond * pps, 10));
    }

    std::unique_ptr<PtyControllerRig> rig;
    std::unique_ptr<CDlgSoundControlProgram> page;
};

TEST_F(SoundAgainstSimulator, TheFirstShowChoosesModeOneAndShowsTheControllersSlices)
{
    page->onShownByRibbon();
    EXPECT_EQ(page->effectProgram(), 1);
    EXPECT_EQ(page->programButton(CDlgSoundControlProgram::Column::Effect, 1)->faceColor(),
              QColor(CMyColorButton::kSelectedFace));
    // The preset holds a start of 0 and the lengths 10 and 20; the page adds them up into start
    // and end.
    EXPECT_TRUE(showsSlices({{0, 10}, {10, 30}}));
    EXPECT_EQ(model().row(2).count, 2);
}

TEST_F(SoundAgainstSimulator, ATypedDelayAboveTheRangeIsSentAsTheLongestDelay)
{
    ASSERT_TRUE(choose(1, {{0, 10}, {10, 30}}));
    CDlgSoundControlSetting* settings = effect().settingsDialog();
    settings->start(1);
    settings->show();
    EXPECT_EQ(settings->windowTitle(), QStringLiteral("设置-模式1"));
    // The answer to the read fills the frame count the write sends back.
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return settings->frameCountBox()->text() == "1"; }, kWaitMs));
    settings->delayBox()->setText(QStringLiteral("30000"));
    QTest::keyClick(settings->delayBox(), Qt::Key_Return);
    // 30000 is cut to the slider's upper end, and the box must show the value actually used.
    EXPECT_EQ(settings->delaySlider()->value(), 20000);
    EXPECT_EQ(settings->delayBox()->text(), QStringLiteral("20000"));
    // Waiting for the stored value also guarantees that the write has reached the simulator before
    // its received frames are searched.
    EXPECT_TRUE(PtyControllerRig::waitFor([&] { return stored(1).returnDelay == 20000; }, kWaitMs));
    QByteArray write;
    // Byte 5 is 1 in a write, which keeps out the read sent when the dialog opened. If several
    // writes match, the last one counts.
    for (const auto& unit : rig->simulator().received())
        if (unit.bytes.size() == 32 && quint8(unit.bytes[2]) == 0x62 && quint8(unit.bytes[4]) == 0x10 && unit.bytes[5] == 1)
            write = unit.bytes;
    // 20000 is 0x4E20, sent with the low byte first.
    EXPECT_EQ(write.mid(9, 2), QByteArray::fromHex("204E"));
    // The frame count that came with the read goes back unchanged.
    EXPECT_EQ(quint8(write[13]), 1);
    settings->close();
}

TEST_F(SoundAgainstSimulator, CopyingCheeringOntoProgramThreeClosesTheWaitOnTheReportAndShowsTheCopy)
{
    // Program 3 has no preset, so it starts out empty and any slices seen later must come from the
    // copy.
    ASSERT_TRUE(choose(3, {}));
    QComboBox* source = effect().sourceCombo();
    source->setCurrentIndex(source->findText(QStringLiteral("喝彩")));
    QTest::mouseClick(effect().copyButton(), Qt::LeftButton);
    ASSERT_EQ(rig->prompts.waits, QStringList{"复制进度|正在从源场景9复制到场景3，请稍后..."});
    // Checked straight after the click without further waiting, so the copy must have been
    // reported finished before the click handler returned.
    EXPECT_TRUE(rig->prompts.waitClosed);
    // Three slices of 5 seconds from 0, as preset for program 9.
    EXPECT_TRUE(showsSlices({{0, 5}, {5, 10}, {10, 15}}));
}

TEST_F(SoundAgainstSimulator, LoadingABackupBringsTheProgramBack)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("program2.sdc");
    ASSERT_TRUE(choose(2, {{5, 35}}));
    // The path the file prompt will return; it is set before each click that opens one.
    rig->prompts.files = {file};
    QTest::mouseClick(effect().backupButton(), Qt::LeftButton);
    ASSERT_EQ(rig->lastResultText(), QStringLiteral("备份完成"));
    ASSERT_TRUE(choose(2, {{5, 35}}));

    // Pulls the end of the only slice from 35 to 45, so its length grows from 30 to 40 while the
    // start stays at 5.
    dragMaster(35, 45);
    // The change has to be in the store before the program is chosen again, or the read could
    // bring back the old length.
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return stored(2).lengths == std::vector<int>{40}; }, kWaitMs));
    ASSERT_TRUE(choose(2, {{5, 45}}));

    rig->prompts.files = {file};
    QTest::mouseClick(effect().loadButton(), Qt::LeftButton);
    ASSERT_EQ(rig->lastResultText(), QStringLiteral("加载完成"));
    // The page reads the program again by itself; nothing old is written back.
    EXPECT_TRUE(showsSlices({{5, 35}}));
    // Choosing the program once more checks the controller's answer, and the last line checks its
    // store, so a page that merely displayed the file's content would not pass.
    EXPECT_TRUE(choose(2, {{5, 35}}));
    EXPECT_EQ(stored(2).lengths, std::vector<int>{30});
}

}  // namespace
