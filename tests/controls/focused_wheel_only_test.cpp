#include "controls/focused_wheel_only.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// A combo on a page: the wheel over an unfocused combo is left unaccepted, so the application
// hands it on to the scrolling page behind it.
TEST(FocusedWheelOnly, UnfocusedComboLeavesTheWheelToThePage)
{
    QScrollArea area;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    combo->setCurrentIndex(1);
    layout->addWidget(combo);
    layout->addSpacing(2000);
    area.setWidget(page);
    area.resize(200, 200);
    area.show();
    acceptWheelOnlyWhenFocused(combo);
    EXPECT_EQ(combo->focusPolicy(), Qt::StrongFocus);

    const QPointF at(5, 5);
    QWheelEvent down(at, combo->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &down);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_FALSE(down.isAccepted());

    combo->setFocus();
    QApplication::setActiveWindow(&area);
    ASSERT_TRUE(combo->hasFocus());
    QWheelEvent again(at, combo->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &again);
    EXPECT_EQ(combo->currentIndex(), 2);
}

}  // namespace
