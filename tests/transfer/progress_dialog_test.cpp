/*
 * Drives the progress dialog and the wait dialog through their modal loops, with zero-delay timers
 * playing the part of the transfer or the controller. ProgressState feeds the progress dialog: its
 * setters change caption, message and counter, and a result or a cancel closes it. The fixture
 * replaces the dialog's question and result callbacks, so no message box blocks a test and each
 * call is recorded. The wait dialog must be armed before an answer counts.
 */
#include "vantor/transfer/dlg_progress.h"
#include "vantor/transfer/dlg_progress1.h"
#include "vantor/transfer/progress_state.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ProgressDialogTest : public ::testing::Test {
protected:
    // The operation is set before begin(), and the transfer counts as running from then on, so
    // closing the dialog in a test leads to the question.
    ProgressDialogTest() : dialog(state)
    {
        dialog.confirmCancel = [this] {
            ++questions;
            return answerYes;
        };
        dialog.showResult = [this](const QString& text) {
            shownResults << text;
            // Noted at the moment the result is shown, since by the time runModal() returns the
            // dialog is hidden anyway.
            dialogVisibleUnderResult = dialog.isVisible();
        };
        state.setOperation(3);
        state.begin();
    }

    // Runs `work` once the modal loop is up; the dialog is closed afterwards whatever happened.
    int runWith(std::function<void()> work)
    {
        // Queued before runModal() blocks, so the work runs inside the modal loop. If the dialog
        // is still open afterwards, a reported result ends the loop, as the test would otherwise
        // hang.
        QTimer::singleShot(0, &dialog, [this, work] {
            work();
            if (dialog.isVisible()) {
                stillOpenAfterWork = true;
                state.reportResult(true);
            }
        });
        return dialog.runModal();
    }

    // Declared before the dialog, which is constructed from it and destroyed before it.
    ProgressState state;
    CDlgProgress dialog;
    int questions = 0;
    bool answerYes = false;
    bool stillOpenAfterWork = false;
    // Starts as true so that a result callback that is never called fails the test too.
    bool dialogVisibleUnderResult = true;
    QStringList shownResults;
};

TEST_F(ProgressDialogTest, ShowsCaptionMessageAndCounter)
{
    state.setRange(40);
    state.setPosition(7);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("加载场景效果灯数据"));
    EXPECT_EQ(dialog.counterText(), QStringLiteral("7/40"));
    EXPECT_EQ(dialog.barValue(), 7);
    EXPECT_EQ(dialog.barMaximum(), 40);
    state.setMessage(QString::fromUtf8("正在加载场景效果灯-模式2的数据，请稍后..."));
    EXPECT_EQ(dialog.messageText(), QString::fromUtf8("正在加载场景效果灯-模式2的数据，请稍后..."));
}

TEST_F(ProgressDialogTest, ResultShowsItsTextAndClosesWithoutAsking)
{
    runWith([this] { state.reportResult(true); });
    EXPECT_FALSE(stillOpenAfterWork);
    EXPECT_EQ(shownResults, QStringList{QString::fromUtf8("加载完成")});
    EXPECT_EQ(questions, 0);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialogVisibleUnderResult) << "the result box must not stand over the finished bar";
}

// Uses the dialog's real confirmCancel, not the fixture's replacement, and answers the actual
// message box. Escape must count as carrying on.
TEST(ProgressDialogQuestion, BreakOffQuestionSaysWhatEachButtonDoesAndKeepsGoingByDefault)
{
    struct Case {
        const char* press;
        bool breaksOff;
    };
    for (const Case& c : {Case{"继续传输", false}, Case{"中断传输", true}, Case{nullptr, false}}) {
        ProgressState state;
        CDlgProgress dialog(state);
        QStringList captions;
        QString defaultCaption;
        // The timer has to be set first, because confirmCancel() doesn't return until its box is
        // answered.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* button : box->buttons())
                captions << button->text();
            defaultCaption = box->defaultButton() ? box->defaultButton()->text() : QString();
            if (!c.press) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton* button : box->buttons())
                if (button->text() == QString::fromUtf8(c.press))
                    button->click();
        });
        EXPECT_EQ(dialog.confirmCancel(), c.breaksOff) << (c.press ? c.press : "Esc");
        // The order of the buttons in a box depends on the platform, so the captions are sorted
        // before they are compared.
        captions.sort();
        EXPECT_EQ(captions, (QStringList{QString::fromUtf8("中断传输"), QString::fromUtf8("继续传输")}));
        EXPECT_EQ(defaultCaption, QString::fromUtf8("继续传输"));
    }
}

// After a no the dialog stays open and the transfer goes on. The fixture then ends the loop with a
// result, which is why stillOpenAfterWork is expected to be true.
TEST_F(ProgressDialogTest, CloseBoxAsksAndNoKeepsTheTransferRunning)
{
    answerYes = false;
    runWith([this] {
        dialog.close();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(state.isRunning());
    });
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(stillOpenAfterWork);
}

