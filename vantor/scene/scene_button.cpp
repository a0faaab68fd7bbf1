/*
 * Draws a scene selector whose face colour shows whether it is selected. setSelected changes the
 * face and asks for a repaint, and paintEvent then uses whatever face is current.
 */
#include "vantor/scene/scene_button.h"

#include "vantor/scene/scene_numbering.h"

#include <QPainter>

SceneButton::SceneButton(int scene, QWidget* parent)
    : CMyColorButton(scene_numbering::caption(scene), parent), scene_(scene)
{
    setFaceColor(QColor::fromRgb(kUnselectedFace));
    setFocusPolicy(Qt::TabFocus);
}

void SceneButton::setSelected(bool selected)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    setFaceColor(QColor::fromRgb(selected ? kSelectedFace : kUnselectedFace));
    update();
}

QSize SceneButton::sizeHint() const
{
    // Width follows a sample caption but never drops below 84 pixels; height allows two lines even
    // for a one-line caption.
    const QFontMetrics metrics = fontMetrics();
    return QSize(qMax(84, metrics.horizontalAdvance(QStringLiteral("场景18背景")) + 12),
                 2 * metrics.height() + 12);
}

void SceneButton::paintEvent(QPaintEvent*)
{
    // Same face and border as every colour button; only the caption may wrap at its line break.
    const State shownState = !isEnabled() ? Disabled : (isTracking() ? MouseOver : Normal);
    QPainter painter(this);
    painter.setPen(QPen(borderColor(shownState, frameAndFocus()), 1));
    painter.setBrush(faceColor());
    // One pixel less at the right and bottom keeps the border inside the widget.
    painter.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 2.5, 2.5);
    painter.setPen(textColor());
    // Without the single-line flag, drawText starts a new line at the caption's line break.
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (frameAndFocus() && hasFocus()) {
        painter.setPen(QPen(textColor(), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(3, 2, -4, -3));
    }
}
