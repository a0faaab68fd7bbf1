/*
 * Types, pastes, scrolls and moves the focus in a numeric line edit, then checks what the user
 * would see and which signals come out. Host builds the scene: the edit, set up for whole numbers
 * from 1 to 50, above a plain line edit that can take the focus. A test picks the starting text,
 * acts on the box, often forces a validation, and reads back the balloon, tint, text or signals.
 */
#include "controls/my_numeric_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// The window owns both edits through Qt parentage, so the raw pointers stay valid as long as the
// Host lives and need no delete.
struct Host {
    QWidget window;
    CMyNumericEdit* box;
    QLineEdit* other;
    explicit Host(const QString& text = {}, float minimum = 1, float maximum = 50)
    {
        box = new CMyNumericEdit(text, minimum, maximum, &window);
        box->setControlId(1013);
        box->settings.valuePattern = QStringLiteral(R"(\d+)");
        box->settings.patternMessage = QStringLiteral("whole");
        other = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
        box->setFocus();
    }
    // Validates at once instead of moving the focus, so the result does not depend on the platform
    // delivering focus events.
    void leaveBox() { box->validateNow(); }
};

TEST(MyNumericEdit, FailedValidationShowsBalloonTintsAndNotifies)
{
    Host h(QStringLiteral("51"));
    QSignalSpy validated(h.box, &CMyNumericEdit::numericValidated);
    h.leaveBox();
    EXPECT_FALSE(h.box->isValid());
    EXPECT_TRUE(h.box->balloonVisible());
    EXPECT_EQ(h.box->balloonText(), QStringLiteral("请输入[1, 50]之间的数值。"));
    EXPECT_EQ(h.box->backgroundColor(), QColor(255, 224, 139));
    EXPECT_EQ(h.box->text(), QStringLiteral("51"));  // never changed by the validation
    ASSERT_EQ(validated.count(), 1);
    EXPECT_EQ(validated.at(0).at(0).toInt(), 1013);
}

TEST(MyNumericEdit, PatternFailureShowsThePatternMessage)
{
    Host h(QStringLiteral("2.5"));
    h.leaveBox();
    EXPECT_EQ(h.box->balloonText(), QStringLiteral("whole"));
}

TEST(MyNumericEdit, EditingAfterAFailureHidesBalloonAndClearsTint)
{
    Host h(QStringLiteral("51"));
    h.leaveBox();
    QSignalSpy changed(h.box, &CMyNumericEdit::numericChanged);
    // The caret is behind the text, so 51 becomes 5, which lies inside [1, 50] and passes the
    // second validation.
    QTest::keyClick(h.box, Qt::Key_Backspace);
    EXPECT_FALSE(h.box->balloonVisible());
    EXPECT_EQ(h.box->backgroundColor(), QColor(Qt::white));
    // wait() succeeds only for an emission that arrives while it runs, so numericChanged has to
    // come from the event loop, after the key click has returned.
    ASSERT_TRUE(changed.wait(1000));
    EXPECT_EQ(changed.at(0).at(0).toInt(), 1013);
    h.leaveBox();
    EXPECT_TRUE(h.box->isValid());
    EXPECT_FLOAT_EQ(h.box->value(), 5.0f);
}

TEST(MyNumericEdit, FocusLossValidates)
{
    Host h(QStringLiteral("0"));
    QSignalSpy validated(h.box, &CMyNumericEdit::numericValidated);
    h.other->setFocus();
    // Sent by hand as well, since setFocus may deliver no event while the window is inactive. With
    // both, the validation can run twice, hence the lower bound below.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(h.box, &out);
    EXPECT_GE(validated.count(), 1);
    EXPECT_FALSE(h.box->isValid());
}

