#pragma once
#include <QColor>
#include <QIcon>
#include <QString>

#include "controls/tile_icon.h"

// The program's own icon, drawn rather than shipped.
QIcon programIcon();

// A round state lamp: lit in `lit` while its button is checked, grey otherwise.
QIcon stateLampIcon(const QColor& lit, int size = 12);
