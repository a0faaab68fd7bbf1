#include "controls/dlg_base.h"

#include <QKeyEvent>
#include <QPainter>

CDlgBase::CDlgBase(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

CDlgBase::CDlgBase(QWidget* parent, Placement placement) : QDialog(parent)
{
    if (placement == Placement::Embedded)
        setWindowFlags(Qt::Widget);
}

void CDlgBase::paintEvent(QPaintEvent*)
{
    // Labels do not fill their background, so they show this colour too.
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(kBackground));
}

void CDlgBase::keyPressEvent(QKeyEvent* event)
{
    // Left to the window around the page: a dialog there closes, the main window does nothing.
    if (!isWindow() && event->matches(QKeySequence::Cancel)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
