#include "vantor/page/dlg_base.h"

#include <QPainter>

CDlgBase::CDlgBase(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

void CDlgBase::paintEvent(QPaintEvent*)
{
    // Labels do not fill their background, so they show this colour too.
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(kBackground));
}