// A cancel closes the dialog without a result text, as the user already knows why the transfer
// ended.
TEST_F(ProgressDialogTest, CloseBoxWithYesCancelsAndCloses)
{
    answerYes = true;
    runWith([this] { dialog.close(); });
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(stillOpenAfterWork);
    EXPECT_TRUE(state.isCancelled());
    EXPECT_TRUE(shownResults.isEmpty());
}

// A QDialog normally closes on Escape. Here the key does nothing at all, not even ask, unlike the
// close box.
TEST_F(ProgressDialogTest, EscapeIsIgnoredWhileRunning)
{
    runWith([this] {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
    });
    EXPECT_TRUE(stillOpenAfterWork);
    EXPECT_EQ(questions, 0);
}

// A transfer can end before its dialog is up. runModal() must then show the stored result and
// return, not wait for a signal that has already passed. The format error also takes precedence
// over the reported success in the text.
TEST_F(ProgressDialogTest, ResultBeforeTheDialogIsShownIsNotLost)
{
    state.setFileFormatError();
    state.reportResult(true);
    EXPECT_EQ(dialog.runModal(), QDialog::Accepted);
    EXPECT_EQ(shownResults, QStringList{QString::fromUtf8("文件格式不正确，文件可能已经损坏，或者文件不存在。")});
}

TEST_F(ProgressDialogTest, SerialConnectionShowsThePortAndFailureText)
{
    state.setSerialConnect(QStringLiteral("/dev/pts/7"), 6);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("串口连接"));
    EXPECT_EQ(dialog.messageText(), QString::fromUtf8("正在连接/dev/pts/7，请稍后..."));
    EXPECT_EQ(dialog.counterText(), QStringLiteral("1/6"));
    runWith([this] { state.reportResult(false); });
    EXPECT_EQ(shownResults, QStringList{QString::fromUtf8("串口连接失败")});
}

// arm() opens the wait before the request would go out, so an answer that comes ahead of
// runModal() is remembered and ends it at once.
TEST(WaitDialog, AnswerBeforeShowingEndsTheWaitAtOnce)
{
    CDlgProgress1 wait;
    wait.setMessage(QString::fromUtf8("正在进行设备导入初始化，请稍后..."));
    wait.arm();
    wait.answerArrived();  // the controller was quicker than the dialog
    EXPECT_EQ(wait.runModal(), QDialog::Accepted);
    EXPECT_FALSE(wait.isVisible());
    EXPECT_EQ(wait.caption(), QString::fromUtf8("复制进度"));
}

TEST(WaitDialog, AnswerWhileShownClosesIt)
{
    CDlgProgress1 wait;
    wait.arm();
    bool wasVisible = false;
    QTimer::singleShot(0, &wait, [&] {
        wasVisible = wait.isVisible();
        wait.answerArrived();
    });
    EXPECT_EQ(wait.runModal(), QDialog::Accepted);
    EXPECT_TRUE(wasVisible);
}

// Arming forgets earlier answers. If the early one still counted, runModal() would return Accepted
// before the timer could reject it.
TEST(WaitDialog, AnswerWithoutArmingDoesNotEndALaterWait)
{
    CDlgProgress1 wait;
    wait.answerArrived();
    wait.arm();
    QTimer::singleShot(0, &wait, [&] { wait.reject(); });
    EXPECT_EQ(wait.runModal(), QDialog::Rejected);
}

TEST(WaitDialog, SilenceEndsTheWaitAtTheDeadlineWithABoxThatSaysSo)
{
    CDlgProgress1 wait;
    QStringList told;
    wait.tellTimeout = [&](const QString& text) { told << text; };
    // 30 ms keeps the test short, and it appears in the text as 0.03 seconds.
    wait.setDeadlineMs(30);
    wait.arm();
    EXPECT_EQ(wait.runModal(), QDialog::Rejected);
    EXPECT_TRUE(wait.timedOut());
    EXPECT_FALSE(wait.isVisible());
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().startsWith(QString::fromUtf8("控制器在0.03秒内没有回应"))) << told.first().toStdString();

    // An answer in time: no box, and the stale deadline of the last wait is gone.
    told.clear();
    // The same dialog is used again, so arm() must also clear the timeout of the first wait, or
    // timedOut() would still be true below.
    wait.setDeadlineMs(5000);
    wait.arm();
    QTimer::singleShot(0, &wait, [&] { wait.answerArrived(); });
    EXPECT_EQ(wait.runModal(), QDialog::Accepted);
    EXPECT_FALSE(wait.timedOut());
    EXPECT_TRUE(told.isEmpty());
}

TEST(WaitDialog, BarRunsAndWraps)
{
    // The bar has 101 positions, 0 to 100: the hundredth step reaches the end, and the next one
    // starts again at 0.
    CDlgProgress1 wait;
    for (int i = 0; i < 100; ++i)
        wait.step();
    EXPECT_EQ(wait.barValue(), 100);
    wait.step();
    EXPECT_EQ(wait.barValue(), 0);
}

}  // namespace
