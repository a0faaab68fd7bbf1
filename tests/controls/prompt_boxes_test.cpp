// The one set of message boxes both programs show: Chinese buttons whatever translation is
// loaded, and the button a question starts on.
#include "controls/prompt_boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include "message_box_probe.h"

#include <functional>

namespace {

// Button order in a message box depends on the platform style, so both sides are compared in
// sorted order. The list is taken by value and the caller's copy stays as it was.
QStringList sorted(QStringList texts)
{
    texts.sort();
    return texts;
}

// The expected answer is listed apart from the preselected button, so a row checks both what the
// box shows and what Enter returns.
struct QuestionCase {
    const char* what;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton preselected;
    QStringList shown;
    QMessageBox::StandardButton enterGives;
};

TEST(PromptBoxes, ButtonsReadChineseAndEnterPressesThePreselectedOne)
{
    const QuestionCase cases[] = {
        {"yes/no on yes", QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, {"是", "否"}, QMessageBox::Yes},
        {"yes/no on no", QMessageBox::Yes | QMessageBox::No, QMessageBox::No, {"是", "否"}, QMessageBox::No},
        {"yes/no/cancel on cancel", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel,
         {"是", "否", "取消"}, QMessageBox::Cancel},
        {"ok", QMessageBox::Ok, QMessageBox::Ok, {"确定"}, QMessageBox::Ok},
    };
    for (const QuestionCase& c : cases) {
        prompt_boxes::Question question;
        question.text = QStringLiteral("继续吗？");
        question.buttons = c.buttons;
        question.preselected = c.preselected;
        // Starts on a value no row expects, so an answer that was not assigned cannot pass.
        QMessageBox::StandardButton answer = QMessageBox::NoButton;
        // run hands back the answer as its result, so the key has to be pressed while the call is
        // still going on. That is why it is wrapped in a callback.
        const SeenBox seen = pressEnterOn([&] { answer = prompt_boxes::run(nullptr, question); });
        EXPECT_EQ(seen.buttons, sorted(c.shown)) << c.what;
        EXPECT_EQ(seen.preselected, prompt_boxes::buttonText(c.preselected)) << c.what;
        // The question sets no caption, so this is the default one.
        EXPECT_EQ(seen.caption, QStringLiteral("提示")) << c.what;
        EXPECT_EQ(answer, c.enterGives) << c.what;
    }
}

TEST(PromptBoxes, AQuestionStartingOnNoIsDeclinedByEnter)
{
    // Starts true so that the check below proves Enter on No really gave false.
    bool yes = true;
    const SeenBox seen = pressEnterOn([&] { yes = prompt_boxes::askYesNo(nullptr, QStringLiteral("全部删除？"), {}, QMessageBox::No); });
    EXPECT_EQ(seen.preselected, QStringLiteral("否"));
    EXPECT_FALSE(yes);
}

TEST(PromptBoxes, ATellKeepsItsCaption)
{
    const SeenBox seen = pressEnterOn([] { prompt_boxes::tell(nullptr, QStringLiteral("已保存"), QStringLiteral("保存")); });
    EXPECT_EQ(seen.caption, QStringLiteral("保存"));
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("确定")});
}

TEST(PromptBoxes, DialogButtonBoxesReadLikeMessageBoxes)
{
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Close);
    // Only the texts change; the buttons are still found by their standard role afterwards.
    prompt_boxes::nameButtons(box);
    EXPECT_EQ(box.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    EXPECT_EQ(box.button(QDialogButtonBox::Close)->text(), QStringLiteral("关闭"));
}

}  // namespace
