/*
 * Checks how a coloured push button looks and behaves by rendering it to an image. Single pixels
 * stand for face and border, and whole images are compared with those of a second button to show
 * that nothing else differs. Hovering is simulated with enter and leave events sent to the button.
 * In the tests that look at state(), it is read after a render.
 */
#include "controls/my_color_button.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// grab() paints the widget at once, even if it was never shown. One fixed format makes images from
// different buttons comparable with ==.
QImage render(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A point well inside the face, away from the centred caption.
QColor facePixel(const QImage& image)
{
    return image.pixelColor(6, image.height() / 2);
}

// The middle of the top border.
QColor borderPixel(const QImage& image)
{
    return image.pixelColor(image.width() / 2, 0);
}

// Sends the event directly, so the result does not depend on where the real mouse pointer is.
void sendEnter(QWidget& widget)
{
    const QPointF inside(widget.width() / 2.0, widget.height() / 2.0);
    QEnterEvent enter(inside, inside, widget.mapToGlobal(inside));
    QApplication::sendEvent(&widget, &enter);
}

void sendLeave(QWidget& widget)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&widget, &leave);
}

// The host is the button's parent and deletes it, so `button` is a plain pointer. Every fixture
// uses the same size, which image comparisons between two of them rely on.
struct Fixture {
    QWidget host;
    CMyColorButton* button;
    explicit Fixture(const QString& caption = QStringLiteral("场景"))
    {
        button = new CMyColorButton(caption, &host);
        button->setGeometry(0, 0, 120, 32);
        host.resize(120, 32);
    }
};

}  // namespace

TEST(MyColorButton, PaintsFaceColourAndSilverBorderWhenNormal)
{
    Fixture f;
    const QImage image = render(*f.button);
    EXPECT_EQ(facePixel(image), QColor::fromRgb(CMyColorButton::kDefaultFace));
    EXPECT_EQ(borderPixel(image), QColor::fromRgb(CMyColorButton::kSilverBorder));
    EXPECT_EQ(f.button->state(), CMyColorButton::Normal);
}

TEST(MyColorButton, AssignedFaceColourRepaintsWithNothingElseChanged)
{
    Fixture changed;
    changed.button->setTextColor(Qt::blue);
    changed.button->setFaceColor(QColor::fromRgb(CMyColorButton::kSelectedFace));
    // update() merely schedules a repaint. The rendering below paints immediately, so no event
    // loop has to run.
    changed.button->update();

    Fixture fresh;
    fresh.button->setTextColor(Qt::blue);
    fresh.button->setFaceColor(QColor::fromRgb(CMyColorButton::kSelectedFace));

    const QImage image = render(*changed.button);
    EXPECT_EQ(facePixel(image), QColor::fromRgb(CMyColorButton::kSelectedFace));
    EXPECT_EQ(borderPixel(image), QColor::fromRgb(CMyColorButton::kSilverBorder));
    EXPECT_EQ(image, render(*fresh.button));
}

TEST(MyColorButton, CaptionChangedThroughTheButtonShowsAtNextPaint)
{
    Fixture changed(QStringLiteral("旧"));
    render(*changed.button);  // first paint with the old caption
    changed.button->setCaption(QStringLiteral("声控编程"));

    Fixture fresh(QStringLiteral("声控编程"));
    Fixture old(QStringLiteral("旧"));
    const QImage image = render(*changed.button);
    EXPECT_EQ(image, render(*fresh.button));
    // Equality with the fresh button would also hold if captions were never drawn. The difference
    // from the old caption rules that out.
    EXPECT_NE(image, render(*old.button));
    EXPECT_EQ(changed.button->text(), QStringLiteral("声控编程"));
}

TEST(MyColorButton, CaptionSetBeforeFirstPaintIsShown)
{
    // With an empty caption as reference, any difference between the two images has to come from
    // the caption.
    Fixture blank(QString{});
    Fixture captioned(QString{});
    captioned.button->setCaption(QStringLiteral("灯库配置"));
    EXPECT_NE(render(*captioned.button), render(*blank.button));
}

TEST(MyColorButton, HoverShowsBlackBorderAndLeaveRestoresWithoutGrabbingTheMouse)
{
    Fixture f;
    f.host.show();
    sendEnter(*f.button);
    EXPECT_TRUE(f.button->isTracking());
    // The button must notice the mouse leaving through the leave event alone. A grab would keep
    // other widgets from getting mouse input during a hover.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    QImage image = render(*f.button);
    EXPECT_EQ(f.button->state(), CMyColorButton::MouseOver);
    // Only the border reacts to the mouse; the face keeps its colour.
    EXPECT_EQ(borderPixel(image), QColor(Qt::black));
    EXPECT_EQ(facePixel(image), QColor::fromRgb(CMyColorButton::kDefaultFace));

    sendLeave(*f.button);
    EXPECT_FALSE(f.button->isTracking());
    image = render(*f.button);
    EXPECT_EQ(f.button->state(), CMyColorButton::Normal);
    EXPECT_EQ(borderPixel(image), QColor::fromRgb(CMyColorButton::kSilverBorder));
}

TEST(MyColorButton, HoverWithoutFrameKeepsSilverBorder)
{
    Fixture f;
    // With the frame switched off, the enter event must not turn the border black.
    f.button->setFrameAndFocus(false);
    sendEnter(*f.button);
    EXPECT_EQ(borderPixel(render(*f.button)), QColor::fromRgb(CMyColorButton::kSilverBorder));
}

TEST(MyColorButton, DisabledKeepsFaceAndTextColoursWithSilverBorderAlsoUnderTheMouse)
{
    const QColor face = QColor::fromRgb(0, 255, 0);
    Fixture enabled;
    enabled.button->setFaceColor(face);
    enabled.button->setTextColor(Qt::red);

    Fixture disabled;
    disabled.button->setFaceColor(face);
    disabled.button->setTextColor(Qt::red);
    disabled.button->setEnabled(false);
    // Sent after disabling, so a hover reaches a button that is already disabled and must not give
    // it the black border.
    sendEnter(*disabled.button);

    const QImage image = render(*disabled.button);
    EXPECT_EQ(disabled.button->state(), CMyColorButton::Disabled);
    EXPECT_EQ(facePixel(image), face);
    EXPECT_EQ(borderPixel(image), QColor::fromRgb(CMyColorButton::kSilverBorder));
    // Same caption, same colours: the picture is the enabled one's.
    EXPECT_EQ(image, render(*enabled.button));
}

TEST(MyColorButton, EnablingAgainLeavesTheDisabledState)
{
    Fixture f;
    f.button->setEnabled(false);
    // Rendered while disabled, so that the button has demonstrably been in that state before it is
    // enabled again.
    render(*f.button);
    ASSERT_EQ(f.button->state(), CMyColorButton::Disabled);
    f.button->setEnabled(true);
    render(*f.button);
    EXPECT_EQ(f.button->state(), CMyColorButton::Normal);
}

TEST(MyColorButton, ClickEmitsClickedLikeAPushButton)
{
    Fixture f;
    int clicks = 0;
    QObject::connect(f.button, &QPushButton::clicked, [&] { ++clicks; });
    // click() emits the signal before it returns, so the counter can be read straight away.
    f.button->click();
    EXPECT_EQ(clicks, 1);
}

TEST(MyColorButton, CaptionIsTheAccessibleName)
{
    Fixture f(QStringLiteral("旧"));
    // The caption changes after construction, so the name has to follow the current text. Qt keeps
    // ownership of the interface queried below, so the test does not delete it.
    f.button->setCaption(QStringLiteral("效果灯编程"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(f.button);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("效果灯编程"));
}
