/*
 * Checks that turning the wheel over an unfocused combo box, slider or spin box does not change
 * its value, while a focused one still reacts. The parameterized fixture puts one control on a
 * page, applies the policy to the page as root, and compares the value before and after one notch.
 * A scroll bar runs through the same tests as the exception that keeps its wheel. Controls created
 * after applyTo must be covered as well, and applying it twice must change nothing.
 */
#include "controls/wheel_policy.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Turns the wheel one notch down over `widget`; true when the widget took it.
bool turnWheel(QWidget* widget)
{
    const QPointF centre = QRectF(widget->rect()).center();
    QWheelEvent wheel(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // QApplication passes an ignored wheel event on to the parents, so the result speaks for the
    // control only because the plain QWidget parents here ignore it too.
    QApplication::sendEvent(widget, &wheel);
    return wheel.isAccepted();
}

// Accepts a combo box, a spin box or a QAbstractSlider, which covers both slider and scroll bar.
// The last cast is unchecked, so a new kind of control needs its own branch first.
int valueOf(QWidget* widget)
{
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentIndex();
    if (auto* spin = qobject_cast<QSpinBox*>(widget))
        return spin->value();
    return qobject_cast<QAbstractSlider*>(widget)->value();
}

struct ControlCase {
    const char* name;
    std::function<QWidget*(QWidget* parent)> make;
    // True when the control must leave the wheel alone until it has the focus.
    bool restrained;
};

// Starts on the first entry, so one notch down has room to move to the next; on the last entry a
// working wheel would look like a blocked one.
QWidget* makeCombo(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    return combo;
}

// Starts in the middle of the range, so a step in either direction would show.
QWidget* makeSlider(QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(0, 100);
    slider->setValue(50);
    return slider;
}

QWidget* makeSpinBox(QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    spin->setRange(0, 100);
    spin->setValue(50);
    return spin;
}

QWidget* makeScrollBar(QWidget* parent)
{
    auto* bar = new QScrollBar(Qt::Vertical, parent);
    bar->setRange(0, 100);
    bar->setValue(50);
    return bar;
}

class WheelPolicy : public ::testing::TestWithParam<ControlCase> {
protected:
    void SetUp() override { page_->setLayout(new QVBoxLayout); }

    // The page is the parent and deletes the control together with page_.
    QWidget* add(const ControlCase& c)
    {
        QWidget* control = c.make(page_.get());
        page_->layout()->addWidget(control);
        return control;
    }

    std::unique_ptr<QWidget> page_ = std::make_unique<QWidget>();
};

TEST_P(WheelPolicy, AnUnfocusedEditingControlLeavesTheWheelToThePage)
{
    QWidget* control = add(GetParam());
    wheel_policy::applyTo(page_.get());
    page_->show();
    const int before = valueOf(control);

    const bool taken = turnWheel(control);
    EXPECT_EQ(taken, !GetParam().restrained);
    // Compares two truths: a restrained control must keep its value, and the scroll bar must lose
    // it.
    EXPECT_EQ(valueOf(control) == before, GetParam().restrained);
    if (GetParam().restrained) {
        // StrongFocus takes focus by Tab and click only. With WheelFocus the first notch would
        // give the control the focus and later ones would change it.
        EXPECT_EQ(control->focusPolicy(), Qt::StrongFocus) << "the wheel must not hand it the focus";
    }
}

TEST_P(WheelPolicy, AFocusedControlTakesTheWheel)
{
    QWidget* control = add(GetParam());
    wheel_policy::applyTo(page_.get());
    page_->show();
    QApplication::setActiveWindow(page_.get());
    control->setFocus(Qt::TabFocusReason);
    // Without real focus the rest would test the unfocused rule, so the test stops here. Focus
    // needs the active window set above.
    ASSERT_TRUE(control->hasFocus());
    const int before = valueOf(control);
    EXPECT_TRUE(turnWheel(control));
    EXPECT_NE(valueOf(control), before);
}

// Pages that build rows later (a list refilled from the controller) are covered too.
TEST_P(WheelPolicy, ControlsAddedAfterwardsAreCoveredOnceShown)
{
    wheel_policy::applyTo(page_.get());
    auto* box = new QWidget(page_.get());
    page_->layout()->addWidget(box);
    page_->show();
    // Made two levels below the root after the page is on screen. Qt does not show a child added
    // to a visible parent by itself, hence the explicit show.
    QWidget* control = GetParam().make(box);
    control->show();
    const int before = valueOf(control);
    turnWheel(control);
    EXPECT_EQ(valueOf(control) == before, GetParam().restrained);
}

INSTANTIATE_TEST_SUITE_P(Controls, WheelPolicy,
                         ::testing::Values(ControlCase{"combo", makeCombo, true},
                                           ControlCase{"slider", makeSlider, true},
                                           ControlCase{"spin_box", makeSpinBox, true},
                                           // Scrolling is what the wheel is for.
                                           ControlCase{"scroll_bar", makeScrollBar, false}),
                         [](const ::testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.name); });

TEST(WheelPolicyRoot, ApplyingTwiceAddsNoSecondGuard)
{
    QWidget page;
    auto* combo = new QComboBox(&page);
    combo->addItems({QStringLiteral("0"), QStringLiteral("1")});
    wheel_policy::applyTo(&page);
    wheel_policy::applyTo(&page);
    // The two children are the combo box and the one guard; a second guard would make three.
    EXPECT_EQ(page.findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
    EXPECT_FALSE(turnWheel(combo));
    EXPECT_EQ(combo->currentIndex(), 0);
}

}  // namespace
