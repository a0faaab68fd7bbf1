/*
 * Shows a message beside a warning icon in a frameless tool-tip window that belongs to the widget
 * it points at. Each showMessage() replaces the text and places the window from the anchor's
 * current position; it does not follow the anchor afterwards.
 */
#include "controls/numeric_edit_balloon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

NumericEditBalloon::NumericEditBalloon(QWidget* anchor)
    : QWidget(anchor, Qt::ToolTip | Qt::FramelessWindowHint), anchor_(anchor)
{
    // Showing the balloon must not take the activation from the window being worked in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 225));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    auto* icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(size, size));
    text_ = new QLabel(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 8, 4);
    layout->addWidget(icon);
    layout->addWidget(text_);
}

void NumericEditBalloon::showMessage(const QString& text)
{
    text_->setText(text);
    // The window takes the size of the new text before it is placed.
    adjustSize();
    // Below the box, pointing at its left part.
    move(anchor_->mapToGlobal(QPoint(anchor_->width() / 4, anchor_->height())));
    show();
    raise();
}

QString NumericEditBalloon::text() const
{
    return text_->text();
}
