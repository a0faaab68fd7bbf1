/*
 * Checks the central-control page on its own, with fakes in place of the link, the prompts and the
 * connection status. Tests operate the real widgets and compare the recorded frames, or dispatch
 * an answer frame and compare what the widgets show. A controller has to be connected first in
 * tests that send, since the sending controls are disabled without one.
 */
#include "vantor/central/dlg_central_control_program.h"

#include "fake_page_context.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

using code_rows::Medium;

namespace {

class CentralPageTest : public ::testing::Test {
protected:
    CentralPageTest()
        : page(*static_cast<CDlgCentralControlProgram*>(makeCentralControlProgramPage(fakes.context, nullptr)))
    {
        page.show();
    }
    // The page has no parent, so the fixture deletes it. This body runs before the members are
    // destroyed, so the fakes outlive the page.
    ~CentralPageTest() override { delete &page; }

    // Drops whatever connecting made the page send, so that a test counts only the frames it
    // causes itself.
    void connect()
    {
        fakes.status.connectAs(0xB3);
        sender.sent.clear();
    }
    // Fills the leading boxes and leaves the others as they are. setText() also works on read-only
    // boxes.
    void typeRow(Medium medium, const QStringList& texts)
    {
        const auto& boxes = page.row(medium).boxes;
        for (int i = 0; i < texts.size(); ++i)
            boxes.at(i)->setText(texts.at(i));
    }

