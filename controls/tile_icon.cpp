/*
 * Paints a letter tile into a transparent pixmap at a given pixel size, and gathers several such
 * drawings into one icon.
 */
#include "controls/tile_icon.h"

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
    // The half-pixel inset puts the thin outline on pixel centres: at size 16 the rectangle runs
    // from 0.5 to 15.5.
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0), radius, radius);
    QFont font = painter.font();
    // Integer arithmetic: size 16 gives a 9 pixel letter, size 64 gives 36.
    font.setPixelSize(size * 9 / 16);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, caption.left(1));
    return QIcon(pixmap);
}

QIcon programTileIcon(const QString& letter, const QColor& color)
{
    QIcon icon;
    // Each size is drawn afresh, so small icons are not shrunken large ones.
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(captionTileIcon(letter, color, size).pixmap(size, size));
    return icon;
}
