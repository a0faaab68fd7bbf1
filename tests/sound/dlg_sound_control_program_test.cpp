// The sound page on hand-fed answers.
#include "vantor/sound/dlg_sound_control_program.h"

#include "controls/my_color_button.h"
#include "fake_page_context.h"
#include "vantor/sound/dlg_sound_control_effect_light.h"
#include "vantor/sound/sound_frames.h"
#include "vantor/sound/sound_program_time_line.h"
#include "vantor/timeline/sound_menu_items.h"
#include "vantor/timeline/time_line_model.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using answer_frames::sealed;
using Column = CDlgSoundControlProgram::Column;

namespace {

constexpr std::uint8_t kPageModel = 0xB3;

class SoundPageTest : public ::testing::Test {
protected:
    SoundPageTest()
    {
        fake.status.connectAs(kPageModel);
        fake.reportGroup(1, true);
        // Takes the place of the ambient sub-page: it only records the program number and sends
        // nothing, so frames seen in a test come from the page itself. It has to be set before the
        // page is built from `parts`.
        parts.showAmbientProgram = [this](QWidget*, int program) { ambientShown.push_back(program); };
        page = std::make_unique<CDlgSoundControlProgram>(fake.context, nullptr, parts);
    }

    // The frames in the order they were sent, without their delays; comparing the whole list also
    // catches a frame too many.
    QList<QByteArray> frames() const
    {
        QList<QByteArray> out;
        for (const auto& s : fake.sender.sent)
            out << s.frame;
        return out;
    }
    QStringList sources() const
    {
        QStringList out;
        for (int i = 0; i < page->effectPage()->sourceCombo()->count(); ++i)
            out << page->effectPage()->sourceCombo()->itemText(i);
        return out;
    }
    // Feeds the page a slices answer for a program. Nine head bytes are followed by the slice
    // count, the start of the first slice and the slice lengths, the last two as 16-bit values
    // with the low byte first. The buffer has 63 bytes before sealing, so `afterHead` may hold at
    // most 54.
    void answerSlices(int program, std::initializer_list<int> afterHead)
    {
        QList<int> head{0xFD, 64, 0x62, kPageModel, 0x0D, 0, 0, program, 0};
        QByteArray frame(63, '\0');
        int i = 0;
        for (int b : head)
            frame[i++] = char(b);
        for (int b : afterHead)
            frame[i++] = char(b);
        fake.dispatcher.dispatch(sealed(frame, 64));
    }
    void answerFlags(int program) { fake.dispatcher.dispatch(sealed({0xFD, 95, 0x62, kPageModel, 0x0E, 0, 0, program, 0, 20}, 95)); }
    int slicesShown() { return page->effectPage()->timeLineModel().row(0).count; }