TEST(MyNumericEdit, RefusedKeystrokesDoNotReachTheText)
{
    Host h(QStringLiteral("1.5"));
    h.box->settings.valuePattern = QString::fromLatin1(numeric_edit_rules::kPlainPattern);
    h.box->setCursorPosition(1);
    // Between 1 and .5 a second point, a minus after a digit and a letter are all refused. The
    // caret stays put, so the 2 that follows gives 12.5.
    QTest::keyClicks(h.box, QStringLiteral(".-x"));
    EXPECT_EQ(h.box->text(), QStringLiteral("1.5"));
    QTest::keyClicks(h.box, QStringLiteral("2"));
    EXPECT_EQ(h.box->text(), QStringLiteral("12.5"));
}

TEST(MyNumericEdit, PasteKeepsOnlyNumberCharacters)
{
    Host h;
    QApplication::clipboard()->setText(QStringLiteral("a1b2"));
    QTest::keyClick(h.box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(h.box->text(), QStringLiteral("12"));
}

// X11 pastes its selection on a middle click; the line edit would insert it unfiltered.
TEST(MyNumericEdit, MiddleClickPasteGoesThroughTheFilter)
{
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard->supportsSelection())
        GTEST_SKIP() << "this platform has no selection to paste";
    Host h(QStringLiteral("5"));
    clipboard->setText(QStringLiteral("a1b-2."), QClipboard::Selection);
    // Near the right edge the click puts the caret after the 5. Then 1, 2 and the point go in,
    // while the letters and the minus, which would follow a digit, are dropped.
    QTest::mouseClick(h.box, Qt::MiddleButton, {}, QPoint(h.box->width() - 4, h.box->height() / 2));
    EXPECT_EQ(h.box->text(), QStringLiteral("512."));
}

TEST(MyNumericEdit, DisableShowsWhiteEnableShowsTheLastResult)
{
    Host h(QStringLiteral("99"));
    h.other->setFocus();
    h.leaveBox();
    h.box->setEnabled(false);
    EXPECT_EQ(h.box->backgroundColor(), QColor(Qt::white));
    // No validation runs in between, so the tint must come from the remembered failure of 99.
    h.box->setEnabled(true);
    EXPECT_EQ(h.box->backgroundColor(), QColor(255, 224, 139));
}

TEST(MyNumericEdit, MessageBoxModePutsTheRestoreTextBack)
{
    Host h(QStringLiteral("20"));
    h.box->messageBoxMode = true;
    QString shown;
    h.box->showMessage = [&](QWidget*, const QString& text) { shown = text; };
    // The restore text stays 20, because assigning 70 from code does not replace it.
    h.box->setText(QStringLiteral("70"));
    h.leaveBox();
    EXPECT_EQ(shown, QStringLiteral("请输入[1, 50]之间的数值。"));
    EXPECT_EQ(h.box->text(), QStringLiteral("20"));
    EXPECT_FALSE(h.box->balloonVisible());
}

TEST(MyNumericEdit, WheelStepsOnlyWhileFocused)
{
    Host h(QStringLiteral("5"));
    QSignalSpy steps(h.box, &CMyNumericEdit::stepRequested);
    const QPointF at(5, 5);
    // 120 is one wheel notch in Qt's eighths of a degree, positive when turned away from the user.
    QWheelEvent up(at, h.box->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);

    h.other->setFocus();
    QApplication::sendEvent(h.box, &up);
    EXPECT_EQ(steps.count(), 0);
    EXPECT_FALSE(up.isAccepted());

    h.box->setFocus();
    QWheelEvent again(at, h.box->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(h.box, &again);
    ASSERT_EQ(steps.count(), 1);
    EXPECT_EQ(steps.at(0).at(0).toInt(), 1);
}

TEST(MyNumericEdit, ArrowKeysAskForASpinStep)
{
    Host h(QStringLiteral("5"));
    QSignalSpy steps(h.box, &CMyNumericEdit::stepRequested);
    QTest::keyClick(h.box, Qt::Key_Up);
    QTest::keyClick(h.box, Qt::Key_Down);
    ASSERT_EQ(steps.count(), 2);
    EXPECT_EQ(steps.at(0).at(0).toInt(), 1);
    EXPECT_EQ(steps.at(1).at(0).toInt(), -1);
}

}  // namespace
