// Both programs and the progress dialog ask through the same boxes: the same Chinese buttons,
// and a question that starts on "否" where the caller asks for it.
#include "tessary/app/qt_tessary_prompts.h"
#include "vantor/page/qt_user_prompts.h"
#include "vantor/transfer/dlg_progress.h"
#include "vantor/transfer/progress_state.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "message_box_probe.h"

#include <functional>

namespace {

// Runs `ask`; once its box is up, notes what it shows and presses Enter. The answer Enter gave.
bool enterOn(const std::function<bool()>& ask, SeenBox& seen)
{
    bool answer = false;
    seen = pressEnterOn([&] { answer = ask(); });
    return answer;
}

struct Asker {
    const char* who;
    std::function<bool(bool preselectNo)> ask;
};

TEST(PromptCaptions, EveryYesNoQuestionReadsAlikeAndCanStartOnNo)
{
    QWidget parent;
    QtUserPrompts vantorPrompts(&parent, nullptr);
    QtTessaryPrompts tessaryPrompts(&parent);
    const Asker askers[] = {
        {"vantor's pages", [&](bool no) {
             return vantorPrompts.ask(QStringLiteral("继续？"), {}, no ? UserPrompts::Preselected::No : UserPrompts::Preselected::Yes);
         }},
        {"tessary", [&](bool no) {
             return tessaryPrompts.askYesNo(QStringLiteral("继续？"), QStringLiteral("提示"),
                                            no ? TessaryPrompts::Preselected::No : TessaryPrompts::Preselected::Yes);
         }},
    };
    QStringList yesNo{QStringLiteral("是"), QStringLiteral("否")};
    yesNo.sort();
    for (const Asker& asker : askers) {
        for (bool preselectNo : {false, true}) {
            SeenBox seen;
            const bool yes = enterOn([&] { return asker.ask(preselectNo); }, seen);
            EXPECT_EQ(seen.buttons, yesNo) << asker.who;
            EXPECT_EQ(seen.preselected, preselectNo ? QStringLiteral("否") : QStringLiteral("是")) << asker.who;
            EXPECT_EQ(yes, !preselectNo) << asker.who;
        }
    }
}

TEST(PromptCaptions, TheProgressDialogsQuestionAndResultReadAlike)
{
    ProgressState state;
    CDlgProgress dialog(state);
    // The break-off question's buttons say what they do, and Enter keeps the transfer going.
    QStringList breakOffOrGoOn{QStringLiteral("中断传输"), QStringLiteral("继续传输")};
    breakOffOrGoOn.sort();
    SeenBox question;
    const bool cancel = enterOn([&] { return dialog.confirmCancel(); }, question);
    EXPECT_EQ(question.buttons, breakOffOrGoOn);
    EXPECT_EQ(question.preselected, QStringLiteral("继续传输"));
    EXPECT_FALSE(cancel);
    SeenBox result;
    enterOn([&] {
        dialog.showResult(QStringLiteral("加载完成"));
        return true;
    }, result);
    EXPECT_EQ(result.buttons, QStringList{QStringLiteral("确定")});
}

}  // namespace