    FakePageContext fake;
    SoundPageParts parts;
    std::vector<int> ambientShown;
    std::unique_ptr<CDlgSoundControlProgram> page;
};

TEST_F(SoundPageTest, TheFirstShowChoosesModeOneEffectAndReadsItsSlicesAndFlags)
{
    page->onShownByRibbon();
    EXPECT_EQ(page->effectProgram(), 1);
    EXPECT_TRUE(page->effectPageShown());
    for (int p = 1; p <= 10; ++p) {
        for (Column column : {Column::Effect, Column::Ambient}) {
            // Of the twenty buttons just one may look selected; the two columns share a single
            // selection.
            const bool pressed = p == 1 && column == Column::Effect;
            EXPECT_EQ(page->programButton(column, p)->faceColor(),
                      QColor(pressed ? CMyColorButton::kSelectedFace : CMyColorButton::kUnselectedFace));
        }
    }
    // The slices are read first, then the flags, and nothing else is sent.
    EXPECT_EQ(frames(), (QList<QByteArray>{sound_frames::slicesRead(kPageModel, 1), sound_frames::flagsRead(kPageModel, 1)}));
    EXPECT_EQ(fake.sender.sent[0].delayAfterMs, 50);
    // Two slices starting at 0 with lengths 10 and 20, so the second one ends at 30.
    answerSlices(1, {2, 0, 0, 10, 0, 20, 0});
    answerFlags(1);
    EXPECT_EQ(slicesShown(), 2);
    EXPECT_EQ(page->effectPage()->timeLineModel().row(1).blocks[1].end, 30);
}

TEST_F(SoundPageTest, TheSourceListNeverHoldsTheChosenProgramAndKeepsTheChosenSource)
{
    // Programs 9 and 10 appear under their names, 喝彩 and 倒彩; with 9 chosen only the latter is
    // listed.
    page->chooseEffectProgram(9);
    EXPECT_EQ(sources(), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "倒彩"}));
    page->effectPage()->sourceCombo()->setCurrentIndex(7);  // "8"
    // Choosing program 2 takes "2" out of the list and puts 喝彩 back, so "8" moves from index 7 to
    // index 6. The source must therefore be kept by its program number and not by its index.
    page->chooseEffectProgram(2);
    EXPECT_EQ(sources(), (QStringList{"1", "3", "4", "5", "6", "7", "8", "喝彩", "倒彩"}));
    EXPECT_EQ(page->effectPage()->sourceCombo()->currentData().toInt(), 8);
    // Now the chosen source is the program itself and leaves the list, so the choice falls back to
    // the first entry.
    page->chooseEffectProgram(8);
    EXPECT_EQ(page->effectPage()->sourceCombo()->currentIndex(), 0);
}

TEST_F(SoundPageTest, AnAmbientProgramShowsItsPageWhichSelectsItOnTheController)
{
    page->chooseAmbientProgram(9);
    EXPECT_FALSE(page->effectPageShown());
    EXPECT_EQ(ambientShown, std::vector<int>{9});
    // The sub-page's read of step 1 is the selection: the page sends no second one.
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_EQ(page->programButton(Column::Ambient, 9)->faceColor(), QColor(CMyColorButton::kSelectedFace));

    // Shown again by the ribbon: the same ambient program is shown again.
    page->onShownByRibbon();
    EXPECT_EQ(ambientShown, (std::vector<int>{9, 9}));
}

TEST(SoundPageWithoutAmbientPage, SelectsTheProgramItselfAndSaysThePageIsMissing)
{
    FakePageContext fake;
    fake.status.connectAs(kPageModel);
    // With empty parts there is no sub-page whose read would select the program, so here the page
    // has to send the selection itself, unlike in the test above.
    CDlgSoundControlProgram page(fake.context, nullptr, SoundPageParts{});
    page.chooseAmbientProgram(9);
    QList<QByteArray> frames;
    for (const auto& s : fake.sender.sent)
        frames << s.frame;
    EXPECT_EQ(frames, QList<QByteArray>{sound_frames::selectAmbientFrame(kPageModel, 9)});
    auto* placeholder = qobject_cast<QLabel*>(page.ambientPage());
    // The cast gives null for anything but a label, and the next line dereferences it.
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->text(), QStringLiteral("此功能尚未提供"));
}

TEST_F(SoundPageTest, OfflineTheButtonsSayWhy)
{
    // The page was built while connected, so the buttons have to follow a change of the connection
    // state and not just their state at construction.
    fake.status.setConnected(false);
    for (QPushButton* button : {page->effectPage()->backupButton(), page->effectPage()->copyButton(),
                                page->effectPage()->settingsButton(), page->effectPage()->previewButton()}) {
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
        EXPECT_EQ(button->toolTip(), QStringLiteral("请先连接控制器。"));
    }
}

TEST_F(SoundPageTest, TheSceneEditorSaysItIsNotYetBuilt)
{
    // The program gets one slice, 0 to 10, and its flags before the command, so that the Edit
    // command has a slice to act on.
    page->chooseEffectProgram(1);
    answerSlices(1, {1, 0, 0, 10, 0});
    answerFlags(1);
    page->effectPage()->runMenuCommand(SoundMenuCommand::Edit, 1, 1);
    EXPECT_EQ(fake.prompts.told, QStringList{"提示|此功能尚未提供"});
}

}  // namespace
