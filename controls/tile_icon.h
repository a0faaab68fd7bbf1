#pragma once
#include <QColor>
#include <QIcon>
#include <QString>

// A drawn image: a rounded tile in `color` with the first character of `caption`. Ribbon
// images and the programs' own icons are made of it.
QIcon captionTileIcon(const QString& caption, const QColor& color, int size);

// The tile at the sizes a window icon is shown in.
QIcon programTileIcon(const QString& letter, const QColor& color);
