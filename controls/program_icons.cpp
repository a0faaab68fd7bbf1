/*
 * Builds both program icons through programTileIcon(), each from a letter and a colour.
 */
#include "controls/program_icons.h"

#include "controls/tile_icon.h"

QIcon vantorProgramIcon()
{
    return programTileIcon(QStringLiteral("V"), QColor(255, 162, 50));
}

QIcon tessaryProgramIcon()
{
    return programTileIcon(QStringLiteral("T"), QColor(70, 130, 200));
}
