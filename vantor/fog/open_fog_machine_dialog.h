#pragma once
#include "vantor/page/page_context.h"

class QWidget;

// Runs "雾机控制" for effect mode `mode` (modal) on the program's link.
void openFogMachineDialog(PageContext& context, int mode, QWidget* parent);
