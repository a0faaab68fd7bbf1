#include "tessary/app/dlg_base.h"

#include <QPainter>

namespace tessary {

CDlgBase::CDlgBase(QWidget* parent, Placement placement) : QDialog(parent)
{
    // A dialog is a window of its own whatever flags it is built with; a page must not be.
    if (placement == Placement::Embedded)
        setWindowFlags(Qt::Widget);
}

void CDlgBase::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(kBackground));
}

}  // namespace tessary
