#pragma once
#include <QColor>
#include <QIcon>
#include <QString>

// The program's own icon, drawn rather than shipped.
QIcon programIcon();

// A ribbon image: a rounded tile in `color` with the first character of `caption`.
QIcon captionTileIcon(const QString& caption, const QColor& color, int size);

// A round state lamp: lit in `lit` while its button is checked, grey otherwise.
QIcon stateLampIcon(const QColor& lit, int size = 12);
