/*
 * Paints a push button by hand, with a border that turns black while the mouse is over it, if the
 * frame option is on, and is silver otherwise. Enter and leave events record the hover and ask for
 * a repaint. The disabled state is settled in paintEvent(), so state() follows an enable change
 * only from the next paint.
 */
#include "controls/my_color_button.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPen>

CMyColorButton::CMyColorButton(QWidget* parent) : QPushButton(parent) {}

CMyColorButton::CMyColorButton(const QString& caption, QWidget* parent) : CMyColorButton(parent)
{
    setText(caption);
}

void CMyColorButton::setCaption(const QString& caption)
{
    setText(caption);
    update();
}

QColor CMyColorButton::borderColor(State state, bool frameAndFocus)
{
    if (frameAndFocus && state == MouseOver)
        return Qt::black;
    return QColor::fromRgb(kSilverBorder);
}

void CMyColorButton::paintEvent(QPaintEvent*)
{
    itemRect_ = rect();
    if (!isEnabled())
        state_ = Disabled;
    else if (state_ == Disabled)
        state_ = Normal;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(borderColor(state_, frameAndFocus_), 1));
    painter.setBrush(face_);
    // 5x5 corner ellipses; the pen is drawn inside the item rectangle.
    painter.drawRoundedRect(itemRect_.adjusted(0, 0, -1, -1), 2.5, 2.5);

    painter.setPen(textColor_);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, itemRect_.width());
    painter.drawText(itemRect_, Qt::AlignCenter | Qt::TextSingleLine, shown);

    if (frameAndFocus_ && hasFocus()) {
        QPen dotted(textColor_, 1, Qt::DotLine);
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        // The inset leaves 3 pixels free left and right and 2 above and below: a 60x20 button gets
        // a dotted frame covering 54x16.
        painter.drawRect(itemRect_.adjusted(3, 2, -4, -3));
    }
}

// Hover is followed with the enter and leave events: no mouse grab, so a click elsewhere
// never lands on the button by mistake.
void CMyColorButton::enterEvent(QEnterEvent* event)
{
    setHoverState(true);
    QPushButton::enterEvent(event);
}

void CMyColorButton::leaveEvent(QEvent* event)
{
    setHoverState(false);
    QPushButton::leaveEvent(event);
}

void CMyColorButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QPushButton::changeEvent(event);
}

void CMyColorButton::setHoverState(bool over)
{
    if (tracking_ == over)
        return;
    tracking_ = over;
    // A disabled button stays Disabled here; only tracking_ follows the mouse.
    if (isEnabled())
        state_ = over ? MouseOver : Normal;
    update();
}
