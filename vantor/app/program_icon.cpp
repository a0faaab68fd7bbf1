#include "vantor/app/program_icon.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

QIcon captionTileIcon(const QString& caption, const QColor& color, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(color.darker(130));
    painter.setBrush(color);
    const qreal radius = size / 6.0;
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0), radius, radius);
    QFont font = painter.font();
    font.setPixelSize(size * 9 / 16);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, caption.left(1));
    return QIcon(pixmap);
}

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(captionTileIcon(QStringLiteral("V"), QColor(255, 162, 50), size).pixmap(size, size));
    return icon;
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
