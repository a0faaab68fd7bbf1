/*
 * Supplies the program's icon and draws lamp icons with one picture for each pairing of enabled or
 * disabled with on or off, so a button changes colour without further code.
 */
#include "vantor/app/program_icon.h"

#include "controls/program_icons.h"

#include <QPainter>
#include <QPixmap>

QIcon programIcon()
{
    return vantorProgramIcon();
}

QIcon stateLampIcon(const QColor& lit, int size)
{
    auto lamp = [size](const QColor& fill, const QColor& rim) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(rim, 1.0));
        painter.setBrush(fill);
        // At size 12 the circle runs from 1.5 to 10.5, which keeps the rim inside the pixmap.
        painter.drawEllipse(QRectF(1.5, 1.5, size - 3.0, size - 3.0));
        return pixmap;
    };
    QIcon icon;
    icon.addPixmap(lamp(lit, lit.darker(150)), QIcon::Normal, QIcon::On);
    icon.addPixmap(lamp(QColor(225, 225, 225), QColor(150, 150, 150)), QIcon::Normal, QIcon::Off);
    icon.addPixmap(lamp(lit.lighter(140), QColor(170, 170, 170)), QIcon::Disabled, QIcon::On);
    icon.addPixmap(lamp(QColor(235, 235, 235), QColor(190, 190, 190)), QIcon::Disabled, QIcon::Off);
    return icon;
}