    // Must stay declared before `page`, whose initialiser uses the fakes' context.
    FakePageContext fakes;
    RecordingFrameSender& sender = fakes.sender;
    CDlgCentralControlProgram& page;
};

TEST_F(CentralPageTest, StartsOnTheFirstCodeWithTheInitialOptionsAndOnlyEnterableBoxesOpen)
{
    EXPECT_EQ(page.codeCombo()->count(), 202);
    EXPECT_EQ(page.codeCombo()->currentIndex(), 0);
    EXPECT_EQ(page.cheerCombo()->currentText(), QStringLiteral("关闭"));
    EXPECT_TRUE(page.optionRadio(CentralControlEditor::Option::ServiceCall, false)->isChecked());
    EXPECT_TRUE(page.optionRadio(CentralControlEditor::Option::LightUplinkBlocked, false)->isChecked());
    EXPECT_TRUE(page.optionRadio(CentralControlEditor::Option::MultiKeyCodes, false)->isChecked());
    EXPECT_EQ(page.frequencyCombo()->currentText(), QStringLiteral("1"));
    // `enterable` counts the boxes open for typing. The test looks on both sides of that limit:
    // the last open box and the first read-only one.
    const struct {
        Medium medium;
        int enterable;
    } rows[] = {{Medium::Infrared, 4}, {Medium::Panel1, 5}, {Medium::Upstream, 12}};
    for (const auto& r : rows) {
        const auto& boxes = page.row(r.medium).boxes;
        EXPECT_FALSE(boxes.at(r.enterable - 1)->isReadOnly()) << int(r.medium);
        // An upstream row is open to its end, so there is no box 12 to look at.
        if (r.enterable < 12) {
            EXPECT_TRUE(boxes.at(r.enterable)->isReadOnly()) << int(r.medium);
        }
    }
    EXPECT_FALSE(page.row(Medium::Panel2).write->isEnabled());
}

TEST_F(CentralPageTest, WithoutAControllerNothingThatSendsIsUsable)
{
    EXPECT_FALSE(page.row(Medium::Upstream).write->isEnabled());
    EXPECT_FALSE(page.cheerCombo()->isEnabled());
    EXPECT_FALSE(page.frequencySlider()->isEnabled());
    EXPECT_EQ(page.testButton()->toolTip(), QStringLiteral("请先连接控制器。"));
    EXPECT_TRUE(page.hint()->text().contains(QStringLiteral("未连接控制器")));
    // The same page is checked again without being rebuilt, so it has to follow the change of
    // status while it is shown.
    connect();
    EXPECT_TRUE(page.row(Medium::Upstream).write->isEnabled());
    EXPECT_TRUE(page.cheerCombo()->isEnabled());
    EXPECT_NE(page.testButton()->toolTip(), QStringLiteral("请先连接控制器。"));
    EXPECT_TRUE(page.hint()->text().isEmpty());
}

TEST_F(CentralPageTest, WriteSendsTheBoxesUpToTheFirstEmptyOne)
{
    connect();
    page.codeCombo()->setCurrentIndex(5);
    // Selecting the code sent a read request, which is not part of this check.
    sender.sent.clear();
    typeRow(Medium::Upstream, {"1A", "b2", "", "33"});
    QTest::mouseClick(page.row(Medium::Upstream).write, Qt::LeftButton);
    ASSERT_EQ(sender.sent.size(), 1);
    // From byte 4 on: code 05, row 06, count 02, then 1A and B2. The 33 behind the gap is neither
    // counted nor sent.
    EXPECT_EQ(sender.sent.first().frame.mid(4, 5).toHex(), "0506021ab2");

    // Enter in a box sends nothing on its own.
    sender.sent.clear();
    QTest::keyClick(page.row(Medium::Upstream).boxes.at(1), Qt::Key_Return);
    EXPECT_TRUE(sender.sent.isEmpty());
}

TEST_F(CentralPageTest, EraseOfALearnableRowAsksStartingOnNoAndNoStops)
{
    connect();
    fakes.prompts.answers = {false};
    QTest::mouseClick(page.row(Medium::Infrared).erase, Qt::LeftButton);
    ASSERT_EQ(fakes.prompts.questions.size(), 1);
    EXPECT_EQ(fakes.prompts.questions.first(), QStringLiteral("确定擦除吗？"));
    // With No preselected, confirming the question without choosing does not erase a learned code.
    EXPECT_EQ(fakes.prompts.preselections.front(), UserPrompts::Preselected::No);
    EXPECT_TRUE(sender.sent.isEmpty());

    fakes.prompts.answers = {true};
    QTest::mouseClick(page.row(Medium::Infrared).erase, Qt::LeftButton);
    ASSERT_EQ(sender.sent.size(), 1);
    EXPECT_EQ(quint8(sender.sent.first().frame[6]), 0xC5);

    // The serial rows erase without a question.
    QTest::mouseClick(page.row(Medium::Downstream).erase, Qt::LeftButton);
    // Both questions belong to the two infrared clicks, while the frame count shows that the
    // downstream erase did go out.
    EXPECT_EQ(fakes.prompts.questions.size(), 2);
    EXPECT_EQ(sender.sent.size(), 2);
}

TEST_F(CentralPageTest, FrequencyComboMovesTheSliderAndWritesTheValueShown)
{
    connect();
    page.onShownByRibbon();
    // The controller's options arrive: frequency 3.
    QByteArray answer = QByteArray::fromHex("FD1464B30200000100000300000000000000000000");
    // The literal is 20 bytes long. Cutting it to 19 makes room for the checksum, which covers
    // bytes 0 to 18 and goes in at 19.
    answer.resize(19);
    answer.append(char(controller_protocol::checksum(answer, 19)));
    fakes.dispatcher.dispatch(answer);
    EXPECT_EQ(page.frequencySlider()->value(), 3);
    EXPECT_EQ(page.frequencyCombo()->currentText(), QStringLiteral("3"));
    sender.sent.clear();

    // Index 11 is frequency 12, because the list starts at 1. The same value has to reach the
    // slider and byte 10 of the frame.
    page.frequencyCombo()->setCurrentIndex(11);
    EXPECT_EQ(page.frequencySlider()->value(), 12);
    ASSERT_FALSE(sender.sent.isEmpty());
    EXPECT_EQ(quint8(sender.sent.last().frame[10]), 12);
}

TEST_F(CentralPageTest, LearnedCodeAndCodeAnswersFillTheBoxes)
{
    connect();
    // Nineteen zero bytes whose beginning is overlaid by `head`; equal lengths in replace() keep
    // the size at 19. The head names code 0, the one selected at the start, row 5 for infrared and
    // a count of 4.
    QByteArray learned(19, '\0');
    const char head[] = {char(0xFD), 0x14, char(0xD4), char(0xB3), 0, 5, 4, 0x12, 0x34, 0x56, 0x78};
    learned.replace(0, sizeof head, QByteArray(head, sizeof head));
    learned.append(char(controller_protocol::checksum(learned, 19)));
    // An old text behind the four infrared bytes. A learned code must clear the rest of the row as
    // well, or a leftover would look like part of it.
    page.row(Medium::Infrared).boxes.at(5)->setText(QStringLiteral("99"));
    fakes.dispatcher.dispatch(learned);
    const auto& boxes = page.row(Medium::Infrared).boxes;
    EXPECT_EQ(boxes.at(0)->text(), QStringLiteral("12"));
    EXPECT_EQ(boxes.at(3)->text(), QStringLiteral("78"));
    EXPECT_TRUE(boxes.at(5)->text().isEmpty());
}

}  // namespace
