#pragma once
#include <QIcon>

// The programs' own icons: the windows show them, and the packages install them as image files.
QIcon vantorProgramIcon();
QIcon tessaryProgramIcon();
